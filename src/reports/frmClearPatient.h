#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Clears the patient of one discharge notice: the notice, the patient, the
// social-work summary and, for an open notice, the user's remarks. A cleared
// notice, or one the ward revoked, is shown read-only. Save and Ignore go back
// to the inbox; the close box ends the round.
class frmClearPatient : public Form {
    Q_OBJECT
public:
    // The inbox's chosen admission.
    QString IDNUM() const;

    // Closes the window, as its close box does.
    void CloseClearPatient() { unload(); }

    // True when Save or Ignore closed the window, so the inbox comes back.
    bool backToInbox() const { return backToInbox_; }

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QWidget* buildPatientFrame();
    QWidget* buildHospitalFrame();
    QWidget* buildNoticeFrame();
    QWidget* buildClearingFrame();
    QWidget* buildSummaryFrame();

    QLineEdit* box(const char* name);
    QPlainTextEdit* textBox(const char* name);
    QPushButton* cmdSave();
    QPushButton* cmdIgnore();

    void LoadNotice();
    void ShowAssessmentSummary();
    void cmdSave_Click();
    void cmdIgnore_Click();

    bool backToInbox_ = false;
    bool revoked_ = false;  // the notice shown was revoked by the ward
};

// The flags of a social-work summary as the clearing window shows them:
// "with CDF; ", "with PCSO; " and the special arrangement with its NC.
QString OtherInfoText(bool cdf, bool pcso, bool special, const QString& ncText);
