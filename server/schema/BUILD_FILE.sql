-- The price file: revenue centres, rooms and doctors. Repeatable on every open.

-- Revenue centres and the two-letter revenue codes of bill lines.
CREATE TABLE IF NOT EXISTS tbCoRevenueCode (
    RevenueID      varchar(5) NOT NULL PRIMARY KEY,
    ItemName       varchar(100) NOT NULL,
    Rwith          char(1),              -- Y: the centre has items of its own
    RecordStatus   char(1) DEFAULT 'A'
);

CREATE TABLE IF NOT EXISTS tbCoRoom (
    RoomID         varchar(10) NOT NULL PRIMARY KEY,
    Description    varchar(100),
    StationID      varchar(10),          -- nurse station
    RoomClass      varchar(20),          -- WARD, SEMI-PRIVATE, PRIVATE, ICU
    RoomRate       money,                -- per day
    Beds           int,
    RecordStatus   char(1) DEFAULT 'A'
);

CREATE TABLE IF NOT EXISTS tbCoDoctor (
    DoctorID       varchar(10) NOT NULL PRIMARY KEY,
    LastName       varchar(50) NOT NULL,
    FirstName      varchar(50) NOT NULL,
    MiddleName     varchar(50),
    Specialization varchar(60),
    LicenseNo      varchar(20),
    RecordStatus   char(1) DEFAULT 'A'
);
CREATE INDEX IF NOT EXISTS ixCoDoctor_Name ON tbCoDoctor (LastName, FirstName);

-- The ledger group of a revenue code: C a charge, D a deduction (payments,
-- discounts, sponsors' shares).
ALTER TABLE tbCoRevenueCode ADD COLUMN LGRP char(1);

-- Item discounts (frmBuildFile) and the bills view (frmShowBills): the items of
-- the price file, one table per centre with its own items; the centres without
-- a table keep theirs in tbCoOtherRevenue under their code (OthersectionId).
-- QFSType: 0 no discount, 1 the patient's classification, 2 a fixed 20 %,
-- 3 the rate in QFSRate (a fraction: 0.15 is 15 %).
CREATE TABLE IF NOT EXISTS tbCoLabExam (
    LabExamID varchar(15) NOT NULL PRIMARY KEY, LabExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoXrayExam (
    XrayExamID varchar(15) NOT NULL PRIMARY KEY, XrayExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoUltraExam (
    UltraExamID varchar(15) NOT NULL PRIMARY KEY, UltraExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoCTExam (
    CTExamID varchar(15) NOT NULL PRIMARY KEY, CTExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoNucExam (
    NucExamID varchar(15) NOT NULL PRIMARY KEY, NucExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoPTExam (
    PTExamID varchar(15) NOT NULL PRIMARY KEY, PTExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoRTSExam (
    RTSExamID varchar(15) NOT NULL PRIMARY KEY, RTSExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoHSExam (
    HSExamID varchar(15) NOT NULL PRIMARY KEY, HSExam varchar(100) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE TABLE IF NOT EXISTS tbCoOtherRevenue (
    OtherRevenueID varchar(15) NOT NULL PRIMARY KEY, OtherRevenue varchar(100) NOT NULL,
    OthersectionId varchar(5) NOT NULL,
    RateA money, RateB money, RateC money, RateD money, RateE money,
    QFSType varchar(1), QFSRate decimal(5,4), RecordStatus char(1) DEFAULT 'A');
CREATE INDEX IF NOT EXISTS ixCoOtherRevenue_Section ON tbCoOtherRevenue (OthersectionId, OtherRevenue);

-- ---- Unified intake sheet ------------------------------------------------------

-- The catalogue of chief complaints coded on visits (fn_GetChiefComplaint).
CREATE TABLE IF NOT EXISTS tbCoChiefComplaint (
    ChiefComplaintID  int NOT NULL PRIMARY KEY,
    Description       varchar(100) NOT NULL
);

-- ---- Zip codes (the code search's address look-up) -----------------------------

CREATE TABLE IF NOT EXISTS tbCoZipCode (
    ZipCode   varchar(10) NOT NULL PRIMARY KEY,
    Town      varchar(100) NOT NULL,
    Province  varchar(100) NOT NULL
);
