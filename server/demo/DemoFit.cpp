/*
 * Holds the fitting rules that the demo generator's SQL queries, kept as raw SQL strings run
 * through runDemoScript on the caller's connection. start creates temp tables and views for visit
 * ages and fitting case categories, means wording by class, renting households, monthly spending
 * and its intake-sheet form. householdMembers turns temp.demo_household into temp.demo_member.
 * finish drops what start made, plus temp.demo_first_name. demo_spending is a view, so it reads
 * tbQELFamilyComposition each time it is queried and follows whatever members are stored at that
 * moment. clinicCloses is plain C++ over a date.
 */
#include "DemoFit.h"

#include "DemoScript.h"

namespace DemoFit {

namespace {

// Age-bound categories: paediatrics for children, obstetrics for women of
// childbearing age, internal medicine and haemodialysis for adults, senior
// citizens from 60, solo parents of working age; the out-patient and the
// emergency-room categories for those visits only. The services fit the
// diagnosis's field (Fields, the generator's: 1 medical, 2 surgical, 4
// orthopaedic, 8 gynaecological and obstetric; 0 any): internal medicine
// and paediatrics an illness, haemodialysis kidney disease alone. Disability
// and neglect are the lot of one patient in five, and so is raising a child
// alone: a widowed or separated parent of 32 to 59 (the eldest child is born
// by then), whose records say so (no other category fits such a visit) and
// whose household the unit records with a child in it.
const char* const kStart = R"SQL(
CREATE TEMP TABLE demo_category_fit (categoryid varchar(2) PRIMARY KEY, MinAge int, MaxAge int, Sex char(1),
                                     Kinds varchar(3), Fields int, Diagnosis varchar(250));
INSERT INTO temp.demo_category_fit (categoryid, MinAge, MaxAge, Sex, Kinds, Fields, Diagnosis) VALUES
  ('01', 18, 200, NULL, 'IO', 1, NULL), ('02', 0, 17, NULL, 'IOE', 1, NULL),
  ('03', 18, 200, NULL, 'IO', 1, 'CHRONIC KIDNEY DISEASE'), ('04', 15, 49, 'F', 'IOE', 8, NULL),
  ('05', 0, 200, NULL, 'IO', 2, NULL), ('06', 0, 200, NULL, 'IO', 4, NULL),
  ('07', 0, 200, NULL, 'O', 0, NULL), ('08', 0, 200, NULL, 'E', 0, NULL), ('09', 60, 200, NULL, 'IOE', 0, NULL),
  ('10', 0, 200, NULL, 'IOE', 0, NULL), ('11', 32, 59, NULL, 'IOE', 0, NULL), ('12', 0, 200, NULL, 'IOE', 0, NULL);
CREATE TEMP VIEW demo_visit AS
SELECT V.IdNum, V.HospNum, V.AdmDate, V.Kind, M.Sex, M.CivilStatus AS Civil, V.AdmDiagnosis,
       IFNULL((SELECT D.Field FROM temp.demo_diagnosis D WHERE D.Diagnosis = V.AdmDiagnosis), 0) AS Field,
       CAST(strftime('%Y', V.AdmDate) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
           - (strftime('%m-%d', V.AdmDate) < strftime('%m-%d', M.BirthDate)) AS Age
FROM (SELECT IdNum, HospNum, AdmDate, 'I' AS Kind, AdmDiagnosis FROM PATIENT_DATA.tbPatient
      UNION ALL SELECT IdNum, HospNum, AdmDate, OPDType, AdmDiagnosis FROM PATIENT_DATA.tbOutPatient) V
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = V.HospNum;
CREATE TEMP VIEW demo_visit_category AS
SELECT V.IdNum, F.categoryid, CAST(F.categoryid AS INTEGER) AS Rank
FROM temp.demo_visit V
JOIN temp.demo_category_fit F ON V.Age BETWEEN F.MinAge AND F.MaxAge AND (F.Sex IS NULL OR F.Sex = V.Sex)
 AND instr(F.Kinds, V.Kind) > 0 AND (F.Fields = 0 OR (F.Fields & V.Field) <> 0)
 AND (F.Diagnosis IS NULL OR F.Diagnosis = V.AdmDiagnosis)
 AND (F.categoryid NOT IN ('10', '12') OR CAST(V.HospNum AS INTEGER) % 5 = 0)
 AND (F.categoryid = '11') = (CAST(V.HospNum AS INTEGER) % 5 = 1 AND V.Civil IN ('W', 'X') AND V.Age BETWEEN 32 AND 59);
-- What the unit writes of a family's means follows the class it earns: the paying can pay, the
-- subsidised cannot meet the whole bill, the indigent live below the poverty threshold.
CREATE TEMP TABLE demo_means (Class varchar(2) PRIMARY KEY, Means varchar(60) NOT NULL);
INSERT INTO temp.demo_means (Class, Means) VALUES
  ('A', 'the family can pay the bill'), ('B', 'the family can pay most of the bill'),
  ('C1', 'the family can pay part of the bill'), ('C2', 'the family cannot meet the bill in full'),
  ('C3', 'the family cannot meet the bill in full'), ('D', 'family income is below the poverty threshold'),
  ('', 'the family cannot meet the bill in full');
-- Every other household rents the house it lives in: its expenses pay the rent, the tool's living
-- arrangement says so.
CREATE TEMP VIEW demo_home AS
SELECT HospNum, CAST(HospNum AS INTEGER) % 2 = 0 AS Rents FROM PATIENT_DATA.tbMaster;
)SQL";

// What a recorded household spends in a month, out of what its members earn (never more): food by far the
// most, rent where it rents (temp.demo_home), schooling only for those of it who study (the patient
// too), the poorest on kerosene and the public tap.
const char* const kSpending = R"SQL(
CREATE TEMP VIEW demo_spending AS
SELECT H.*, R.Rents, H.Income < 5000 AS Poor,
       CAST(H.Income * (0.38 + (H.n % 5) * 0.02) / 50 AS INTEGER) * 50 AS Food,
       CAST(H.Income * (0.05 + (H.n % 3) * 0.01) / 10 AS INTEGER) * 10 AS Light,
       CAST(H.Income * (0.02 + (H.n % 4) * 0.005) / 10 AS INTEGER) * 10 AS Water,
       CASE WHEN R.Rents THEN CAST(H.Income * 0.15 / 50 AS INTEGER) * 50 ELSE 0 END AS Rent,
       CAST(H.Income * 0.03 * min(H.Students, 3) / 10 AS INTEGER) * 10 AS Schooling,
       CAST(H.Income * 0.03 / 10 AS INTEGER) * 10 AS Clothing,
       CAST(H.Income * 0.06 / 10 AS INTEGER) * 10 AS Fares,
       CAST(H.Income * (H.n % 5) * 0.012 / 10 AS INTEGER) * 10 AS Medicine,
       CAST(H.Income * 0.02 / 10 AS INTEGER) * 10 AS Phone
FROM (SELECT F.HospNum, CAST(F.HospNum AS INTEGER) AS n, SUM(F.Income) AS Income,
             SUM(F.Occupation = 'STUDENT') + (IFNULL(MAX(M.Occupation), '') = 'STUDENT') AS Students
      FROM main.tbQELFamilyComposition F JOIN PATIENT_DATA.tbMaster M ON M.HospNum = F.HospNum
      GROUP BY F.HospNum) H JOIN temp.demo_home R ON R.HospNum = H.HospNum;
-- the same as the intake sheet's list of expenses writes it
CREATE TEMP VIEW demo_expense_list AS
SELECT HospNum,
       CASE WHEN Rents THEN printf('%,d', Rent) ELSE '' END AS ExpHouseAndLot,
       printf('%,d', Light) AS ExpLight, printf('%,d', Water) AS ExpWater,
       CASE WHEN Rents THEN 'Rented' ELSE 'Owned' END AS TypeHouseAndLot,
       CASE WHEN Poor THEN 'Kerosene' ELSE 'Electricity' END AS TypeLightSource,
       CASE WHEN Poor THEN 'Public' ELSE 'Water District' END AS TypeWaterSource,
       printf('%,d', Food) AS ExpFood, CASE WHEN Schooling > 0 THEN printf('%,d', Schooling) ELSE '' END AS ExpEducation,
       printf('%,d', Clothing) AS ExpClothing, printf('%,d', Fares) AS ExpTranspo, '' AS ExpHouseHelp,
       CASE WHEN Medicine > 0 THEN printf('%,d', Medicine) ELSE '' END AS ExpMedical, '' AS ExpInsurance,
       CASE WHEN n % 3 = 0 THEN 'Church offering' ELSE '' END AS ExpOthers
FROM temp.demo_spending;
)SQL";

// Each candidate member's birth day (Julian) is laid out from the patient's, so
// that brothers and sisters, and children, are born nine months apart or more
// (twins on one day) and the parents a generation before the patient; those
// not yet born at the interview or past 98 are left out.
const char* const kMembers = R"SQL(
CREATE TEMP TABLE demo_member AS
WITH RECURSIVE K(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM K WHERE k < 5),
P AS (
    SELECT H.HospNum, H.n, min(H.Members, 4) AS Members, M.Sex AS PatientSex, M.FirstName AS Own, H.AsOf,
           julianday(date(M.BirthDate)) AS B, julianday(date(H.AsOf)) AS A,
           CAST(strftime('%Y', H.AsOf) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
               - (strftime('%m-%d', H.AsOf) < strftime('%m-%d', M.BirthDate)) AS PatientAge,
           TRIM(IFNULL(M.QELClassification, '')) AS Class,
           CASE WHEN M.CivilStatus = 'M' THEN 'M' WHEN M.CivilStatus IN ('W', 'X') THEN 'W' ELSE 'S' END AS Civil
    FROM temp.demo_household H JOIN PATIENT_DATA.tbMaster M ON M.HospNum = H.HospNum
),
-- Slots in the order members are taken. A single patient: the mother, the father (while the
-- patient is under 45), a younger and two older brothers or sisters (the older two twins now and
-- then). A married one: the spouse, two children, a parent (a grandchild past 60), a third child;
-- a widowed or separated one the same without the spouse.
C AS (
    SELECT P.*, K.k AS Slot,
           CASE WHEN P.Civil = 'S' THEN CASE WHEN K.k <= 2 THEN 'PARENT' ELSE 'SIBLING' END
                WHEN K.k = 1 THEN 'SPOUSE'
                WHEN K.k = 4 THEN CASE WHEN P.PatientAge <= 60 THEN 'PARENT' ELSE 'GRANDCHILD' END
                ELSE 'CHILD' END AS Role,
           CASE WHEN P.Civil = 'S' AND K.k = 1 THEN 'F' WHEN P.Civil = 'S' AND K.k = 2 THEN 'M'
                WHEN P.Civil <> 'S' AND K.k = 1 THEN CASE P.PatientSex WHEN 'F' THEN 'M' ELSE 'F' END
                ELSE substr('FM', 1 + (P.n + K.k) % 2, 1) END AS Sex,
           round(CASE WHEN P.Civil = 'S' THEN
                    CASE K.k WHEN 1 THEN P.B - (22 + P.n % 13) * 365.25 - 30 - (P.n * 37) % 300
                             WHEN 2 THEN P.B - (24 + P.n % 13 + P.n % 5) * 365.25 - (P.n * 53) % 300
                             WHEN 3 THEN P.B + 300 + (P.n * 29) % 700
                             WHEN 4 THEN P.B - 300 - (P.n * 41) % 700
                             ELSE P.B - 300 - (P.n * 41) % 700
                                  - CASE WHEN P.n % 11 = 5 THEN 0 ELSE 300 + (P.n * 13) % 500 END END
                ELSE
                    CASE K.k WHEN 1 THEN max(min(P.B + (P.n % 9 - 4) * 365.25 + (P.n * 31) % 200 - 100,
                                                 P.A - 18 * 365.25 - 30 - (P.n * 7) % 200),
                                             P.A - 98 * 365.25 - 100)
                             WHEN 4 THEN CASE WHEN P.PatientAge <= 60 THEN P.B - (22 + P.n % 12) * 365.25 - (P.n * 19) % 300
                                              ELSE P.B + (42 + P.n % 10 + P.n % 6) * 365.25 + (P.n * 7) % 300 END
                             ELSE P.B + (20 + P.n % 10) * 365.25 + (P.n * 17) % 300
                                  + CASE WHEN K.k >= 3 THEN 330 + (P.n * 23) % 900 ELSE 0 END
                                  + CASE WHEN K.k = 5 THEN 330 + (P.n * 13) % 700 ELSE 0 END END
                END) AS Drawn
    FROM P JOIN K ON NOT (P.Civil = 'S' AND K.k = 2 AND P.PatientAge >= 45) AND NOT (P.Civil = 'W' AND K.k = 1)
),
-- a birthday met by chance in the household (twins aside) moves on 17 days
D AS (
    SELECT C.*, C.Drawn + 17 * (strftime('%m-%d', C.Drawn) = strftime('%m-%d', C.B)
                                OR FIRST_VALUE(C.Drawn) OVER (PARTITION BY C.HospNum, strftime('%m-%d', C.Drawn)
                                                              ORDER BY C.Slot) <> C.Drawn) AS Born
    FROM C
),
R AS (
    SELECT D.*, date(D.Born) AS BirthDay,
           CAST(strftime('%Y', D.AsOf) AS INTEGER) - CAST(strftime('%Y', date(D.Born)) AS INTEGER)
               - (strftime('%m-%d', D.AsOf) < strftime('%m-%d', date(D.Born))) AS Age
    FROM D WHERE D.Born <= D.A
),
-- the first adult past school age (else the first adult) comes first, so that someone earns the
-- household's income
T AS (
    SELECT V.*, ROW_NUMBER() OVER (PARTITION BY V.HospNum ORDER BY V.Slot <> V.FirstAdult, V.Slot) AS k
    FROM (SELECT R.*, COALESCE(MIN(CASE WHEN R.Age >= 22 THEN R.Slot END) OVER (PARTITION BY R.HospNum),
                               MIN(CASE WHEN R.Age >= 18 THEN R.Slot END) OVER (PARTITION BY R.HospNum)) AS FirstAdult
          FROM R WHERE R.Age <= 98) V
),
-- each sex's members in turn, the households stored before counted in
U AS (
    SELECT T.*, ROW_NUMBER() OVER (PARTITION BY T.Sex ORDER BY T.HospNum, T.Slot)
                + (SELECT count(*) FROM main.tbQELFamilyComposition) AS Turn
    FROM T WHERE T.k <= T.Members
),
-- those from 5 to 21 study and earn nothing, unless nobody older lives with them: then the adults work
S AS (
    SELECT U.*, Age >= 5 AND Age < 22 AND NOT (Age >= 18 AND MAX(Age) OVER (PARTITION BY HospNum) < 22) AS Studies,
           -- a parent past 70 who lives without the other parent is widowed
           Role = 'PARENT' AND Age >= 70 AND count(CASE WHEN Role = 'PARENT' THEN 1 END) OVER (PARTITION BY HospNum) = 1
               AS Widowed
    FROM U
),
W AS (
    -- a share of the household's income by age, each member's own: no two earners of a household alike
    SELECT S.*, CASE WHEN Studies THEN 0 WHEN Age BETWEEN 22 AND 64 THEN 3 WHEN Age >= 18 THEN 1 ELSE 0 END
                * (4 + (n + 2 * k) % 5) AS Weight,
           -- the class's band for one or two dependents, or for three and more
           CASE Class WHEN 'A' THEN 33000 + 9000 * (Members > 2) + 2000 * (n % 5)
                      WHEN 'B' THEN 21000 + 5000 * (Members > 2) + 1800 * (n % 5)
                      WHEN 'C1' THEN 12500 + 3000 * (Members > 2) + 1500 * (n % 5)
                      WHEN 'C2' THEN 8500 + 2000 * (Members > 2) + 700 * (n % 5)
                      WHEN 'C3' THEN 5500 + 1000 * (Members > 2) + 500 * (n % 5)
                      WHEN 'D' THEN 2500 + 500 * (Members > 2) + 500 * (n % 5)
                      ELSE 6000 + 1500 * (n % 5) END AS Household,
           -- the patients' names in a turn that takes each of the 40 once (17 is prime to 40), none
           -- twice in a household: the one half a turn on where it is the patient's own
           (SELECT N.Name FROM temp.demo_first_name N
            WHERE N.Sex = S.Sex AND N.i = (S.Turn * 17 % 40 + 20 * EXISTS (
                      SELECT 1 FROM temp.demo_first_name O
                      WHERE O.Sex = S.Sex AND O.i = S.Turn * 17 % 40 AND O.Name = S.Own)) % 40) AS First
    FROM S
),
E AS (
    SELECT W.*, CASE WHEN Weight = 0 THEN 0
                     ELSE round(Household * Weight * 1.0 / (SUM(Weight) OVER (PARTITION BY HospNum)) / 50.0) * 50 END
                AS Income
    FROM W
)
SELECT HospNum, k, Role, Age, Sex, First,
       -- the relation as a family grid writes it, the member's sex in it
       CASE Role WHEN 'SPOUSE' THEN CASE Sex WHEN 'F' THEN 'WIFE' ELSE 'HUSBAND' END
                 WHEN 'CHILD' THEN CASE Sex WHEN 'F' THEN 'DAUGHTER' ELSE 'SON' END
                 WHEN 'PARENT' THEN CASE Sex WHEN 'F' THEN 'MOTHER' ELSE 'FATHER' END
                 WHEN 'SIBLING' THEN CASE Sex WHEN 'F' THEN 'SISTER' ELSE 'BROTHER' END
                 ELSE CASE Sex WHEN 'F' THEN 'GRANDDAUGHTER' ELSE 'GRANDSON' END END AS Relation,
       strftime('%m/%d/%Y', BirthDay) AS BirthDate,
       -- work that pays what the member earns
       CASE WHEN Age < 5 THEN 'NONE' WHEN Studies OR Income = 0 THEN CASE WHEN Age < 22 THEN 'STUDENT' ELSE 'NONE' END
            WHEN Age >= 65 THEN CASE WHEN Income <= 15000 THEN 'PENSIONER' ELSE 'BUSINESS OWNER' END
            WHEN Income <= 8000 THEN CASE WHEN Sex = 'F' THEN CASE (n + k) % 2 WHEN 0 THEN 'LAUNDRY WOMAN'
                                                                                    ELSE 'DOMESTIC HELPER' END
                                          ELSE CASE (n + k) % 2 WHEN 0 THEN 'TRICYCLE DRIVER' ELSE 'SERVICE CREW' END END
            WHEN Income <= 16000 THEN CASE WHEN Sex = 'F' THEN CASE (n + k) % 2 WHEN 0 THEN 'MARKET VENDOR'
                                                                                     ELSE 'SALES CLERK' END
                                           ELSE CASE (n + k) % 2 WHEN 0 THEN 'CONSTRUCTION WORKER' ELSE 'JEEPNEY DRIVER' END END
            WHEN Income <= 25000 THEN CASE WHEN Sex = 'F' THEN 'OFFICE CLERK' ELSE 'ELECTRICIAN' END
            WHEN Income <= 40000 THEN CASE WHEN Sex = 'F' THEN 'PUBLIC SCHOOL TEACHER' ELSE 'POLICE OFFICER' END
            ELSE CASE WHEN Sex = 'F' THEN 'NURSE ABROAD' ELSE 'SEAFARER' END END AS Occupation,
       -- schooling by age: elementary from 6, high school from 12, college from 18
       CASE WHEN Age < 6 THEN 'NO FORMAL EDUCATION' WHEN Age < 12 THEN 'ELEMENTARY LEVEL'
            WHEN Age < 18 THEN 'HIGH SCHOOL LEVEL' WHEN Age < 22 THEN 'COLLEGE LEVEL'
            ELSE CASE (n + k) % 3 WHEN 0 THEN 'ELEMENTARY GRADUATE' WHEN 1 THEN 'HIGH SCHOOL GRADUATE'
                                  ELSE 'COLLEGE LEVEL' END END AS Education,
       CASE WHEN Age < 18 THEN 'CHILD' WHEN Widowed THEN 'WIDOWED' WHEN Role IN ('SPOUSE', 'PARENT') THEN 'MARRIED'
            ELSE 'SINGLE' END AS CivilStatus,
       Income
FROM E;
)SQL";

} // namespace

// kMembers is a chain of CTEs. P derives the patient's Julian birth day B, interview day A, age
// and a civil group: M for married, W for codes W and X, S for anything else. C crosses each
// household with slots 1 to 5, leaves out the father slot for a single patient of 45 or more and
// the spouse slot for group W, and draws a birth day from offsets in n. D moves a day 17 days on
// when its mm-dd matches the patient's, or an earlier slot's with a different day. R drops anyone
// born after A.
void householdMembers(EmbeddedConnection& connection)
{
    // T puts the first member of 22 or more (else of 18 or more) at k = 1, then orders the rest by
    // slot. U keeps k up to Members, which P caps at 4. Turn counts each sex's members across
    // households, after the rows already stored, and picks the name at Turn * 17 % 40, or 20
    // places on when that is the patient's own: Turn 3 gives 51 % 40 = 11, or 31. Income splits
    // the class band by Weight: 3 for ages 22 to 64, 1 for other non-students of 18 or more, 0
    // otherwise, times 4 to 8. The result is rounded to 50. A household whose weights are all 0
    // earns 0 without dividing.
    runDemoScript(connection, kMembers);
}

// Minutes after midnight, on the same scale as kClinicOpens. Monday to Friday give 17 * 60 = 1020,
// Saturday gives 12 * 60 = 720 and Sunday gives 0, which lies before any opening minute.
int clinicCloses(const QDate& day)
{
    // QDate::dayOfWeek numbers Monday 1 through Sunday 7, matching Qt::Monday to Qt::Sunday. An
    // invalid date gives 0 and so takes the weekday close.
    const int weekday = day.dayOfWeek();
    return weekday == Qt::Sunday ? 0 : weekday == Qt::Saturday ? 12 * 60 : 17 * 60;
}

// kStart has to come before kSpending because demo_spending joins temp.demo_home. demo_means maps
// a trimmed class code to its wording, with '' covering a patient who has no class. demo_home
// marks a household as renting when HospNum as an integer is even.
void start(EmbeddedConnection& connection)
{
    // demo_category_fit gives each category an age range, an optional sex, the visit kinds it
    // serves and a Fields bitmask tested with & against the diagnosis field, where 0 matches any.
    // Categories 10 and 12 fit only when HospNum % 5 = 0. The equality of two booleans makes 11
    // fit exactly when HospNum % 5 = 1, civil status is W or X and age is 32 to 59, and it also
    // bars every other category for such a visit. A widowed 40-year-old with HospNum 1006
    // therefore fits only 11.
    runDemoScript(connection, kStart);
    // Each spending item is a share of the household's summed Income, truncated to a multiple of
    // 10 or 50. With income 12,000 and n = 7, Food is 12000 * (0.38 + 2 * 0.02) / 50 = 100.8,
    // which becomes 100 * 50 = 5,000. The largest shares add up to 0.963, with schooling counting
    // at most three students, so spending stays within income. A household earning under 5,000
    // counts as poor. demo_expense_list formats amounts with printf('%,d') and leaves rent,
    // schooling and medicine blank when they are absent or zero.
    runDemoScript(connection, kSpending);
}

// Views that read other objects are dropped first: demo_expense_list before demo_spending and
// demo_visit_category before demo_visit. Each view goes before the tables it reads.
void finish(EmbeddedConnection& connection)
{
    // Only demo_first_name carries IF EXISTS. Every object start made must still exist here, so
    // finish belongs once after each start.
    runDemoScript(connection, "DROP VIEW temp.demo_expense_list; DROP VIEW temp.demo_spending; "
                              "DROP VIEW temp.demo_visit_category; DROP VIEW temp.demo_visit; DROP VIEW temp.demo_home; "
                              "DROP TABLE temp.demo_means; "
                              "DROP TABLE temp.demo_category_fit; DROP TABLE IF EXISTS temp.demo_first_name");
}

} // namespace DemoFit
