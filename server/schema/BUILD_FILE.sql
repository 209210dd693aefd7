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

-- ---- Unified intake sheet ------------------------------------------------------

-- The catalogue of chief complaints coded on visits (fn_GetChiefComplaint).
CREATE TABLE IF NOT EXISTS tbCoChiefComplaint (
    ChiefComplaintID  int NOT NULL PRIMARY KEY,
    Description       varchar(100) NOT NULL
);
