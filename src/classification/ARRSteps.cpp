/*
 * Steps the two assessment windows share: reading and setting the sponsor-type options, collecting
 * the save flags, guarding the numeric and counterpart boxes, listing earlier assessments, and
 * writing the assessment together with the discount-line cleanup. storeAssessment opens a
 * transaction, calls the save procedure, checks the connection's errors, and calls
 * removeDiscountLines before committing, so a failure in either write leaves nothing committed.
 */
#include "ARRSteps.h"

#include "frmAssessmentList.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "shell/Globals.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>

namespace arr {

QString pcsoTypeOf(const QAbstractButton* e, const QAbstractButton* g, const QAbstractButton* c)
{
    // The options are checked in E, G, C order, so when several are ticked the first of them
    // decides.
    if (e->isChecked())
        return QStringLiteral("E");
    if (g->isChecked())
        return QStringLiteral("G");
    if (c->isChecked())
        return QStringLiteral("C");
    return QString();
}

void tickPcsoType(const QString& type, QAbstractButton* e, QAbstractButton* g, QAbstractButton* c)
{
    // Only the matching option is ticked here; the others are not unticked by this function.
    if (type == QLatin1String("G"))
        g->setChecked(true);
    else if (type == QLatin1String("E"))
        e->setChecked(true);
    else if (type == QLatin1String("C"))
        c->setChecked(true);
}

void keepNumeric(QLineEdit* box)
{
    // The box's last number, for a change that is none to go back to.
    static const char* const kKept = "keptNumber";
    // The property holds the last text that read as numeric. Example: "12" is kept; a change to
    // "12a" shows the message and puts "12" back.
    const QString text = box->text();
    if (Workstation::current().isNumeric(text)) {
        box->setProperty(kKept, text);
        return;
    }
    // One message for the whole change, however many characters it brought.
    MsgBox(QStringLiteral("Can't accept non-numeric values."), Msg::Information, QStringLiteral("Message"));
    // After an emptied box the kept number is cleared too, so a later refused change returns the
    // box to empty rather than to an old number.
    if (text.isEmpty()) {
        box->setProperty(kKept, QString());
        return;
    }
    // Blocking signals keeps the restoring setText from emitting textChanged, so handlers bound to
    // it do not run for the restore.
    QSignalBlocker quiet(box);
    box->setText(box->property(kKept).toString());
}

SaveFlags saveFlagsOf(const QAbstractButton* chkPCSO, const QAbstractButton* e, const QAbstractButton* g,
                      const QAbstractButton* c, const QAbstractButton* chkSponsor, const QAbstractButton* chkSpecial)
{
    SaveFlags f;
    // pcsoType is filled only with the sponsor box ticked; otherwise both pcso and pcsoType stay
    // empty, whichever option is ticked.
    if (chkPCSO->isChecked()) {
        f.pcso = QStringLiteral("1");
        f.pcsoType = pcsoTypeOf(e, g, c);
    }
    f.sponsor = chkSponsor->isChecked() ? QStringLiteral("1") : QString();
    f.special = chkSpecial->isChecked() ? QStringLiteral("1") : QString();
    return f;
}

std::optional<Currency> counterpartOf(QLineEdit* box)
{
    const QString text = box->text().trimmed();
    // An empty box is a zero counterpart, not an error.
    if (text.isEmpty())
        return Currency();
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount) {
        // figures no Currency holds are beyond the money column
        MsgBox(Workstation::current().isAmount(text)
                   ? AmountLimit::money().refusal(QStringLiteral("Neg. Counterpart"), text)
                   : QStringLiteral("The counterpart \"%1\" is not an amount. Enter it in figures, e.g. 1500.00.").arg(text),
               Msg::Exclamation, QStringLiteral("Message"));
        box->setFocus();
    }
    return amount;
}

void showPreviousAssessments(const QString& hospNum)
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPreviousAssessment"), {hospNum}));
    // With no earlier assessment the list window is never loaded or shown.
    if (rs.eof())
        return;
    auto* list = forms().get<frmAssessmentList>();
    list->load();
    list->control<FlexGrid>(QStringLiteral("GridAssessment"))->bind(rs);
    list->showModal();
}

qint64 storeAssessment(Connection& c, const QVariantList& values, const QString& caseNumber, const QString& billIdNum)
{
    qint64 recordNum = 0;
    // raiseFirstError throws before commit when the procedure left an error, so the transaction is
    // never committed on that path.
    Transaction transaction(c);
    Recordset saved = c.open(call(QStringLiteral("QEL..sp_QEL_SaveAssessment_NEW"), values));
    raiseFirstError(c);
    if (!saved.eof())
        recordNum = saved.value(0).toLongLong();
    if (!billIdNum.isEmpty())
        removeDiscountLines(c, caseNumber, billIdNum);
    transaction.commit();
    return recordNum;
}

void removeDiscountLines(Connection& c, const QString& caseNumber, const QString& idNum)
{
    // A numeric id picks the in-patient bill and stay tables; any other id picks the out-patient
    // ones.
    const bool inPatient = Workstation::current().isNumeric(idNum);
    const QString bill = inPatient ? QStringLiteral("BILLING..tbBillDailyBill") : QStringLiteral("BILLING..tbBillOPDailyOut");
    const QString stays = inPatient ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient");
    // A discharged stay's bill was settled as it stands: only Recompute re-prices it.
    c.execute(sql(QStringLiteral("DELETE FROM %1 WHERE revenueid = 'QF' and refNum = ? and IdNum = ? "
                                 "and IdNum IN (SELECT IdNum FROM %2 WHERE DcrDate IS NULL)")
                      .arg(bill, stays),
                  {caseNumber, idNum}));
    raiseFirstError(c);
}

} // namespace arr
