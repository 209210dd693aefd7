-- Removes every stored household member of a patient.
-- PARAMETERS: @HospNum varchar(8)
DELETE FROM tbQELFamilyComposition WHERE HospNum = LTRIM(RTRIM(@HospNum));
