-- The single-panel assessment record as printed: the latest record of the
-- admission with the patient, the class, the flags in words and the
-- admission's bill-based discount.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH R AS (
    SELECT X.* FROM tbQELAssessmentReferral X
    WHERE X.HospNum = LTRIM(RTRIM(@HospNum)) AND X.IDNum = LTRIM(RTRIM(@IDNum))
    ORDER BY X.AssessDate DESC, X.ARRNum DESC
    LIMIT 1
),
A AS (
    SELECT RoomID, AdmDate FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT RoomID, AdmDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
)
SELECT M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       M.HospNum, R.IDNum, ISNULL(R.QELNum, '') AS QELNum,
       ISNULL((SELECT RoomID FROM A LIMIT 1), '') AS RoomID,
       (SELECT AdmDate FROM A LIMIT 1) AS AdmDate,
       M.Sex, Compute_Age(M.BirthDate, GETDATE()) AS Age,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN '' ELSE ', ' || M.CityMunicipality END
           AS Address,
       ISNULL(R.ClassCode, '') AS ClassCode, ISNULL(S.Classification, '') AS Classification,
       ISNULL(R.CaseCategory, '') AS CaseCategory, R.AssessDate, R.ExpiryDate,
       ISNULL(R.NC, 0) AS NC,
       CASE WHEN R.IsPCSO = 1 THEN 'Yes' || CASE R.PCSOType WHEN 'E' THEN ' (Endowment)'
                                                            WHEN 'G' THEN ' (Guarantee Letter)'
                                                            WHEN 'C' THEN ' (Check)' ELSE '' END
            ELSE 'No' END AS PCSO,
       CASE WHEN R.IsCDF = 1 THEN 'Yes' ELSE 'No' END AS Sponsor,
       CASE WHEN R.IsSpecial = 1 THEN 'Yes' ELSE 'No' END AS Special,
       ISNULL(R.Remarks, '') AS Remarks,
       ISNULL((SELECT Q.Amount FROM tbQELQFS Q WHERE Q.IDNum = R.IDNum AND Q.Kind = 'D'), 0) AS QFSAmount
FROM R
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode;
