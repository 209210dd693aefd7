-- Classified patients whose class lapses within the next 30 days (or lapsed today).
-- PARAMETERS: (none)
SELECT M.HospNum, M.QELNum, M.QELClassification,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       ISNULL(M.Address, '') || ', ' || ISNULL(M.CityMunicipality, '') AS Address,
       M.QELDiscountExpiry,
       CAST(julianday(substr(M.QELDiscountExpiry, 1, 10)) - julianday(date(GETDATE())) AS INTEGER) AS DaysLeft
FROM PATIENT_DATA..tbMaster M
WHERE ISNULL(M.QELNum, '') <> ''
  AND M.QELDiscountExpiry >= date(GETDATE()) AND M.QELDiscountExpiry < date(GETDATE(), '+31 days')
ORDER BY M.QELDiscountExpiry, M.LastName, M.FirstName;
