-- Service income of a period: the charge lines posted in it, with the service
-- (revenue centre) and the patient. A charge is a debit of a revenue centre;
-- payments, the sponsors' funds, the unit's discount and the credits of a
-- line (a doctor's or an item's discount) are no income.
-- @PatientType: 1 in-patients, 2 emergency room, 3 or 4 out-patient clinics.
-- @Grouping orders the lines for the report's groups: 0 by service, 1 by
-- the length of the stay and then service, 2 by patient, keeping only the
-- unit's card holders who live in the residents' city
-- (tbHospitalInfo.ResidentsCity), 3 by admission or visit.
-- PARAMETERS: @StartDate datetime, @EndDate datetime, @PatientType int,
--             @Grouping int = 0
WITH Lines AS (
    SELECT B.IdNum, B.HospNum, B.TransDate, B.RevenueID, B.Description, B.Amount,
           P.AdmDate, ISNULL(P.DcrDate, GETDATE()) AS EndDate, ISNULL(P.PatientClass, 'P') AS PatientClass
    FROM BILLING..tbBillDailyBill B JOIN PATIENT_DATA..tbPatient P ON P.IdNum = B.IdNum
    WHERE @PatientType = 1 AND B.DrCr = 'D'
      AND B.TransDate >= date(@StartDate) AND B.TransDate < date(@EndDate, '+1 day')
    UNION ALL
    SELECT B.IdNum, B.HospNum, B.TransDate, B.RevenueID, B.Description, B.Amount,
           O.AdmDate, ISNULL(O.DcrDate, O.AdmDate), ISNULL(O.PatientType, 'P')
    FROM BILLING..tbBillOPDailyOut B JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = B.IdNum
    WHERE O.OPDType = CASE WHEN @PatientType = 2 THEN 'E' ELSE 'O' END AND @PatientType IN (2, 3, 4) AND B.DrCr = 'D'
      AND B.TransDate >= date(@StartDate) AND B.TransDate < date(@EndDate, '+1 day')
)
SELECT ISNULL(R.ItemName, L.RevenueID) AS Service, L.TransDate, L.IdNum, L.HospNum,
       M.LastName || ', ' || M.FirstName AS PatientName, ISNULL(M.CityMunicipality, '') AS City,
       L.PatientClass, L.Description, L.Amount,
       CASE WHEN julianday(substr(L.EndDate, 1, 10)) - julianday(substr(L.AdmDate, 1, 10)) < 4 THEN '1 - 3 DAYS'
            WHEN julianday(substr(L.EndDate, 1, 10)) - julianday(substr(L.AdmDate, 1, 10)) < 8 THEN '4 - 7 DAYS'
            ELSE '8 DAYS AND MORE' END AS DaysGroup
FROM Lines L
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = L.HospNum
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = L.RevenueID
WHERE L.RevenueID NOT IN ('PP', 'QF', 'CP', 'SS')
  AND (@Grouping <> 2 OR (ISNULL(M.QELNum, '') <> ''
       AND M.CityMunicipality = (SELECT ResidentsCity FROM PATIENT_DATA..tbHospitalInfo LIMIT 1)))
ORDER BY CASE @Grouping WHEN 1 THEN DaysGroup WHEN 2 THEN M.LastName || ', ' || M.FirstName || L.HospNum
                        WHEN 3 THEN M.LastName || ', ' || M.FirstName || L.IdNum ELSE '' END,
         CASE WHEN @Grouping = 3 THEN '' ELSE Service END, L.TransDate, Service, L.IdNum;
