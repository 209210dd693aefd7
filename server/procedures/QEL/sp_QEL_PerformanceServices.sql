-- The services given in a worker's assessment records of a period (every
-- worker when the code is empty): each service code of the records' packed
-- lists ("code|code|") counted once per record.
-- PARAMETERS: @StartDate datetime, @EndDate datetime, @WorkerCode varchar(10)
WITH RECURSIVE Split(ARRNum, Code, Rest) AS (
    SELECT ARRNum, '', ISNULL(ServiceID, '')
    FROM QEL..tbQELAssessmentReferral
    WHERE AssessDate >= date(@StartDate) AND AssessDate < date(@EndDate, '+1 day')
      AND (ISNULL(@WorkerCode, '') = '' OR WorkerCode = @WorkerCode)
    UNION ALL
    SELECT ARRNum, substr(Rest, 1, instr(Rest, '|') - 1), substr(Rest, instr(Rest, '|') + 1)
    FROM Split WHERE instr(Rest, '|') > 0
)
SELECT S.Code, ISNULL(C.Description, S.Code) AS Service, COUNT(DISTINCT S.ARRNum) AS Records
FROM Split S LEFT JOIN QEL..tbQELServiceCategory C ON C.Code = S.Code
WHERE S.Code <> ''
GROUP BY S.Code, C.Description
ORDER BY S.Code;
