/*
 * Runs one bill script. It adds revenue codes CP and SS if they are absent, and gives every code
 * without a ledger group D for PP, QF, CP and SS or C otherwise. It then flags CS bill lines of
 * chronic kidney disease admissions as hemodialysis requests.
 */
#include "DemoFunds.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFunds {

namespace {

const char* const kFunds = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus) VALUES
  ('CP', 'CDF PAYMENT', 'N', 'A'), ('SS', 'SPONSOR SHARE', 'N', 'A');
UPDATE BUILD_FILE.tbCoRevenueCode
SET LGRP = CASE WHEN RevenueID IN ('PP', 'QF', 'CP', 'SS') THEN 'D' ELSE 'C' END
WHERE LGRP IS NULL;

UPDATE BILLING.tbBillDailyBill SET HemoRequest = 1
WHERE RevenueID = 'CS'
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA.tbPatient WHERE AdmDiagnosis = 'CHRONIC KIDNEY DISEASE');

)SQL";

} // namespace

int create(EmbeddedConnection& connection)
{
    return runDemoBillScript(connection, kFunds);
}

} // namespace DemoFunds
