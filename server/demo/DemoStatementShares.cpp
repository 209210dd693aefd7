#include "DemoStatementShares.h"

#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoStatementShares {

namespace {

const char* const kShares = R"SQL(
INSERT OR IGNORE INTO BILLING.tbBillRevenueMedicare (RevenueID, MedicareType) VALUES
    ('RA', '1'), ('PH', '2'), ('CS', '2'), ('LB', '3'), ('XR', '3'), ('US', '3'), ('OX', '3'),
    ('OR', '4'), ('DR', '4');

-- PHIC's estimates run a tenth above what the filed claims cover.
UPDATE BILLING.tbBillPHICCoverage SET EstimatedAmount = ROUND(CoveredAmount * 1.1, 0);

INSERT OR REPLACE INTO BILLING.tbBillLineAdjustment (IdNum, RevenueID, ItemID, Payment, Discount)
SELECT B.IdNum, B.RevenueID, B.ItemID,
       CASE WHEN CAST(B.IdNum AS integer) % 2 = 0 THEN ROUND(SUM(B.Amount) * 0.3, 0) ELSE 0 END,
       CASE WHEN CAST(B.IdNum AS integer) % 5 = 0 THEN ROUND(SUM(B.Amount) * 0.1, 0) ELSE 0 END
FROM BILLING.tbBillDailyBill B
WHERE B.RevenueID = 'MD' AND B.DrCr = 'D' AND B.ItemID IS NOT NULL
  AND (CAST(B.IdNum AS integer) % 2 = 0 OR CAST(B.IdNum AS integer) % 5 = 0)
GROUP BY B.IdNum, B.RevenueID, B.ItemID;

INSERT OR REPLACE INTO BILLING.tbBillLineAdjustment (IdNum, RevenueID, ItemID, Payment, Discount)
SELECT B.IdNum, B.RevenueID, B.ItemID, 0, ROUND(SUM(B.Amount) * 0.2, 2)
FROM BILLING.tbBillDailyBill B
WHERE B.RevenueID = 'PH' AND B.DrCr = 'D' AND B.ItemID IS NOT NULL AND CAST(B.IdNum AS integer) % 4 = 0
GROUP BY B.IdNum, B.RevenueID, B.ItemID;

INSERT INTO BILLING.tbBillHMOShare (IdNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, Excess, Discount,
                                    DrCr, LGRP, Payment, MedicareType)
SELECT B.IdNum, B.RevenueID, B.ItemID,
       CASE WHEN B.RevenueID = 'RA' THEN '>>' || MAX(B.Description) ELSE MAX(B.Description) END,
       SUM(B.Amount), 0, CASE WHEN B.RevenueID = 'RA' THEN 500 ELSE 1000 END,
       SUM(B.Amount) - CASE WHEN B.RevenueID = 'RA' THEN 500 ELSE 1000 END, 0, 'D', MAX(R.LGRP), 0,
       CASE WHEN B.RevenueID = 'RA' THEN '1' END
FROM BILLING.tbBillDailyBill B
LEFT JOIN BUILD_FILE.tbCoRevenueCode R ON R.RevenueID = B.RevenueID
WHERE B.RevenueID IN ('RA', 'MD') AND B.DrCr = 'D' AND CAST(B.IdNum AS integer) % 7 = 0
GROUP BY B.IdNum, B.RevenueID, B.ItemID
ORDER BY B.IdNum, B.RevenueID DESC;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    sqlite3* db = connection.handle();
    char* message = nullptr;
    if (sqlite3_exec(db, kShares, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace DemoStatementShares
