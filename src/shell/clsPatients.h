#pragma once

#include <QString>

#include <memory>

// Audit remarks on the logged-on user's open session in billing: each user
// action of a window that keeps such a trail becomes one remark ending in ";"
// at the end of the session's remarks.
//
//   gPatients->Update_LogFile(gEmployeeCode, QStringLiteral("Click Add;"));
class clsPatients {
public:
    // Nothing assigns them; they read empty.
    QString HospNum() const { return QString(); }
    QString AdmissionNumber() const { return QString(); }

    // Adds the remark to the remarks of the user's open session and hands the
    // whole new text to the billing procedure. Without an open session the
    // procedure is still called, with empty remarks. The read and the write
    // run in one transaction, so a remark written in between is not lost.
    void Update_LogFile(const QString& strEmployeeCode, const QString& strRemarks);
};

// The program's one clsPatients, made the first time it is used.
class PatientsInstance {
public:
    clsPatients* operator->() { return &get(); }
    clsPatients& operator*() { return get(); }
    clsPatients& get();
    // Drops the object; the next use makes a new one.
    void reset() { instance_.reset(); }
    bool exists() const { return instance_ != nullptr; }

private:
    std::unique_ptr<clsPatients> instance_;
};

extern PatientsInstance gPatients;
