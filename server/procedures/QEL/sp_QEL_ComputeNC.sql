-- The negotiated counterpart last entered for a patient: the covered amount
-- and the counterpart.
-- PARAMETERS: @HospNum varchar(8)
SELECT IdNum, HospNum, Amount, Discount
FROM tbQELPatientMonitoring
WHERE HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY TransDate DESC
LIMIT 1;
