-- The hospital's patient database: settings, patient master, admissions and
-- out-patient / emergency-room visits. Repeatable on every open.

-- The hospital's identity and settings; the client reads the first row.
CREATE TABLE IF NOT EXISTS tbHospitalInfo (
    Company        varchar(100),
    Address1       varchar(150),
    Address2       varchar(150),
    Title          varchar(100),
    TinNo          varchar(20),
    TelNo          varchar(50),
    MTSServerName  varchar(50),     -- the suite's application server
    ClientName     varchar(20)      -- client code for client-specific branches
);

-- One row per patient (person).
CREATE TABLE IF NOT EXISTS tbMaster (
    HospNum            varchar(8) NOT NULL PRIMARY KEY,
    LastName           varchar(50) NOT NULL,
    FirstName          varchar(50) NOT NULL,
    MiddleName         varchar(50),
    Suffix             varchar(10),
    Sex                char(1),          -- M, F
    BirthDate          datetime,
    BirthPlace         varchar(100),
    CivilStatus        char(1),          -- S single, M married, W widowed, X separated
    Nationality        varchar(30),
    Religion           varchar(50),
    Occupation         varchar(60),
    Address            varchar(150),     -- house number, street, barangay
    CityMunicipality   varchar(60),
    Province           varchar(60),
    ZipCode            varchar(10),
    TelNo              varchar(30),
    DateRegistered     datetime,
    QELNum             varchar(15),      -- the unit's case number, once given
    QELClassification  varchar(5),       -- current class code; empty when unclassified
    QELDiscountExpiry  datetime          -- when the current class lapses
);
CREATE INDEX IF NOT EXISTS ixMaster_Name ON tbMaster (LastName, FirstName, MiddleName);
CREATE INDEX IF NOT EXISTS ixMaster_QELNum ON tbMaster (QELNum);

-- In-patient admissions; IdNum is numeric text.
CREATE TABLE IF NOT EXISTS tbPatient (
    IdNum          varchar(10) NOT NULL PRIMARY KEY,
    HospNum        varchar(8) NOT NULL,
    AdmDate        datetime NOT NULL,
    DcrDate        datetime,             -- discharge; null while admitted
    BillingDate    datetime,             -- cleared in billing; null until then
    RoomID         varchar(10),
    DoctorID       varchar(10),          -- attending physician
    PatientClass   char(1),              -- P pay, S service
    AdmType        char(1),              -- E through the emergency room, D direct
    AdmDiagnosis   varchar(250),
    AdmittedBy     varchar(10)
);
CREATE INDEX IF NOT EXISTS ixPatient_HospNum ON tbPatient (HospNum, AdmDate);
CREATE INDEX IF NOT EXISTS ixPatient_AdmDate ON tbPatient (AdmDate);
CREATE INDEX IF NOT EXISTS ixPatient_DcrDate ON tbPatient (DcrDate);

-- Out-patient and emergency-room visits; IdNum ends in "B".
CREATE TABLE IF NOT EXISTS tbOutPatient (
    IdNum          varchar(12) NOT NULL PRIMARY KEY,
    HospNum        varchar(8) NOT NULL,
    AdmDate        datetime NOT NULL,    -- time of the visit
    DcrDate        datetime,             -- sent home; null while in the ER
    BillingDate    datetime,
    OPDType        char(1) NOT NULL,     -- O out-patient clinic, E emergency room
    DepartmentID   varchar(10),          -- clinic or ER
    RoomID         varchar(10),          -- ER bed
    DoctorID       varchar(10),
    PatientType    char(1),              -- P pay, S service
    ChiefComplaint varchar(250),
    AdmDiagnosis   varchar(250)
);
CREATE INDEX IF NOT EXISTS ixOutPatient_HospNum ON tbOutPatient (HospNum, AdmDate);
CREATE INDEX IF NOT EXISTS ixOutPatient_AdmDate ON tbOutPatient (OPDType, AdmDate);

-- The hospital suite's log-on users. The password is kept only as a salted
-- slow hash ("pbkdf2-sha256$iterations$salt$hash").
CREATE TABLE IF NOT EXISTS tbSuiteUsers (
    EmployeeCode   varchar(10) NOT NULL PRIMARY KEY,
    EmployeeName   varchar(100) NOT NULL,
    PasswordHash   varchar(200) NOT NULL,
    Active         bit NOT NULL DEFAULT 1
);

-- A user's rights per department: any row lets the user log on to that
-- department; right "A" guards the protected steps.
CREATE TABLE IF NOT EXISTS tbSuiteUserRights (
    EmployeeCode   varchar(10) NOT NULL,
    DeptCode       varchar(10) NOT NULL,
    RightCode      varchar(5) NOT NULL,
    PRIMARY KEY (EmployeeCode, DeptCode, RightCode)
);

-- Visits still open (not yet sent home), for the lists of patients in the hospital now.
CREATE INDEX IF NOT EXISTS ixOutPatient_DcrDate ON tbOutPatient (DcrDate, OPDType);

-- The first day of the patient's current class (the "date of intake" of the
-- assessment-and-referral record); QELDiscountExpiry is its last.
ALTER TABLE tbMaster ADD COLUMN QELDiscountValidity datetime;

-- The admissions' and ER visits' pay or service class as the admitting
-- systems keep it: views over the admission tables, so the class has one home.
CREATE VIEW IF NOT EXISTS tbPatient2 AS
    SELECT IdNum, HospNum, PatientClass FROM tbPatient;
CREATE TRIGGER IF NOT EXISTS trPatient2_Update INSTEAD OF UPDATE OF PatientClass ON tbPatient2
BEGIN
    UPDATE tbPatient SET PatientClass = NEW.PatientClass WHERE IdNum = OLD.IdNum;
END;
CREATE VIEW IF NOT EXISTS tbERMaster AS
    SELECT IdNum, HospNum, PatientType AS PatientClassification FROM tbOutPatient WHERE OPDType = 'E';
CREATE TRIGGER IF NOT EXISTS trERMaster_Update INSTEAD OF UPDATE OF PatientClassification ON tbERMaster
BEGIN
    UPDATE tbOutPatient SET PatientType = NEW.PatientClassification WHERE IdNum = OLD.IdNum;
END;

-- ---- Report commands (date dialogs and the Reports menu) ----------------------

-- How an emergency-room visit ended: 1 sent home, 2 admitted, 3 transferred,
-- 4 absconded, 5 expired; null while the patient is in the ER.
ALTER TABLE tbOutPatient ADD COLUMN Disposition varchar(2);
-- The city whose residents the residents' reports list.
ALTER TABLE tbHospitalInfo ADD COLUMN ResidentsCity varchar(60);

-- Work table of sp_Adm_DailyAdmission: the patients in the hospital on the
-- report day, the day's new admissions marked. Each run replaces the last.
CREATE TABLE IF NOT EXISTS tbAdmDailyAdmission (
    ReportDate     datetime,
    IdNum          varchar(10),
    HospNum        varchar(8),
    PatientName    varchar(160),
    Sex            char(1),
    Age            int,
    AdmDate        datetime,
    RoomID         varchar(10),
    StationID      varchar(10),
    DoctorName     varchar(120),
    PatientClass   char(1),
    AdmType        char(1),
    AdmDiagnosis   varchar(250),
    QELNum         varchar(15),
    QELClassification varchar(5),
    NewAdmission   int
);

-- Work table of sp_Adm_DailyDischarges: the admissions discharged on the report day.
CREATE TABLE IF NOT EXISTS tbAdmDailyDischarges (
    ReportDate     datetime,
    IdNum          varchar(10),
    HospNum        varchar(8),
    PatientName    varchar(160),
    AdmDate        datetime,
    DcrDate        datetime,
    RoomID         varchar(10),
    DoctorName     varchar(120),
    PatientClass   char(1),
    QELNum         varchar(15),
    QELClassification varchar(5),
    StayDays       int
);

-- Work table of sp_Adm_Statistics: the in-patient counts of a period, by section and line.
CREATE TABLE IF NOT EXISTS tbAdmStatistics (
    StartDate      datetime,
    EndDate        datetime,
    SortOrder      int,
    Section        varchar(60),
    Item           varchar(100),
    Pay            int,
    Service        int,
    Total          int
);

-- ---- Unified intake sheet: patient search and visit history ----------------------

-- Master data the patient search hands the intake sheet. Address keeps
-- house, street and barangay together; Barangay is the barangay alone.
ALTER TABLE tbMaster ADD COLUMN Barangay varchar(60);
ALTER TABLE tbMaster ADD COLUMN Employer varchar(100);
ALTER TABLE tbMaster ADD COLUMN EmployerAddress varchar(150);
ALTER TABLE tbMaster ADD COLUMN SSSGSIS varchar(30);
ALTER TABLE tbMaster ADD COLUMN PatientStatus varchar(30);

-- An admission's remarks and who referred the patient to the hospital.
ALTER TABLE tbPatient ADD COLUMN Remarks varchar(250);
ALTER TABLE tbPatient ADD COLUMN ReferringDoctor varchar(100);

-- The admitting history of an in-patient admission.
CREATE TABLE IF NOT EXISTS tbPatientHistory (
    IdNum               varchar(10) NOT NULL PRIMARY KEY,
    ChiefComplaint      varchar(250),
    AdmittingDiagnosis  varchar(250),
    Procedures          varchar(250),
    AdmittingImpression varchar(250)
);

-- The history of an out-patient or ER visit: up to three coded complaints
-- (BUILD_FILE..tbCoChiefComplaint) and free-text ones.
CREATE TABLE IF NOT EXISTS tbOutPatientHistory (
    IDNum              varchar(12) NOT NULL PRIMARY KEY,
    AdmDiagnosis       varchar(250),
    ChiefComplaintID1  int,
    ChiefComplaintID2  int,
    ChiefComplaintID3  int,
    ChiefComplaints    varchar(250),
    AdmImpression      varchar(250)
);
