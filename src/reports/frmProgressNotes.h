#pragma once

#include "platform/ui/Form.h"

#include <QDateTime>

#include <functional>

class FlexGrid;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// The social worker's progress notes of one admission: a locked header with
// the patient, the list of the admission's notes, and an entry area where a
// note is written or edited. The captions of buttons 4 (New/Save) and 3
// (Exit/Cancel) carry the window's state; every handler decides by them.
class frmProgressNotes : public Form {
    Q_OBJECT
public:
    // Set by the opener.
    QString varHospnum;
    QString varIDNum;
    // The note a save writes: "0" for a new one, else the note last clicked.
    QString strTransNum;

    // Where the pickers read the date and time; the workstation's clock
    // unless replaced (a test uses a moment of its choosing).
    void setClock(std::function<QDateTime()> now) { clock_ = std::move(now); }

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QWidget* buildHeader();
    QWidget* buildEntryArea();

    QPushButton* cmdPNButton(int index);
    FlexGrid* grdPNList();
    QDateEdit* dtpPNTransDate();
    QTimeEdit* dtpPNTransTime();
    QLineEdit* box(const char* name);
    QPlainTextEdit* textBox(const char* name);

    void LoadPatientHeader();
    void LoadProgressNotesList();
    void ShowSelectedNote();
    void ClearEntryFields();
    void LockEntryFields(bool locked);
    void EnableListButtons(bool enabled);
    void SaveProgressNote();
    void RevokeSelectedNote();
    void setPickersToNow();
    // The six typed texts, informant to plan.
    QStringList entryTexts();
    bool refuseWithoutPatient();

    void grdPNList_Click(int row);
    void cmdPNButton_Click(int index);

    std::function<QDateTime()> clock_;
    bool hasNotes_ = false;
    // The date and time the clicked note carries in the list.
    QString noteDate_;
};
