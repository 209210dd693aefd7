/*
 * Seeds three assessment-tool lookup lists and writes one interview for selected admissions,
 * running two SQL scripts on the connection's raw sqlite3 handle. A failing script becomes a
 * DbError that carries SQLite's extended error code. The interview script reads
 * tbQELAssessmentReferral and tbMaster, so those records must exist before create is called.
 */
#include "DemoAssessmentTool.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoAssessmentTool {

namespace {

// Entries with Status 'I' are retired list items; the rest are active. INSERT OR IGNORE keeps any
// row whose key is already present, so running the script again adds nothing.
const char* const kLists = R"SQL(
INSERT OR IGNORE INTO main.tbQELOccupationType (OccupationTypeID, OccupationTypeName, Status) VALUES
    (1, 'GOVERNMENT EMPLOYEE', 'A'), (2, 'PRIVATE EMPLOYEE', 'A'), (3, 'SELF-EMPLOYED', 'A'),
    (4, 'OVERSEAS WORKER', 'A'), (5, 'FARMER/FISHERMAN', 'A'), (6, 'LABORER', 'A'),
    (7, 'UNEMPLOYED', 'A'), (8, 'RETIRED/PENSIONER', 'A'), (9, 'CONTRACTUAL (OLD LIST)', 'I');
INSERT OR IGNORE INTO main.tbQELEducationalAttainmentList (EducationalAttainmentID, EducationalAttainmentName, Status) VALUES
    (1, 'NO FORMAL EDUCATION', 'A'), (2, 'ELEMENTARY LEVEL', 'A'), (3, 'ELEMENTARY GRADUATE', 'A'),
    (4, 'HIGH SCHOOL LEVEL', 'A'), (5, 'HIGH SCHOOL GRADUATE', 'A'), (6, 'VOCATIONAL', 'A'),
    (7, 'COLLEGE LEVEL', 'A'), (8, 'COLLEGE GRADUATE', 'A'), (9, 'POST GRADUATE', 'A'),
    (10, 'PRE-SCHOOL (OLD LIST)', 'I');
INSERT OR IGNORE INTO main.tbQELReferralSourceType (ReferralTypeID, ReferralTypeName, Status) VALUES
    (1, 'WALK-IN', 'A'), (2, 'PHYSICIAN', 'A'), (3, 'NURSE', 'A'), (4, 'BARANGAY OFFICIAL', 'A'),
    (5, 'GOVERNMENT AGENCY', 'A'), (6, 'NON-GOVERNMENT ORGANIZATION', 'A'), (7, 'RADIO/TV (OLD LIST)', 'I');
)SQL";

// The interview is dated on the day of the admission's latest record: every
// other record's, and every solo parent's (whose household the unit records).
const char* const kInterviews = R"SQL(
INSERT OR IGNORE INTO main.tbQELAssessment (HospNum, IdNum, AssessDate, txtSWAssesment, txtSWRecommendations)
SELECT A.HospNum, A.IDNum, A.AssessDate,
       CASE A.ARRNum % 3
           WHEN 0 THEN CASE WHEN M.BirthDate <= datetime(A.AssessDate, '-18 years')
                            THEN 'Patient is the family''s only earner; the hospitalization stopped the household income.'
                            ELSE 'The family''s only earner stopped working to watch over the patient.' END
           WHEN 1 THEN 'Household of six lives on a daily wage; medicines take most of the income.'
           WHEN 2 THEN CASE WHEN M.BirthDate <= datetime(A.AssessDate, '-60 years')
                            THEN 'Elderly parent cared for by one child; the family has no savings.'
                            ELSE 'The family has no savings; relatives help now and then.' END END,
       CASE A.ARRNum % 3
           WHEN 0 THEN 'Refer to the sponsors for the hospital bill; follow up after discharge.'
           WHEN 1 THEN 'Assist with medicines; refer the family to the livelihood programme.'
           ELSE 'Help the family claim the PhilHealth benefits; home visit after discharge.' END
FROM main.tbQELAssessmentReferral A
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = A.HospNum
WHERE A.ARRNum = (SELECT MAX(B.ARRNum) FROM main.tbQELAssessmentReferral B WHERE B.IDNum = A.IDNum)
  AND (A.ARRNum % 2 = 0 OR A.CaseCategoryID = '11');
)SQL";

// sqlite3_exec runs every statement in the script in turn and stops at the first one that fails.
void run(sqlite3* db, const char* script)
{
    char* message = nullptr;
    if (sqlite3_exec(db, script, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied into a QString before it is freed, because the DbError is built
        // after sqlite3_free has run.
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        // The extended code is read straight after the failure, while the handle still reports
        // that error.
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace

void create(EmbeddedConnection& connection)
{
    run(connection.handle(), kLists);
    // Only the record with the highest ARRNum for each IDNum is considered. It gets an interview
    // when its ARRNum is even or its case category is '11'. For example, ARRNum 7 qualifies only
    // under category '11', while ARRNum 8 always qualifies. The texts then vary by ARRNum % 3.
    run(connection.handle(), kInterviews);
}

} // namespace DemoAssessmentTool
