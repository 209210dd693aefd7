-- The services of the printed assessment-and-referral record (the record
-- sp_QEL_PrintARR prints), in catalogue order.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH R1 AS (
    SELECT ServiceID FROM tbQELAssessmentReferral
    WHERE HospNum = LTRIM(RTRIM(@HospNum))
    ORDER BY CASE WHEN IDNum = LTRIM(RTRIM(@IDNum)) THEN 0 ELSE 1 END, AssessDate DESC, ARRNum DESC
    LIMIT 1
)
SELECT S.Code, S.Description
FROM R1 JOIN tbQELServiceCategory S ON instr('|' || R1.ServiceID, '|' || S.Code || '|') > 0
ORDER BY S.Code;
