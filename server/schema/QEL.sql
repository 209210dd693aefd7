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
