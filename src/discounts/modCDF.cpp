/*
 * Sorts each billing transaction of an admission into a charge group, a deduction group, a CDF
 * payment or no bucket, and from those sums works out the hospital bill. ComputeCDFSummary reads
 * the transactions and passes each row to ClassifyCdfTransaction. It then loads the patient's CDF
 * allocation and the fund already used. The order matters: the bill is fixed before the allocation
 * is read, and the used amount changes only the paid figure. The five results are written to the
 * frmCdfViewing form, and the function returns whether a non-zero allocation exists.
 */
#include "modCDF.h"

#include "frmCdfViewing.h"

#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <initializer_list>

namespace {

// Exact, case-sensitive match against each listed code; callers pass codes already trimmed and
// upper-cased, so " x1" from the row still matches "X1".
bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes) {
        if (code == QLatin1String(c))
            return true;
    }
    return false;
}

// SS1 to SS4 name deduction groups 1 to 4; 0 for any other item.
int sponsorItemGroup(const QString& itemId)
{
    // Only a three-character item counts, so "SS3" gives 3, while "SS5", "SS10" or "SS" give 0.
    if (itemId.size() == 3 && itemId.startsWith(QLatin1String("SS"))) {
        const QChar n = itemId.at(2);
        if (n >= QLatin1Char('1') && n <= QLatin1Char('4'))
            return n.unicode() - '0';
    }
    return 0;
}

// A null or invalid value is no request; otherwise the text must parse, by the workstation's
// number reading, to exactly 1, so "1" or "1.0" count while "2" or unreadable text do not.
bool isHemoRequest(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return false;
    const std::optional<double> n = Workstation::current().toNumber(value.toString());
    return n && *n == 1.0;
}

// Both helpers only pair a kind with its group number.
CdfBucket charge(int group) { return {CdfBucket::Charge, group}; }
CdfBucket deduction(int group) { return {CdfBucket::Deduction, group}; }

} // namespace

// The first matching rule wins, and the revenue code is tested before anything else; item, DrCr
// and LGRP are read only when no code rule matched. For example, code "PH" at location "114" gives
// charge 16, and an unknown code "QQ" with item "SS2" gives deduction 2.
CdfBucket ClassifyCdfTransaction(const QString& revenueId, const QString& locationId,
                                 const QVariant& hemoRequest, const QString& itemId,
                                 const QString& drCr, const QString& lgrp)
{
    const QString code = CleanUpper(revenueId);
    const QString location = CleanUpper(locationId);
    const QString item = CleanUpper(itemId);

    if (code == QLatin1String("CP"))
        return {CdfBucket::CdfPayment, 0};
    if (isOneOf(code, {"X1", "RA"}))
        return charge(1);
    if (isOneOf(code, {"X2", "PH", "PC"})) {
        if (location == QLatin1String("114"))
            return charge(16);
        if (isOneOf(location, {"93", "109", "110"}))
            return charge(8);
        if (location == QLatin1String("113"))
            return charge(14);
        if (location == QLatin1String("103"))
            return charge(4);
        return charge(2);
    }
    if (isOneOf(code, {"X3", "CS", "CC", "NS"})) {
        // The hemodialysis request is checked before every location, so such a row at location
        // "22" goes to charge 7, not 16.
        if (isHemoRequest(hemoRequest))
            return charge(7);
        if (location == QLatin1String("22"))
            return charge(16);
        if (location == QLatin1String("100"))
            return charge(4);
        if (isOneOf(location, {"30", "26", "43"}))
            return charge(8);
        if (location == QLatin1String("41"))
            return charge(7);
        if (location == QLatin1String("31"))
            return charge(14);
        if (location == QLatin1String("36"))
            return charge(4);
        return charge(3);
    }
    if (isOneOf(code, {"X4", "OR", "OS", "RM"}))
        return charge(4);
    if (code == QLatin1String("X5"))
        return charge(5);
    if (code == QLatin1String("X6"))
        return charge(6);
    if (isOneOf(code, {"X7", "DI", "KS"}))
        return charge(7);
    if (isOneOf(code, {"X8", "XR", "US", "CT"}))
        return charge(8);
    if (isOneOf(code, {"X9", "NU"}))
        return charge(9);
    if (isOneOf(code, {"Y1", "LB"}))
        return charge(10);
    if (isOneOf(code, {"Y2", "PT"}))
        return charge(11);
    if (isOneOf(code, {"Y3", "NE"}))
        return charge(12);
    if (isOneOf(code, {"Y4", "EL", "HS"}))
        return charge(13);
    if (isOneOf(code, {"Y5", "PA"}))
        return charge(14);
    if (isOneOf(code, {"Y6", "PN"}))
        return charge(15);
    // An "SS" row whose item is not SS1 to SS4 is skipped and adds to no total, whereas an
    // unmatched code further down never is.
    if (code == QLatin1String("SS")) {
        const int group = sponsorItemGroup(item);
        return group ? deduction(group) : CdfBucket{CdfBucket::Skipped, 0};
    }
    // The code's second character is the group, so "Z3" gives deduction 3.
    if (isOneOf(code, {"Z1", "Z2", "Z3", "Z4"}))
        return deduction(code.at(1).unicode() - '0');
    if (isOneOf(code, {"Z5", "PY"}))
        return deduction(5);
    if (isOneOf(code, {"Z6", "CD"}))
        return deduction(6);
    if (isOneOf(code, {"Z7", "PP"}))
        return deduction(7);
    if (isOneOf(code, {"Z8", "QF"}))
        return deduction(8);
    if (code == QLatin1String("MD"))
        return charge(17);

    // This is the fallback chain for unmatched codes: a sponsor item, then DrCr "P", then LGRP
    // "D", and otherwise charge 16. Each unmatched row therefore lands in some total.
    if (const int group = sponsorItemGroup(item))
        return deduction(group);
    if (CleanUpper(drCr) == QLatin1String("P"))
        return charge(17);
    if (CleanUpper(lgrp) == QLatin1String("D"))
        return deduction(6);
    return charge(16);
}

bool ComputeCDFSummary(const QString& AdmNum, const QString& HospNum)
{
    Connection& c = db();

    Currency charges;
    Currency deductions;
    Currency paidCdf;
    {
        // A numeric admission number goes to the per-admission procedure as its first argument;
        // any other text goes to the consolidated procedure as its second.
        const Sql transactions = Workstation::current().isNumeric(AdmNum)
            ? call(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Tobren"),
                   {AdmNum, QString()})
            : call(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Tobren_Consolidated"),
                   {QString(), AdmNum});
        Recordset rs = c.open(transactions);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const Currency amount = rs.currency(QStringLiteral("Amount"));
            const CdfBucket bucket = ClassifyCdfTransaction(
                rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("LocationID")),
                rs.value(QStringLiteral("hemorequest")), rs.text(QStringLiteral("ItemID")),
                rs.text(QStringLiteral("DrCr")), rs.text(QStringLiteral("LGRP")));
            switch (bucket.kind) {
            case CdfBucket::Charge: charges += amount; break;
            case CdfBucket::Deduction: deductions += amount; break;
            // CP amounts are added with their sign flipped, so a CP row of -500 leaves paidCdf at
            // 500.
            case CdfBucket::CdfPayment: paidCdf -= amount; break;
            case CdfBucket::Skipped: break;
            }
        }
    }
    // A negative deduction total is taken off the same as a positive one.
    const Currency allDeductions = deductions + paidCdf;
    // Example: charges 10000, deductions 1500 and paidCdf -200 give allDeductions 1300 and a
    // hospBill of 8700. Deductions of -1500 with paidCdf 0 are taken as 1500, giving 8500.
    const Currency hospBill = charges - (allDeductions < Currency() ? -allDeductions : allDeductions);

    bool hasAllocation = false;
    Currency totalCdf;
    {
        Recordset rs = c.open(call(QStringLiteral("Billing..sp_Pars_Load_CDF_Allocation"), {HospNum}));
        // hasAllocation turns true as soon as one allocation row exists, even when its sums cancel
        // to zero.
        if (!rs.eof()) {
            hasAllocation = true;
            Currency negotiated;
            Currency utilized;
            for (; !rs.eof(); rs.moveNext()) {
                negotiated += rs.currency(QStringLiteral("NegotiatedCounterpart"));
                utilized += rs.currency(QStringLiteral("UtilizedFund"));
            }
            // totalCdf is the net of all rows' negotiated minus utilized amounts, rounded to two
            // places.
            totalCdf = (negotiated - utilized).rounded(2);

            // What has been used of the fund only enlarges what is paid.
            Recordset used = c.open(call(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF"), {HospNum}));
            // Only the first row's Amount is read; no row counts as zero.
            const Currency amount = used.eof() ? Currency() : used.currency(QStringLiteral("Amount"));
            // A positive used amount moves paidCdf away from zero: 300 with 100 used becomes 400,
            // and -300 becomes -400. Without an allocation, paidCdf stays the CP sum.
            if (amount > Currency())
                paidCdf = paidCdf >= Currency() ? paidCdf + amount : paidCdf - amount;
        }
    }

    // Example: hospBill 8700 and totalCdf 10000 give cdfBalance 1300 and net -1300, which clamps
    // netHospBill to 0.
    const Currency cdfBalance = totalCdf - hospBill;
    const Currency net = hospBill - totalCdf;
    const Currency netHospBill = net >= Currency() ? net : Currency();

    auto* viewing = forms().get<frmCdfViewing>();
    viewing->HospBill = hospBill;
    viewing->TotalCDF = totalCdf;
    viewing->PaidCDF = paidCdf;
    viewing->CDFBalance = cdfBalance;
    viewing->NetHospBill = netHospBill;

    // The result is true only when an allocation row was found and its rounded net is not zero.
    return hasAllocation && !totalCdf.isZero();
}
