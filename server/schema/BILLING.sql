-- The billing database: bill lines of admissions and visits. Repeatable on
-- every open. A charge is positive with DrCr 'D'; a payment or discount is
-- negative with DrCr 'C'. RevenueID is a code of BUILD_FILE..tbCoRevenueCode
-- (RA room, MD doctors' fees, PP payment, QF the unit's discount, ...).

-- In-patient bill lines (IdNum of PATIENT_DATA..tbPatient).
CREATE TABLE IF NOT EXISTS tbBillDailyBill (
    TransNum       integer PRIMARY KEY,
    IdNum          varchar(10) NOT NULL,
    HospNum        varchar(8),
    TransDate      datetime NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    ItemID         varchar(15),
    Description    varchar(150),
    Quantity       float,
    Amount         money NOT NULL,
    DrCr           char(1) NOT NULL,
    RefNum         varchar(20),          -- receipt, request or case number
    LocationID     varchar(10),
    UserID         varchar(10)
);
CREATE INDEX IF NOT EXISTS ixBillDailyBill_IdNum ON tbBillDailyBill (IdNum, RevenueID);

-- Out-patient and emergency-room bill lines (IdNum of PATIENT_DATA..tbOutPatient).
CREATE TABLE IF NOT EXISTS tbBillOPDailyOut (
    TransNum       integer PRIMARY KEY,
    IdNum          varchar(12) NOT NULL,
    HospNum        varchar(8),
    TransDate      datetime NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    ItemID         varchar(15),
    Description    varchar(150),
    Quantity       float,
    Amount         money NOT NULL,
    DrCr           char(1) NOT NULL,
    RefNum         varchar(20),
    LocationID     varchar(10),
    UserID         varchar(10)
);
CREATE INDEX IF NOT EXISTS ixBillOPDailyOut_IdNum ON tbBillOPDailyOut (IdNum, RevenueID);

-- Company accounts: HMOs, employers and sponsors that pay part of a bill.
CREATE TABLE IF NOT EXISTS tbCompany (
    AccountNum     varchar(15) NOT NULL PRIMARY KEY,
    Company        varchar(100) NOT NULL,
    Status         char(1) NOT NULL DEFAULT 'A'   -- A active, I inactive
);

-- The account an admission or visit is charged to, and whether its bill is
-- partitioned among several accounts.
CREATE TABLE IF NOT EXISTS tbparsmaster (
    IDNum          varchar(12) NOT NULL,
    HospNum        varchar(8),
    AccountNum     varchar(15) NOT NULL,
    ismultiple     int NOT NULL DEFAULT 0,
    PRIMARY KEY (IDNum, AccountNum)
);

-- Sponsor funds (CDF) allocated to a patient by company accounts, and how
-- much of each has been used.
CREATE TABLE IF NOT EXISTS tbParsCDFAllocation (
    AllocationID   integer PRIMARY KEY,
    HospNum        varchar(8) NOT NULL,
    IDNum          varchar(12),
    AccountNum     varchar(15) NOT NULL,
    RefNum         varchar(20),          -- guarantee letter or endorsement
    AllocatedFund  money NOT NULL,
    UtilizedFund   money NOT NULL DEFAULT 0,
    TransDate      datetime NOT NULL,
    Validity       datetime,
    UserID         varchar(10),
    Status         char(1) NOT NULL DEFAULT 'A'   -- A active, C cancelled
);
CREATE INDEX IF NOT EXISTS ixParsCDFAllocation_HospNum ON tbParsCDFAllocation (HospNum, TransDate);

-- The suite's log-on sessions as billing keeps them: one row per log-on,
-- LogOutDate null while the session is open. Remarks is the session's audit
-- trail, remarks each ending in ";" written one after another.
CREATE TABLE IF NOT EXISTS tbBilling_UserLogin (
    LoginID      integer PRIMARY KEY,
    EmployeeID   varchar(10) NOT NULL,
    LoginDate    datetime NOT NULL,
    LogOutDate   datetime,
    Workstation  varchar(50),
    Remarks      text
);
CREATE INDEX IF NOT EXISTS ixBilling_UserLogin_Employee ON tbBilling_UserLogin (EmployeeID, LogOutDate);

-- ---- Bill summaries ------------------------------------------------------------

-- A line charged on a hemodialysis request (1); null for any other line.
ALTER TABLE tbBillDailyBill ADD COLUMN HemoRequest int;
ALTER TABLE tbBillOPDailyOut ADD COLUMN HemoRequest int;

-- ---- Statement of account breakdown (frmSOABreakDown) ----------------------------

-- The medicare group of a revenue code on a statement: 1 room and board, 2 drugs
-- and medicines, 3 laboratory, x-ray and others, 4 operating room. A code with
-- no row is shown under "CHARGES".
CREATE TABLE IF NOT EXISTS tbBillRevenueMedicare (
    RevenueID     varchar(5) NOT NULL PRIMARY KEY,
    MedicareType  varchar(2) NOT NULL
);

-- What PHIC covers of an admission per medicare type; type 5 holds the doctors'
-- fees, one row per doctor (ItemID). EstimatedPHIC is the figure before the
-- claim is filed.
CREATE TABLE IF NOT EXISTS tbBillPHICCoverage (
    IdNum          varchar(10) NOT NULL,
    MedicareType   varchar(2) NOT NULL,
    ItemID         varchar(15) NOT NULL DEFAULT '',
    PHIC           money NOT NULL DEFAULT 0,
    EstimatedPHIC  money,
    PRIMARY KEY (IdNum, MedicareType, ItemID)
);

-- Payments and discounts posted against one statement line (a doctor's fee or
-- a charged item) of an admission.
CREATE TABLE IF NOT EXISTS tbBillLineAdjustment (
    IdNum          varchar(10) NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    ItemID         varchar(15) NOT NULL,
    Payment        money NOT NULL DEFAULT 0,
    Discount       money NOT NULL DEFAULT 0,
    PRIMARY KEY (IdNum, RevenueID, ItemID)
);

-- The HMO or company share of each statement line, as last saved.
CREATE TABLE IF NOT EXISTS tbBillHMOShare (
    ShareID        integer PRIMARY KEY,
    IdNum          varchar(10) NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    ItemID         varchar(15),
    Description    varchar(150),
    Amount         money,
    PHIC           money,
    HMO            money,
    Excess         money,
    Discount       money,
    DrCr           char(1),
    LGRP           char(1),
    Payment        money,
    MedicareType   varchar(2)
);
CREATE INDEX IF NOT EXISTS ixBillHMOShare_IdNum ON tbBillHMOShare (IdNum, RevenueID, ItemID);
