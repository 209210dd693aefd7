#include "DemoHousehold.h"
#include "DemoScript.h"

namespace DemoHousehold {

namespace {

const char* const kHouseholds = R"SQL(
CREATE TEMP TABLE demo_household AS
SELECT A.HospNum, CAST(A.HospNum AS INTEGER) AS n, MAX(A.AssessDate) AS AsOf
FROM main.tbQELAssessment A
WHERE NOT EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = A.HospNum)
GROUP BY A.HospNum;

-- Ages and birth dates are as of the last interview.
-- Member k of a household of (n % 4) + 1 members: a spouse first, then children, then a parent.
WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 4)
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education,
                                         MemberNo, Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild)
SELECT H.HospNum,
       CASE k.i WHEN 1 THEN CASE H.n % 3 WHEN 0 THEN 'ROSARIO' WHEN 1 THEN 'EDUARDO' ELSE 'TERESITA' END
                WHEN 2 THEN CASE H.n % 2 WHEN 0 THEN 'MARK ANTHONY' ELSE 'JOY' END
                WHEN 3 THEN CASE H.n % 2 WHEN 0 THEN 'KRISTINE' ELSE 'JOHN PAUL' END
                ELSE 'LOURDES' END || ' ' || M.LastName,
       CASE k.i WHEN 1 THEN 'SPOUSE' WHEN 4 THEN 'PARENT' ELSE 'CHILD' END,
       CAST(CASE k.i WHEN 1 THEN 30 + H.n % 25 WHEN 2 THEN 6 + H.n % 12 WHEN 3 THEN 3 + H.n % 8
                ELSE 62 + H.n % 15 END AS TEXT),
       CASE k.i WHEN 1 THEN 'MARRIED' WHEN 4 THEN 'WIDOWED' ELSE 'CHILD' END,
       CASE k.i WHEN 1 THEN 'HIGH SCHOOL GRADUATE' WHEN 2 THEN 'ELEMENTARY LEVEL' WHEN 3 THEN 'NO FORMAL EDUCATION'
                ELSE 'ELEMENTARY GRADUATE' END,
       CAST(k.i AS TEXT),
       CASE k.i WHEN 1 THEN CASE H.n % 3 WHEN 0 THEN 'VENDOR' WHEN 1 THEN 'TRICYCLE DRIVER' ELSE 'LAUNDRY WOMAN' END
                WHEN 2 THEN 'STUDENT' WHEN 3 THEN 'NONE' ELSE 'PENSIONER' END,
       CASE k.i WHEN 1 THEN 3000 + (H.n % 7) * 500 WHEN 4 THEN 1500 ELSE 0 END,
       0,
       '',
       strftime('%m/%d/%Y', date(H.AsOf, printf('-%d years', CASE k.i WHEN 1 THEN 30 + H.n % 25
                                            WHEN 2 THEN 6 + H.n % 12 WHEN 3 THEN 3 + H.n % 8 ELSE 62 + H.n % 15 END),
                                 printf('-%d days', 40 + H.n % 300))),
       CASE WHEN k.i IN (2, 3) THEN 'YES' WHEN k.i = 4 THEN 'NO' ELSE 'YES' END
FROM demo_household H
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = H.HospNum
JOIN k ON k.i <= H.n % 4 + 1
ORDER BY H.HospNum, k.i;

-- Every other household also told what it spends in a month.
INSERT OR IGNORE INTO main.tbQELMonthlyExpenses (HospNum, Electric, Candle, Kerosine, OtherLight, Gas, Firewood,
    Charcoal, OtherFuel, ArtesianWell, WaterPublic, WaterDistrict, Delivery, OtherWater, Insurance, Rent, Food,
    TuitionFee, Clothing, TranspoAllowance, Communication, Househelp, MedicalExpenditure, InsurancePremium,
    OtherAmount, Other, TotalMonthlyExpenditure, LastUpdate)
SELECT HospNum, e, 0, 0, 0, g, 0, c, 0, 0, 0, w, 0, 0, CASE WHEN n % 3 = 0 THEN 'PHILHEALTH' ELSE '' END,
       r, f, t, 0, tr, 150, 0, m, 0, 0, '', e + g + c + w + r + f + t + tr + 150 + m, AsOf
FROM (SELECT HospNum, n, AsOf,
             350 + (n % 5) * 75 AS e, CASE WHEN n % 2 = 0 THEN 480 ELSE 0 END AS g,
             CASE WHEN n % 2 = 1 THEN 200 ELSE 0 END AS c, 180 + (n % 4) * 40 AS w,
             CASE WHEN n % 3 = 1 THEN 1500 ELSE 0 END AS r, 4000 + (n % 6) * 250 AS f,
             CASE WHEN n % 4 = 0 THEN 750.5 ELSE 0 END AS t, 600 AS tr, (n % 5) * 120 AS m
      FROM demo_household WHERE n % 2 = 0);

DROP TABLE demo_household;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kHouseholds);
}

} // namespace DemoHousehold
