-- The social-work summary of a patient for the clearing window: the
-- admission's latest assessment-and-referral record, else the patient's
-- latest. QELNum is the case number the record was made under (the
-- patient's own when the record has none); NC is text with two decimals.
-- No row when the patient was never assessed.
-- PARAMETERS: @HospNum varchar(8), @IdNum varchar(12)
WITH R AS (
    SELECT * FROM tbQELAssessmentReferral
    WHERE HospNum = LTRIM(RTRIM(@HospNum))
    ORDER BY CASE WHEN IDNum = LTRIM(RTRIM(@IdNum)) THEN 0 ELSE 1 END, AssessDate DESC, ARRNum DESC
    LIMIT 1
)
SELECT R.HospNum, ISNULL(NULLIF(R.QELNum, ''), ISNULL(M.QELNum, '')) AS QELNum,
       ISNULL(R.CaseCategory, '') AS Category, ISNULL(R.ClassCode, '') AS Code,
       R.IsCDF AS CDF, R.IsPCSO AS PCSO, R.IsSpecial AS special,
       printf('%.2f', ISNULL(R.NC, 0)) AS NC
FROM R
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum;
