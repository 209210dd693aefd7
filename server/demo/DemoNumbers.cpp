#include "DemoNumbers.h"

#include "DemoScript.h"

namespace DemoNumbers {

namespace {

const char* const kNumbers = R"SQL(
-- A patient is registered on the day of the first visit.
UPDATE PATIENT_DATA.tbMaster SET DateRegistered = (SELECT date(MIN(V.AdmDate)) || ' 00:00:00.000'
    FROM (SELECT HospNum, AdmDate FROM PATIENT_DATA.tbPatient UNION ALL
          SELECT HospNum, AdmDate FROM PATIENT_DATA.tbOutPatient) V WHERE V.HospNum = PATIENT_DATA.tbMaster.HospNum)
WHERE EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient V WHERE V.HospNum = PATIENT_DATA.tbMaster.HospNum)
   OR EXISTS (SELECT 1 FROM PATIENT_DATA.tbOutPatient V WHERE V.HospNum = PATIENT_DATA.tbMaster.HospNum);

CREATE TEMP TABLE demo_receipt_order AS
SELECT RefNum AS Old, 'OR' || (500000 + ROW_NUMBER() OVER (ORDER BY MIN(TransDate), RefNum)) AS New
FROM (SELECT RefNum, TransDate FROM BILLING.tbBillDailyBill WHERE RefNum GLOB 'OR[0-9]*'
      UNION ALL SELECT RefNum, TransDate FROM BILLING.tbBillOPDailyOut WHERE RefNum GLOB 'OR[0-9]*')
GROUP BY RefNum;
CREATE UNIQUE INDEX temp.ix_demo_receipt_order ON demo_receipt_order (Old);
UPDATE BILLING.tbBillDailyBill SET RefNum = (SELECT New FROM temp.demo_receipt_order WHERE Old = RefNum)
WHERE RefNum GLOB 'OR[0-9]*';
UPDATE BILLING.tbBillOPDailyOut SET RefNum = (SELECT New FROM temp.demo_receipt_order WHERE Old = RefNum)
WHERE RefNum GLOB 'OR[0-9]*';
DROP TABLE temp.demo_receipt_order;

CREATE TEMP TABLE demo_number_order AS
SELECT HistoryID AS Old, ROW_NUMBER() OVER (ORDER BY TransDate, HistoryID) AS New FROM main.tbQELPatClassHistory;
CREATE UNIQUE INDEX temp.ix_demo_number_order ON demo_number_order (Old);
UPDATE main.tbQELPatClassHistory SET HistoryID = -(SELECT New FROM temp.demo_number_order WHERE Old = HistoryID);
UPDATE main.tbQELPatClassHistory SET HistoryID = -HistoryID;
DELETE FROM temp.demo_number_order;
INSERT INTO temp.demo_number_order (Old, New)
SELECT TransNum, ROW_NUMBER() OVER (ORDER BY EntryDate, TransNum) FROM main.tbQELProgressNotes;
UPDATE main.tbQELProgressNotes SET TransNum = -(SELECT New FROM temp.demo_number_order WHERE Old = TransNum);
UPDATE main.tbQELProgressNotes SET TransNum = -TransNum;
DROP TABLE temp.demo_number_order;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kNumbers);
}

} // namespace DemoNumbers
