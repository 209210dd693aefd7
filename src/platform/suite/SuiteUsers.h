#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

// Maintenance of the suite's users: the only place a password hash is made.
namespace SuiteUsers {

// Adds or replaces a user with the rights given for one department.
void saveUser(Connection& db, const QString& employeeCode, const QString& employeeName,
              const QString& password, const QString& deptCode, const QStringList& rights,
              int iterations = 0);

} // namespace SuiteUsers
