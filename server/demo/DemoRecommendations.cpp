/*
 * Seeds the demo's fund sources, the assistance recommended on intake sheets, and town zip codes,
 * by running one SQL script through runDemoScript. The fund-source and zip-code inserts use INSERT
 * OR IGNORE, and a sheet that already has any recommendation is skipped, so a second run adds no
 * duplicates. The intake sheets must exist first.
 */
#include "DemoRecommendations.h"
#include "DemoScript.h"

namespace DemoRecommendations {

namespace {

// Each intake sheet joins the rows of R whose Senior matches its SeniorCitizen flag. A non-senior
// sheet gets two recommendations, medicines then laboratory in the order of n. A senior's sheet
// gets one, for the hospital bill. A non-senior sheet qualifies only when its IDNum is in
// tbPatient.
const char* const kRecords = R"SQL(
INSERT OR IGNORE INTO main.tbQELFundSource (Code, FundSource, Status) VALUES
  ('001', 'PCSO MEDICAL ASSISTANCE', 1), ('002', 'DSWD AICS', 1), ('003', 'MAYOR''S OFFICE', 1),
  ('004', 'CONGRESSIONAL DISTRICT FUND', 1), ('005', 'HOSPITAL CHARITY FUND', 1),
  ('006', 'PROVINCIAL GOVERNOR''S FUND', 0), ('007', 'LINGAP PARA SA MAHIRAP', 0);

INSERT INTO main.tbQELRecommendations (HospNum, IdNum, TypeofAssistance, AmountofAssistance, ModeofAssistance, FundSource)
SELECT S.HospNum, S.IDNum, R.TypeofAssistance, R.Amount, R.Mode, R.FundSource
FROM main.tbQELIntakeSheet S
JOIN (SELECT 0 AS Senior, 1 AS n, 'MEDICINES' AS TypeofAssistance, 3500 AS Amount, 'GUARANTEE LETTER' AS Mode,
             'PCSO MEDICAL ASSISTANCE' AS FundSource
      UNION ALL SELECT 0, 2, 'LABORATORY', 1250.5, 'DISCOUNT', 'HOSPITAL CHARITY FUND'
      UNION ALL SELECT 1, 1, 'HOSPITAL BILL', 15000, 'GUARANTEE LETTER', 'DSWD AICS') R ON R.Senior = S.SeniorCitizen
WHERE (S.SeniorCitizen = 1 OR S.IDNum IN (SELECT IdNum FROM PATIENT_DATA.tbPatient))
  AND NOT EXISTS (SELECT 1 FROM main.tbQELRecommendations X WHERE X.HospNum = S.HospNum AND X.IdNum = S.IDNum)
ORDER BY S.IDNum, R.n;

INSERT OR IGNORE INTO BUILD_FILE.tbCoZipCode (ZipCode, Town, Province) VALUES
  ('1000', 'MANILA', 'METRO MANILA'), ('1100', 'QUEZON CITY', 'METRO MANILA'),
  ('1400', 'CALOOCAN CITY', 'METRO MANILA'), ('1440', 'VALENZUELA', 'METRO MANILA'),
  ('1470', 'MALABON', 'METRO MANILA'), ('1485', 'NAVOTAS', 'METRO MANILA'),
  ('1600', 'PASIG', 'METRO MANILA'), ('1800', 'MARIKINA', 'METRO MANILA'),
  ('1870', 'ANTIPOLO', 'RIZAL'), ('1900', 'CAINTA', 'RIZAL'), ('1920', 'TAYTAY', 'RIZAL'),
  ('3000', 'MALOLOS', 'BULACAN'), ('3020', 'MEYCAUAYAN', 'BULACAN'), ('3023', 'SAN JOSE DEL MONTE', 'BULACAN'),
  ('4026', 'SANTA ROSA', 'LAGUNA'), ('4027', 'CALAMBA', 'LAGUNA'),
  ('4102', 'BACOOR', 'CAVITE'), ('4114', 'DASMARINAS', 'CAVITE');
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kRecords);
}

} // namespace DemoRecommendations
