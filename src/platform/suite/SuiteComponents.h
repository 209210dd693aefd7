#pragma once

#include "platform/db/Connection.h"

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

// Patient and admission look-ups.
class PatientSearch : public SuiteComponent {
public:
    class AdmissionObject {
    public:
        explicit AdmissionObject(PatientSearch& owner) : owner_(owner) {}
        PatientSearch& owner() const { return owner_; }

    private:
        PatientSearch& owner_;
    };

    PatientSearch() : admission_(*this) {}
    bool InitConnection(const QString& connectionString, QString& serverName);
    AdmissionObject* Admission() { return &admission_; }

private:
    AdmissionObject admission_;
};

// Zip-code look-up.
class CodeSearch : public SuiteComponent {
public:
    QString MTS_Server;
    bool SearchMode = false;
    QString CompanyName;
    QString SearchTitle;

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
