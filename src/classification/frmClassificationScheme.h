#pragma once

#include "clsPercentages.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QString>

#include <memory>

class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// The hospital's socio-economic classification scheme: each class with its
// code, name, income and dependents texts, fee rule and the discount fractions
// of each charge kind. Opened modally from the main window:
//
//   forms().get<frmClassificationScheme>()->showModal();
//
// The grid lists the classes; a double-click copies one into the boxes, Edit
// opens them, Save writes the class through QEL..sp_QEL_UpdateClassificationScheme.
class frmClassificationScheme : public Form {
public:
    frmClassificationScheme();
    ~frmClassificationScheme() override;

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    // One percent box with its fraction box, the box Enter moves on to and
    // what the messages call it.
    struct PercentBox {
        const char* percent;
        const char* fraction;
        const char* next;
        const char* what;
    };
    static const PercentBox kPercentBoxes[5];

    FlexGrid* GridClassification();
    QLineEdit* box(const char* name);
    QPushButton* button(const char* name);
    clsPercentages& percentages();

    void FormatSchemeGrid();
    void LoadScheme();
    void EnableSchemeFields();
    void DisableSchemeFields();
    void ClearSchemeFields();
    void setButtons(int newOn, int editOn, int saveOn, int deleteOn);
    // The classes as the load procedure returns them (Code, ..., Type).
    Recordset schemeRows();
    QString nextSchemeType();
    QString schemeText(const char* name);

    void fltNew_Click();
    void fltEdit_Click();
    void fltSave_Click();
    void fltDelete_Click();
    void fltCancel_Click();
    void fltClose_Click();
    void GridClassification_DblClick();
    void UpDown1_UpClick(int Index);
    void UpDown1_DownClick(int Index);
    void stepPercent(int Index, const QString& mode);
    void checkPercentEntry(int Index);
    bool box_KeyPress(const char* name, QKeyEvent* event);

    // The key of the class in hand: set by New and by a double-click.
    QString strSchemeType;
    std::unique_ptr<clsPercentages> percentages_;
};
