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
