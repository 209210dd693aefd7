#include "DemoHousehold.h"
#include "DemoFit.h"
#include "DemoScript.h"

namespace DemoHousehold {

namespace {

const char* const kHouseholds = R"SQL(
CREATE TEMP TABLE demo_household AS
SELECT A.HospNum, CAST(A.HospNum AS INTEGER) AS n, MAX(A.AssessDate) AS AsOf
FROM main.tbQELAssessment A
WHERE NOT EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = A.HospNum)
GROUP BY A.HospNum;

-- Ages are as of the last interview; a household of (n % 4) + 1 members.
ALTER TABLE temp.demo_household ADD COLUMN Members int;
UPDATE temp.demo_household SET Members = n % 4 + 1;
)SQL";

const char* const kMembers = R"SQL(
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education,
                                         MemberNo, Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild)
SELECT H.HospNum, F.First || ' ' || M.LastName, F.Role, CAST(F.Age AS TEXT),
       CASE WHEN F.Role = 'PARENT' AND F.Age >= 70 AND NOT EXISTS (SELECT 1 FROM temp.demo_member G
            WHERE G.HospNum = F.HospNum AND G.Role = 'PARENT' AND G.k <> F.k) THEN 'WIDOWED' ELSE F.CivilStatus END,
       F.Education, CAST(F.k AS TEXT), F.Occupation, F.Income, 0, '', F.BirthDate,
       CASE WHEN F.Role = 'PARENT' AND F.Age >= 70 THEN 'NO' ELSE 'YES' END
FROM demo_household H
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = H.HospNum
JOIN temp.demo_member F ON F.HospNum = H.HospNum
ORDER BY H.HospNum, F.k;
DROP TABLE temp.demo_member;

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
    DemoFit::householdMembers(connection);
    runDemoScript(connection, kMembers);
}

} // namespace DemoHousehold
