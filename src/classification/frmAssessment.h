#pragma once

#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The single-panel assessment form of the current patient of the patient
// list: class, category, case number, expiry of the class, counterpart,
// sponsor and PCSO tags, remarks, worker and physician. Save/Print turns a
// pay admission into a service one, saves the assessment, computes the
// bill-based discount and removes the admission's discount lines in one
// transaction, then prints the record. It takes the patient from the list
// when it loads and hands back to the list when it unloads:
//
//   forms().get<frmAssessment>()->show();
//
// Every opening starts afresh: nothing of an earlier patient stays behind.
class frmAssessment : public Form {
    Q_OBJECT
public:
    // Patient categories in option order: the caption, and the name and
    // number a save sends.
    struct Category {
        const char* caption;
        const char* savedName;
    };
    static constexpr int kCategoryCount = 15;
    static const Category kCategories[kCategoryCount];
    static constexpr int kRemarksLength = 50;

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    // ---- loading and events (frmAssessment.cpp) ----
    void resetWindowValues();
    void LoadClassCodes();
    void LoadPatientInfo(int& categoryNumber);
    void cboClassCode_Click(int index);
    void cmdCDF_Click();
    void cmdSearch_Click();
    bool txtQELNum_KeyPress(QKeyEvent* event);
    void CheckCaseNumberOwner();
    void txtNC_Change();
    void txtPhysician_Change();
    void txtRemarks_Change();
    void btnPrevious_Click();
    void btnClose_Click() { unload(); }

    // ---- saving and printing (frmAssessmentSave.cpp) ----
    void btnSavePrint_Click();
    // The steps inside the transaction; any failure throws.
    void saveInTransaction(const QVariantList& values);
    void makeServicePatient();
    void SaveQfs();
    void removeDiscountLines();
    // The confirmation, the report and the closing, once the save has committed.
    void printSaved();

    // ---- the window's controls ----
    QLineEdit* txt(const char* name);
    QLineEdit* txtPatientName() { return txt("txtPatientName"); }
    QLineEdit* txtHospNum() { return txt("txtHospNum"); }
    QLineEdit* txtPhysician() { return txt("txtPhysician"); }
    QLineEdit* txtQELNum() { return txt("txtQELNum"); }
    QLineEdit* txtRoomID() { return txt("txtRoomID"); }
    QLineEdit* txtClassification() { return txt("txtClassification"); }
    QLineEdit* txtNC() { return txt("txtNC"); }
    QLineEdit* txtQELW() { return txt("txtQELW"); }
    QLineEdit* txtAdmNum() { return txt("txtAdmNum"); }
    QComboBox* cboClassCode();
    QDateEdit* dtExpirationDate();
    QPlainTextEdit* txtRemarks();
    QCheckBox* chk(const char* name);
    QCheckBox* chkPCSO() { return chk("chkPCSO"); }
    QCheckBox* chkSponsor() { return chk("chkSponsor"); }
    QCheckBox* chkSpecial() { return chk("chkSpecial"); }
    QRadioButton* optCategory(int index);
    QRadioButton* optPCSO(int index);
    QPushButton* cmdCDF();

    // Window values; every opening starts with them empty.
    QString strHospNum;
    QString strIDNum;
    QString strClassCode;
    QStringList arrClassification;
    bool blnCaseNoTaken = false;
    QString strWorkerCode;
    QString strRecordWorkerCode;
    QString strWorkerName;
    QString strWorkerLicence;
    QString remarksShown_;  // the remarks before the last change, to undo one that does not fit
    QString strPhysician;
};
