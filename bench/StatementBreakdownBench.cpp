// The biggest grid load of the statement breakdown: an admission of 10,000
// charge lines in four medicare groups laid out, loaded and marked in the
// window, beside the same rows put into a plain grid.

#include "accounts/ctlGrid.h"
#include "accounts/frmSOABreakDown.h"
#include "platform/suite/CurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchSupport.h"

namespace {

// Each of the four medicare groups has a header row (TransType "1", PHIC 1500) followed by lines /
// 4 item rows (TransType "0"). With 10,000 lines that makes 10,004 rows; a small run gives 404.
// Each item's amount is 100 + i % 900, its discount i % 7 and its hmo (i % 3) × 10. Each row's
// values follow the column names listed below.
Recordset chargeLines()
{
    const int lines = smallRun() ? 400 : 10000;
    static const char* const revenues[] = {"RA", "PH", "LB", "OR"};
    QList<QVariantList> rows;
    for (int type = 1; type <= 4; ++type) {
        rows.append({QString::number(type), QStringLiteral("1"), 1500.0, QVariant(), QVariant(), 0.0, 0.0, 0.0,
                     QVariant(), QVariant(), QVariant()});
        for (int i = 0; i < lines / 4; ++i) {
            rows.append({QString::number(type), QStringLiteral("0"), 0.0, QString::fromLatin1(revenues[type - 1]),
                         QStringLiteral("ITEM %1-%2").arg(type).arg(i), 100.0 + i % 900, static_cast<double>(i % 7),
                         static_cast<double>(i % 3) * 10, QStringLiteral("IT%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("D"), QStringLiteral("H")});
        }
    }
    return Recordset({"MedicareType", "TransType", "PHIC", "RevenueID", "Description", "Amount", "Discount", "hmo",
                      "ItemID", "DrCr", "LGRP"},
                     {}, rows);
}

// Answers the charge load with the big result and every other call with nothing.
class StatementConnection : public FixedResultConnection {
public:
    Recordset charges = chargeLines();
    // Only a statement whose text names LoadHospCharges, in any case, gets the charge lines. Every
    // other statement gets an empty Recordset, so the window's other loads cost almost nothing.
    Recordset open(const Sql& statement) override
    {
        return statement.text.contains(QStringLiteral("LoadHospCharges"), Qt::CaseInsensitive) ? charges : Recordset();
    }
};

void StatementBreakdown_Load(benchmark::State& state)
{
    // Starts from a clean log-on state with a fresh user. The window's statements then reach
    // StatementConnection through the global connection.
    resetLoginState();
    gCurrentUser = std::make_unique<CurrentUser>();
    auto connection = std::make_shared<StatementConnection>();
    gConnection = connection;
    {
        // The registry is scoped so the forms are destroyed before the final resetLoginState.
        Forms registry;
        auto* soa = forms().get<frmSOABreakDown>();
        int rows = 0;
        for (auto _ : state) {
            soa->load();
            rows = soa->control<ctlGrid>(QStringLiteral("grdHospCharges"))->Rows();
            // Unloading and the events it queues run with the timer paused, so each turn measures
            // only loading and filling the grid.
            state.PauseTiming();
            soa->unload();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        state.counters["rows"] = rows;
    }
    resetLoginState();
}
BENCHMARK(StatementBreakdown_Load)->Unit(benchmark::kMillisecond);

// The same rows, eleven texts each, into a plain grid.
void StatementBreakdown_PlainGrid(benchmark::State& state)
{
    // The Recordset is built once, outside the loop, so only filling the grid is timed.
    Recordset rs = chargeLines();
    for (auto _ : state) {
        FlexGrid grid;
        grid.setColumnCount(11);
        // Row 0 is left for the header, so the grid needs one more row than there are records, and
        // the first record goes into row 1.
        grid.setRows(rs.recordCount() + 1);
        int row = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++row;
            for (int c = 0; c < 11; ++c)
                grid.setTextMatrix(row, c, rs.text(c));
        }
        // Keeps the compiler from removing the grid's work as unused.
        benchmark::DoNotOptimize(grid.rows());
    }
    state.counters["rows"] = rs.recordCount();
}
BENCHMARK(StatementBreakdown_PlainGrid)->Unit(benchmark::kMillisecond);

} // namespace
