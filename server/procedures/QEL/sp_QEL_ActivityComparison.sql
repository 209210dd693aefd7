-- The activities on the case histories of a period, counted for one worker's
-- cases (the worker of the admission's latest assessment record) beside the
-- whole unit's. Every worker when the code is empty.
-- PARAMETERS: @StartDate datetime, @EndDate datetime, @WorkerCode varchar(10)
WITH RECURSIVE Cases AS (
    SELECT H.HospNum, H.IDNum, ISNULL(H.activityid, '') AS Packed,
           (SELECT A.WorkerCode FROM QEL..tbQELAssessmentReferral A WHERE A.IDNum = H.IDNum
            ORDER BY A.ARRNum DESC LIMIT 1) AS WorkerCode
    FROM QEL..tbQELCaseHistory H
    WHERE H.UpdatedDate >= date(@StartDate) AND H.UpdatedDate < date(@EndDate, '+1 day')
),
Split(IDNum, WorkerCode, Code, Rest) AS (
    SELECT IDNum, WorkerCode, '', Packed FROM Cases
    UNION ALL
    SELECT IDNum, WorkerCode, substr(Rest, 1, instr(Rest, '|') - 1), substr(Rest, instr(Rest, '|') + 1)
    FROM Split WHERE instr(Rest, '|') > 0
)
SELECT S.Code, ISNULL(C.Description, S.Code) AS Activity,
       SUM(CASE WHEN ISNULL(@WorkerCode, '') = '' OR S.WorkerCode = @WorkerCode THEN 1 ELSE 0 END) AS WorkerCases,
       COUNT(*) AS UnitCases
FROM Split S LEFT JOIN QEL..tbQELActivity C ON C.Code = S.Code
WHERE S.Code <> ''
GROUP BY S.Code, C.Description
ORDER BY S.Code;
