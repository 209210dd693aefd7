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
