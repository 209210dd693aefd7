/*
 * Renumbers demo records after they are written: each kind of number gets a temporary old-to-new
 * map, every table that carries that number is rewritten from the map, and the map is dropped.
 * create sets each patient's registration to the day of the first visit, then renumbers receipts,
 * class-history entries and progress notes in the order of their dates. caseNumbers rewrites
 * ten-digit case numbers in the master file, in four QEL tables and in the QF bill lines that
 * quote them.
 */
#include "DemoNumbers.h"

#include "DemoScript.h"

namespace DemoNumbers {

namespace {

// Registration takes the date part of the earliest AdmDate over inpatient and outpatient stays,
// with midnight appended; a master row with no stay keeps its date. Receipt numbers are RefNums of
// OR and digits. Those of both bill tables are grouped, so one receipt keeps one number across
// both, and ranked by their earliest line: the earliest becomes OR500001. History IDs and note
// numbers are first set to minus their new rank and then negated, so while the update runs a new
// number never meets an old positive one still held by another row.
const char* const kNumbers = R"SQL(
-- A patient is registered on the day of the first visit.
CREATE TEMP TABLE demo_first_visit AS
SELECT HospNum, date(MIN(AdmDate)) || ' 00:00:00.000' AS Day
FROM (SELECT HospNum, AdmDate FROM PATIENT_DATA.tbPatient UNION ALL SELECT HospNum, AdmDate FROM PATIENT_DATA.tbOutPatient)
GROUP BY HospNum;
CREATE UNIQUE INDEX temp.ix_demo_first_visit ON demo_first_visit (HospNum);
UPDATE PATIENT_DATA.tbMaster SET DateRegistered = V.Day
FROM temp.demo_first_visit V WHERE V.HospNum = PATIENT_DATA.tbMaster.HospNum;
DROP TABLE temp.demo_first_visit;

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

// A case number carries the year of the unit's first contact with the patient (a record, an interview, an
// intake sheet or a tool record), its count the order of those contacts in the year.
const char* const kCaseNumbers = R"SQL(
CREATE TEMP TABLE demo_first_contact AS
SELECT HospNum, MIN(At) AS At
FROM (SELECT HospNum, AssessDate AS At FROM main.tbQELAssessmentReferral
      UNION ALL SELECT HospNum, AssessDate FROM main.tbQELAssessment
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELIntakeSheet
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELAssessmentToolRecord)
GROUP BY HospNum;
CREATE UNIQUE INDEX temp.ix_demo_first_contact ON demo_first_contact (HospNum);
CREATE TEMP TABLE demo_case_number AS
SELECT M.QELNum AS Old, M.At,
       strftime('%Y', M.At) || printf('%06d', ROW_NUMBER() OVER (PARTITION BY strftime('%Y', M.At)
                                                                 ORDER BY M.At, M.HospNum)) AS New
FROM (SELECT M.HospNum, M.QELNum, IFNULL(C.At, substr(M.QELNum, 1, 4) || substr(M.DateRegistered, 5)) AS At
      FROM PATIENT_DATA.tbMaster M LEFT JOIN temp.demo_first_contact C ON C.HospNum = M.HospNum
      WHERE M.QELNum GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]') M;
DROP TABLE temp.demo_first_contact;
CREATE UNIQUE INDEX temp.ix_demo_case_number ON demo_case_number (Old);
UPDATE PATIENT_DATA.tbMaster SET QELNum = (SELECT New FROM temp.demo_case_number WHERE Old = QELNum)
WHERE QELNum IN (SELECT Old FROM temp.demo_case_number);
UPDATE main.tbQELAssessmentReferral SET QELNum = (SELECT New FROM temp.demo_case_number WHERE Old = QELNum)
WHERE QELNum IN (SELECT Old FROM temp.demo_case_number);
UPDATE main.tbQELQFS SET QELNum = (SELECT New FROM temp.demo_case_number WHERE Old = QELNum)
WHERE QELNum IN (SELECT Old FROM temp.demo_case_number);
UPDATE main.tbQELIntakeSheet SET QELNumber = (SELECT New FROM temp.demo_case_number WHERE Old = QELNumber)
WHERE QELNumber IN (SELECT Old FROM temp.demo_case_number);
UPDATE main.tbQELAssessmentToolRecord SET QELNumber = (SELECT New FROM temp.demo_case_number WHERE Old = QELNumber)
WHERE QELNumber IN (SELECT Old FROM temp.demo_case_number);
UPDATE BILLING.tbBillDailyBill SET RefNum = (SELECT New FROM temp.demo_case_number WHERE Old = RefNum)
WHERE RevenueID = 'QF' AND RefNum IN (SELECT Old FROM temp.demo_case_number);
UPDATE BILLING.tbBillOPDailyOut SET RefNum = (SELECT New FROM temp.demo_case_number WHERE Old = RefNum)
WHERE RevenueID = 'QF' AND RefNum IN (SELECT Old FROM temp.demo_case_number);
DROP TABLE temp.demo_case_number;
)SQL";

} // namespace

// Only a ten-digit QELNum is rewritten; other forms stay as they are. With no contact recorded,
// the moment is rebuilt from the number's first four characters and the part of the registration
// date after its year. The count runs within the year by moment and then HospNum, six digits wide:
// the third contact of 2023 gives 2023000003. Two master rows sharing an old number make the
// unique index on Old fail.
void caseNumbers(EmbeddedConnection& connection)
{
    runDemoScript(connection, kCaseNumbers);
}

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kNumbers);
}

} // namespace DemoNumbers
