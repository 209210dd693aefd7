#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QStringList>

// Maintenance of the suite's users: the only place a password hash is made.
namespace SuiteUsers {

struct User {
    QString employeeCode;
    QString employeeName;
    QStringList rights;
};

// Adds or replaces a user with the rights given for one department.
void saveUser(Connection& db, const QString& employeeCode, const QString& employeeName,
              const QString& password, const QString& deptCode, const QStringList& rights,
              int iterations = 0);
// The same for several users with one password, in one transaction; each
// gets a salt and a hash of its own, the hashes derived side by side.
void saveUsers(Connection& db, const QList<User>& users, const QString& password, const QString& deptCode,
               int iterations = 0);

} // namespace SuiteUsers
