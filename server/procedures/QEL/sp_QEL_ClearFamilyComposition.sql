-- Removes every stored household member of a patient, before the intake
-- sheet or the assessment tool writes its grid again.
-- PARAMETERS: @HospNum varchar(8)
DELETE FROM tbQELFamilyComposition WHERE HospNum = LTRIM(RTRIM(@HospNum));
