-- Saves an assessment-and-referral record: a new row of the record's history,
-- or, given the number of a row this admission's window already saved, that
-- row again (a second save of one opening is no re-assessment); the case
-- number, class, first and last day of the class on the patient master (the
-- class only while no later stay of the patient has a class of its own), and
-- the case status and active flag on the admission's case history. A save
-- that changes the stay's arrangement (its class in force, the special flag
-- or the counterpart) takes the unit's discount lines computed under the old
-- one off the bill of a stay still in hospital, special or not; one that
-- changes none of them keeps them, and a discharged stay's bill keeps them
-- whatever changed (only Recompute re-prices it). Returns the record's number
-- (ARRNum).
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @QELNum varchar(15),
--             @ClassCode varchar(5), @CaseCategory varchar(100), @CaseCategoryID varchar(5),
--             @Remarks varchar(4000), @IntakeDate datetime, @ExpiryDate datetime,
--             @WorkerCode varchar(10), @UserID varchar(10), @IsPCSO varchar(1),
--             @IsCDF varchar(1), @IsSpecial varchar(1), @NC money, @PCSOType varchar(1),
--             @ParentCategoryID varchar(5), @CategoryID varchar(5), @ReferringPartyID varchar(5),
--             @Active varchar(1), @CaseStatus varchar(5), @ServiceID varchar(1000),
--             @ARRNum int = NULL

-- A number another patient owns is refused, with the owner's name, before
-- anything is written; the patient's own number passes. RAISERROR stops the
-- statement at the owner's row, which is never changed. (On SQL Server: the
-- owner read WITH (UPDLOCK, HOLDLOCK), then RAISERROR(..., 16, 1) and RETURN.)
UPDATE PATIENT_DATA..tbMaster
SET QELNum = RAISERROR('The CaseNumber already exists and is owned by ' || LastName || ', ' || FirstName
                       || CASE WHEN ISNULL(MiddleName, '') = '' THEN '' ELSE ' ' || MiddleName END, 16, 1)
WHERE QELNum = LTRIM(RTRIM(@QELNum)) AND LTRIM(RTRIM(@QELNum)) <> '' AND HospNum <> LTRIM(RTRIM(@HospNum))
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster M
                  WHERE M.HospNum = LTRIM(RTRIM(@HospNum)) AND M.QELNum = LTRIM(RTRIM(@QELNum)));

-- Judged before the record is written: the arrangement the lines of the
-- patient's case number were computed under.
DELETE FROM BILLING..tbBillDailyBill
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum))
  AND ISNULL(RefNum, '') IN (LTRIM(RTRIM(@QELNum)),
                             (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum))))
  AND EXISTS (SELECT 1 FROM vwQELStayClass V
              LEFT JOIN vwQELAdmissionArrangement A ON A.IDNum = V.IdNum
              WHERE V.IdNum = LTRIM(RTRIM(@IDNum)) AND V.InPatient = 1 AND V.Discharged = 0
                AND (ISNULL(V.ClassCode, '') <> UPPER(LTRIM(RTRIM(ISNULL(@ClassCode, ''))))
                     OR ISNULL(A.IsSpecial, 0) <> CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END
                     OR ISNULL(A.NC, 0) <> ISNULL(@NC, 0)));
DELETE FROM BILLING..tbBillOPDailyOut
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum))
  AND ISNULL(RefNum, '') IN (LTRIM(RTRIM(@QELNum)),
                             (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum))))
  AND EXISTS (SELECT 1 FROM vwQELStayClass V
              LEFT JOIN vwQELAdmissionArrangement A ON A.IDNum = V.IdNum
              WHERE V.IdNum = LTRIM(RTRIM(@IDNum)) AND V.InPatient = 0 AND V.Discharged = 0
                AND (ISNULL(V.ClassCode, '') <> UPPER(LTRIM(RTRIM(ISNULL(@ClassCode, ''))))
                     OR ISNULL(A.IsSpecial, 0) <> CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END
                     OR ISNULL(A.NC, 0) <> ISNULL(@NC, 0)));

UPDATE tbQELAssessmentReferral
SET QELNum = LTRIM(RTRIM(@QELNum)), ClassCode = @ClassCode, CaseCategory = @CaseCategory,
    CaseCategoryID = ISNULL(NULLIF(@CaseCategoryID, ''), @CategoryID), ParentCategoryID = @ParentCategoryID,
    ReferringPartyID = @ReferringPartyID, Remarks = @Remarks, IntakeDate = @IntakeDate, ExpiryDate = @ExpiryDate,
    WorkerCode = @WorkerCode, UserID = @UserID, IsPCSO = CASE WHEN @IsPCSO = '1' THEN 1 ELSE 0 END,
    PCSOType = @PCSOType, IsCDF = CASE WHEN @IsCDF = '1' THEN 1 ELSE 0 END,
    IsSpecial = CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END, NC = ISNULL(@NC, 0), Active = @Active,
    CaseStatus = @CaseStatus, ServiceID = @ServiceID
WHERE ARRNum = @ARRNum AND HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));

INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID,
    ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID,
    IsPCSO, PCSOType, IsCDF, IsSpecial, NC, Active, CaseStatus, ServiceID, AssessDate)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@QELNum)), @ClassCode, @CaseCategory,
    ISNULL(NULLIF(@CaseCategoryID, ''), @CategoryID), @ParentCategoryID, @ReferringPartyID, @Remarks,
    @IntakeDate, @ExpiryDate, @WorkerCode, @UserID,
    CASE WHEN @IsPCSO = '1' THEN 1 ELSE 0 END, @PCSOType,
    CASE WHEN @IsCDF = '1' THEN 1 ELSE 0 END, CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END,
    ISNULL(@NC, 0), @Active, @CaseStatus, @ServiceID, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral
                  WHERE ARRNum = @ARRNum AND HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

-- Read before the case history below can add a row of its own.
SELECT ISNULL((SELECT ARRNum FROM tbQELAssessmentReferral
               WHERE ARRNum = @ARRNum AND HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum))),
              last_insert_rowid()) AS ARRNum;

-- A case number given here is the patient's from now on: the unit's discount
-- lines of the patient's stays still in hospital take it, so that the
-- window's removal of the admission's lines, which looks for it, finds them.
UPDATE BILLING..tbBillDailyBill
SET RefNum = LTRIM(RTRIM(@QELNum))
WHERE RevenueID = 'QF' AND LTRIM(RTRIM(@QELNum)) <> ''
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND DcrDate IS NULL)
  AND ISNULL(RefNum, '') = (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum)));
UPDATE BILLING..tbBillOPDailyOut
SET RefNum = LTRIM(RTRIM(@QELNum))
WHERE RevenueID = 'QF' AND LTRIM(RTRIM(@QELNum)) <> ''
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND DcrDate IS NULL)
  AND ISNULL(RefNum, '') = (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum)));

UPDATE PATIENT_DATA..tbMaster
SET QELNum = CASE WHEN LTRIM(RTRIM(@QELNum)) <> '' THEN LTRIM(RTRIM(@QELNum)) ELSE QELNum END
WHERE HospNum = LTRIM(RTRIM(@HospNum));
UPDATE PATIENT_DATA..tbMaster
SET QELClassification = @ClassCode,
    QELDiscountValidity = @IntakeDate,
    QELDiscountExpiry = @ExpiryDate
WHERE HospNum = LTRIM(RTRIM(@HospNum))
  AND NOT EXISTS (SELECT 1 FROM vwQELStayClass Later
                  WHERE Later.HospNum = LTRIM(RTRIM(@HospNum)) AND Later.IdNum <> LTRIM(RTRIM(@IDNum))
                    AND Later.AdmDate > (SELECT V.AdmDate FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)))
                    AND Later.OwnClass IS NOT NULL);

UPDATE tbQELCaseHistory
SET casestatus = @CaseStatus, Active = @Active, UpdatedBy = @UserID, UpdatedDate = GETDATE()
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));

INSERT INTO tbQELCaseHistory (HospNum, IDNum, docs, casestatus, activityid, Active, UpdatedBy, UpdatedDate)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), '', @CaseStatus, '', @Active, @UserID, GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM tbQELCaseHistory
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));
