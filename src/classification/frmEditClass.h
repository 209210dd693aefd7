#pragma once

#include "platform/ui/Form.h"

#include <QString>

class FlexGrid;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QRadioButton;

// Changes the pay or service class of the current patient's admission,
// sending the class code chosen in the combo along when the server's
// procedure takes one, and shows the admission's class history, whose latest
// entry (the grid's last row) can be removed after the rights check and a
// typed reason. Opened modally from the main window for the current patient
// of the patient list:
//
//   forms().get<frmEditClass>()->showModal();
class frmEditClass : public Form {
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QLineEdit* box(const char* name);
    QRadioButton* optClass(int index);
    QComboBox* cmbClassification();
    FlexGrid* grdClassHistory();

    // The first letter of the admission's class; kept in strPatientClass when
    // the admission is found, which is also what it returns.
    QString GetPatientClass(const QString& admissionNumber);
    void LoadClassificationList();
    void ShowCurrentClassification(const QString& hospNum);
    // The scheme code of the class named in the combo, into strClassCode
    // when the scheme has that name.
    // False when the combo names no class of the scheme.
    bool LookupClassificationCode();
    void FormatHistoryGrid();
    void ShowClassHistory();
    // Removes the entry of the grid's last row; false when the server refused.
    bool SaveClassHistoryDeletion(const QString& reason, QString* cause = nullptr);
    // 4815 twips shows the left panel only, 9870 both.
    void setWindowWidth(int widthInTwips);
    void fitHistoryPanel();
    void showDeleteMenu();

    void optClass_Click(int index);
    void cmdSave_Click();
    void cmdPrev_Click();
    void cmdBack_Click();
    bool grdClassHistory_MouseDown(QMouseEvent* event);
    bool grdClassHistory_KeyDown(QKeyEvent* event);
    bool Form_KeyDown(QKeyEvent* event);
    void mnuDelete_Click();

    // The current patient as the list held it at opening.
    QString strHospNum;
    QString strPatientName;
    QString strIDNum;
    QString strQELID;
    // The admission's pay/service letter and the class code last looked up;
    // both start empty at every opening.
    QString strPatientClass;
    QString strClassCode;
};
