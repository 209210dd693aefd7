#pragma once

#include "platform/ui/Form.h"

#include <QHash>
#include <QIcon>

class ReportListView;

// The discharge-notice inbox: every notice the wards sent, with an icon that
// tells cleared from open ones. Select closes the inbox and opens the
// clearing window on the chosen notice; the clearing window reads IDNUM after
// the inbox has gone.
class frmDischargeNotice : public Form {
    Q_OBJECT
public:
    // The admission of the notice chosen with Select; empty after loading and after Close.
    QString IDNUM() const { return IDNUM_; }
    // True once a notice was chosen with Select; false after loading and after Close.
    bool Valid() const { return Valid_; }

    // The image list imlStatus: "clear" and "open".
    static QHash<QString, QIcon> statusImages();

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    ReportListView* lvwRequest();
    void cmdSelect_Click();
    void cmdClose_Click();

    QString IDNUM_;
    bool Valid_ = false;
};

// What the main window's three openers run: the inbox, then the clearing
// window of each notice chosen, then the inbox again, afresh, until the user
// leaves either window without going back. The windows take turns: one
// closes before the other opens.
void ShowDischargeNotice();
