#pragma once

#include "platform/ui/Form.h"

#include <QString>

class FlexGrid;
class QKeyEvent;
class QLineEdit;
class QRadioButton;

// How the unit's discount (QFS) applies to each item of the price file:
// pick a revenue centre, an item of it, and set the item's QFS type and rate.
// Opened modally by the rights dialog after a valid entry:
//
//   forms().get<frmBuildFile>()->showModal();
class frmBuildFile : public Form {
public:
    // The next free number behind gLastItemNumberKey among the item codes, as text.
    QString NextItemNumber();

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QWidget* buildDepartmentFrame();
    QWidget* buildItemsFrame();
    QWidget* buildExamInfoFrame();

    FlexGrid* grdExams();
    FlexGrid* grdDepartment();
    QLineEdit* box(const char* name);
    QRadioButton* optQFSType(int index);
    void setStatus(const QString& text);
    void setEditing(bool editing);
    // False until a centre's items have given the list its code column.
    bool listHasItems();
    QString currentItemCode();

    void LoadCentreItems(const QString& centre);
    void FormatItemGrid();
    void FormatDepartmentGrid();
    void ShowItemDetails(const QString& itemCode, const QString& centre);
    void RefreshItems();
    // Selects every row whose code is the code given (the last stays current).
    void selectRowsWithCode(const QString& code);

    void searchDepartment();
    void grdDepartment_DblClick(int row);
    void grdExams_Click();
    bool grdExams_KeyDown(QKeyEvent* event);
    void txtSearch_Change();
    bool txtSearch_KeyPress(QKeyEvent* event);
    bool txtDecription_KeyPress(QKeyEvent* event);
    bool rateBox_KeyPress(QLineEdit* box, const char* next, QKeyEvent* event);
    void optQFSType_Click(int index);

    void btnEdit_Click();
    void btnSave_Click();
    void btnCancel_Click();
    void btnRefresh_Click();
    void btnPrint_Click();
    void btnExit_Click();
};
