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
-- latest row of an admission is its record, the others its history. The
-- record's ClassCode is the admission's class (the class editor changes it).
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
-- code sent along; the latest entry of an admission is its current pay or
-- service class.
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
CREATE INDEX IF NOT EXISTS ixQELIntakeSheet_QELNumber ON tbQELIntakeSheet (QELNumber);  -- new case numbers pass over these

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

-- ---- Assessment tool records (frmAssesmentTool: demography, classification, medical data) ----

-- The tool's own record of an admission or visit: what its demographic,
-- classification and medical saves sent. The tool's loader reads it together
-- with the admission's intake sheet; a value kept here wins over the sheet's.
CREATE TABLE IF NOT EXISTS tbQELAssessmentToolRecord (
    HospNum                     varchar(8) NOT NULL,
    IDNum                       varchar(12) NOT NULL,
    QELNumber                   varchar(10),
    ClassCode                   varchar(2),      -- 01 to 03 sub-class, 04 to 09 main class
    InterviewDate               datetime,
    UserID                      varchar(10),
    AssessmentText              varchar(4000),
    Beneficial                  varchar(500),
    Adverse                     varchar(500),
    Recommendation              varchar(4000),
    -- demography
    LastName                    varchar(50),
    FirstName                   varchar(50),
    MiddleName                  varchar(50),
    Sex                         varchar(10),
    BirthDate                   varchar(20),
    CivilStatus                 varchar(20),
    Occupation                  varchar(100),
    Age                         varchar(10),
    BirthPlace                  varchar(150),
    Religion                    varchar(60),
    AdmissionDate               varchar(30),
    Education                   varchar(100),
    Ward                        varchar(20),
    Salary                      varchar(30),
    TemporaryAddress            varchar(300),
    OtherSectorialMembership    varchar(2),      -- 0 to 14
    PermanentAddress            varchar(300),
    Gender                      varchar(20),
    OccupationType              varchar(100),
    HouseIncome                 varchar(30),
    OtherIncomeSource           varchar(30),
    IncomePerCapita             varchar(30),
    PHICPIN                     varchar(30),
    LivingType                  varchar(30),
    PHICMembership              varchar(1),      -- 0 direct, 1 indirect contributor
    SecMemClassOthers           varchar(100),
    OtherSourceofIncomeDetails  varchar(200),
    WardType                    varchar(1),      -- 0 basic, 1 non basic
    Nationality                 varchar(50),
    -- medical data
    ATMedDataAdmDiag            varchar(2000),
    ATMedDataFinalDiag          varchar(2000),
    ProbSympDuration            varchar(2000),
    PresentTreatmentPlan        varchar(2000),
    HealthAccessibility         varchar(2000),
    ATMedDataPrevTreatment      varchar(2000),
    ATMedDataRefReason          varchar(2000),
    ATMedDataPrognosis          varchar(2000),
    ATMedDataMedications        varchar(2000),
    ATMedDataPhysician          varchar(200),
    ATMedDataLastVisit          varchar(200),
    ATmedDataBarriers           varchar(2000),
    ATMedDataFallen             varchar(20),
    ATMedDataERCare             varchar(20),
    ATBeenHosp                  varchar(20),
    ATPlacedinFacility          varchar(20),
    ATSoughtMentalCare          varchar(20),
    PRIMARY KEY (HospNum, IDNum)
);
CREATE INDEX IF NOT EXISTS ixQELAssessmentToolRecord_IDNum ON tbQELAssessmentToolRecord (IDNum);
CREATE INDEX IF NOT EXISTS ixQELAssessmentToolRecord_QELNumber ON tbQELAssessmentToolRecord (QELNumber);  -- as above

-- The source of referral of an admission or visit, one row each.
CREATE TABLE IF NOT EXISTS tBQELPatientReferral (
    IDNum               varchar(12) NOT NULL PRIMARY KEY,
    ReferralName        varchar(150),
    ReferralType        varchar(100),
    ReferralAddress     varchar(300),
    ReferralContactNum  varchar(50)
);
-- ---- Assessment tool: adult findings panel and elderly pages -------------------

-- The adult findings panel of an admission: the twelve "others" texts, the
-- rating boxes' list positions and the check boxes, each packed text holding
-- one entry per box, each entry preceded by "|".
CREATE TABLE IF NOT EXISTS tbQELAdult_AT_Data (
    HospNum      varchar(8) NOT NULL,
    IdNum        varchar(12) NOT NULL,
    OtherText1   varchar(500),
    OtherText2   varchar(500),
    OtherText3   varchar(500),
    OtherText4   varchar(500),
    OtherText5   varchar(500),
    OtherText6   varchar(500),
    OtherText7   varchar(500),
    OtherText8   varchar(500),
    OtherText9   varchar(500),
    OtherText10  varchar(500),
    OtherText11  varchar(500),
    OtherText12  varchar(500),
    CmbValues    varchar(400),
    ChkValues    varchar(200),
    PRIMARY KEY (HospNum, IdNum)
);

-- The elderly pages of an admission: page n in Text<n>, pages 1 to 15 packed
-- (each answer preceded by "|"), page 16 the assessment statement.
CREATE TABLE IF NOT EXISTS tbQELElder_AT_Data (
    HospNum  varchar(8) NOT NULL,
    IdNum    varchar(12) NOT NULL,
    Text1    varchar(8000),
    Text2    varchar(8000),
    Text3    varchar(8000),
    Text4    varchar(8000),
    Text5    varchar(8000),
    Text6    varchar(8000),
    Text7    varchar(8000),
    Text8    varchar(8000),
    Text9    varchar(8000),
    Text10   varchar(8000),
    Text11   varchar(8000),
    Text12   varchar(8000),
    Text13   varchar(8000),
    Text14   varchar(8000),
    Text15   varchar(8000),
    Text16   varchar(8000),
    PRIMARY KEY (HospNum, IdNum)
);

-- What the printed adult findings show: the problem areas of pages A to D
-- with the rating boxes of each (their index in CmbValues), the "others" text
-- that belongs to it, the check boxes under it and the rating lists' items.
CREATE TABLE IF NOT EXISTS tbQELAdult_AT_Areas (
    Seq             int PRIMARY KEY,
    Page            char(1) NOT NULL,
    Caption         varchar(200) NOT NULL,
    InteractionBox  int,
    SeverityBox     int,
    DurationBox     int,
    CopingBox       int,
    SpecNo          int
);
CREATE TABLE IF NOT EXISTS tbQELAdult_AT_Checks (
    ChkIndex  int PRIMARY KEY,
    AreaSeq   int NOT NULL,
    Caption   varchar(200) NOT NULL
);
-- I interaction, S severity, D duration, C coping; Position as stored.
CREATE TABLE IF NOT EXISTS tbQELAdult_AT_ListItems (
    List      char(1) NOT NULL,
    Position  int NOT NULL,
    ItemText  varchar(60) NOT NULL,
    PRIMARY KEY (List, Position)
);
INSERT OR IGNORE INTO tbQELAdult_AT_Areas (Seq, Page, Caption, InteractionBox, SeverityBox, DurationBox, CopingBox, SpecNo) VALUES
    (1, 'A', 'Absence of adequate health services', NULL, 0, 1, 2, NULL),
    (2, 'A', 'Inaccessibility of health services', NULL, 3, 4, 5, NULL),
    (3, 'A', 'Absence of support services needed to use health services', NULL, 6, 7, 8, NULL),
    (4, 'A', 'Absence of adequate mental health services', NULL, 9, 10, 11, NULL),
    (5, 'A', 'Inaccessibility of mental health services', NULL, 12, 13, 14, NULL),
    (6, 'A', 'Absence of support services needed to use mental health services', NULL, 15, 16, 17, NULL),
    (7, 'A', 'Others specify:', NULL, 18, 19, 20, 1),
    (8, 'B', '1. Familial Role', 21, 22, 23, 24, 2),
    (9, 'B', '2. Other Interpersonal Role', 25, 26, 27, 28, 3),
    (10, 'B', '3. Occupational Role', 29, 30, 31, 32, 4),
    (11, 'B', '4. Special Life Situation Role', 33, 34, 35, 36, 5),
    (12, 'B', '5. Discrimination', 37, 38, 39, 40, 6),
    (13, 'B', 'No Social Interaction Problem', NULL, NULL, NULL, NULL, NULL),
    (14, 'C', 'Violence or crime in the community', NULL, 41, 42, 43, NULL),
    (15, 'C', 'Unsafe working condition', NULL, 44, 45, 46, NULL),
    (16, 'C', 'Unsafe conditions in home', NULL, 47, 48, 49, NULL),
    (17, 'C', 'Absence of adequate safety services', NULL, 50, 51, 52, NULL),
    (18, 'C', 'Natural Disaster', NULL, 53, 54, 55, NULL),
    (19, 'C', 'Human created disaster', NULL, 56, 57, 58, NULL),
    (20, 'C', 'Others specify:', NULL, 59, 60, 61, 7),
    (21, 'D', 'A. 1. Food and Nutrition', NULL, 62, 63, NULL, 8),
    (22, 'D', 'A. 2. Shelter', NULL, 64, 65, NULL, 9),
    (23, 'D', 'A. 3. Employment', NULL, 66, 67, NULL, 10),
    (24, 'D', 'A. 4. Economic Resources', NULL, 68, 69, NULL, 11),
    (25, 'D', 'A. 5. Transportation', NULL, 70, 71, NULL, 12),
    (26, 'D', 'A. 6. No Problem in Economic/Basic/Needs System', NULL, NULL, NULL, NULL, NULL),
    (27, 'D', 'B. 1. Absence of affectional support system', NULL, 72, 73, NULL, NULL),
    (28, 'D', 'B. 2. Support system inadequate to meet affectional needs', NULL, 74, 75, NULL, NULL),
    (29, 'D', 'B. 3. Excessively involved support system', NULL, 76, 77, NULL, NULL);
INSERT OR IGNORE INTO tbQELAdult_AT_Checks (ChkIndex, AreaSeq, Caption) VALUES
    (0, 8, 'Parent'),
    (1, 8, 'Sibling'),
    (2, 8, 'Child'),
    (3, 8, 'Spouse'),
    (4, 8, 'Significant Others'),
    (5, 9, 'Lover'),
    (6, 9, 'Member'),
    (7, 9, 'Friend'),
    (8, 9, 'Neighbor'),
    (9, 9, 'Classmate'),
    (10, 10, 'Worker Paid Economy'),
    (11, 10, 'Worker Home'),
    (12, 10, 'Worker Volunteer'),
    (13, 10, 'Student'),
    (14, 11, 'Consumer'),
    (15, 11, 'Inpatient/Client'),
    (16, 11, 'Outpatient/Client'),
    (17, 11, 'ER Patient/Client'),
    (18, 11, 'Prisoner'),
    (19, 11, 'Immigrant-Legal'),
    (20, 11, 'Immigrant- Undocumented'),
    (21, 11, 'Immigrant-Refugee'),
    (22, 11, '(unlabelled box)'),
    (23, 11, '(unlabelled box)'),
    (24, 13, 'Yes'),
    (25, 21, 'Lack of regular food supply'),
    (26, 21, 'Documented Nutrition'),
    (27, 21, 'Nutritionally adequate food supply'),
    (28, 22, 'Absence of Shelter'),
    (29, 22, 'Substandard/Inadequate Shelter'),
    (30, 23, 'Unemployment, employment is not available in the community'),
    (31, 23, 'Under employment, adequate employment not available in the community'),
    (32, 23, 'Inappropriate employment, lack of socially/legally acceptable employment in the community'),
    (33, 24, 'Insufficient community resources of basic sustenance'),
    (34, 24, 'Insufficient resources in the communty to provide for needed services beyond'),
    (35, 25, 'No personal or public transportation to job/needed service'),
    (36, 26, 'Yes');
INSERT OR IGNORE INTO tbQELAdult_AT_ListItems (List, Position, ItemText) VALUES
    ('S', 0, '1. No Problem'),
    ('S', 1, '2. Low'),
    ('S', 2, '3. Moderate'),
    ('S', 3, '4. High'),
    ('S', 4, '5. Very High'),
    ('S', 5, '6. Catastrophic'),
    ('D', 0, '1. less than two weeks'),
    ('D', 1, '2. two weeks - one month'),
    ('D', 2, '3. one month - six months'),
    ('D', 3, '4. six months - one year'),
    ('D', 4, '5. one year - five years'),
    ('D', 5, '6. Five years and more'),
    ('C', 0, '1. Outstanding'),
    ('C', 1, '2. Above Average'),
    ('C', 2, '3. Adequate'),
    ('C', 3, '4. Somewhat Inadequate'),
    ('C', 4, '5. Inadequate'),
    ('C', 5, '6. No Coping Skills'),
    ('I', 0, '1. Power'),
    ('I', 1, '2. Ambivalence'),
    ('I', 2, '3. Reponsibility'),
    ('I', 3, '4. Dependency'),
    ('I', 4, '5. Isolation'),
    ('I', 5, '6. Victimization'),
    ('I', 6, '7. Loss'),
    ('I', 7, '8. Mixed');

-- What the printed elderly pages show: each stored value of pages 1 to 15 by
-- its split position, under its question; the check boxes and the option
-- buttons of one question share its Seq and give their Choice when ticked
-- (an option button when the stored index is its OptionValue).
CREATE TABLE IF NOT EXISTS tbQELElder_AT_Pages (
    Page   int PRIMARY KEY,
    Title  varchar(60) NOT NULL
);
INSERT OR IGNORE INTO tbQELElder_AT_Pages (Page, Title) VALUES
    (1, 'A. Family Situation'), (2, 'B. Other Support System'), (3, 'C. Caregiver Assessment'),
    (4, 'D. Living Situation'), (5, 'E. Home Safety'), (6, 'F. Hobbies/Interests'), (7, 'G. Nutrition Screen'),
    (8, 'H. Spiritual/Religious Preferences'), (9, 'I. Work History'), (10, 'J. Insurance/Fianancial'),
    (11, 'K. Advance Directives'), (12, 'L. Independence Level'), (13, 'M. Mental Health'), (14, 'N. ElderAbuse'),
    (15, 'O. Asses for Dementia Indicators'), (16, 'P. Assessment Statement');
CREATE TABLE IF NOT EXISTS tbQELElder_AT_Items (
    Page         int NOT NULL,
    Position     int NOT NULL,
    OptionValue  varchar(2) NOT NULL DEFAULT '',  -- '' for all but option buttons
    Seq          int NOT NULL,
    Question     varchar(300) NOT NULL,
    Choice       varchar(100),
    PRIMARY KEY (Page, Position, OptionValue)
);
INSERT OR IGNORE INTO tbQELElder_AT_Items (Page, Position, OptionValue, Seq, Question, Choice) VALUES
    (1, 1, '', 1, '1. What kind of support do they have?', NULL),
    (1, 2, '', 2, 'What are the strengths and challenges of their support system?', NULL),
    (1, 3, '', 3, '2. Are they married/widowed?', NULL),
    (1, 4, '', 4, 'If they`re married, what is their spouse`s health like/limitations?', NULL),
    (1, 5, '', 5, '3. How many children, if any, do they have?', NULL),
    (1, 6, '', 6, 'Where do they live?', NULL),
    (1, 7, '', 7, 'What is their relationship like?', NULL),
    (1, 8, '', 8, '4. What are their relationships like with their family?', NULL),
    (1, 9, '', 10, '5. What are their emergency contact information?', NULL),
    (2, 1, '', 1, '1. What kind of friend network do they have?', NULL),
    (2, 2, '', 2, '2. Are there any community or religious supports?', NULL),
    (2, 3, '', 3, '3. Have there been any recent losses? People, pets, jobs, abilities/functioning, etc.', NULL),
    (3, 1, '', 1, '1. Primary Caregiver.', NULL),
    (3, 2, '', 2, '2. Age of Caregiver', NULL),
    (3, 3, '', 3, '3. Relationship to Patient', NULL),
    (3, 4, '', 4, '4. Physical Health of Caregiver', NULL),
    (3, 5, '', 5, '5. Number of days/hours a week providing care.', NULL),
    (3, 6, '', 6, '6. What type of care is provided?', NULL),
    (3, 7, '', 7, '7. Other responsibilities of Caregiver (employment, children, others).', NULL),
    (3, 8, '', 8, '- How does caregiver view responsibilities - overwhelming, stressful, etc.', NULL),
    (3, 9, '', 9, '- Has Patient displayed disruptive behaviors?', NULL),
    (3, 10, '', 10, '- Can Caregiver physically and emotionally manage patient''s needs?', NULL),
    (3, 11, '', 11, '- Are there any tasks that the Caregiver is uncomfortable doing or physically cannot manage?', NULL),
    (3, 12, '', 12, '- What is the caregiver''s appearance/attitude?', NULL),
    (4, 9, '0', 1, '1. Type of Living Arrangement:', 'Owned'),
    (4, 9, '1', 1, '1. Type of Living Arrangement:', 'Shared'),
    (4, 9, '2', 1, '1. Type of Living Arrangement:', 'Rent'),
    (4, 9, '3', 1, '1. Type of Living Arrangement:', 'Homeless'),
    (4, 9, '4', 1, '1. Type of Living Arrangement:', 'Institutionalized'),
    (4, 1, '', 2, '2. Who do they live with?', NULL),
    (4, 2, '', 3, '3. What is their home set Up?', NULL),
    (4, 3, '', 4, 'Do they have stairs they have to navigate?', NULL),
    (4, 4, '', 5, '4. Are they able to get around their home independently?', NULL),
    (4, 5, '', 6, '5. Do they use medical equipment to navigate their home?', NULL),
    (4, 6, '', 7, '6. Are they independent in their Activities of Daily Living?', NULL),
    (4, 7, '', 8, '7. If they live alone, do they have someone to check on them regularly?', NULL),
    (4, 8, '', 9, '8. Are they safe in their home?', NULL),
    (5, 1, '', 3, 'a. Residence description (types of home, number of floors, steps, rooms)', NULL),
    (5, 2, '', 4, 'b. Outside entrance (number of entrances, location, stairs, rails, ramps)', NULL),
    (5, 3, '', 5, 'c. Kitchen (doorways, light switches, electricalswitches (grounded?), cords, counter heights, location of furniture, appliances)', NULL),
    (5, 4, '', 6, 'd. Inside stairs (usage by patient, number of stairs,lighting, locations, railing)', NULL),
    (5, 5, '', 7, 'e. Bedroom (accessibility, widht of door, adequate size, lighting, switches, outlets, cords, phone, height of bed, night lights, furniture, etc.)', NULL),
    (5, 6, '', 8, 'f.Bathrooms (number of bathrooms, location, width of doors, adequate room, location of sink, height of sink/toilet, tub with shower, height of tub, shower only, TP holder, rugs, non-slip mats, bench/chair, grab bars)', NULL),
    (5, 7, '', 9, 'g. Laundry (Location, style of W/D)', NULL),
    (5, 8, '', 10, 'h. Living Room (accessibility to client, floor surfaces, rugs, lighting, switches/outlets, electric cords, TV/radio, phone, furniture, where does client sir most often)', NULL),
    (5, 9, '', 11, 'i. Other rooms.', NULL),
    (5, 10, '', 12, 'j. Barriers.', NULL),
    (5, 11, '', 13, 'k. Is there room for live-in assistance?', NULL),
    (5, 12, '', 14, '2. Is patient able to call for emergency help? What is the number?', NULL),
    (5, 13, '', 15, '3. Is the patient able to safely navigate their home? i.e. stairs.', NULL),
    (6, 1, '', 1, '1. What activity do they have?', NULL),
    (6, 2, '', 2, '2. Are they still able to participate in their hobbies/interests?', NULL),
    (6, 3, '', 3, '3. What physical limitations do they have?', NULL),
    (6, 4, '', 4, '4. If they do have physical limitations, what are some ways they can still engage in the activity in some way?', NULL),
    (7, 1, '', 1, 'a. Have you made any changes in the way you eat because of medical illness or medical condition?', NULL),
    (7, 2, '', 2, 'b. Do you eat fewer than two meals a day?', NULL),
    (7, 3, '', 3, 'c. What do you normally eat?', NULL),
    (7, 4, '', 4, 'd. Do you have teeth or mouth problems which make it difficult for you to eat?', NULL),
    (7, 5, '', 5, 'e. Do you have three or more alcoholic drinks per day?', NULL),
    (7, 6, '', 6, 'f. Do you eat  alone most of the time?', NULL),
    (7, 7, '', 7, 'g. Do you have enough money for food?', NULL),
    (7, 8, '', 8, 'h. Do medications affect your appetite?', NULL),
    (7, 9, '', 9, 'i. Have you lost or gained more than 10 lbs. in the last month?', NULL),
    (7, 10, '', 10, 'j. Are you usually able to shop, cook and feed yourself?', NULL),
    (7, 16, '', 11, 'k. Do you have difficulty with:', 'Swallowing'),
    (7, 17, '', 11, 'k. Do you have difficulty with:', 'Indigestion'),
    (7, 18, '', 11, 'k. Do you have difficulty with:', 'Heartburn'),
    (7, 19, '', 11, 'k. Do you have difficulty with:', 'Diarrhea'),
    (7, 20, '', 11, 'k. Do you have difficulty with:', 'Vommiting'),
    (7, 21, '', 11, 'k. Do you have difficulty with:', 'Constipation'),
    (7, 11, '', 12, 'l. Do you take laxative regularly?', NULL),
    (7, 12, '', 13, 'm. Do you take diuretic regularly?', NULL),
    (7, 13, '', 14, 'n.Do you follow a special diet? if so, what type?', NULL),
    (7, 14, '', 15, 'o. Are you able to prepare cereal, sandwiches or reheat meal?', NULL),
    (7, 15, '', 16, 'p. What did you eat for breakfast/lunch/dinner today?', NULL),
    (8, 1, '', 1, 'a. Does the patient identify with a specific religion?', NULL),
    (8, 2, '', 2, '- What role does that religion play in their life?', NULL),
    (8, 3, '', 3, '- Is their religious community a support to them?', NULL),
    (8, 4, '', 4, '- What role does their religion play in their view on aging and end of life?', NULL),
    (8, 5, '', 5, 'b. Is the patient spiritual?', NULL),
    (8, 6, '', 6, '- How do you percieved is the reason why you are going through this present experience/situation?', NULL),
    (8, 7, '', 7, 'c. How are their religious and spiriual needs met?', NULL),
    (9, 1, '', 1, 'a. What is their work history?', NULL),
    (9, 2, '', 2, 'b. Did they enjoy their work?', NULL),
    (9, 3, '', 3, 'c. When did ther retire?', NULL),
    (9, 4, '', 4, '- Have they enjoyed retirement?', NULL),
    (9, 5, '', 5, '- Have physical limitations put restraints on what they wanted to do in retirement?', NULL),
    (9, 6, '', 6, '- Are they bored not working/what do they do with their time now?', NULL),
    (10, 1, '', 1, 'What is their financial situation?', NULL),
    (10, 2, '', 2, 'Retirement', NULL),
    (10, 3, '', 3, 'Pension', NULL),
    (10, 4, '', 4, 'Do they have Life insurance?', NULL),
    (10, 5, '', 5, 'Do you have Social Pension from DSWD?', NULL),
    (11, 1, '', 1, 'a. Does the patient have an Advance Directive/Medical Power of Attorney/Living will/Portable medical Orders (POST) or Personal Health Record and is it up to date?', NULL),
    (11, 2, '', 2, '- Who will make treatment decision for you when you will not be able to do it anymore?', NULL),
    (11, 3, '', 3, '- Did you sign a do not resuscitate/do not intubate (DNR/DNI) form?', NULL),
    (11, 4, '', 4, 'b. If they do not have one, are they comfortable with there Next of kin making decisions for them if they''re unable to?', NULL),
    (11, 5, '', 5, 'c. If they do not have one, have they at least had the conversaton and communicated with their wishes are to their loved ones?', NULL),
    (12, 1, '', 1, 'a. What ADL''s are they able to do themselves?', NULL),
    (12, 2, '', 2, 'b. Who helps them with their ADL''s if they need help?', NULL),
    (12, 3, '', 3, 'c. What are their worries about not being independent or staying independent if they still are?', NULL),
    (12, 4, '', 4, 'd. Are they still able to enjoy the activities they used to?', NULL),
    (12, 5, '', 5, 'e. What ADL''s are they able to participate in?', 'Eating/Meal Preparation'),
    (12, 6, '', 5, 'e. What ADL''s are they able to participate in?', 'Bathing'),
    (12, 7, '', 5, 'e. What ADL''s are they able to participate in?', 'Dressing'),
    (12, 8, '', 5, 'e. What ADL''s are they able to participate in?', 'Grooming'),
    (12, 9, '', 5, 'e. What ADL''s are they able to participate in?', 'Transferring/Mobility'),
    (12, 10, '', 5, 'e. What ADL''s are they able to participate in?', 'Continence'),
    (12, 11, '', 5, 'e. What ADL''s are they able to participate in?', 'Money Management'),
    (12, 12, '', 5, 'e. What ADL''s are they able to participate in?', 'Telephoning'),
    (12, 13, '', 5, 'e. What ADL''s are they able to participate in?', 'Laundry/Housework'),
    (12, 14, '', 5, 'e. What ADL''s are they able to participate in?', 'Transportation'),
    (12, 15, '', 5, 'e. What ADL''s are they able to participate in?', 'Medication Management'),
    (12, 16, '', 6, 'f. Do they have any of these services to participate in?', 'Physical Therapy'),
    (12, 17, '', 6, 'f. Do they have any of these services to participate in?', 'Occupational Therapy'),
    (12, 18, '', 6, 'f. Do they have any of these services to participate in?', 'Respiratory Theraphy'),
    (12, 19, '', 6, 'f. Do they have any of these services to participate in?', 'Home Delivery Meals'),
    (12, 20, '', 6, 'f. Do they have any of these services to participate in?', 'Chore Services'),
    (12, 21, '', 6, 'f. Do they have any of these services to participate in?', 'Transportaion'),
    (12, 22, '', 6, 'f. Do they have any of these services to participate in?', 'Private Pay Assistance'),
    (12, 23, '', 6, 'f. Do they have any of these services to participate in?', 'Hospice'),
    (12, 24, '', 6, 'f. Do they have any of these services to participate in?', 'Other'),
    (13, 1, '', 1, 'a. Do you have any mental health history?', NULL),
    (13, 2, '', 2, '- What kind?', NULL),
    (13, 3, '', 3, '- What treatment have you had?', NULL),
    (13, 4, '', 4, '- Is it well controlled?', NULL),
    (13, 5, '', 5, '- What impact does it have on your daily life?', NULL),
    (13, 6, '', 6, 'b. Have you had any current/past suicidal ideations?', NULL),
    (13, 7, '', 7, 'c. Have you noticed a change in your mood since retirement/loss of independence/other life event?', NULL),
    (14, 1, '', 1, '1. Abuse', 'Unexplained bruises or welts'),
    (14, 2, '', 1, '1. Abuse', 'Multiple bruises in various stages of healing'),
    (14, 3, '', 1, '1. Abuse', 'Unexplained fractures, abrasions and lacerations'),
    (14, 4, '', 1, '1. Abuse', 'Reports of suspicious sexual abuse'),
    (14, 5, '', 1, '1. Abuse', 'Multiple injuries'),
    (14, 6, '', 1, '1. Abuse', 'Low self-esteem or loss of self-determination'),
    (14, 7, '', 1, '1. Abuse', 'Withdrawn, passive, fearful'),
    (14, 8, '', 2, '2. Neglect', 'Dehydration'),
    (14, 9, '', 2, '2. Neglect', 'Malnourishment'),
    (14, 10, '', 2, '2. Neglect', 'Over or under medicated'),
    (14, 11, '', 2, '2. Neglect', 'Deserted or abandoned'),
    (14, 12, '', 2, '2. Neglect', 'Inappropriate or soiled clothes'),
    (14, 13, '', 2, '2. Neglect', 'Lack of glasses, dentures or other aides if usually worn'),
    (14, 14, '', 2, '2. Neglect', 'Unattended'),
    (14, 15, '', 3, '3. Self - Neglect', 'Malnourishment or Dehydration'),
    (14, 16, '', 3, '3. Self - Neglect', 'Lack of glasses, dentures or hearing aids, if needed'),
    (14, 17, '', 3, '3. Self - Neglect', 'Failure to keep medical appointments'),
    (14, 18, '', 3, '3. Self - Neglect', 'Over or under medicated'),
    (14, 19, '', 3, '3. Self - Neglect', 'Social Isolation'),
    (14, 20, '', 3, '3. Self - Neglect', 'Unkept appearance'),
    (14, 21, '', 4, '4. Exploitation', 'Disappearance of possessions'),
    (14, 22, '', 4, '4. Exploitation', 'Overcharge of home repairs'),
    (14, 23, '', 4, '4. Exploitation', 'Inadequate living environment'),
    (14, 24, '', 4, '4. Exploitation', 'No money for food or clothes'),
    (14, 25, '', 4, '4. Exploitation', 'Unable to Afford social activities'),
    (14, 26, '', 4, '4. Exploitation', 'Forced to sell house or change one''s will'),
    (14, 27, '', 4, '4. Exploitation', 'Forced to sign over control of finances'),
    (15, 1, '', 1, 'Indicators', 'Inability to be alone'),
    (15, 2, '', 1, 'Indicators', 'Repetitive actions'),
    (15, 3, '', 1, 'Indicators', 'Rummaging'),
    (15, 4, '', 1, 'Indicators', 'Hoarding'),
    (15, 5, '', 1, 'Indicators', 'Sun Downing'),
    (15, 6, '', 1, 'Indicators', 'Hiding/losing items'),
    (15, 7, '', 1, 'Indicators', 'Suspiciousness'),
    (15, 8, '', 1, 'Indicators', 'Tendency to wander'),
    (15, 9, '', 1, 'Indicators', 'Incontinence'),
    (15, 10, '', 1, 'Indicators', 'Agitation/Restlessness'),
    (15, 11, '', 1, 'Indicators', 'Sleep Disturbance'),
    (15, 12, '', 1, 'Indicators', 'Inappropriate sexual behaviour'),
    (15, 13, '', 1, 'Indicators', 'Does the patient drive?'),
    (15, 14, '', 1, 'Indicators', 'Are there safety issues?'),
    (15, 15, '', 1, 'Indicators', 'Family Concerns?');

-- ---- Family composition, informant, expenses (frmIntakeSurveySheet, frmAssesmentTool) ----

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
    MemberNo         varchar(10),      -- demo data only: the windows store none
    Occupation       varchar(100),
    Income           money,
    TotalIncome      money,
    Sex              varchar(10),
    BirthDate        varchar(10),      -- mm/dd/yyyy as entered
    LivingWithChild  varchar(30)       -- from the assessment tool
);
CREATE INDEX IF NOT EXISTS ixQELFamilyComposition_HospNum ON tbQELFamilyComposition (HospNum, FamilyID);

-- Who gave the interview of an admission or visit; the tool adds an age.
CREATE TABLE IF NOT EXISTS tbQELInformant (
    IdNum              varchar(12) NOT NULL PRIMARY KEY,
    InformantName      varchar(100),
    InformantAddress   varchar(200),
    InformantRelation  varchar(60),
    InformantTelNum    varchar(50),
    InformantAge       varchar(10)
);

-- The household's monthly expenses as entered on the intake sheet, one row per
-- admission or visit. Amounts are kept as typed. EntryDate is the first save,
-- so a new admission can start from the latest earlier one.
CREATE TABLE IF NOT EXISTS tbQELExpensesList (
    IdNum            varchar(12) NOT NULL,
    HospNum          varchar(8) NOT NULL,
    ExpHouseAndLot   varchar(50),
    ExpLight         varchar(50),
    ExpWater         varchar(50),
    TypeHouseAndLot  varchar(50),
    TypeLightSource  varchar(50),
    TypeWaterSource  varchar(50),
    ExpFood          varchar(50),
    ExpEducation     varchar(50),
    ExpClothing      varchar(50),
    ExpTranspo       varchar(50),
    ExpHouseHelp     varchar(50),
    ExpMedical       varchar(50),
    ExpInsurance     varchar(50),
    ExpOthers        varchar(50),
    EntryDate        datetime,
    PRIMARY KEY (IdNum, HospNum)
);
CREATE INDEX IF NOT EXISTS ixQELExpensesList_HospNum ON tbQELExpensesList (HospNum, EntryDate);

-- ---- Recommendations and fund sources (frmIntakeSurveySheet, frmFundSourcesList) ----

-- The assistance recommended on an admission's intake sheet, one row a
-- recommendation; the save replaces an admission's rows as a whole. The
-- fund source is kept by name, as the sheet shows it.
CREATE TABLE IF NOT EXISTS tbQELRecommendations (
    HospNum             varchar(8) NOT NULL,
    IdNum               varchar(12) NOT NULL,
    TypeofAssistance    varchar(100),
    AmountofAssistance  numeric(10,2) NOT NULL DEFAULT 0,
    ModeofAssistance    varchar(100),
    FundSource          varchar(100)
);
CREATE INDEX IF NOT EXISTS ixQELRecommendations_Adm ON tbQELRecommendations (HospNum, IdNum);

-- Who pays for recommended assistance; Status 1 active, 0 no longer offered.
CREATE TABLE IF NOT EXISTS tbQELFundSource (
    Code        varchar(10) NOT NULL PRIMARY KEY,
    FundSource  varchar(100) NOT NULL,
    Status      bit NOT NULL DEFAULT 1
);

-- ---- Child and adolescent pages of the assessment tool (frmAssesmentTool) -------

-- One row per page (TabNumber 1 to 5) of an admission's child assessment. The
-- combo and check answers are packed, each preceded by "|"; text box n of the
-- page goes into txtATChildAns<n>, page I's three dates into 27 to 29.
CREATE TABLE IF NOT EXISTS tbQELChild_AT_CSData_Tab (
    Hospnum         varchar(8) NOT NULL,
    IdNum           varchar(12) NOT NULL,
    TabNumber       int NOT NULL,
    cmbATChildTab   text,
    chkATChildTab   text,
    txtATChildAns0  text,
    txtATChildAns1  text,
    txtATChildAns2  text,
    txtATChildAns3  text,
    txtATChildAns4  text,
    txtATChildAns5  text,
    txtATChildAns6  text,
    txtATChildAns7  text,
    txtATChildAns8  text,
    txtATChildAns9  text,
    txtATChildAns10  text,
    txtATChildAns11  text,
    txtATChildAns12  text,
    txtATChildAns13  text,
    txtATChildAns14  text,
    txtATChildAns15  text,
    txtATChildAns16  text,
    txtATChildAns17  text,
    txtATChildAns18  text,
    txtATChildAns19  text,
    txtATChildAns20  text,
    txtATChildAns21  text,
    txtATChildAns22  text,
    txtATChildAns23  text,
    txtATChildAns24  text,
    txtATChildAns25  text,
    txtATChildAns26  text,
    txtATChildAns27  text,
    txtATChildAns28  text,
    txtATChildAns29  text,
    txtATChildAns30  text,
    txtATChildAns31  text,
    txtATChildAns32  text,
    txtATChildAns33  text,
    txtATChildAns34  text,
    txtATChildAns35  text,
    txtATChildAns36  text,
    txtATChildAns37  text,
    txtATChildAns38  text,
    txtATChildAns39  text,
    txtATChildAns40  text,
    txtATChildAns41  text,
    txtATChildAns42  text,
    txtATChildAns43  text,
    PRIMARY KEY (Hospnum, IdNum, TabNumber)
);
-- The rows of the pages' five grids, in the order they were written. A grid
-- keeps only as many rows as it shows (5, 3, 3, 3, 2).
CREATE TABLE IF NOT EXISTS tbQELChild_AT_CSData_Grid (
    RowID       integer PRIMARY KEY,
    Hospnum     varchar(8) NOT NULL,
    IdNum       varchar(12) NOT NULL,
    GridNumber  int NOT NULL,
    RowTag      varchar(2) NOT NULL,
    Col0  text,
    Col1  text,
    Col2  text,
    Col3  text,
    Col4  text,
    Col5  text,
    Col6  text,
    Col7  text,
    Col8  text,
    Col9  text,
    Col10  text,
    Col11  text
);
CREATE INDEX IF NOT EXISTS ixQELChild_AT_CSData_Grid ON tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowID);

-- ---- Monthly expenses (frmAssesmentTool tab 2) ------------------------------------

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

-- ---- Patient printouts (Re-Print ARR, Patient Datasheet, progress notes) ------------

-- The patient master's civil-status codes in the words the intake sheet and
-- the assessment tool list them: the one reading of a code for every
-- printout and window that shows the master's civil status. The master keeps
-- letters; the suite's codes 1 to 7 stand for the same.
CREATE TABLE IF NOT EXISTS tbQELCivilStatus (
    Code         varchar(1) NOT NULL PRIMARY KEY,
    CivilStatus  varchar(20) NOT NULL
);
INSERT OR IGNORE INTO tbQELCivilStatus (Code, CivilStatus) VALUES
  ('S', 'SINGLE'), ('M', 'MARRIED'), ('W', 'WIDOW'), ('X', 'SEPARATED'), ('D', 'DIVORCED'),
  ('C', 'COMMON LAW'), ('A', 'ANNULLED'),
  ('1', 'SINGLE'), ('2', 'MARRIED'), ('3', 'WIDOW'), ('4', 'SEPARATED'), ('5', 'DIVORCED'),
  ('6', 'COMMON LAW'), ('7', 'ANNULLED');
