-- The pay or service class radiology sees for an admission or visit; no row
-- when the number is unknown.
-- PARAMETERS: @IDNum varchar(12)
SELECT IdNum, PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
UNION ALL
SELECT IdNum, PatientType AS PatientClass FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum));
