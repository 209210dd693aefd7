#pragma once

#include "platform/db/Currency.h"
#include "platform/ui/Form.h"

class FlexGrid;
class QLineEdit;
class QPushButton;

// Divides one admission's (or visit's) hospital bill and doctors' fees
// between the patient's primary account and up to five partition accounts:
// a company account or the patient's own hospital number. Opened modally:
//
//   auto* w = forms().get<frmTransferAccount>();
//   w->AdmissionNumber = list->IDNUM();
//   w->HospNum = list->HospNum();
//   w->showModal();
//
// Six account slots, addressed by control index: 3 is the primary account,
// 0, 1, 2, 4 and 5 the partitions on the tabs of SSTab1. Nothing is written
// until OK saves (but the audit remarks of each action).
class frmTransferAccount : public Form {
    Q_OBJECT
public:
    QString AdmissionNumber;
    QString HospNum;

    // Shows the reset button when the user's settings for the window type allow it.
    void ToggleUserSettings(const QString& UserID, const QString& FormType);
    // True when a ledger line of the admission's partition carries an invoice number.
    bool CheckIfHasInvoiceNum(const QString& IDNum);

    // The slot indexes of the partitions, in their order, and the primary's.
    static constexpr int kPrimary = 3;
    static const QList<int>& partitions();

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    QWidget* buildHeader();
    QWidget* buildSlot(int index, bool primary);
    QWidget* buildMoveButtons();
    void connectSlot(int index);

    QLineEdit* box(const char* name, int index);
    QLineEdit* box(const char* name);
    FlexGrid* grdDoctor(int index);
    QPushButton* button(const char* name, int index);

    void OpenAdmission();
    void LoadAdmissionHeader();
    void LoadOutpatientHeader();
    void LoadSavedPartitions();
    void LoadDoctorFees();
    void resetDoctorGrid(int index);

    void txtAccount_Validate(int index, bool& Cancel);
    void txtHospital_Validate(int index);
    void txtTotal_Validate(int index, bool& Cancel);
    void cmdAdd_Click(int p);
    void cmdRemove_Click(int p);
    void cmdAccountOK_Click();
    void cmdAccountCancel_Click();
    void vkResetPartation_Click();
    bool ValidatePartitions();
    // OK refuses, naming the box, an amount the save would store as another number.
    bool AmountsStoredAsShown();
    bool SavePartitions();

    // A box's validation that refused keeps the focus there, and the click
    // that moved the focus away does not act.
    void validateOnLeave(QLineEdit* box, std::function<void(bool&)> validate);
    bool clickRefused();
    void refocus(QLineEdit* box);
    void writeRemark(const QString& remark);
    // Keys the window sees before its controls: Enter moves on, the
    // apostrophe is dropped, letters go upper case, Escape closes.
    bool windowKey(QObject* target, class QKeyEvent* event);

    // The bill and the fees as the billing component gives them: plain
    // decimals, which the window reads by their leading value.
    Currency bill() const;
    Currency fees() const;
    void moveAmounts(int from, int to, Currency amount);

    bool refused_ = false;
    QString saveError_;
    QString billText_;
    QString feeText_;
};
