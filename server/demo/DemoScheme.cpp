/*
 * Writes the demo hospital's classification scheme and its OPS client rates through one
 * connection. Each row of kClasses becomes one call to the stored procedure
 * sp_QEL_UpdateClassificationScheme. That call carries the row's raw fractions and two summary
 * texts that percentOf builds from them. Each row of kRates becomes one INSERT into tbQELOPSRates.
 * Both tables are constant, so every call of create sends the same rows in the same order.
 */
#include "DemoScheme.h"

#include "platform/db/Connection.h"

#include <iterator>

namespace DemoScheme {

namespace {

// Fractions are the share of a charge the class is spared: A pays in full, D nothing.
struct Class {
    // type is the procedure's first argument and code is the class's letter. The five fraction
    // fields after income, dependents and fee are decimal text from 0 to 1. They are sent to the
    // procedure as they stand and turned into percentages only for the two summaries.
    const char* type;
    const char* code;
    const char* name;
    const char* income;
    const char* dependents;
    const char* fee;
    const char* ipdProcedures;
    const char* ipdMedicines;
    const char* ipdRoom;
    const char* opdProcedures;
    const char* opdMedicines;
};

// Six classes, from A (spared nothing) to D (spared everything). Each dependents text separates
// its three brackets with a newline.
const Class kClasses[] = {
    {"A1", "A", "PAYING", "P 30,001 and above",
     "1-2 dependents: above P 30,000\n3-4 dependents: above P 40,000\n5 and more: above P 50,000",
     "Full professional fee", "0", "0", "0", "0", "0"},
    {"A2", "B", "PARTIALLY PAYING", "P 20,001 - P 30,000",
     "1-2 dependents: P 20,001 - P 30,000\n3-4 dependents: P 25,001 - P 40,000\n5 and more: P 30,001 - P 50,000",
     "Full professional fee", "0.25", "0.1", "0.25", "0.25", "0.1"},
    {"A3", "C1", "SUBSIDIZED 1", "P 12,001 - P 20,000",
     "1-2 dependents: P 12,001 - P 20,000\n3-4 dependents: P 15,001 - P 25,000\n5 and more: P 20,001 - P 30,000",
     "50% of the reader's fee", "0.5", "0.25", "0.5", "0.5", "0.25"},
    {"A4", "C2", "SUBSIDIZED 2", "P 8,001 - P 12,000",
     "1-2 dependents: P 8,001 - P 12,000\n3-4 dependents: P 10,001 - P 15,000\n5 and more: P 12,001 - P 20,000",
     "Reader's fee waived", "0.75", "0.5", "0.75", "0.75", "0.5"},
    {"A5", "C3", "SUBSIDIZED 3", "P 5,001 - P 8,000",
     "1-2 dependents: P 5,001 - P 8,000\n3-4 dependents: P 6,001 - P 10,000\n5 and more: P 8,001 - P 12,000",
     "Reader's fee waived", "0.9", "0.75", "0.9", "0.9", "0.75"},
    {"A6", "D", "INDIGENT", "P 5,000 and below",
     "1-2 dependents: P 5,000 and below\n3-4 dependents: P 6,000 and below\n5 and more: P 8,000 and below",
     "Professional and reader's fees waived", "1", "1", "1", "1", "1"},
};

// price is text that the INSERT casts to money. status is "A" for each current rate and "I" for
// the former flat rate.
struct Rate {
    const char* code;
    const char* description;
    const char* price;
    const char* status;
};

const Rate kRates[] = {
    {"OPS-A", "OPS CLIENT - CLASS A", "350", "A"},
    {"OPS-B", "OPS CLIENT - CLASS B", "250", "A"},
    {"OPS-C1", "OPS CLIENT - CLASS C1", "150", "A"},
    {"OPS-C2", "OPS CLIENT - CLASS C2", "100", "A"},
    {"OPS-C3", "OPS CLIENT - CLASS C3", "50", "A"},
    {"OPS-D", "OPS CLIENT - CLASS D", "0", "A"},
    {"OPS-SC", "OPS CLIENT - SENIOR CITIZEN", "280", "A"},
    {"OPS-OLD", "OPS CLIENT - FORMER FLAT RATE", "200", "I"},
};

QString percentOf(const char* fraction)
{
    return QString::number(QString::fromLatin1(fraction).toDouble() * 100, 'g', 15) + QLatin1Char('%');
}

} // namespace

void create(Connection& db)
{
    for (const Class& c : kClasses) {
        // The room share is formatted on its own because a room waived in full is worded "Free
        // Room". Class D gives "100% on Procedures; 100% on Meds/Supplies; Free Room"; class B
        // gives "25% on Procedures; 10% on Meds/Supplies; 25% on Room".
        const QString room = percentOf(c.ipdRoom);
        // The summaries read as the scheme editor writes them on a save.
        const QString ipd = percentOf(c.ipdProcedures) + QStringLiteral(" on Procedures; ") + percentOf(c.ipdMedicines)
            + QStringLiteral(" on Meds/Supplies; ")
            + (room == QLatin1String("100%") ? QStringLiteral("Free Room") : room + QStringLiteral(" on Room"));
        const QString opd = percentOf(c.opdProcedures) + QStringLiteral(" on Procedures; ") + percentOf(c.opdMedicines)
            + QStringLiteral(" on Meds/Supplies");
        // Each medicines fraction fills two adjacent arguments, once among the in-patient
        // fractions and once among the out-patient ones. The two summaries close the list.
        db.execute(call(QStringLiteral("QEL..sp_QEL_UpdateClassificationScheme"),
                        {QLatin1String(c.type), QLatin1String(c.code), QLatin1String(c.ipdProcedures),
                         QLatin1String(c.ipdMedicines), QLatin1String(c.ipdMedicines), QLatin1String(c.ipdRoom),
                         QLatin1String(c.opdProcedures), QLatin1String(c.opdMedicines),
                         QLatin1String(c.opdMedicines), QLatin1String(c.name), QLatin1String(c.income),
                         QLatin1String(c.dependents), QLatin1String(c.fee), ipd, opd}));
    }
    for (const Rate& r : kRates) {
        // The price stays text on the C++ side; the CAST in the statement is what turns it into
        // money.
        db.execute(sql(QStringLiteral("INSERT INTO QEL..tbQELOPSRates (Code, Description, Price, Status) "
                                      "VALUES (?, ?, CAST(? AS money), ?)"),
                       {QLatin1String(r.code), QLatin1String(r.description), QLatin1String(r.price),
                        QLatin1String(r.status)}));
    }
}

} // namespace DemoScheme
