#pragma once

#include "platform/db/Currency.h"
#include "platform/ui/ControlIndex.h"

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;

// What the patient's household spends in a month: 23 items in four groups,
// the health insurance, the "Others (Specify)" text and the total. One record
// per hospital number. The assessment tool drives it through the public
// members; it reads the tool's varHospnum and blnSaveMsg back.
//
//   panel->strATHospnum = tool->varHospnum;   // set by the tool's Edit
//   panel->cmdATExpenses_Click(0);            // recompute, save, say so
class ctlATExpenses : public QWidget {
    Q_OBJECT
public:
    enum Group { Light, Fuel, Water, Others };

    // One item of the panel: where its controls, its variable and its column are.
    struct Item {
        Group group;
        int index;
        const char* caption;
        const char* column;  // of QEL..tbQELMonthlyExpenses
        int position;        // of its value in the save statement
    };
    static const std::array<Item, 23>& items();

    explicit ctlATExpenses(QWidget* parent = nullptr);

    QString strATHospnum;
    std::array<Currency, 4> dblATLight{};
    std::array<Currency, 4> dblATFuel{};
    std::array<Currency, 5> dblATWater{};
    std::array<Currency, 10> dblATOThersExpenses{};
    QString strATHealthInsurance;
    QString strATOThersSpecExpenses;
    QString strATTotalExpense;
    bool blnFormEnable = false;  // kept for callers; nothing reads it

    // Whether every amount box holds nothing or an amount its money column
    // takes; else says which does not, with the box put under the cursor, and
    // nothing is to be saved.
    bool AmountsFit();
    // Recompute the total and save, without a message.
    void AT_Main_Save();
    // 0 Save (with its message unless the tool's save-all runs), 1 nothing, 2 Clear All.
    void cmdATExpenses_Click(qint16 Index);
    // Shows the variables in the boxes.
    void Set_AssesmentTool_Expenses();

    // The variable of an item (by its place in items()).
    Currency& amount(int item);

private:
    void buildFrame(Group group, const char* caption, int x, int y, int w, int h);
    QCheckBox* checkBox(int item) const;
    QLineEdit* amountBox(int item) const;
    QLineEdit* box(const char* name) const;
    static int itemOf(Group group, int index);

    static QString itemName(int item);
    // Says why the item's box is refused, on its tab, and gives it the focus.
    void refuse(int item, const QString& message);
    // Whether the item's box holds an amount or nothing; otherwise says so
    // (the message ending with `after`).
    bool IsAmount(int item, const QString& after = {});

    void check_Click(int item);
    void amount_Change(int item);
    void RecomputeAndTab();
    void ComputeTotalExpense(int KeyAscii);
    void SaveMonthlyExpenses();
    void ClearAll();

    template<class T>
    T* child(const QString& name) const;

    bool refusing_ = false;
    mutable ControlIndex controls_;
};

// Reads the stored expenses of the tool's patient into the panel and shows them.
void LoadMonthlyExpenses(ctlATExpenses* panel, const QString& hospNum);
