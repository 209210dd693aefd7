-- The social-work unit's own database (the connection's default database).
-- Every statement here runs on each open: keep them repeatable
-- (CREATE ... IF NOT EXISTS; ALTER TABLE ... ADD COLUMN is skipped when the
-- column is there). Text columns compare without regard to case.

-- The unit's staff: social workers, the unit head, clerks.
CREATE TABLE IF NOT EXISTS tbQELEmployee (
    EmployeeCode   varchar(10) NOT NULL PRIMARY KEY,
    LastName       varchar(50) NOT NULL,
    FirstName      varchar(50) NOT NULL,
    MiddleName     varchar(50),
    Position       varchar(60),            -- e.g. Medical Social Worker II, Clerk
    LicenseNumber  varchar(20),            -- social worker's licence; empty for clerks
    Status         char(1) NOT NULL DEFAULT 'A'   -- A active, I inactive
);
CREATE INDEX IF NOT EXISTS ixQELEmployee_Name ON tbQELEmployee (LastName, FirstName);

-- The socio-economic classification scheme: one row per class. Type is the
-- row's key ("A1", "A2", ...), made by the scheme editor; Code is the class
-- code patients carry. The other windows list and name classes from here.
CREATE TABLE IF NOT EXISTS tbQELClassificationScheme (
    Type               varchar(10) NOT NULL PRIMARY KEY,
    Code               varchar(5) NOT NULL,
    Classification     varchar(50),
    PerCapitalIncome   varchar(100),           -- per-capita income bracket
    LevelPerDependents varchar(2000),          -- income level by number of dependents, several lines
    PFRF               varchar(200),           -- professional or reader's fee rule
    OPD                varchar(200),           -- out-patient summary, e.g. "50% on Procedures; 50% on Meds/Supplies"
    IPD                varchar(200)            -- in-patient summary
);
CREATE UNIQUE INDEX IF NOT EXISTS ixQELClassificationScheme_Code ON tbQELClassificationScheme (Code);

-- The discount fractions of each class (0.25 for 25 %), by charge kind. The
-- discount computation finds a patient's row by Type = the patient's class
-- code, so Type holds the class code; SchemeType ties the row to its scheme row.
-- Both tables change only through the scheme procedures.
CREATE TABLE IF NOT EXISTS tbQELClassification (
    Type         varchar(5) NOT NULL PRIMARY KEY,
    Code         varchar(5) NOT NULL,
    SchemeType   varchar(10) NOT NULL,
    Room         decimal(9,4),                 -- in-patient
    Procedures   decimal(9,4),
    Supplies     decimal(9,4),
    Medicines    decimal(9,4),
    Procedures2  decimal(9,4),                 -- out-patient
    Supplies2    decimal(9,4),
    Medicines2   decimal(9,4)
);
CREATE UNIQUE INDEX IF NOT EXISTS ixQELClassification_SchemeType ON tbQELClassification (SchemeType);

-- The rates of the unit's OPS clients; only Price is changed by the program.
CREATE TABLE IF NOT EXISTS tbQELOPSRates (
    Code         varchar(10) NOT NULL PRIMARY KEY,
    Description  varchar(100),
    Price        money,
    Status       char(1) DEFAULT 'A'           -- A active
);
-- The catalogue of the unit's services, a tree: the entries under ParentCode
-- '0' are the top level. Codes are dotted numbers (1.2.3).
CREATE TABLE IF NOT EXISTS tbQELServiceCategory (
    Code         varchar(20) NOT NULL PRIMARY KEY,
    Description  varchar(100) NOT NULL,
    ParentCode   varchar(20) NOT NULL DEFAULT '0',
    SortOrder    int NOT NULL DEFAULT 0          -- order among the entries of one parent
);
CREATE INDEX IF NOT EXISTS ixQELServiceCategory_Parent ON tbQELServiceCategory (ParentCode, SortOrder);

-- The catalogue of the social workers' activities, the same tree shape.
CREATE TABLE IF NOT EXISTS tbQELActivity (
    Code         varchar(20) NOT NULL PRIMARY KEY,
    Description  varchar(100) NOT NULL,
    ParentCode   varchar(20) NOT NULL DEFAULT '0',
    SortOrder    int NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixQELActivity_Parent ON tbQELActivity (ParentCode, SortOrder);

-- Discharge notices: a ward tells the unit that a patient is to go home; the
-- unit clears the patient. The notices arrive from the wards' system; the
-- unit's windows read them and record the clearance.
CREATE TABLE IF NOT EXISTS tbQELDischargeNotice (
    NoticeID       integer PRIMARY KEY,
    IDNUM          varchar(10) NOT NULL,     -- the admission
    HospNum        varchar(8),
    NoticeDate     datetime NOT NULL,        -- when the notice reached the unit
    OrderedDate    datetime,                 -- when the doctor ordered the discharge
    DischargeNurse varchar(60),
    Remarks        varchar(250),
    ClearDate      datetime,                 -- null until the unit clears the patient
    UserId         varchar(10),              -- who cleared
    ClearRemarks   varchar(250)
);
CREATE INDEX IF NOT EXISTS ixQELDischargeNotice_IDNUM ON tbQELDischargeNotice (IDNUM);
CREATE INDEX IF NOT EXISTS ixQELDischargeNotice_Open ON tbQELDischargeNotice (ClearDate);

-- ---- Assessment-and-referral record ------------------------------------------

-- Who referred the patient to the unit.
CREATE TABLE IF NOT EXISTS tbQELReferringParty (
    Code            varchar(5) NOT NULL PRIMARY KEY,
    ReferringParty  varchar(100) NOT NULL
);

-- Case statuses of a record (new, old, closed, ...).
CREATE TABLE IF NOT EXISTS tbQELActive (
    Code        varchar(5) NOT NULL PRIMARY KEY,
    CaseStatus  varchar(50) NOT NULL
);

-- Patient categories and the groups they fall under.
CREATE TABLE IF NOT EXISTS tbQELParentCategory (
    parentcategoryid  varchar(5) NOT NULL PRIMARY KEY,
    parentcategory    varchar(100) NOT NULL,
    Status            char(1) NOT NULL DEFAULT 'A'   -- A active, I inactive
);
CREATE TABLE IF NOT EXISTS tbQELCaseCategory (
    categoryid        varchar(5) NOT NULL PRIMARY KEY,
    Category          varchar(100) NOT NULL,
    parentcategoryid  varchar(5),
    Status            char(1) NOT NULL DEFAULT 'A'
);

-- One row per save of a patient's assessment-and-referral record; the
-- latest row of an admission is its record, the others its history.
CREATE TABLE IF NOT EXISTS tbQELAssessmentReferral (
    ARRNum            integer PRIMARY KEY,
    HospNum           varchar(8) NOT NULL,
    IDNum             varchar(12) NOT NULL,
    QELNum            varchar(15),
    ClassCode         varchar(5),
    CaseCategory      varchar(100),          -- category name
    CaseCategoryID    varchar(5),
    ParentCategoryID  varchar(5),
    ReferringPartyID  varchar(5),
    Remarks           varchar(4000),
    IntakeDate        datetime,
    ExpiryDate        datetime,              -- the class holds through this day
    WorkerCode        varchar(10),           -- the social worker (QELW)
    UserID            varchar(10),           -- who saved it
    IsPCSO            bit NOT NULL DEFAULT 0,
    PCSOType          char(1),               -- E endowment, G guarantee letter, C check
    IsCDF             bit NOT NULL DEFAULT 0,  -- c/o sponsor
    IsSpecial         bit NOT NULL DEFAULT 0,  -- keeps the admission's discount lines
    NC                money,                 -- negotiated counterpart
    Active            char(1),
    CaseStatus        varchar(5),
    ServiceID         varchar(1000),         -- service codes, each followed by "|"
    AssessDate        datetime NOT NULL
);
CREATE INDEX IF NOT EXISTS ixQELAssessmentReferral_Hosp ON tbQELAssessmentReferral (HospNum, AssessDate);
CREATE INDEX IF NOT EXISTS ixQELAssessmentReferral_IDNum ON tbQELAssessmentReferral (IDNum, AssessDate);
CREATE INDEX IF NOT EXISTS ixQELAssessmentReferral_QELNum ON tbQELAssessmentReferral (QELNum);
-- A record always belongs to a patient and an admission.
CREATE TRIGGER IF NOT EXISTS trQELAssessmentReferral_Keys
BEFORE INSERT ON tbQELAssessmentReferral
WHEN trim(ifnull(NEW.HospNum, '')) = '' OR trim(ifnull(NEW.IDNum, '')) = ''
BEGIN
    SELECT RAISE(ABORT, 'An assessment needs the patient''s hospital number and admission number.');
END;

-- The documentation kept on a case, its status and its activities.
CREATE TABLE IF NOT EXISTS tbQELCaseHistory (
    HospNum      varchar(8) NOT NULL,
    IDNum        varchar(12) NOT NULL,
    docs         varchar(100),       -- 18 values separated by "|": 0 no, 1 yes, 2 partly
    casestatus   varchar(5),
    activityid   varchar(1000),      -- activity codes, each followed by "|"
    Active       char(1),
    UpdatedBy    varchar(10),
    UpdatedDate  datetime,
    PRIMARY KEY (HospNum, IDNum)
);

-- ---- Class history, case numbers and the applied scheme -----------------------

-- Every change of an admission's pay (P) or service (S) class, with the class
-- code sent along; the latest entry of an admission is its current class.
-- TransDate is kept to the second, as the history lists it.
CREATE TABLE IF NOT EXISTS tbQELPatClassHistory (
    HistoryID   integer PRIMARY KEY,
    IDNum       varchar(12) NOT NULL,
    HospNum     varchar(8),
    TransDate   datetime NOT NULL,
    Class       varchar(1),            -- P pay, S service; empty when none was chosen
    ClassCode   varchar(5),            -- the scheme code sent with it; empty when none
    UserID      varchar(10)
);
CREATE INDEX IF NOT EXISTS ixQELPatClassHistory_IDNum ON tbQELPatClassHistory (IDNum, TransDate);

-- Class history entries removed, why and by whom. A removal names the
-- admission, the entry's class and its date (a range, to the second); a
-- removal that matches no entry is refused.
CREATE TABLE IF NOT EXISTS tbQELPatClassHistoryDeletion (
    DeletionID   integer PRIMARY KEY,
    HistoryID    integer,              -- the entry removed
    IDNum        varchar(12) NOT NULL,
    Class        varchar(1),
    ClassCode    varchar(5),
    TransDate    datetime,             -- the entry's own date
    EnteredBy    varchar(10),          -- who had made the entry
    Reason       varchar(500),
    DeletedBy    varchar(10),
    DeletedDate  datetime NOT NULL
);
CREATE TRIGGER IF NOT EXISTS trQELPatClassHistoryDeletion_Entry
BEFORE INSERT ON tbQELPatClassHistoryDeletion
WHEN NEW.HistoryID IS NULL
BEGIN
    SELECT RAISE(ABORT, 'No class history entry of the admission has that class and date.');
END;

-- Case numbers replaced or taken off a patient: C changed, D deleted.
CREATE TABLE IF NOT EXISTS tbQELNumberLog (
    LogID              integer PRIMARY KEY,
    HospNum            varchar(8) NOT NULL,
    Action             char(1) NOT NULL,
    OldQELNum          varchar(15),
    NewQELNum          varchar(15),
    QELClassification  varchar(5),     -- the patient's class code at the time
    UserID             varchar(10),
    LogDate            datetime NOT NULL
);
CREATE INDEX IF NOT EXISTS ixQELNumberLog_Hosp ON tbQELNumberLog (HospNum, LogDate);

-- The scheme's class codes as the patients' classifications last followed
-- them: the global re-classification moves patients from a class's code here
-- to its code in the scheme now, then takes this copy again. A server that
-- has none yet takes it from the scheme when it opens.
CREATE TABLE IF NOT EXISTS tbQELSchemeApplied (
    Type   varchar(10) NOT NULL PRIMARY KEY,
    Code   varchar(5) NOT NULL
);
INSERT INTO tbQELSchemeApplied (Type, Code)
    SELECT Type, Code FROM tbQELClassificationScheme
    WHERE NOT EXISTS (SELECT 1 FROM tbQELSchemeApplied);

-- ---- Bill-based (QFS) discounts ------------------------------------------------

-- The unit's discount amount of an admission or visit computed from its bill,
-- by kind (D: the bill's total, negated). One row per admission and kind: a
-- new computation replaces the last.
CREATE TABLE IF NOT EXISTS tbQELQFS (
    QFSID      integer PRIMARY KEY,
    HospNum    varchar(8),
    IDNum      varchar(12) NOT NULL,
    QELNum     varchar(15),
    Kind       char(1) NOT NULL,
    Amount     money NOT NULL,
    RoomID     varchar(10),
    UserID     varchar(10),
    TransDate  datetime NOT NULL
);
CREATE INDEX IF NOT EXISTS ixQELQFS_IDNum ON tbQELQFS (IDNum, Kind);

-- The single-panel assessment form's own category number (0 to 14) of a
-- record it saved; null for records of the assessment-and-referral window.
ALTER TABLE tbQELAssessmentReferral ADD COLUMN CategoryNum varchar(5);

-- ---- Discount computation (frmComputeDiscount) ----------------------------------

-- The assessment tool's assessments, one row per interview. IsSpecial and NC
-- follow the special arrangement of the admission's latest
-- assessment-and-referral record; the discount computation reads them here.
CREATE TABLE IF NOT EXISTS tbQELAssessment (
    HospNum               varchar(8) NOT NULL,
    IdNum                 varchar(12) NOT NULL,
    AssessDate            datetime NOT NULL,
    txtSWAssesment        varchar(4000),
    txtSWRecommendations  varchar(4000),
    IsSpecial             bit NOT NULL DEFAULT 0,
    NC                    money,
    PRIMARY KEY (HospNum, IdNum, AssessDate)
);
CREATE INDEX IF NOT EXISTS ixQELAssessment_IdNum ON tbQELAssessment (IdNum);
-- The special arrangement of each admission: its latest record's.
CREATE VIEW IF NOT EXISTS vwQELAdmissionArrangement AS
SELECT X.IDNum, X.IsSpecial, X.NC FROM tbQELAssessmentReferral X
WHERE X.ARRNum = (SELECT Y.ARRNum FROM tbQELAssessmentReferral Y WHERE Y.IDNum = X.IDNum
                  ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1);
CREATE TRIGGER IF NOT EXISTS trQELAssessment_Arrangement
AFTER INSERT ON tbQELAssessment
WHEN EXISTS (SELECT 1 FROM vwQELAdmissionArrangement A WHERE A.IDNum = NEW.IdNum)
BEGIN
    UPDATE tbQELAssessment
    SET IsSpecial = (SELECT ifnull(A.IsSpecial, 0) FROM vwQELAdmissionArrangement A WHERE A.IDNum = NEW.IdNum),
        NC = (SELECT A.NC FROM vwQELAdmissionArrangement A WHERE A.IDNum = NEW.IdNum)
    WHERE IdNum = NEW.IdNum;
END;
CREATE TRIGGER IF NOT EXISTS trQELAssessmentReferral_ArrangementAdded
AFTER INSERT ON tbQELAssessmentReferral
BEGIN
    UPDATE tbQELAssessment
    SET IsSpecial = ifnull((SELECT A.IsSpecial FROM vwQELAdmissionArrangement A WHERE A.IDNum = NEW.IDNum), 0),
        NC = (SELECT A.NC FROM vwQELAdmissionArrangement A WHERE A.IDNum = NEW.IDNum)
    WHERE IdNum = NEW.IDNum;
END;
CREATE TRIGGER IF NOT EXISTS trQELAssessmentReferral_ArrangementChanged
AFTER UPDATE ON tbQELAssessmentReferral
BEGIN
    UPDATE tbQELAssessment
    SET IsSpecial = ifnull((SELECT A.IsSpecial FROM vwQELAdmissionArrangement A
                            WHERE A.IDNum = tbQELAssessment.IdNum), 0),
        NC = (SELECT A.NC FROM vwQELAdmissionArrangement A WHERE A.IDNum = tbQELAssessment.IdNum)
    WHERE IdNum IN (OLD.IDNum, NEW.IDNum);
END;
CREATE TRIGGER IF NOT EXISTS trQELAssessmentReferral_ArrangementRemoved
AFTER DELETE ON tbQELAssessmentReferral
BEGIN
    UPDATE tbQELAssessment
    SET IsSpecial = ifnull((SELECT A.IsSpecial FROM vwQELAdmissionArrangement A WHERE A.IDNum = OLD.IDNum), 0),
        NC = (SELECT A.NC FROM vwQELAdmissionArrangement A WHERE A.IDNum = OLD.IDNum)
    WHERE IdNum = OLD.IDNum;
END;
-- ---- Report commands (date dialogs and the Reports menu) ----------------------

-- A notice the ward took back before the unit cleared the patient.
ALTER TABLE tbQELDischargeNotice ADD COLUMN RevokedDate datetime;
ALTER TABLE tbQELDischargeNotice ADD COLUMN RevokedBy varchar(60);
ALTER TABLE tbQELDischargeNotice ADD COLUMN RevokeReason varchar(250);

-- Work table of sp_QEL_getERDailyCensus: the patients in the ER on the report day.
CREATE TABLE IF NOT EXISTS tbQELERDailyCensus (
    ReportDate     datetime,
    IdNum          varchar(12),
    HospNum        varchar(8),
    PatientName    varchar(160),
    Sex            char(1),
    Age            int,
    AdmDate        datetime,
    DcrDate        datetime,
    RoomID         varchar(10),
    DoctorName     varchar(120),
    PatientType    char(1),
    ChiefComplaint varchar(250),
    Disposition    varchar(30),
    QELNum         varchar(15)
);

-- ---- Progress notes (progress-notes window) ------------------------------------

-- The social worker's progress notes of an admission. A revoked note keeps
-- its row with PNStatus 'R', who revoked it and PNDelDate.
CREATE TABLE IF NOT EXISTS tbQELProgressNotes (
    TransNum     integer PRIMARY KEY,
    HospNum      varchar(8) NOT NULL,
    IDNum        varchar(12) NOT NULL,
    TransDate    datetime NOT NULL,        -- the note's own date and time
    Informant    varchar(100),
    Venue        varchar(100),
    Purpose      varchar(4000),
    ActionTaken  varchar(4000),
    Result       varchar(4000),
    Plan         varchar(4000),
    UserID       varchar(10),              -- who saved it last
    EntryDate    datetime,
    PNStatus     char(1),                  -- R revoked
    PNDelUserID  varchar(10),
    PNDelDate    datetime
);
CREATE INDEX IF NOT EXISTS ixQELProgressNotes_Adm ON tbQELProgressNotes (HospNum, IDNum, TransDate);
-- A note always belongs to a patient.
CREATE TRIGGER IF NOT EXISTS trQELProgressNotes_Keys
BEFORE INSERT ON tbQELProgressNotes
WHEN trim(ifnull(NEW.HospNum, '')) = ''
BEGIN
    SELECT RAISE(ABORT, 'A progress note needs the patient''s hospital number.');
END;

-- ---- Unified intake sheet (frmIntakeSurveySheet) ----------------------------------

-- One saved intake sheet per patient and admission or visit. The identifying
-- data, referral and medical data, problems presented and the case record
-- are each written by their own save procedure; the load reads them together.
-- The problem flags hold 1/0 or, on older sheets, the problem's own text.
CREATE TABLE IF NOT EXISTS tbQELIntakeSheet (
    HospNum                     varchar(8) NOT NULL,
    IDNum                       varchar(12) NOT NULL,
    -- identifying and personal data
    InterviewDate               datetime,
    Code                        varchar(5),      -- class code
    Category                    varchar(100),
    Salary                      varchar(30),
    Education                   varchar(60),
    Ward                        varchar(20),
    LastName                    varchar(50),
    FirstName                   varchar(50),
    MiddleName                  varchar(50),
    Sex                         varchar(6),
    BirthDate                   varchar(10),
    CivilStatus                 varchar(20),
    Occupation                  varchar(60),
    Age                         varchar(10),
    TelNo                       varchar(30),
    BirthPlace                  varchar(100),
    Religion                    varchar(50),
    Employer                    varchar(100),
    AdmissionDate               varchar(20),
    ExpiryDate                  datetime,
    Address                     varchar(300),
    QELNumber                   varchar(10),
    SeniorCitizen               int,
    EmployerAddress             varchar(150),
    SSSGSISNum                  varchar(30),
    OtherSourceofIncomeDetails  varchar(100),
    OtherIncomeSourceAmount     money,
    -- referral, documents, medical and other significant data
    ReferredBy                  varchar(100),
    DateReferred                datetime,
    ReferralAddress             varchar(150),
    DSWDSCSR                    varchar(50),
    AOCert                      varchar(50),
    CertOfEmployment            varchar(50),
    TreasurerMayorOffice        varchar(50),
    BrgyClearance               varchar(50),
    Others                      varchar(100),
    ChiefComplaint              varchar(500),
    Diagnosis                   varchar(500),
    Treatment                   varchar(500),
    OtherMDInfo                 varchar(500),
    Resources                   varchar(500),
    Expenses                    varchar(500),
    FinancialProb               varchar(50),
    Difficulty                  varchar(50),
    Aggressiveness              varchar(50),
    Refusal                     varchar(50),
    IrregularCheckUp            varchar(50),
    OtherProblem                varchar(500),
    HelpingGoals                varchar(1000),
    ActionTaken                 varchar(1000),
    Philhealth                  varchar(30),
    InfoSource                  varchar(100),
    WorkStatus                  varchar(30),
    DiagnosticImpress           varchar(1000),
    ReferringParty              varchar(100),
    -- problems presented and the worker's assessment
    chkHealthCondition          bit,
    chkFoodNutrition            bit,
    chkEmployment               bit,
    chkEconomicRes              bit,
    chkHousing                  bit,
    chkOthersProblem            bit,
    txtTextSpecified            varchar(500),
    txtSWAssesment              varchar(2000),
    -- the case record
    QELW                        varchar(100),    -- the social worker's name
    UserID                      varchar(10),
    RefPartyID                  varchar(5),
    CaseStatus                  varchar(5),
    CategoryID                  varchar(5),
    ActiveStatus                char(1),         -- Y, N
    PRIMARY KEY (HospNum, IDNum)
);
CREATE INDEX IF NOT EXISTS ixQELIntakeSheet_IDNum ON tbQELIntakeSheet (IDNum);

-- ---- The assessment tool and the past-assessments list ---------------------------

-- Look-up lists of the tool's demographic page; only rows with Status 'A' are offered.
CREATE TABLE IF NOT EXISTS tbQELOccupationType (
    OccupationTypeID    integer PRIMARY KEY,
    OccupationTypeName  varchar(100) NOT NULL,
    Status              char(1) NOT NULL DEFAULT 'A'    -- A active, I inactive
);
CREATE TABLE IF NOT EXISTS tbQELEducationalAttainmentList (
    EducationalAttainmentID    integer PRIMARY KEY,
    EducationalAttainmentName  varchar(100) NOT NULL,
    Status                     char(1) NOT NULL DEFAULT 'A'
);
CREATE TABLE IF NOT EXISTS tbQELReferralSourceType (
    ReferralTypeID    integer PRIMARY KEY,
    ReferralTypeName  varchar(100) NOT NULL,
    Status            char(1) NOT NULL DEFAULT 'A'
);

-- The interviews themselves are rows of tbQELAssessment, above.

-- ---- Case numbers handed out (QEL_GetNewQELNumber, intake sheet save) ----------

-- The last case number handed out in each year. A number is taken inside the
-- caller's transaction, so a save that rolls back gives its number back.
CREATE TABLE IF NOT EXISTS tbQELCaseNumberCounter (
    CaseYear    int NOT NULL PRIMARY KEY,
    LastNumber  int NOT NULL
);
-- ---- Negotiated counterpart (frmComputeNC) --------------------------------------

-- The negotiated counterparts entered for patients, one row per entry. Kept
-- by the hospital's billing; this program only reads it.
CREATE TABLE IF NOT EXISTS tbQELPatientMonitoring (
    MonitoringID   integer PRIMARY KEY,
    IdNum          varchar(12) NOT NULL,
    HospNum        varchar(8) NOT NULL,
    Amount         money NOT NULL DEFAULT 0,
    Discount       money NOT NULL DEFAULT 0,
    TransDate      datetime NOT NULL,
    UserID         varchar(10)
);
CREATE INDEX IF NOT EXISTS ixQELPatientMonitoring_IdNum ON tbQELPatientMonitoring (IdNum, HospNum);

-- ---- Household members and monthly expenses (frmAssesmentTool tabs 1 and 2) -----

-- The members of a patient's household, kept per hospital number and shared by
-- the intake sheet and the assessment tool. The sheet sends the address where
-- the tool sends the member number, so each is kept apart; FamilyID keeps the
-- order the members were saved in.
CREATE TABLE IF NOT EXISTS tbQELFamilyComposition (
    FamilyID         integer PRIMARY KEY,
    HospNum          varchar(8) NOT NULL,
    MemberName       varchar(100),
    Relationship     varchar(60),
    Age              varchar(10),
    CivilStatus      varchar(30),
    Education        varchar(100),
    Address          varchar(200),     -- from the intake sheet
    MemberNo         varchar(10),      -- from the assessment tool
    Occupation       varchar(100),
    Income           money,
    TotalIncome      money,
    Sex              varchar(10),
    BirthDate        varchar(10),      -- mm/dd/yyyy as entered
    LivingWithChild  varchar(30)       -- from the assessment tool
);
CREATE INDEX IF NOT EXISTS ixQELFamilyComposition_HospNum ON tbQELFamilyComposition (HospNum, FamilyID);

-- What a patient's household spends in a month, one row per hospital number.
CREATE TABLE IF NOT EXISTS tbQELMonthlyExpenses (
    HospNum                  varchar(8) NOT NULL PRIMARY KEY,
    Electric                 money,
    Candle                   money,
    Kerosine                 money,
    OtherLight               money,
    Gas                      money,
    Firewood                 money,
    Charcoal                 money,
    OtherFuel                money,
    ArtesianWell             money,
    WaterPublic              money,
    WaterDistrict            money,
    Delivery                 money,
    OtherWater               money,
    Insurance                varchar(200),
    Rent                     money,
    Food                     money,
    TuitionFee               money,
    Clothing                 money,
    TranspoAllowance         money,
    Communication            money,
    Househelp                money,
    MedicalExpenditure       money,
    InsurancePremium         money,
    OtherAmount              money,
    Other                    varchar(200),
    TotalMonthlyExpenditure  money,
    LastUpdate               datetime
);
