/*
 * Builds the window that takes a case (QEL) number off its patient, and runs the deletion from its
 * Delete button, which is also the default button. The click trims the typed number and looks it
 * up in the master table over the logged-on user's connection. It refuses when the holder's class
 * text is non-empty. Otherwise it calls the change procedure with the number and the user's
 * employee code. When no user is logged on, a DbError is raised before any query runs.
 */
#include "frmDeleteQELNum.h"

#include "classification/ExpiryText.h"

#include "platform/ui/TextLimit.h"

#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kMessage = QStringLiteral("Message");

// Returns the global current user, or throws a DbError with code -1 when none is set, so neither
// the lookup nor the procedure call runs without a logged-on user.
CurrentUser& loggedOnUser()
{
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Quelcare"), QStringLiteral("Nobody is logged on."));
    return *gCurrentUser;
}
} // namespace

QLineEdit* frmDeleteQELNum::txtQELNum()
{
    return control<QLineEdit>(QStringLiteral("txtQELNum"));
}

void frmDeleteQELNum::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("DELETE QEL NUMBER"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);

    auto* frame = named<QGroupBox>(QStringLiteral("fraQELNum"), QStringLiteral("Enter QEL Number to be Deleted"));
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: red; }"));
    auto* box = named<QLineEdit>(QStringLiteral("txtQELNum"));
    QFont font = box->font();
    font.setPointSize(12);
    box->setFont(font);
    // Typing stops at 15 characters. The click trims only afterwards, so leading or trailing
    // blanks typed into the box use up part of the 15.
    limitText(box, 15);
    box->setStyleSheet(QStringLiteral("QLineEdit { color: black; }"));
    (new QHBoxLayout(frame))->addWidget(box);

    auto* cmdDelete = named<QPushButton>(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));

    auto* layout = new QHBoxLayout(window);
    layout->addWidget(frame, 1);
    layout->addWidget(cmdDelete, 0, Qt::AlignBottom);
    window->setMinimumWidth(twips(4980));

    on(cmdDelete, &QPushButton::clicked, this, &frmDeleteQELNum::cmdDelete_Click);
    setDefaultButton(cmdDelete);
}

void frmDeleteQELNum::cmdDelete_Click()
{
    const QString number = txtQELNum()->text().trimmed();
    // The server deletes nothing for an empty number: say so rather than report a deletion.
    if (number.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the QEL Number to be deleted."), Msg::Exclamation, kMessage);
        txtQELNum()->setFocus();
        return;
    }
    Connection& c = loggedOnUser().SQLCONNECTION();
    Recordset rs = c.open(sql(QStringLiteral("Select * From PATIENT_DATA..tbMaster Where QELNum = ?"), {number}));
    // No master row holds the number: the click ends here without a message and without calling
    // the procedure.
    if (rs.eof())
        return;
    // A class code of blanks still counts: the test is on the text as stored.
    const QString classification = rs.text(QStringLiteral("QELClassification"));
    if (!classification.isEmpty()) {
        // A code of blanks would leave a gap where the class is named.
        const QString named = classification.trimmed().isEmpty()
                                  ? QStringLiteral("with a blank class code")
                                  : QStringLiteral("of ") + classification;
        MsgBox(QStringLiteral("Unable to delete the QELNumber. \n The patient has an existing classification ") + named
                   + WhichWillExpireOn(rs.text(QStringLiteral("QELDiscountExpiry"))),
               Msg::Exclamation, kMessage);
        return;
    }
    // Reached only when the holder's class text is empty. The procedure gets the trimmed number
    // and the employee code, and the success message shows only if execute returns without
    // throwing.
    c.execute(call(QStringLiteral("QEL..sp_QEL_ChangeQELNumber"), {number, loggedOnUser().employeecode()}));
    MsgBox(QStringLiteral("QEL Number Successfully deleted."), Msg::OKOnly);
}
