/*
 * Fills the child assessment pages and grids for up to twelve school-age visits by running one
 * fixed SQLite script on the embedded connection's handle. The script first builds two temporary
 * views. Kids picks the assessed visits and works out each child's age, illness and history.
 * KidsFamily reads the recorded household to find who lost a job, who looks after the child and
 * how many live together. Five INSERT OR IGNORE statements then write tabs 1 to 5, count-guarded
 * inserts add the grid rows, and both views are dropped at the end; create only runs the script
 * and turns an SQLite failure into a DbError.
 */
#include "DemoChildAssessments.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoChildAssessments {

namespace {

// The same answers for every school-age child (the school and the grade by
// age), but for what they tell of the child's household, which is the one the
// unit recorded (runs after the households), and of the illness, the stay's
// diagnosis and its history; the dates taken from the interview; a second run
// adds nothing.
const char* const kPages = R"SQL(
CREATE TEMP VIEW IF NOT EXISTS Kids AS
SELECT A.HospNum, A.IdNum, A.AssessDate,
       CAST(strftime('%Y', A.AssessDate) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
           - (strftime('%m-%d', A.AssessDate) < strftime('%m-%d', M.BirthDate)) AS Age,
           upper(substr(V.Illness, 1, 1)) || lower(substr(V.Illness, 2)) AS Illness,
           IFNULL((SELECT D.History FROM temp.demo_diagnosis D WHERE D.Diagnosis = V.Illness), '') AS History
FROM main.tbQELAssessment A JOIN PATIENT_DATA.tbMaster M ON M.HospNum = A.HospNum
JOIN (SELECT IdNum, IFNULL(AdmDiagnosis, '') AS Illness FROM PATIENT_DATA.tbPatient
      UNION ALL SELECT IdNum, IFNULL(AdmDiagnosis, '') FROM PATIENT_DATA.tbOutPatient) V ON V.IdNum = A.IdNum
WHERE M.BirthDate > datetime(A.AssessDate, '-18 years') AND M.BirthDate <= datetime(A.AssessDate, '-6 years')
ORDER BY A.HospNum, A.IdNum
LIMIT 12;
-- Who of the child's recorded household the pages tell of: the parent who lost a job (the father where
-- there is one), the one who looks after the child, and how many live together.
CREATE TEMP VIEW IF NOT EXISTS KidsFamily AS
SELECT K.HospNum, K.IdNum,
       CASE WHEN EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = K.HospNum AND F.Relationship = 'FATHER')
            THEN 'father' ELSE 'mother' END AS Jobless,
       CASE WHEN EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = K.HospNum AND F.Relationship = 'MOTHER')
            THEN 'mother' ELSE 'father' END AS Carer,
       CASE 1 + (SELECT count(*) FROM main.tbQELFamilyComposition F WHERE F.HospNum = K.HospNum)
            WHEN 1 THEN 'one' WHEN 2 THEN 'two' WHEN 3 THEN 'three' WHEN 4 THEN 'four' WHEN 5 THEN 'five'
            WHEN 6 THEN 'six' WHEN 7 THEN 'seven' ELSE 'eight' END AS Size
FROM Kids K;
INSERT OR IGNORE INTO main.tbQELChild_AT_CSData_Tab (Hospnum, IdNum, TabNumber, cmbATChildTab, chkATChildTab, txtATChildAns0, txtATChildAns1, txtATChildAns2, txtATChildAns3, txtATChildAns4, txtATChildAns5, txtATChildAns6, txtATChildAns7, txtATChildAns8, txtATChildAns9, txtATChildAns10, txtATChildAns11, txtATChildAns12, txtATChildAns13, txtATChildAns14, txtATChildAns15, txtATChildAns16, txtATChildAns17, txtATChildAns18, txtATChildAns19, txtATChildAns20, txtATChildAns21, txtATChildAns22, txtATChildAns23, txtATChildAns24, txtATChildAns25, txtATChildAns26, txtATChildAns27, txtATChildAns28, txtATChildAns29)
SELECT HospNum, IdNum, 1, '||Yes|Yes|No|Yes|Yes|No|4|a. Decreased concentration|b. Decreases appetite|c. 1 - 6 Months|5', '|0|1|1|0|0|0|0|0|0|0|0|0|0|0|0|0|1|0|0|0|0|1|0|0', 'Often sick since the family moved to the city', Illness, History, '', 'Medicines kept by the ' || Carer, 'Yes', 'Yes', 'No', 'DR. A. MANALO', 'Barangay health centre', 'Normal', 'Needs glasses', '', '0917 555 0134', 'Missed school for two weeks; the family cannot afford the maintenance medicines', 'Yes, the child cannot sleep and worries about the bills', 'Cries when the ' || Carer || ' leaves for work', '', 'Quieter than before', '', '', 'The ' || Jobless || ' lost ' || CASE Jobless WHEN 'father' THEN 'his' ELSE 'her' END || ' job three months ago', 'Grandmother', 'Last year', 'Death in the family', '', '', strftime('%m/%d/%Y', AssessDate, '-40 days'), strftime('%m/%d/%Y', AssessDate, '-40 days'), '' FROM Kids JOIN KidsFamily USING (HospNum, IdNum);
INSERT OR IGNORE INTO main.tbQELChild_AT_CSData_Tab (Hospnum, IdNum, TabNumber, cmbATChildTab, chkATChildTab, txtATChildAns0, txtATChildAns1, txtATChildAns2, txtATChildAns3, txtATChildAns4, txtATChildAns5, txtATChildAns6, txtATChildAns7, txtATChildAns8, txtATChildAns9, txtATChildAns10, txtATChildAns11, txtATChildAns12, txtATChildAns13, txtATChildAns14, txtATChildAns15, txtATChildAns16, txtATChildAns17, txtATChildAns18, txtATChildAns19, txtATChildAns20)
SELECT HospNum, IdNum, 2, '|No|Full Term Birth|No|No|No|No||No|No|No|No|No|No|No|3|4|4|3|2|5|4|3|4|3|4|4', '|0|0|0|0|1|1|0|0|0|1|0|0', '', '', '6', '8', 'Healthy', '3 days', '', '6 months', '8 months', '1 year', '14 months', '2 years', 'Short temper', '', '', '', '', '', '', '', 'Sleeps late' FROM Kids;
INSERT OR IGNORE INTO main.tbQELChild_AT_CSData_Tab (Hospnum, IdNum, TabNumber, cmbATChildTab, chkATChildTab, txtATChildAns0, txtATChildAns1, txtATChildAns2, txtATChildAns3, txtATChildAns4, txtATChildAns5, txtATChildAns6, txtATChildAns7, txtATChildAns8, txtATChildAns9, txtATChildAns10, txtATChildAns11, txtATChildAns12, txtATChildAns13, txtATChildAns14, txtATChildAns15, txtATChildAns16, txtATChildAns17, txtATChildAns18, txtATChildAns19)
SELECT HospNum, IdNum, 3, '|Yes|No|No|Rent|Unstable|Child and Family Live with Relatives/Friends (Temporary)', '|1|0|0|0|0|0|0|0|0|0|0|0', 'Easy most days', 'Homework', 'Talking things over', CASE WHEN Age <= 11 THEN 'Sto. Nino Elementary School' ELSE 'Sto. Nino National High School' END, 'Grade ' || min(Age - 5, 12), '', 'Average', 'Likes school', '', '', '', '', '', '', '', '', 'Behind on rent', '1 year', '2', upper(substr(Size, 1, 1)) || substr(Size, 2) || CASE Size WHEN 'one' THEN ' person' ELSE ' people' END || ' in two rooms' FROM Kids JOIN KidsFamily USING (HospNum, IdNum);
INSERT OR IGNORE INTO main.tbQELChild_AT_CSData_Tab (Hospnum, IdNum, TabNumber, cmbATChildTab, chkATChildTab, txtATChildAns0, txtATChildAns1, txtATChildAns2, txtATChildAns3, txtATChildAns4, txtATChildAns5, txtATChildAns6, txtATChildAns7, txtATChildAns8, txtATChildAns9, txtATChildAns10, txtATChildAns11, txtATChildAns12, txtATChildAns13, txtATChildAns14, txtATChildAns15, txtATChildAns16, txtATChildAns17, txtATChildAns18, txtATChildAns19, txtATChildAns20, txtATChildAns21, txtATChildAns22, txtATChildAns23, txtATChildAns24, txtATChildAns25, txtATChildAns26, txtATChildAns27, txtATChildAns28, txtATChildAns29, txtATChildAns30, txtATChildAns31, txtATChildAns32, txtATChildAns33, txtATChildAns34, txtATChildAns35, txtATChildAns36, txtATChildAns37, txtATChildAns38, txtATChildAns39, txtATChildAns40, txtATChildAns41, txtATChildAns42, txtATChildAns43)
SELECT HospNum, IdNum, 4, '|No||||No|No|No|No|No||No|None|No|||||||No|Yes|No||||||No', '|0|0|0|0|0|0|1|0|0|0|0|0|1|0|1|1|0|0|0|0|0|0|0|0|0', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', '', 'Close family', 'Low income', 'Relatives nearby', 'Church group', upper(substr(Carer, 1, 1)) || substr(Carer, 2) || ' works extra hours', 'Aunt', '', '' FROM Kids JOIN KidsFamily USING (HospNum, IdNum);
INSERT OR IGNORE INTO main.tbQELChild_AT_CSData_Tab (Hospnum, IdNum, TabNumber, txtATChildAns0, txtATChildAns1, txtATChildAns2, txtATChildAns3, txtATChildAns4, txtATChildAns5, txtATChildAns6, txtATChildAns7)
SELECT HospNum, IdNum, 5, 'Regular medicines', 'Ways to cope with worry', 'Three goals', 'Attend school daily', 'Take medicines on time', 'Sleep by nine', '', 'Child of a low-income family of ' || Size || '; the child''s ' || lower(Illness) || ' needs medicines the family cannot buy since the ' || Jobless || ' lost ' || CASE Jobless WHEN 'father' THEN 'his' ELSE 'her' END || ' job.' FROM Kids JOIN KidsFamily USING (HospNum, IdNum);
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 0, '0', Illness, 'Yes', 'Health centre', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 0) = 0;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 0, '0', 'Allergic rhinitis', 'No', '', 'Sometimes', 'Keeping the room clean', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 0) = 1;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 0, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 0) = 2;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 0, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 0) = 3;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 0, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 0) = 4;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 1, '0', 'Medicines as prescribed', '', 'As prescribed', upper(substr(Carer, 1, 1)) || substr(Carer, 2), Illness, '', '', '', '', '', '', '' FROM Kids JOIN KidsFamily USING (HospNum, IdNum)
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 1) = 0;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 1, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 1) = 1;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 1, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 1) = 2;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 2, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 2) = 0;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 2, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 2) = 1;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 2, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 2) = 2;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 3, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 3) = 0;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 3, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 3) = 1;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 3, '0', '', '', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 3) = 2;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 4, '1', '', 'Yes', '', '', '', '', '', '', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 4) = 0;
INSERT INTO main.tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
SELECT HospNum, IdNum, 4, '2', 'Yes', '', '', '', '', '', '', 'Yes', '', '', '', '' FROM Kids
WHERE (SELECT COUNT(*) FROM main.tbQELChild_AT_CSData_Grid G WHERE G.Hospnum = Kids.HospNum AND G.IdNum = Kids.IdNum AND G.GridNumber = 4) = 1;
DROP VIEW IF EXISTS temp.KidsFamily;
DROP VIEW IF EXISTS temp.Kids;
)SQL";

} // namespace

// Kids keeps an assessment only when the patient was six to seventeen on its date (born on or
// before the date six years back and after the date eighteen years back), taking the first twelve
// rows by HospNum then IdNum. Age is the year difference less one before the birthday, so a
// September birth assessed in March fourteen years on gives 13. KidsFamily counts the child plus
// each recorded member, so three members give "four" and eight or more read "eight". Tab 3 then
// writes "Four people in two rooms", and an age of 8 gives Grade 3, capped at 12.
void create(EmbeddedConnection& connection)
{
    // Starts null so that the error path below always reads a defined pointer, whether or not
    // SQLite stored any text.
    char* message = nullptr;
    // sqlite3_exec runs the statements one after another, stops at the first that fails and opens
    // no transaction of its own, so statements already run stay applied unless a surrounding
    // transaction undoes them. Each statement re-reads the views, which see the same rows every
    // time because the script writes only the child tables. Within a grid, the insert guarded by a
    // count of k adds row k+1: grid 0 grows to five rows, grids 1 to 3 to three, and grid 4 to
    // two. Moving a guarded insert ahead of its predecessor loses that row, and a second run finds
    // every count past its last guard.
    if (sqlite3_exec(connection.handle(), kPages, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied into a QString before the free below, because message is no longer
        // valid after it; a null message gives a null QString.
        const QString why = QString::fromUtf8(message);
        // Releases the buffer sqlite3_exec allocated for the error text; sqlite3_free does nothing
        // with a null pointer.
        sqlite3_free(message);
        // The extended code is read from the same handle straight after the failure, before any
        // other call on it could replace it, and is passed to DbError with the "Demo data" context
        // and SQLite's own message.
        throw DbError(sqlite3_extended_errcode(connection.handle()), QStringLiteral("Demo data"), why);
    }
}

} // namespace DemoChildAssessments
