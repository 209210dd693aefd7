#include "DemoFit.h"

#include "DemoScript.h"

namespace DemoFit {

namespace {

// Age-bound categories: paediatrics for children, obstetrics for women of
// childbearing age, internal medicine and haemodialysis for adults, senior
// citizens from 60, solo parents of working age; the out-patient and the
// emergency-room categories for those visits only.
const char* const kStart = R"SQL(
CREATE TEMP TABLE demo_category_fit (categoryid varchar(2) PRIMARY KEY, MinAge int, MaxAge int, Sex char(1),
                                     Kinds varchar(3));
INSERT INTO temp.demo_category_fit (categoryid, MinAge, MaxAge, Sex, Kinds) VALUES
  ('01', 18, 200, NULL, 'IO'), ('02', 0, 17, NULL, 'IOE'), ('03', 18, 200, NULL, 'IO'),
  ('04', 15, 49, 'F', 'IOE'), ('05', 0, 200, NULL, 'IO'), ('06', 0, 200, NULL, 'IO'),
  ('07', 0, 200, NULL, 'O'), ('08', 0, 200, NULL, 'E'), ('09', 60, 200, NULL, 'IOE'),
  ('10', 0, 200, NULL, 'IOE'), ('11', 18, 59, NULL, 'IOE'), ('12', 0, 200, NULL, 'IOE');
CREATE TEMP VIEW demo_visit AS
SELECT V.IdNum, V.HospNum, V.AdmDate, V.Kind, M.Sex,
       CAST(strftime('%Y', V.AdmDate) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
           - (strftime('%m-%d', V.AdmDate) < strftime('%m-%d', M.BirthDate)) AS Age
FROM (SELECT IdNum, HospNum, AdmDate, 'I' AS Kind FROM PATIENT_DATA.tbPatient
      UNION ALL SELECT IdNum, HospNum, AdmDate, OPDType FROM PATIENT_DATA.tbOutPatient) V
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = V.HospNum;
CREATE TEMP VIEW demo_visit_category AS
SELECT V.IdNum, F.categoryid, CAST(F.categoryid AS INTEGER) AS Rank
FROM temp.demo_visit V
JOIN temp.demo_category_fit F ON V.Age BETWEEN F.MinAge AND F.MaxAge AND (F.Sex IS NULL OR F.Sex = V.Sex)
 AND instr(F.Kinds, V.Kind) > 0;
)SQL";

const char* const kMembers = R"SQL(
CREATE TEMP TABLE demo_member AS
WITH RECURSIVE K(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM K WHERE k < 4),
P AS (
    SELECT H.HospNum, H.n, min(H.Members, 4) AS Members, M.Sex,
           CAST(strftime('%Y', H.AsOf) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
               - (strftime('%m-%d', H.AsOf) < strftime('%m-%d', M.BirthDate)) AS Age,
           TRIM(IFNULL(M.QELClassification, '')) AS Class
    FROM temp.demo_household H JOIN PATIENT_DATA.tbMaster M ON M.HospNum = H.HospNum
),
R AS (
    SELECT P.HospNum, K.k, P.n, P.Members, P.Class,
           CASE WHEN P.Age < 20 THEN CASE WHEN K.k <= 2 THEN 'PARENT' ELSE 'SIBLING' END
                WHEN K.k = 1 THEN 'SPOUSE' WHEN K.k <= 3 THEN 'CHILD'
                WHEN P.Age <= 60 THEN 'PARENT' ELSE 'GRANDCHILD' END AS Role,
           CASE WHEN P.Age < 20 THEN CASE K.k WHEN 1 THEN P.Age + 20 + P.n % 15
                                             WHEN 2 THEN P.Age + 22 + P.n % 15 + P.n % 4
                                             ELSE max(0, P.Age + (P.n + 5 * K.k) % 9 - 4) END
                WHEN K.k = 1 THEN min(98, max(18, P.Age + P.n % 9 - 4))
                WHEN K.k <= 3 THEN max(0, P.Age - 20 - (P.n + 7 * K.k) % 15)
                WHEN P.Age <= 60 THEN P.Age + 22 + P.n % 12
                ELSE max(0, P.Age - 45 - P.n % 15) END AS Age,
           CASE WHEN P.Age < 20 THEN CASE K.k WHEN 1 THEN 'F' WHEN 2 THEN 'M'
                                             ELSE substr('FM', 1 + (P.n + K.k) % 2, 1) END
                WHEN K.k = 1 THEN CASE P.Sex WHEN 'F' THEN 'M' ELSE 'F' END
                ELSE substr('FM', 1 + (P.n + K.k) % 2, 1) END AS Sex
    FROM P JOIN K ON K.k <= P.Members
),
W AS (
    SELECT R.*, CASE WHEN Age BETWEEN 22 AND 64 THEN 3 WHEN Age >= 18 THEN 1 ELSE 0 END AS Weight,
           -- the class's band for one or two dependents, or for three and more
           CASE Class WHEN 'A' THEN 33000 + 9000 * (Members > 2) + 2000 * (n % 5)
                      WHEN 'B' THEN 21000 + 5000 * (Members > 2) + 1800 * (n % 5)
                      WHEN 'C1' THEN 12500 + 3000 * (Members > 2) + 1500 * (n % 5)
                      WHEN 'C2' THEN 8500 + 2000 * (Members > 2) + 700 * (n % 5)
                      WHEN 'C3' THEN 5500 + 1000 * (Members > 2) + 500 * (n % 5)
                      WHEN 'D' THEN 2500 + 500 * (Members > 2) + 500 * (n % 5)
                      ELSE 6000 + 1500 * (n % 5) END AS Household
    FROM R
)
SELECT HospNum, k, Role, Age, Sex,
       CASE Sex WHEN 'F' THEN CASE (n + k) % 6 WHEN 0 THEN 'MARIA' WHEN 1 THEN 'ROSARIO' WHEN 2 THEN 'TERESITA'
                                              WHEN 3 THEN 'JOY' WHEN 4 THEN 'KRISTINE' ELSE 'ANA' END
                ELSE CASE (n + k) % 6 WHEN 0 THEN 'JOSE' WHEN 1 THEN 'EDUARDO' WHEN 2 THEN 'MARK ANTHONY'
                                      WHEN 3 THEN 'JOHN PAUL' WHEN 4 THEN 'LUIS' ELSE 'RODOLFO' END END AS First,
       CASE WHEN Age < 5 THEN 'NONE' WHEN Age < 22 THEN 'STUDENT' WHEN Age >= 65 THEN 'PENSIONER'
            WHEN Sex = 'F' THEN CASE (n + k) % 3 WHEN 0 THEN 'MARKET VENDOR' WHEN 1 THEN 'LAUNDRY WOMAN'
                                                 ELSE 'DOMESTIC HELPER' END
            ELSE CASE (n + k) % 3 WHEN 0 THEN 'TRICYCLE DRIVER' WHEN 1 THEN 'CONSTRUCTION WORKER'
                                  ELSE 'SERVICE CREW' END END AS Occupation,
       CASE WHEN Age < 6 THEN 'NO FORMAL EDUCATION' WHEN Age < 12 THEN 'ELEMENTARY LEVEL'
            WHEN Age < 16 THEN 'HIGH SCHOOL LEVEL' WHEN Age < 22 THEN 'COLLEGE LEVEL'
            ELSE CASE (n + k) % 3 WHEN 0 THEN 'ELEMENTARY GRADUATE' WHEN 1 THEN 'HIGH SCHOOL GRADUATE'
                                  ELSE 'COLLEGE LEVEL' END END AS Education,
       CASE WHEN Age < 18 THEN 'CHILD' WHEN Role IN ('SPOUSE', 'PARENT') THEN 'MARRIED' ELSE 'SINGLE' END AS CivilStatus,
       CASE WHEN Weight = 0 THEN 0
            ELSE round(Household * Weight * 1.0 / (SUM(Weight) OVER (PARTITION BY HospNum)) / 50.0) * 50 END AS Income
FROM W;
)SQL";

} // namespace

void householdMembers(EmbeddedConnection& connection)
{
    runDemoScript(connection, kMembers);
}

int clinicCloses(const QDate& day)
{
    const int weekday = day.dayOfWeek();
    return weekday == Qt::Sunday ? 0 : weekday == Qt::Saturday ? 12 * 60 : 17 * 60;
}

void start(EmbeddedConnection& connection)
{
    runDemoScript(connection, kStart);
}

void finish(EmbeddedConnection& connection)
{
    runDemoScript(connection, "DROP VIEW temp.demo_visit_category; DROP VIEW temp.demo_visit; "
                              "DROP TABLE temp.demo_category_fit");
}

} // namespace DemoFit
