-- After a change of the classification scheme: the unit's records of
-- patients' classes (class history, assessment records) follow each class
-- whose code changed, from its code when the patients were last brought up
-- to date (tbQELSchemeApplied) to its code now. The patient master follows in sp_QEL_GlobalMasterUpdate, which also
-- takes the new copy of the codes; run it next.
-- PARAMETERS: (none)
UPDATE tbQELPatClassHistory
SET ClassCode = (SELECT C.Code FROM tbQELSchemeApplied A
                 JOIN tbQELClassificationScheme C ON C.Type = A.Type
                 WHERE A.Code = tbQELPatClassHistory.ClassCode)
WHERE ClassCode IN (SELECT A.Code FROM tbQELSchemeApplied A
                    JOIN tbQELClassificationScheme C ON C.Type = A.Type
                    WHERE C.Code <> A.Code);
UPDATE tbQELAssessmentReferral
SET ClassCode = (SELECT C.Code FROM tbQELSchemeApplied A
                 JOIN tbQELClassificationScheme C ON C.Type = A.Type
                 WHERE A.Code = tbQELAssessmentReferral.ClassCode)
WHERE ClassCode IN (SELECT A.Code FROM tbQELSchemeApplied A
                    JOIN tbQELClassificationScheme C ON C.Type = A.Type
                    WHERE C.Code <> A.Code);
