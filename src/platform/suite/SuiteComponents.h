#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>

#include <memory>

// The hospital suite's look-up components. Each works over the connection
// named by the connection string it is handed (see SuiteConnections).

class SuiteComponent {
public:
    virtual ~SuiteComponent() = default;
    bool isConnected() const { return connection_ != nullptr; }
    // Throws DbError when the component was never connected.
    Connection& connection() const;

protected:
    // True when a connection for the string is at hand and answers.
    bool connect(const QString& connectionString);

    std::shared_ptr<Connection> connection_;
};

// Patient and admission look-ups. Each look-up answers whether it found the
// record and, when it did, leaves the record in the object's members; a
// look-up that finds nothing leaves them blank.
//
//   QString hosp = list->HospNum();
//   if (gPatientSearch->PatientMaster()->LoadPatient(hosp))
//       show(gPatientSearch->PatientMaster()->LastName);
class PatientSearch : public SuiteComponent {
public:
    struct AddressRecord {
        QString HouseStreet, Barangay, Town, Province, Zipcode;
    };
    struct ReligionRecord {
        QString Description;
    };
    // Reads as the employer's name where a text is expected.
    struct EmployerRecord {
        QString Name;
        QString EmployerAddress;
        operator QString() const { return Name; }
    };

    class PatientMasterObject {
    public:
        explicit PatientMasterObject(PatientSearch& owner) : owner_(&owner) {}
        bool LoadPatient(QString& hospitalNumber);

        QString HospitalNumber, LastName, FirstName, MiddleName, Age, Occupation, BirthPlace, TelNumber,
            patientstatus, SSSGSIS;
        QString Sex;          // "M" or "F"
        QString CivilStatus;  // "1" single ... "7" annulled; empty when not recorded
        QDate BirthDate;
        ReligionRecord Religion;
        AddressRecord Address;
        EmployerRecord Employer;

    private:
        PatientSearch* owner_;
    };

    struct RoomRecord {
        QString RoomID;
    };
    // The account an admission or visit is charged to.
    struct AccountRecord {
        QString AccountNumber;
        QString Company;
    };
    struct PatientRecord {
        QString HospitalNumber, LastName, FirstName, MiddleName;
    };
    struct HistoryRecord {
        QString ChiefComplaint, AdmittingDiagnosis, Procedures, AdmittingImpression;
    };

    // The in-patient admission that ValidateAdmission found.
    class AdmissionObject {
    public:
        explicit AdmissionObject(PatientSearch& owner) : owner_(owner) {}
        PatientSearch& owner() const { return owner_; }

        // Opens an admission of the patient (any patient when the hospital
        // number is empty) with its account, dates and patient.
        bool OpenAdmission(QString& admissionNumber, QString& hospitalNumber);
        AccountRecord Account;
        QDateTime DischargeDate;  // null when not set
        QDateTime BillingDate;    // null when not set
        PatientRecord Patient;

        QDateTime AdmissionDate;
        RoomRecord Room;
        HistoryRecord History;
        QString Remarks;
        QString ReferringDoctor;
        bool NewAdmission = false;  // the patient's first admission

    private:
        PatientSearch& owner_;
    };

    // An out-patient or emergency-room visit.
    class OutPatientObject {
    public:
        explicit OutPatientObject(PatientSearch& owner) : owner_(owner) {}
        bool OpenOutPatient(QString& visitNumber);

        QDateTime AdmissionDate;
        AccountRecord Account;
        QDateTime DischargeDate;  // null when not set
        QDateTime BillingDate;    // null when not set

    private:
        PatientSearch& owner_;
    };
    struct PatientClassObject {
        explicit PatientClassObject(PatientSearch& owner) : clsoutpatient(owner) {}
        OutPatientObject clsoutpatient;
    };

    PatientSearch() : admission_(*this), master_(*this), patientClass_(*this) {}
    bool InitConnection(const QString& connectionString, QString& serverName);
    // Works over a connection already open (a session that shares its own).
    void setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

    bool ValidateAdmission(QString& admissionNumber);
    AdmissionObject* Admission() { return &admission_; }
    PatientMasterObject* PatientMaster() { return &master_; }
    PatientClassObject* PatientClass() { return &patientClass_; }

private:
    AdmissionObject admission_;
    PatientMasterObject master_;
    PatientClassObject patientClass_;
};

// Zip-code look-up.
//
//   if (gCodeSearch->SearchListing(typedZip, 0))
//       show(gCodeSearch->AddressRecord.ResultCode, gCodeSearch->AddressRecord.Town);
class CodeSearch : public SuiteComponent {
public:
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    QString SearchTitle;

    struct Address {
        QString ResultCode;  // the zip code
        QString Town;
        QString Province;
    };
    // The address chosen by the last SearchListing that answered true.
    Address AddressRecord;

    // Shows the modal zip-code list, filtered by what was typed so far; true
    // when the user chose a record, which AddressRecord then holds. Mode 0
    // (addresses) is the only list there is.
    bool SearchListing(const QString& text, int mode);

    void setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }
    void Initialize_Classes() { initialized_ = true; }
    bool initialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

// Hospital bill and professional-fee totals, company search.
class Billing : public SuiteComponent {
public:
    bool InitConnection(const QString& connectionString) { return connect(connectionString); }
    // Works over a connection already open (a session that shares its own).
    void setConnection(std::shared_ptr<Connection> connection) { connection_ = std::move(connection); }

    // The admission's (or visit's) charges other than doctors' fees and
    // payments, and its doctors' fees: plain decimal texts ("12345.5", "0").
    QString HospitalBill(QString& admissionNumber);
    QString MedicalFee(QString& admissionNumber);

    // The company search: a modal list of the company accounts whose code or
    // name starts with the filter (all of them for an empty filter).
    class Search {
    public:
        explicit Search(Billing& owner) : owner_(owner) {}
        // True when the user chose a company; CompanyCode and CompanyName
        // then hold it.
        bool SearchCompany(QString& filter);
        QString CompanyCode;
        QString CompanyName;

    private:
        Billing& owner_;
    };
    Search* clsSearch() { return &search_; }

private:
    Search search_{*this};
};

// The patient component: its own connection and two record objects.
class PatientComponent : public SuiteComponent {
public:
    struct Record {};
    bool OpenConnection(const QString& connectionString) { return connect(connectionString); }
    Record* clsAdmission() { return &admission_; }
    Record* clsPatientMaster() { return &master_; }

private:
    Record admission_;
    Record master_;
};
