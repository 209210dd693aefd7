#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// What the service and activity pickers share: the catalogue as a tree beside
// the list of entries chosen. The caller hands its choice in and takes it back
// as a code list, every code followed by "|":
//
//   auto* picker = forms().get<frmSearchService>();
//   picker->ResultCode = "1.2.1|1.3.4|";
//   picker->showModal();
//   if (picker->Selected) codes = picker->ResultCode;
//
// Selected stays true for the rest of the run once OK was pressed; after a
// Cancel, ResultCode still holds what the caller set.
class CataloguePicker : public Form {
    Q_OBJECT
public:
    bool Selected = false;
    // The code list: the preset before showing, the result after OK.
    QString ResultCode;

    // The code a chosen-list item carries, whole.
    static QString itemCode(const QListWidgetItem* item);

protected:
    struct Catalogue {
        QString caption;
        QString listName;        // the selected list's control name
        QString entryProcedure;  // the entries under a code: "QEL..sp_QEL_GetService"
        QString entryTable;      // one entry by code: "QEL..tbQELServiceCategory"
        bool removeOnClick;      // a click removes an item (else a double-click)
        bool expandLastTopNode;  // the last top-level node opens expanded
        bool searchFrame;        // the title band and the (idle) search frame
    };
    explicit CataloguePicker(Catalogue catalogue);

    void setupUi(QWidget* window) override;
    void Form_Load() override;
    // The node last double-clicked: its text and code.
    virtual void nodeChosen(const QString& text, const QString& code) = 0;

private:
    QTreeWidget* tvServices();
    QListWidget* selectedList();

    QTreeWidgetItem* findNode(const QString& key);
    Recordset entriesUnder(const QString& code);
    void addNodes(QTreeWidgetItem* parent, Recordset& rs);
    void AddChildNodes(const QString& key);
    void LoadSelectedList();
    void addListItem(const QString& description, const QString& code);
    void removeCode(const QString& code);

    void tvServices_DblClick();
    void list_Remove();
    void cmdOK_Click();
    void cmdCancel_Click() { unload(); }

    Catalogue catalogue_;
    bool removing_ = false;
};

// Chooses services of the unit's catalogue for an assessment-and-referral
// record; the main window's "Service" command shows it as a browser.
class frmSearchService : public CataloguePicker {
    Q_OBJECT
public:
    frmSearchService();

    QString Service;      // text of the node last double-clicked
    QString ServiceCode;  // its code

protected:
    void nodeChosen(const QString& text, const QString& code) override
    {
        Service = text;
        ServiceCode = code;
    }
};
