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

-- ---- Discount computation (frmComputeDiscount) ----------------------------------

-- The discount computation under way: one line per revenue code with its
-- actual charges, Medicare share and discount. Shared by everybody, keyed by
-- nobody: a computation starts by emptying it.
CREATE TABLE IF NOT EXISTS tbDummyDiscountTable (
    RevenueID      varchar(5) NOT NULL,
    ActualCharges  money NOT NULL DEFAULT 0,
    Medicare       money NOT NULL DEFAULT 0,
    Discount       money NOT NULL DEFAULT 0
);
-- Whose bill the work table holds, and the class rates that go with it, so that
-- loading the lines can write them to that bill.
CREATE TABLE IF NOT EXISTS tbDummyDiscountAdmission (
    IdNum        varchar(12) NOT NULL,
    OPDIdNum     varchar(12),
    HospNum      varchar(8),
    QELNum       varchar(15),
    InPatient    bit NOT NULL DEFAULT 1,
    Room         decimal(9,4),
    Procedures   decimal(9,4),
    Supplies     decimal(9,4),
    Medicines    decimal(9,4)
);

-- The charge lines of both bills: payments, the unit's discounts and the
-- sponsors' shares left out.
CREATE VIEW IF NOT EXISTS vwBillCharges AS
SELECT IdNum, RevenueID, Amount, 1 AS InPatient FROM tbBillDailyBill
WHERE RevenueID NOT IN ('PP', 'QF', 'CP', 'SS')
UNION ALL
SELECT IdNum, RevenueID, Amount, 0 FROM tbBillOPDailyOut
WHERE RevenueID NOT IN ('PP', 'QF', 'CP', 'SS');

-- What Medicare (PHIC) pays on an admission, per revenue code: the charges
-- claimed and the amount covered.
CREATE TABLE IF NOT EXISTS tbBillPHICCoverage (
    IdNum          varchar(12) NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    ClaimedAmount  money NOT NULL DEFAULT 0,
    CoveredAmount  money NOT NULL DEFAULT 0,
    PRIMARY KEY (IdNum, RevenueID)
);

-- A computed discount line ('QF', ItemID the revenue code it discounts) keeps
-- the charges and the Medicare share it was computed on.
ALTER TABLE tbBillDailyBill ADD COLUMN DiscountCharges money;
ALTER TABLE tbBillDailyBill ADD COLUMN DiscountMedicare money;
ALTER TABLE tbBillOPDailyOut ADD COLUMN DiscountCharges money;
ALTER TABLE tbBillOPDailyOut ADD COLUMN DiscountMedicare money;

-- The class the computation under way discounts by: the stay's own record's,
-- else the patient's while it held on the stay's date; null when none held.
ALTER TABLE tbDummyDiscountAdmission ADD COLUMN ClassCode varchar(5);

-- ---- Account partition -------------------------------------------------------

-- An admission's (or visit's) bill divided among accounts: the primary row
-- (IsPrimary 1) keeps what is not partitioned; Slot is the partition's place
-- in the window (0, 1, 2, 4, 5; 3 the primary).
CREATE TABLE IF NOT EXISTS tbParsPartition (
    IDNum          varchar(12) NOT NULL,
    Slot           int NOT NULL,
    IsPrimary      bit NOT NULL DEFAULT 0,
    AccountNum     varchar(15) NOT NULL,
    Amount         money,
    HospBill       money,
    ProfFee        money,
    UserID         varchar(10),
    TransDate      datetime,
    PRIMARY KEY (IDNum, Slot)
);

-- Doctors' fee lines moved from the primary account to a partition account:
-- one line per admission, doctor and account.
CREATE TABLE IF NOT EXISTS tbParsProfFee (
    IDNum          varchar(12) NOT NULL,
    DoctorID       varchar(15) NOT NULL,
    AccountNum     varchar(15) NOT NULL,
    PrimaryAccount varchar(15),
    Amount         money NOT NULL,
    UserID         varchar(10),
    TransDate      datetime,
    PRIMARY KEY (IDNum, DoctorID, AccountNum)
);

-- What each account of a partitioned admission owes; a line once invoiced
-- carries its invoice number.
CREATE TABLE IF NOT EXISTS tbparsledger (
    LedgerID       integer PRIMARY KEY,
    IDNum          varchar(12) NOT NULL,
    AccountNum     varchar(15) NOT NULL,
    Amount         money NOT NULL,
    InvoiceNum     varchar(20),
    TransDate      datetime
);
CREATE INDEX IF NOT EXISTS ixparsledger_IDNum ON tbparsledger (IDNum);

-- Per-user switches of the billing windows (FormType "2": account partition).
CREATE TABLE IF NOT EXISTS tbFinancialUserSettings (
    UserID         varchar(10) NOT NULL,
    FormType       varchar(2) NOT NULL,
    ResetPartation bit,
    PRIMARY KEY (UserID, FormType)
);

-- ---- Statement of account breakdown (frmSOABreakDown) ----------------------------

-- The medicare group of a revenue code on a statement: 1 room and board, 2 drugs
-- and medicines, 3 laboratory, x-ray and others, 4 operating room. A code with
-- no row is shown under "CHARGES".
CREATE TABLE IF NOT EXISTS tbBillRevenueMedicare (
    RevenueID     varchar(5) NOT NULL PRIMARY KEY,
    MedicareType  varchar(2) NOT NULL
);

-- PHIC's estimate of what it will cover of a revenue code, before the claim is filed.
ALTER TABLE tbBillPHICCoverage ADD COLUMN EstimatedAmount money;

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

-- ---- Statements of account (Summarized SOA, Detailed SOA) -------------------------
-- Medicare coverage and HMO shares: tbBillPHICCoverage and tbBillHMOShare above.

-- The summarized statement's lines as sp_PARS_LoadSOA_PHIC_SPLIT prepares
-- them, one set per admission and user, replaced at each run.
CREATE TABLE IF NOT EXISTS tbPARSSOAPrepared (
    IdNum          varchar(12) NOT NULL,
    UserID         varchar(10) NOT NULL,
    LineGroup      int NOT NULL,          -- 1 hospital charges, 2 doctors' fees, 3 discounts, 4 payments
    GroupName      varchar(40) NOT NULL,
    RevenueID      varchar(5) NOT NULL,
    Department     varchar(100),
    Amount         money NOT NULL DEFAULT 0,
    PHIC           money NOT NULL DEFAULT 0,
    HMO            money NOT NULL DEFAULT 0,
    Balance        money NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS ixPARSSOAPrepared ON tbPARSSOAPrepared (IdNum, UserID);
