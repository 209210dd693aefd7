#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/ReportListView.h"

#include <QLineEdit>
#include <QRadioButton>

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QProgressBar;

// The patient list, the home screen: a child of the main window that searches
// the hospital's admissions and visits and holds the current patient, the row
// the user last picked. Commands and task windows read the current patient
// from its properties when they start:
//
//   frmListPatient* list = forms().get<frmListPatient>();
//   if (list->Billdate().isEmpty()) open(list->HospNum(), list->IDNUM());
//
// A task window that changed the patient's data calls Global_Load_PatientList()
// after unloading itself, so the list shows the new state. Reading or setting
// a property never loads the window; touching a control does.
class frmListPatient : public Form {
    Q_OBJECT
public:
    // Searches again with the boxes and option as they stand (the Search
    // button), as a task window does when it closes. The patient who was
    // current stays current, and highlighted, when the new list holds them.
    void Global_Load_PatientList();
    // Empties the search boxes, selects "In Patient" and searches, as the
    // window does when it loads, without making it anew.
    void searchAsAtStart();
    // Makes the listed row of that admission or visit the current patient and
    // highlights it; false, and nobody current, when the list does not hold it.
    bool selectPatient(const QString& hospNum, const QString& idNum);
    // Lays the two sides out at splitter position x (twips); leaves the
    // position used, after clamping, in x.
    void SizeControls(double& x);

    // The current patient. All start empty.
    QString IDNUM() const { return IDNUM_; }
    void setIDNUM(const QString& value) { IDNUM_ = value; }
    QString HospNum() const { return HospNum_; }
    void setHospNum(const QString& value) { HospNum_ = value; }
    QString RoomID() const { return RoomID_; }
    QString QELID() const { return QELID_; }
    // Last name, ", ", first name, a blank, middle name.
    QString PatientName() const { return PatientName_; }
    void setPatientName(const QString& value) { PatientName_ = value; }
    // The kind of the last search: "0" in-patients, "1" out-patients, "2" all
    // (also while never set), "3" ER, "5" the unit's own patients.
    QString PatientType();
    // The billing (clearance) date of the admission; not empty once cleared.
    QString Billdate() const { return Billdate_; }

    // Controls other windows read or write.
    QRadioButton* optPatientType(int index);
    QLineEdit* txtHospNum();
    QLineEdit* txtIdNum();
    QLineEdit* txtLastname();
    ReportListView* lvwSearchPatient();

    // True while the window is being made; the main window, loaded on the
    // way, leaves the showing to whoever loads the list.
    bool isBeingCreated() const { return creating_; }

protected:
    QWidget* createWindow() override;
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void cmdSearch_Click();
    void cmdClose_Click();
    void optPatientType_Click(int index);
    bool searchBox_KeyPress(QLineEdit* box, QKeyEvent* event);
    void lblQEL_Click();
    void lblQEL_MouseMove();
    void Frame4_MouseMove();
    void lvwSearchPatient_Click();
    void lvwSearchPatient_GotFocus();
    bool lvwSearchPatient_MouseDown(QMouseEvent* event);
    void lvwSearchPatient_ColumnClick(int column);
    void imgSplitter_MouseDown(QMouseEvent* event);
    void imgSplitter_MouseMove(QMouseEvent* event);
    void imgSplitter_MouseUp();

    // The search step: the Search button, Global_Load_PatientList, an option click.
    void searchStep();
    void LoadPatientList(const QString& hospNum, const QString& lastName, const QString& idNum);
    void LoadQELPatientList();
    void fillList(Recordset& rs, bool classList);
    void takeListFocus();
    void SelectCurrentPatient();
    void arrange();
    void showLinkHover(bool hover);

    QLabel* lblRecCount();
    QProgressBar* pbProgress();

    QString IDNUM_;
    QString HospNum_;
    QString RoomID_;
    QString QELID_;
    QString PatientName_;
    QString PatientType_;
    QString Billdate_;

    bool moving_ = false;       // the splitter is being dragged
    double splitterX_ = 4200;   // twips
    double dragLeft_ = 0;       // the drag bar's left while dragging, twips
    bool creating_ = false;
    bool gotFocus_ = false;
};
