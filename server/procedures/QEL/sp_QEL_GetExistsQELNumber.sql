-- The patient who owns a case number, another patient first when the number
-- is (wrongly) shared; no row when nobody owns it.
-- PARAMETERS: @QELNum varchar(15), @HospNum varchar(8)
SELECT M.HospNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName
FROM PATIENT_DATA..tbMaster M
WHERE LTRIM(RTRIM(@QELNum)) <> '' AND M.QELNum = LTRIM(RTRIM(@QELNum))
ORDER BY CASE WHEN M.HospNum = LTRIM(RTRIM(@HospNum)) THEN 1 ELSE 0 END, M.HospNum;
