-- One row for the printed assessment-and-referral record of an admission:
-- the patient, the admission, and the admission's latest record (else the
-- patient's latest), with names for every code. No row for an unknown patient.
-- A record without a worker names none and who saved it; the worker's position
-- and licence come as one line, empty without a worker. The patient's sex,
-- age, birth date, civil status, address, religion and occupation are those
-- the admission's intake sheet saved, as the sheet shows them again, else the
-- patient master's.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH R1 AS (
    SELECT * FROM tbQELAssessmentReferral
    WHERE HospNum = LTRIM(RTRIM(@HospNum))
    ORDER BY CASE WHEN IDNum = LTRIM(RTRIM(@IDNum)) THEN 0 ELSE 1 END, AssessDate DESC, ARRNum DESC
    LIMIT 1
),
A AS (
    SELECT IdNum, AdmDate, RoomID, DoctorID, 'IN-PATIENT' AS Kind
    FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT IdNum, AdmDate, ISNULL(RoomID, DepartmentID), DoctorID,
           CASE OPDType WHEN 'E' THEN 'EMERGENCY ROOM' ELSE 'OUT-PATIENT' END
    FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
),
A1 AS (SELECT * FROM A LIMIT 1)
SELECT M.HospNum, LTRIM(RTRIM(@IDNum)) AS IDNum,
       (SELECT Address1 FROM PATIENT_DATA..tbHospitalInfo LIMIT 1) AS HospitalAddress,
       ISNULL(NULLIF(R.QELNum, ''), ISNULL(M.QELNum, '')) AS QELNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           || CASE WHEN ISNULL(M.Suffix, '') = '' THEN '' ELSE ' ' || M.Suffix END AS PatientName,
       CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(I.Sex, '')))) IN ('MALE', 'FEMALE') THEN UPPER(LTRIM(RTRIM(I.Sex)))
            WHEN M.Sex = 'M' THEN 'MALE' WHEN M.Sex = 'F' THEN 'FEMALE' ELSE '' END AS Sex,
       ISNULL(NULLIF(I.Age, ''), Compute_Age(M.BirthDate, GETDATE())) AS Age,
       ISNULL(NULLIF(I.BirthDate, ''), CONVERT(varchar(10), M.BirthDate, 101)) AS BirthDate,
       ISNULL(NULLIF(I.CivilStatus, ''), ISNULL(CS.CivilStatus, '')) AS CivilStatus,
       -- a sheet's address in the form its save writes (street, barangay, town, province)
       CASE WHEN I.Address LIKE '%, %, %, %' THEN I.Address
            ELSE ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN '' ELSE ', ' || M.CityMunicipality END
                 || CASE WHEN ISNULL(M.Province, '') = '' THEN '' ELSE ', ' || M.Province END END AS Address,
       ISNULL(NULLIF(I.Religion, ''), ISNULL(M.Religion, '')) AS Religion,
       ISNULL(NULLIF(I.Occupation, ''), ISNULL(M.Occupation, '')) AS Occupation,
       ISNULL(A1.Kind, '') AS PatientType, A1.AdmDate, ISNULL(A1.RoomID, '') AS RoomID,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS DoctorName,
       ISNULL(R.ClassCode, '') AS ClassCode, ISNULL(S.Classification, '') AS Classification,
       ISNULL(R.CaseCategory, '') AS Category, ISNULL(P.parentcategory, '') AS CategoryGroup,
       ISNULL(F.ReferringParty, '') AS ReferringParty, ISNULL(C.CaseStatus, '') AS CaseStatus,
       -- the status with whether the case is active; either alone where the other was never recorded
       CASE WHEN ISNULL(C.CaseStatus, '') = '' THEN CASE R.Active WHEN 'Y' THEN 'ACTIVE' WHEN 'N' THEN 'INACTIVE' ELSE '' END
            WHEN R.Active = 'Y' THEN C.CaseStatus || ' (ACTIVE)'
            WHEN R.Active = 'N' THEN C.CaseStatus || ' (INACTIVE)'
            ELSE C.CaseStatus END AS CaseStatusLine,
       R.IntakeDate, R.ExpiryDate, ISNULL(R.NC, 0) AS NC,
       CASE WHEN R.IsPCSO = 1 THEN 'YES' || CASE R.PCSOType WHEN 'E' THEN ' - ENDOWMENT' WHEN 'G' THEN ' - GUARANTEE LETTER'
                                                           WHEN 'C' THEN ' - CHECK' ELSE '' END
            ELSE 'NO' END AS PCSO,
       CASE WHEN R.IsCDF = 1 THEN 'YES' ELSE 'NO' END AS Sponsor,
       CASE WHEN R.IsSpecial = 1 THEN 'YES' ELSE 'NO' END AS Special,
       ISNULL(R.Remarks, '') AS Remarks,
       CASE WHEN W.EmployeeCode IS NOT NULL
                 THEN W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                                 ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName
            WHEN LTRIM(RTRIM(ISNULL(R.WorkerCode, ''))) <> '' THEN LTRIM(RTRIM(R.WorkerCode))
            WHEN R.HospNum IS NULL THEN ''
            ELSE 'None named' || ISNULL(' (saved by ' || NULLIF(ISNULL(U.EmployeeName,
                 ISNULL(E.FirstName || ' ' || E.LastName, LTRIM(RTRIM(ISNULL(R.UserID, ''))))), '') || ')', '')
       END AS WorkerName,
       ISNULL(W.Position, '') AS WorkerPosition, ISNULL(W.LicenseNumber, '') AS WorkerLicence,
       ISNULL(NULLIF(W.Position, ''), '')
           || CASE WHEN ISNULL(W.Position, '') <> '' AND ISNULL(W.LicenseNumber, '') <> '' THEN ', ' ELSE '' END
           || CASE WHEN ISNULL(W.LicenseNumber, '') <> '' THEN 'License No. ' || W.LicenseNumber ELSE '' END
           AS WorkerCredentials,
       R.AssessDate
FROM PATIENT_DATA..tbMaster M
LEFT JOIN tbQELIntakeSheet I ON I.HospNum = M.HospNum AND I.IDNum = LTRIM(RTRIM(@IDNum))
LEFT JOIN tbQELCivilStatus CS ON CS.Code = M.CivilStatus
LEFT JOIN R1 R ON R.HospNum = M.HospNum
LEFT JOIN A1 ON 1 = 1
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A1.DoctorID
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
LEFT JOIN tbQELParentCategory P ON P.parentcategoryid = R.ParentCategoryID
LEFT JOIN tbQELReferringParty F ON F.Code = R.ReferringPartyID
LEFT JOIN tbQELActive C ON C.Code = R.CaseStatus
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode
LEFT JOIN tbQELEmployee E ON E.EmployeeCode = R.UserID
LEFT JOIN PATIENT_DATA..tbSuiteUsers U ON U.EmployeeCode = R.UserID
WHERE M.HospNum = LTRIM(RTRIM(@HospNum));
