-- The patient master row of one hospital number, with the age today; no row
-- when the number is unknown.
-- PARAMETERS: @HospNum varchar(8)
SELECT M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Suffix, M.Sex, M.BirthDate,
       Compute_Age(M.BirthDate, GETDATE()) AS Age,
       M.CivilStatus, M.Address, M.CityMunicipality, M.Province, M.ZipCode, M.TelNo,
       M.QELNum, M.QELClassification, M.QELDiscountExpiry
FROM PATIENT_DATA..tbMaster M
WHERE M.HospNum = LTRIM(RTRIM(@HospNum));
