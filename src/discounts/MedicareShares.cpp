/*
 * Splits an admission's Medicare total across its Medicare items and writes one share per revenue
 * ID through the discount-table procedure. It returns an empty string when it is done, or when
 * either query yields no rows. It returns a message only when the item amounts add up to zero, and
 * then nothing is written.
 */
#include "MedicareShares.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"

#include <QStringList>

namespace MedicareShares {

QString send(Connection& c, const QString& admission)
{
    Recordset total = c.open(call(QStringLiteral("Billing..sp_Billing_GetTotalMedicare_Others"), {admission}));
    if (total.eof())
        return QString();
    const Currency medicareTotal = total.currency("Amount");
    Recordset items = c.open(call(QStringLiteral("Billing..sp_Billing_Get_MedicareItems_Others"), {admission}));
    if (items.eof())
        return QString();
    QList<Currency> amounts;
    QStringList codes;
    Currency itemSum;
    for (; !items.eof(); items.moveNext()) {
        amounts.append(items.currency("Amount"));
        codes.append(items.text("RevenueID"));
        itemSum += amounts.last();
    }
    // This check comes before any update, so a zero sum leaves the discount table untouched.
    if (itemSum.isZero())
        return QStringLiteral("The Medicare items of this admission add up to zero (0), so the Medicare total "
                              "of %1 cannot be spread over the departments; no Medicare share was set.")
            .arg(Workstation::current().formatAmount(medicareTotal));
    const QList<Currency> shares = Currency::spread(medicareTotal, amounts);
    // Shares are paired with revenue IDs by position: the loop runs over shares.size() and indexes
    // codes with the same i.
    for (int i = 0; i < shares.size(); ++i)
        c.execute(call(QStringLiteral("Billing..sp_Billing_Update_DummyDiscountTable"),
                       {QVariant::fromValue(shares[i]), codes[i]}));
    return QString();
}

} // namespace MedicareShares
