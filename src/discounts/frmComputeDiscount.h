#pragma once

#include "platform/db/Currency.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

class Connection;
class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;

// The discount that the current patient's class earns on each department of
// the bill of one admission or visit, as a breakdown with totals. Modeless and
// single: the command shows it, or brings it forward still on the patient it
// was opened for. It takes the patient from the patient list when it loads;
// closing it hands back to a freshly loaded list:
//
//   forms().get<frmComputeDiscount>()->show();
//
// A saved discount is shown as it stands; Recompute (once per opening)
// deletes it and computes afresh. Each computation runs in one transaction.
class frmComputeDiscount : public Form {
    Q_OBJECT
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, UnloadMode mode) override;
    void Form_Unload(bool& Cancel) override;

private:
    void LoadDiscountPatient();
    void LoadAssessmentRow();
    void LoadClassRates();
    // Returns false when a step failed; everything it sent is rolled back then.
    bool ComputeBillDiscount(bool deleteSavedFirst = false);
    void ShowDiscountTotals();
    void ShowLines(const Recordset& rs);
    void ApplyClassRateView();
    void ShowTotalLabels();

    void cmdRecompute_Click();
    void cmdIsSpecial_Click();
    void cmdExit_Click() { CloseDiscountWindow(); }

    // Operations nothing calls today; kept for the grid's discount editor.
    void CloseDiscountWindow();
    void ResetDiscountGrid();
    void PlaceDiscountEditor(int row, int col);

    // The computation's steps, inside its transaction.
    void sendMedicareShares(Connection& c, const QString& idNum);
    // The load mode: 2 after a special arrangement was split, else 1; nullopt
    // when the bill total is zero and the computation stops.
    std::optional<int> splitSpecialArrangement(Connection& c, const QString& idNum, const QString& opd);

    QString idNum();
    FlexGrid* mshDiscount();
    QLineEdit* txt(const char* name);
    QLabel* lbl(const char* name);
    QPushButton* cmd(const char* name);

    // Values of one opening.
    const QString strRevenueID = QStringLiteral("QF");
    double dblProcedures = 0;
    double dblSupplies = 0;
    double dblMedicines = 0;
    double dblRoom = 0;
    Currency curAssessmentNC;
    QString strOPD;
    Currency curActualTotal;
    Currency curMedicareTotal;
    Currency curDiscountTotal;
    bool handBackToList_ = true;
    // What a computation has to tell the user, shown once it has committed.
    QStringList notes_;
};
