#pragma once

#include "platform/ui/Form.h"

class DateBox;

// What the three report date dialogs share: pickers that start at the
// server's date and time, Enter that keeps the picked values as text, and
// Close (or the close box) that tells the caller to stop.
//
//   auto* dialog = forms().get<frmReportDateRange>();
//   dialog->showModal();
//   if (dialog->CloseForm()) return;
//   use(dialog->startdate(), dialog->enddate());
//
// The answers outlive the window: startdate and enddate keep the text of the
// last Enter of the run until the next Enter.
class ReportDateDialog : public Form {
    Q_OBJECT
public:
    bool CloseForm() const { return closeForm_; }
    QString startdate() const { return startdate_; }

protected:
    enum class Centre { OnOwner, OnScreen };
    ReportDateDialog(bool twoDates, Centre centre) : twoDates_(twoDates), centre_(centre) {}

    // The banner, the pickers and the two buttons; extra holds any further
    // row (the worker row) placed under the pickers.
    void buildUi(QWidget* window, const QString& caption, QLayout* extra = nullptr);
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, UnloadMode mode) override;

    DateBox* dtStart();
    DateBox* dtEnd();

    QString enddate_;

private:
    // False, with a message naming the date, when the box holds no date.
    bool isDate(DateBox* box, const QString& label);
    void cmdEnter_Click();
    void cmdClose_Click();

    const bool twoDates_;
    const Centre centre_;
    bool closeForm_ = false;
    QString startdate_;
};
