-- Sets the pay (P) or service (S) class of an admission or visit.
-- PARAMETERS: @IDNum varchar(12), @PatientClass varchar(1), @UserID varchar(10)
UPDATE PATIENT_DATA..tbPatient SET PatientClass = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
UPDATE PATIENT_DATA..tbOutPatient SET PatientType = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
