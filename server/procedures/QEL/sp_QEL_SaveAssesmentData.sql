-- Saves the case number, class, interview, worker and assessment texts of the
-- assessment tool's record of an admission or visit, creating the record on
-- its first save. The main class and the sub-class come as one code, twice.
-- The admission's assessment row takes the interview date, so that the past
-- assessments list shows it once the stay is over.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @QELNumber varchar(10), @ClassCode varchar(2),
--             @SubClassCode varchar(2), @InterviewDate datetime, @UserID varchar(10),
--             @AssessmentText varchar(4000), @Beneficial varchar(500), @Adverse varchar(500),
--             @Recommendation varchar(4000)
INSERT INTO tbQELAssessmentToolRecord (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessmentToolRecord
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELAssessmentToolRecord
SET QELNumber = LTRIM(RTRIM(@QELNumber)), ClassCode = ISNULL(NULLIF(@ClassCode, ''), @SubClassCode),
    InterviewDate = @InterviewDate, UserID = @UserID, AssessmentText = @AssessmentText,
    Beneficial = @Beneficial, Adverse = @Adverse, Recommendation = @Recommendation
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));

UPDATE tbQELAssessment
SET AssessDate = @InterviewDate
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IdNum = LTRIM(RTRIM(@IDNum))
  AND AssessDate = (SELECT MAX(A.AssessDate) FROM tbQELAssessment A
                    WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.IdNum = LTRIM(RTRIM(@IDNum)))
  AND NOT EXISTS (SELECT 1 FROM tbQELAssessment A
                  WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.IdNum = LTRIM(RTRIM(@IDNum))
                    AND A.AssessDate = @InterviewDate);

INSERT INTO tbQELAssessment (HospNum, IdNum, AssessDate)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), @InterviewDate
WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessment
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IdNum = LTRIM(RTRIM(@IDNum)));
