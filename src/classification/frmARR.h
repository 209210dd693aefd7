#pragma once

#include "platform/ui/Form.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QEvent;
class QFocusEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The assessment-and-referral record of one patient: class, category,
// referring party, case status, services, sponsor tags, counterpart, remarks,
// worker, date of intake and expiry of the class. The main window sets the
// two numbers and shows it modally:
//
//   auto* arr = forms().get<frmARR>();
//   arr->HospNum = list->HospNum;
//   arr->IDNUM = list->IDNUM;
//   arr->showModal();
//
// Every opening starts afresh: nothing of an earlier patient stays behind.
class frmARR : public Form {
    Q_OBJECT
public:
    // Set by the opener; only loading reads them.
    QString HospNum;
    QString IDNUM;

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    // ---- loading (frmARR.cpp) ----
    void resetWindowValues();
    void LoadClassifications();
    void LoadReferringParties();
    void LoadCaseStatuses();
    void LoadCategories();
    void LoadAssessmentRecord();
    void LoadCaseHistory();
    void LoadServicesList();
    void LoadActivitiesList();
    void cboactive_Validate();
    void lstCategory_Click();
    void tmrCDF_Timer();

    // ---- pay patients (frmARRPayPatient.cpp) ----
    bool PreparePayPatient();
    QString GetRadiologyPatientClass(const QString& admissionNumber);
    bool HasDiscountExpiry(const QString& hospitalNumber);
    // False when the change failed (it has been rolled back and reported).
    bool ConvertPayToService();

    // ---- saving (frmARRSave.cpp) ----
    void cmdSave_Click();
    // The expiry checks and the summary shared by Save and Save/Print; false
    // when a check stopped the click or the user answered No.
    bool confirmExpiryAndSummary(const QString& heading, bool* answeredNo);
    // The two-year question; true when the date may stand.
    bool acceptFarExpiry(const QString& expiryText);
    void SaveAssessment();
    void CheckCaseNumberOwner();
    void mskRange1_Validate(bool& Cancel);
    bool mskRange1_KeyPress(QKeyEvent* event);
    void txtNC_Change();
    void lstServices_DblClick(QListWidgetItem* item);

    // ---- printing, pickers, side commands (frmARRCommands.cpp) ----
    void cmdPrint_Click();
    void cmdRePrint_Click();
    void cmdTrans_Click();
    void printRecord(const QString& caption);
    void cmdService_Click();
    void cmdAddActivity_Click();
    void cmdSearch_Click();
    void cmdPrevious_Click();
    void cmdViewCDF_Click();
    void cmdClose_Click();
    void cmdCloseServices_Click();

    // ---- the window's controls ----
    QLineEdit* txt(const char* name);
    QLineEdit* txtHospNum();
    QLineEdit* txtLastName();
    QLineEdit* txtFirstName();
    QLineEdit* txtMiddleName();
    QLineEdit* txtQELNum();
    QLineEdit* txtIdNum();
    QLineEdit* txtRoomID();
    QLineEdit* txtDoctor();
    QLineEdit* txtNC();
    QLineEdit* txtQELW();
    QLineEdit* mskIntake();
    QLineEdit* mskRange1();
    QPlainTextEdit* txtRemarks();
    QComboBox* cboClassification();
    QComboBox* cboReferring();
    QComboBox* cboactive();
    QCheckBox* chkActive();
    QCheckBox* chkPCSO();
    QCheckBox* chkSponsor();
    QCheckBox* chkSpecial();
    QCheckBox* chkdoc(int index);
    QRadioButton* optPCSO(int index);
    QRadioButton* optCategory(int index);
    QListWidget* lstCategory();
    QListWidget* lstParentCategory();
    QListWidget* lstServices();
    QListWidget* lstactivity();
    QLabel* lblCode();
    QLabel* lblStatus();
    QGroupBox* fmeService();
    QGroupBox* frmactivity();
    QPushButton* cmdViewCDF();
    QTimer* tmrCDF();

    // The focus moved on: the Enter key in a box of the record.
    bool enterMovesOn(QKeyEvent* event);
    void moveFocusOn();
    // A button's click runs only once the box it took the focus from let it go.
    void onClick(QPushButton* button, void (frmARR::*handler)());
    void mskRange1_FocusOut(QFocusEvent* event);
    bool runPendingValidation();
    void setBusy(bool busy);

    // Window values; every opening starts with them empty.
    QString strWorkerCode;
    QString strConfirmedWorkerCode;
    QString strWorkerLicence;
    QString strServiceCodes;
    QString strActivityCodes;
    // A far expiry not to ask about again: the loaded class's, or one the
    // user confirmed in this opening.
    QString strAcceptedFarExpiry;
    // The expiry box holds the loaded class's expiry.
    bool expiryLoaded_ = false;
    qint16 intBlinkStep = 0;
    bool blnSaved = false;
    bool blnCaseNoTaken = false;
    // The record this opening has saved: later saves of the opening rewrite
    // it rather than add a second assessment. 0 before the first save.
    qint64 lngARRNum = 0;

    bool loading_ = false;
    // False while the opening has not run to its end: a window whose load
    // failed closes without checking its (empty) dates.
    bool loaded_ = false;
    bool inCategoryClick_ = false;
    bool validating_ = false;
    bool busy_ = false;
    QPointer<QWidget> pendingValidation_;
};
