/*
 * Discount arithmetic for the negotiated counterpart: a deployment setting for the lithotripsy
 * counterpart, two figures read for an out-patient through one stored procedure, and a percentage
 * stepper that keeps its fraction in decPercent. ComputeNC and HospitalBill share monitoredFigure,
 * which checks the patient list's type options before each query.
 */
#include "clsQEL.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"
#include "shell/frmListPatient.h"

#include <QRadioButton>
#include <QSettings>

Currency clsQEL::LithotripsyCounterpart()
{
    // Read from the user's INI settings on each call; a missing or unparsable value falls back to
    // 17600.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quelcare"), QStringLiteral("quelcare"));
    const QString text = settings.value(QStringLiteral("Discounts/LithotripsyCounterpart"), QStringLiteral("17600")).toString();
    return Currency::parse(text).value_or(Currency::fromInt(17600));
}

Currency clsQEL::monitoredFigure(const QString& hospNum, const char* column)
{
    frmListPatient* list = forms().get<frmListPatient>();
    // With option 0 checked the user is told there is nothing yet and gets zero; any state other
    // than option 1 gets zero silently.
    if (list->optPatientType(0)->isChecked()) {
        MsgBox(QStringLiteral("No Computations yet"));
        return Currency();
    }
    if (!list->optPatientType(1)->isChecked())
        return Currency();
    // Each call runs the procedure afresh and takes the named column of its first row only; no row
    // gives zero.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_ComputeNC"), {hospNum}));
    return rs.eof() ? Currency() : rs.currency(QLatin1String(column));
}

Currency clsQEL::ComputeNC(const QString& hospNum)
{
    return monitoredFigure(hospNum, "Discount");
}

Currency clsQEL::HospitalBill(const QString& hospNum)
{
    return monitoredFigure(hospNum, "Amount");
}

// Keeps the leading characters of the text, as many as its length allows, and steps them; e.g. Up
// on "20%" (length 3) keeps "20", returns "21%" and sets decPercent to 0.21. Up on a text of
// length 0 or over 4 returns "1" with no sign, and Down on length 1 returns "0".
QVariant clsQEL::ShowPercent(const QString& mode, const QString& percent)
{
    const int length = percent.length();
    auto numberOf = [&](int n) { return LeftText(percent, n).trimmed().toDouble(); };
    auto plain = [](double v) { return QString::number(v, 'g', 15); };
    if (mode == QLatin1String("Up")) {
        const int n = length == 4 ? 3 : length == 3 ? 2 : (length == 1 || length == 2) ? 1 : 0;
        if (n == 0) {
            decPercent = 0.01;
            return QStringLiteral("1");
        }
        const double v = numberOf(n) + 1;
        decPercent = v / 100;
        return plain(v) + QLatin1Char('%');
    }
    if (mode == QLatin1String("Down")) {
        const int n = length == 4 ? 3 : length == 3 ? 2 : length == 2 ? 1 : 0;
        if (n == 0) {
            decPercent = 0;
            return QStringLiteral("0");
        }
        const double v = numberOf(n) - 1;
        decPercent = v / 100;
        return plain(v) + QLatin1Char('%');
    }
    if (mode == QLatin1String("None")) {
        const int n = length == 4 ? 3 : length == 3 ? 2 : 1;
        decPercent = numberOf(n) / 100;
        return LeftText(percent, n) + QLatin1Char('%');
    }
    return QVariant();
}
