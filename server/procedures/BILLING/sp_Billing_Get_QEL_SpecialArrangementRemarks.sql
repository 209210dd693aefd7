-- The special arrangement of an admission: the special flag and negotiated
-- counterpart of its latest assessment-and-referral record, with the
-- admission's class in force; no row when it has no record.
-- PARAMETERS: @IdNum varchar(12)
SELECT X.IsSpecial, X.NC, X.QELNum,
       (SELECT V.ClassCode FROM QEL..vwQELStayClass V WHERE V.IdNum = X.IDNum) AS ClassCode
FROM QEL..tbQELAssessmentReferral X
WHERE X.IDNum = LTRIM(RTRIM(@IdNum))
ORDER BY X.AssessDate DESC, X.ARRNum DESC
LIMIT 1;
