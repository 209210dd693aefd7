/*
 * Gives a household to patients with assessments or child referrals whose family is not yet
 * stored, then rewrites the unit's notes from the stored families. create runs kHouseholds to fill
 * temp.demo_household (HospNum, n, AsOf, Members). It then runs DemoFit::householdMembers to turn
 * that into temp.demo_member, and kMembers to store the members, monthly expenses and expense
 * lists and to rewrite matching txtSWAssesment and Remarks texts. kMembers drops both temp tables.
 * temp.demo_spending and temp.demo_expense_list from DemoFit::start have to exist beforehand, as
 * do temp.demo_clock and demo_unit_time.
 */
#include "DemoHousehold.h"
#include "DemoFit.h"
#include "DemoScript.h"

namespace DemoHousehold {

namespace {

// Takes each patient with an assessment. It also takes each patient with referrals but no
// assessment whose birth date falls after 18 years before some referral's date, that is, a child
// at that referral. AsOf is the latest of those dates. Patients who already have rows in
// tbQELFamilyComposition are skipped, so households stored earlier keep theirs and a second run
// adds nothing. Members is n % 4 + 1, raised to 2 for a category 11 referral: n = 8 gives 1, or 2
// for such a patient.
const char* const kHouseholds = R"SQL(
-- Every patient the tool interviewed, as of the last interview, and every child the unit has a record of, who
-- lives with a parent, as of the last record.
CREATE TEMP TABLE demo_household AS
SELECT A.HospNum, CAST(A.HospNum AS INTEGER) AS n, MAX(A.At) AS AsOf
FROM (SELECT HospNum, AssessDate AS At FROM main.tbQELAssessment
      UNION ALL
      SELECT R.HospNum, R.AssessDate FROM main.tbQELAssessmentReferral R
      JOIN PATIENT_DATA.tbMaster M ON M.HospNum = R.HospNum
      WHERE R.HospNum NOT IN (SELECT HospNum FROM main.tbQELAssessment)
        AND EXISTS (SELECT 1 FROM main.tbQELAssessmentReferral C WHERE C.HospNum = R.HospNum
                    AND M.BirthDate > datetime(C.AssessDate, '-18 years'))) A
WHERE NOT EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = A.HospNum)
GROUP BY A.HospNum;

-- Ages are as of the last interview; a household of (n % 4) + 1 members, two at least for a solo parent
-- (the eldest child comes first after an adult).
ALTER TABLE temp.demo_household ADD COLUMN Members int;
UPDATE temp.demo_household
SET Members = CASE WHEN HospNum IN (SELECT HospNum FROM main.tbQELAssessmentReferral WHERE CaseCategoryID = '11')
                   THEN max(n % 4 + 1, 2) ELSE n % 4 + 1 END;
)SQL";

// Members are numbered by k in MemberNo, stored with an empty Sex, and a parent of 70 or more is
// marked as not living with the child. Households with even n get a tbQELMonthlyExpenses row. The
// poor split Light between kerosene and charcoal, others between electricity and gas, as Light / 2
// and Light - Light / 2, so the two parts sum to Light. Water goes to public or district supply by
// the same test. TotalMonthlyExpenditure adds every item, Phone included, and n % 3 = 0 names
// PHILHEALTH.
const char* const kMembers = R"SQL(
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education,
                                         MemberNo, Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild)
SELECT H.HospNum, F.First || ' ' || M.LastName, F.Relation, CAST(F.Age AS TEXT), F.CivilStatus, F.Education, CAST(F.k AS TEXT), F.Occupation, F.Income, 0, '', F.BirthDate,
       CASE WHEN F.Role = 'PARENT' AND F.Age >= 70 THEN 'NO' ELSE 'YES' END
FROM demo_household H
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = H.HospNum
JOIN temp.demo_member F ON F.HospNum = H.HospNum
ORDER BY H.HospNum, F.k;
DROP TABLE temp.demo_member;

-- Every other household also told what it spends in a month: out of what it earns, the light split
-- between the bill and the fuel for cooking (gas, or charcoal for the poorest), the phone its communication.
INSERT OR IGNORE INTO main.tbQELMonthlyExpenses (HospNum, Electric, Candle, Kerosine, OtherLight, Gas, Firewood,
    Charcoal, OtherFuel, ArtesianWell, WaterPublic, WaterDistrict, Delivery, OtherWater, Insurance, Rent, Food,
    TuitionFee, Clothing, TranspoAllowance, Communication, Househelp, MedicalExpenditure, InsurancePremium,
    OtherAmount, Other, TotalMonthlyExpenditure, LastUpdate)
SELECT H.HospNum, CASE WHEN E.Poor THEN 0 ELSE E.Light / 2 END, 0, CASE WHEN E.Poor THEN E.Light / 2 ELSE 0 END, 0,
       CASE WHEN E.Poor THEN 0 ELSE E.Light - E.Light / 2 END, 0, CASE WHEN E.Poor THEN E.Light - E.Light / 2 ELSE 0 END,
       0, 0, CASE WHEN E.Poor THEN E.Water ELSE 0 END, CASE WHEN E.Poor THEN 0 ELSE E.Water END, 0, 0,
       CASE WHEN H.n % 3 = 0 THEN 'PHILHEALTH' ELSE '' END,
       E.Rent, E.Food, E.Schooling, E.Clothing, E.Fares, E.Phone, 0, E.Medicine, 0, 0, '',
       E.Light + E.Water + E.Rent + E.Food + E.Schooling + E.Clothing + E.Fares + E.Phone + E.Medicine, H.AsOf
FROM demo_household H JOIN temp.demo_spending E ON E.HospNum = H.HospNum
WHERE H.n % 2 = 0;

DROP TABLE demo_household;

-- The stay before the current one of every patient in the hospital now whose household the unit records:
-- its expenses were listed then.
CREATE TEMP TABLE demo_stay AS
SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA.tbPatient
UNION ALL SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA.tbOutPatient;
CREATE INDEX temp.ix_demo_stay ON demo_stay (HospNum, AdmDate);

INSERT OR IGNORE INTO main.tbQELExpensesList (IdNum, HospNum, ExpHouseAndLot, ExpLight, ExpWater, TypeHouseAndLot,
    TypeLightSource, TypeWaterSource, ExpFood, ExpEducation, ExpClothing, ExpTranspo, ExpHouseHelp, ExpMedical,
    ExpInsurance, ExpOthers, EntryDate)
SELECT S.IdNum, S.HospNum, E.ExpHouseAndLot, E.ExpLight, E.ExpWater, E.TypeHouseAndLot, E.TypeLightSource,
       E.TypeWaterSource, E.ExpFood, E.ExpEducation, E.ExpClothing, E.ExpTranspo, E.ExpHouseHelp, E.ExpMedical,
       E.ExpInsurance, E.ExpOthers, demo_unit_time(S.AdmDate)
FROM PATIENT_DATA.tbPatient C
JOIN temp.demo_expense_list E ON E.HospNum = C.HospNum
JOIN temp.demo_stay S ON S.HospNum = C.HospNum
 AND S.AdmDate = (SELECT MAX(W.AdmDate) FROM temp.demo_stay W WHERE W.HospNum = C.HospNum AND W.AdmDate < C.AdmDate)
WHERE C.DcrDate IS NULL AND demo_unit_time(S.AdmDate) <= (SELECT UnitNow FROM temp.demo_clock)
  AND NOT EXISTS (SELECT 1 FROM main.tbQELExpensesList X WHERE X.HospNum = C.HospNum);

DROP TABLE temp.demo_stay;

-- What the unit wrote of the family's earners says what the household holds now: its size with the
-- patient, those of it who earn (the patient when at work) and the one who does when only one does.
CREATE TEMP TABLE demo_earning AS
SELECT M.HospNum, count(F.FamilyID) > 0 AS Known, 1 + count(F.FamilyID) AS Size, M.Occupation = 'RETIRED' AS Retired,
       IFNULL(M.PatientStatus IN ('PERMANENT', 'CONTRACTUAL', 'SELF-EMPLOYED'), 0) AS Works,
       IFNULL(sum(F.Income > 0), 0) AS Others,
       IFNULL(sum(F.Relationship IN ('SON', 'DAUGHTER', 'CHILD')), 0) AS Children,
       max(CASE WHEN F.Income > 0 THEN lower(F.Relationship)
                                       || CASE WHEN substr(F.Occupation, 1, 1) IN ('A', 'E', 'I', 'O', 'U') THEN ', an '
                                               ELSE ', a ' END || lower(F.Occupation) END) AS Earner,
       max(CASE WHEN F.Occupation = 'PENSIONER' THEN lower(F.Relationship) END) AS Pensioner
FROM PATIENT_DATA.tbMaster M LEFT JOIN main.tbQELFamilyComposition F ON F.HospNum = M.HospNum
WHERE M.HospNum IN (SELECT HospNum FROM main.tbQELAssessment UNION SELECT HospNum FROM main.tbQELAssessmentReferral)
GROUP BY M.HospNum;
CREATE UNIQUE INDEX temp.ix_demo_earning ON demo_earning (HospNum);
CREATE TEMP TABLE demo_word (n int PRIMARY KEY, Word varchar(5));
INSERT INTO temp.demo_word VALUES (0, 'no'), (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four'), (5, 'five'),
                                  (6, 'six'), (7, 'seven');
CREATE TEMP VIEW demo_earners AS
SELECT E.*, E.Works + E.Others AS Earners, S.Word AS Size_,
       D.Word || CASE WHEN E.Size = 2 THEN ' dependent' ELSE ' dependents' END AS Dependents, N.Word AS Earners_,
       CASE E.Works + E.Others WHEN 0 THEN 'the help of relatives' WHEN 1 THEN 'one income'
                               ELSE N.Word || ' incomes' END AS LivesOn
FROM temp.demo_earning E JOIN temp.demo_word S ON S.n = E.Size JOIN temp.demo_word D ON D.n = E.Size - 1
JOIN temp.demo_word N ON N.n = E.Works + E.Others;

-- What it wrote of the family's means says what the class says (temp.demo_means): the record's, for an
-- interview its stay's latest record's, else the patient's.
UPDATE main.tbQELAssessment
SET txtSWAssesment = CASE WHEN txtSWAssesment LIKE 'Elderly parent%'
                          THEN CASE WHEN E.Children > 0 THEN txtSWAssesment
                                    ELSE 'Elderly patient cared for by the family at home; the family has no savings.' END
                          WHEN NOT E.Known OR txtSWAssesment LIKE 'Patient and family interviewed%'
                          THEN 'Patient and family interviewed at the bedside; '
                               || (SELECT W.Means FROM temp.demo_means W WHERE W.Class = IFNULL(
                                       (SELECT TRIM(IFNULL(Y.ClassCode, '')) FROM main.tbQELAssessmentReferral Y
                                        WHERE Y.IDNum = main.tbQELAssessment.IdNum ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1),
                                       (SELECT TRIM(IFNULL(M.QELClassification, '')) FROM PATIENT_DATA.tbMaster M
                                        WHERE M.HospNum = main.tbQELAssessment.HospNum))) || '.'
                          WHEN txtSWAssesment LIKE 'Household of %'
                          THEN 'Household of ' || E.Size_ || ' lives on ' || E.LivesOn || '; medicines take most of the income.'
                          WHEN E.Works AND E.Others = 0
                          THEN 'Patient is the family''s only earner; the hospitalization stopped the household income.'
                          WHEN E.Works THEN 'Patient is one of the family''s ' || E.Earners_ || ' earners; the hospitalization '
                                            || 'stopped that income.'
                          WHEN E.Others = 1 THEN 'The family''s only earner stopped working to watch over the patient.'
                          WHEN E.Others > 1 THEN 'The family''s earners take turns watching over the patient and lose days of work.'
                          ELSE 'Nobody in the family has work; relatives help now and then.' END
FROM temp.demo_earners E
WHERE E.HospNum = main.tbQELAssessment.HospNum
  AND (txtSWAssesment LIKE 'Household of %' OR txtSWAssesment LIKE '%only earner%' OR txtSWAssesment LIKE 'Elderly parent%'
       OR txtSWAssesment LIKE 'Patient and family interviewed%');

UPDATE main.tbQELAssessmentReferral
SET Remarks = CASE WHEN Remarks LIKE 'Senior citizen%'
                   THEN 'Senior citizen ' || CASE WHEN NOT E.Known THEN CASE WHEN E.Retired THEN 'with a small pension.'
                                                                             ELSE 'without a pension.' END
                                                  ELSE 'in a household of ' || E.Size_ || '; '
                                                       || CASE WHEN E.Retired THEN 'a small pension.'
                                                               WHEN E.Pensioner IS NOT NULL THEN 'the ' || E.Pensioner || '''s pension.'
                                                               ELSE 'no pension.' END END
                   WHEN NOT E.Known THEN 'Patient and family interviewed; '
                                         || (SELECT W.Means FROM temp.demo_means W
                                             WHERE W.Class = TRIM(IFNULL(main.tbQELAssessmentReferral.ClassCode, ''))) || '.'
                   WHEN Remarks LIKE 'Family of %' THEN 'Family of ' || E.Size_ || ' lives on ' || E.LivesOn || '.'
                   WHEN E.Earners = 0 THEN 'Nobody in the family of ' || E.Size_ || ' earns; relatives help now and then.'
                   WHEN E.Earners > 1 THEN 'Family of ' || E.Size_ || ' with ' || E.Earners_ || ' earners.'
                   WHEN E.Works THEN 'Sole earner is the patient, with ' || E.Dependents || '.'
                   ELSE 'Sole earner is the patient''s ' || E.Earner || ', with ' || E.Dependents || '.' END
FROM temp.demo_earners E
WHERE E.HospNum = main.tbQELAssessmentReferral.HospNum
  AND (Remarks LIKE 'Senior citizen%' OR Remarks LIKE 'Family of %' OR Remarks LIKE 'Sole earner%');
DROP VIEW temp.demo_earners;
DROP TABLE temp.demo_word;
DROP TABLE temp.demo_earning;
)SQL";

} // namespace

// Each patient still admitted, with no DcrDate, gets the expense list on the stay just before the
// current admission. That stay is the latest AdmDate below the current one among admissions and
// out-patient visits, and the list is dated at its unit time. Stays whose unit time passes
// temp.demo_clock's UnitNow are skipped, and so are patients who already have any expense list, so
// lists written earlier are kept.
void create(EmbeddedConnection& connection)
{
    // kHouseholds comes first because it creates temp.demo_household, which householdMembers reads
    // and kMembers later drops.
    runDemoScript(connection, kHouseholds);
    // The first-name turns in temp.demo_member start after the rows already in
    // tbQELFamilyComposition, so the rotation continues from the households stored before.
    DemoFit::householdMembers(connection);
    // demo_earning gives, for each patient with an assessment or referral, the stored members
    // (Size counts the patient too), earning members, children and whether the patient works.
    // demo_word spells 0 to 7, and the inner joins keep only patients whose Size and earner count
    // have a word. Only notes starting with one of the matched phrases, or holding 'only earner',
    // are rewritten. For example, a working patient with no earning member becomes the family's
    // only earner, and in Remarks 'Sole earner is the patient, with' its dependents.
    runDemoScript(connection, kMembers);
}

} // namespace DemoHousehold
