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
