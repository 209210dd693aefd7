/*
 * Sends the whole kShares script to SQLite in one sqlite3_exec call, which runs its statements in
 * order and stops at the first that fails. The steps depend on that order: the line adjustments
 * read temp.demo_open, which is built from the bill lines and dropped before the HMO shares are
 * written. A failure becomes a DbError carrying SQLite's extended code and message.
 */
#include "DemoStatementShares.h"

#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoStatementShares {

namespace {

// demo_open keeps, of each selected line, the part its department's QF credit leaves. A department
// billed 2000 with a QF credit of 500 keeps 1 - 500/2000 = 0.75, so a 1000 line leaves 750 open.
// Doctors' fees of an even IdNum then get a 30% payment (225), and those of an IdNum divisible by
// 5 a 10% discount (75). Medicines of an IdNum divisible by 4 get a 20% discount. The HMO rows put
// 500 on room lines and 1000 on doctors' lines, with the rest of the sum as excess.
const char* const kShares = R"SQL(
INSERT OR IGNORE INTO BILLING.tbBillRevenueMedicare (RevenueID, MedicareType) VALUES
    ('RA', '1'), ('PH', '2'), ('CS', '2'), ('LB', '3'), ('XR', '3'), ('US', '3'), ('OX', '3'),
    ('OR', '4'), ('DR', '4');

-- PHIC's estimates run a tenth above what the filed claims cover.
UPDATE BILLING.tbBillPHICCoverage SET EstimatedAmount = ROUND(CoveredAmount * 1.1, 0);

-- What of each line the unit's discount has left open: the line less its
-- share of the discount on its department. Adjustments credit no more.
CREATE TEMP TABLE demo_open AS
SELECT B.IdNum, B.RevenueID, B.ItemID,
       SUM(B.Amount) * (1 - IFNULL((SELECT -SUM(Q.Amount) FROM BILLING.tbBillDailyBill Q
                                    WHERE Q.IdNum = B.IdNum AND Q.RevenueID = 'QF' AND Q.ItemID = B.RevenueID), 0)
                            / (SELECT SUM(T.Amount) FROM BILLING.tbBillDailyBill T
                               WHERE T.IdNum = B.IdNum AND T.RevenueID = B.RevenueID AND T.DrCr = 'D')) AS Amount
FROM BILLING.tbBillDailyBill B
WHERE B.DrCr = 'D' AND B.ItemID IS NOT NULL
  AND (B.RevenueID = 'MD' AND (CAST(B.IdNum AS integer) % 2 = 0 OR CAST(B.IdNum AS integer) % 5 = 0)
       OR B.RevenueID = 'PH' AND CAST(B.IdNum AS integer) % 4 = 0)
GROUP BY B.IdNum, B.RevenueID, B.ItemID;

INSERT OR REPLACE INTO BILLING.tbBillLineAdjustment (IdNum, RevenueID, ItemID, Payment, Discount)
SELECT B.IdNum, B.RevenueID, B.ItemID,
       CASE WHEN CAST(B.IdNum AS integer) % 2 = 0 THEN ROUND(B.Amount * 0.3, 0) ELSE 0 END,
       CASE WHEN CAST(B.IdNum AS integer) % 5 = 0 THEN ROUND(B.Amount * 0.1, 0) ELSE 0 END
FROM temp.demo_open B
WHERE B.RevenueID = 'MD' AND B.Amount > 0;

INSERT OR REPLACE INTO BILLING.tbBillLineAdjustment (IdNum, RevenueID, ItemID, Payment, Discount)
SELECT B.IdNum, B.RevenueID, B.ItemID, 0, ROUND(B.Amount * 0.2, 2)
FROM temp.demo_open B
WHERE B.RevenueID = 'PH' AND B.Amount > 0;
DROP TABLE temp.demo_open;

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
        // sqlite3_exec allocates the message, so it is copied into a QString and released with
        // sqlite3_free before the throw.
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace DemoStatementShares
