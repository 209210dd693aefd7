-- After sp_QEL_GlobalClassificationUpdate: the patients' current class codes
-- follow each class whose code changed in the scheme; then the scheme's codes
-- as they stand become the ones the patients follow. A class taken out of
-- the scheme leaves its patients' codes as they are.
-- PARAMETERS: (none)
UPDATE PATIENT_DATA..tbMaster
SET QELClassification = (SELECT C.Code FROM tbQELSchemeApplied A
                         JOIN tbQELClassificationScheme C ON C.Type = A.Type
                         WHERE A.Code = PATIENT_DATA..tbMaster.QELClassification)
WHERE QELClassification IN (SELECT A.Code FROM tbQELSchemeApplied A
                            JOIN tbQELClassificationScheme C ON C.Type = A.Type
                            WHERE C.Code <> A.Code);
DELETE FROM tbQELSchemeApplied;
INSERT INTO tbQELSchemeApplied (Type, Code) SELECT Type, Code FROM tbQELClassificationScheme;
