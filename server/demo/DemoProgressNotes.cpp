#include "DemoProgressNotes.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoProgressNotes {

namespace {

// Each record's visit gets 1 + ARRNum % 4 notes, a day apart from the
// assessment on, each telling of what the unit did a few hours on and typed a
// quarter of an hour to two hours later, both in the unit's hours, as far as
// they lie before its last working moment; every seventh note is revoked by
// the unit head when it is typed.
const char* const kNotes = R"SQL(
WITH RECURSIVE K(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM K WHERE k < 3),
L AS (
    SELECT A.ARRNum, A.HospNum, A.IDNum, A.AssessDate, IFNULL(A.WorkerCode, 'E0101') AS Worker
    FROM main.tbQELAssessmentReferral A
    WHERE A.ARRNum = (SELECT MAX(B.ARRNum) FROM main.tbQELAssessmentReferral B WHERE B.IDNum = A.IDNum)
),
T AS (
    SELECT L.*, K.k,
           demo_unit_time(strftime('%Y-%m-%d %H:%M:00.000', L.AssessDate,
                                   '+' || (K.k * 24 + 2 + (L.ARRNum + K.k) % 5) || ' hours',
                                   '+' || ((L.ARRNum * 7 + K.k * 13) % 60) || ' minutes')) AS Told
    FROM L JOIN K ON K.k <= L.ARRNum % 4
),
R AS (
    SELECT T.*, demo_unit_time(strftime('%Y-%m-%d %H:%M:00.000', T.Told,
                                        '+' || (15 + (T.ARRNum * 11 + T.k * 7) % 106) || ' minutes')) AS Typed
    FROM T
)
INSERT INTO main.tbQELProgressNotes (HospNum, IDNum, TransDate, Informant, Venue, Purpose, ActionTaken, Result, Plan,
                                     UserID, EntryDate, PNStatus, PNDelUserID, PNDelDate)
SELECT R.HospNum, R.IDNum, R.Told,
       CASE (R.ARRNum + R.k) % 4 WHEN 0 THEN 'PATIENT' WHEN 1 THEN 'MOTHER' WHEN 2 THEN 'SPOUSE' ELSE 'ELDEST SON' END,
       CASE (R.ARRNum + R.k) % 3 WHEN 0 THEN 'WARD' WHEN 1 THEN 'MSS OFFICE' ELSE 'NURSE STATION' END,
       CASE R.k
           WHEN 0 THEN 'Follow-up of the family''s capacity to pay the hospital bill.'
           WHEN 1 THEN 'Referral for assistance with medicines and laboratory tests.'
           WHEN 2 THEN 'Discharge planning with the patient and the family.'
           ELSE 'Follow-up of the sponsor''s guarantee letter.' END,
       CASE R.k
           WHEN 0 THEN 'Interviewed the informant; verified the household income and expenses.'
           WHEN 1 THEN 'Prepared the referral letter; coordinated with the pharmacy.'
           WHEN 2 THEN 'Explained the discharge procedure and the remaining balance.'
           ELSE 'Called the sponsor''s office about the release of the letter.' END,
       CASE R.k
           WHEN 0 THEN 'Family can pay part of the bill; relatives abroad will help.'
           WHEN 1 THEN 'Medicines released under the unit''s assistance.'
           WHEN 2 THEN 'Family agreed to a promissory note for the balance.'
           ELSE 'Letter to be released within the week.' END,
       CASE R.k
           WHEN 0 THEN 'Refer to the sponsors for the remaining balance.'
           WHEN 1 THEN 'Monitor the use of the assistance.'
           WHEN 2 THEN 'Clear the patient for discharge once the note is signed.'
           ELSE 'Follow up on Monday.' END,
       R.Worker, R.Typed,
       CASE WHEN (R.ARRNum + R.k) % 7 = 0 THEN 'R' END,
       CASE WHEN (R.ARRNum + R.k) % 7 = 0 THEN 'E0101' END,
       CASE WHEN (R.ARRNum + R.k) % 7 = 0 THEN R.Typed END
FROM R
WHERE R.Typed <= (SELECT UnitNow FROM temp.demo_clock)
ORDER BY R.ARRNum, R.k;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    sqlite3* db = connection.handle();
    char* message = nullptr;
    if (sqlite3_exec(db, kNotes, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace DemoProgressNotes
