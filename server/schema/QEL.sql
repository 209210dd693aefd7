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
