-- The special arrangement of an admission: the special flag and negotiated
-- counterpart of its latest assessment-and-referral record; no row when it
-- has none.
-- PARAMETERS: @IdNum varchar(12)
SELECT X.IsSpecial, X.NC, X.QELNum, X.ClassCode
FROM QEL..tbQELAssessmentReferral X
WHERE X.IDNum = LTRIM(RTRIM(@IdNum))
ORDER BY X.AssessDate DESC, X.ARRNum DESC
LIMIT 1;
