#include "SuiteUsers.h"

#include "PasswordHash.h"

namespace SuiteUsers {

void saveUser(Connection& db, const QString& employeeCode, const QString& employeeName,
              const QString& password, const QString& deptCode, const QStringList& rights,
              int iterations)
{
    const QString hash = PasswordHash::make(
        password, iterations > 0 ? iterations : PasswordHash::DefaultIterations);
    Transaction tx(db);
    db.execute(sql(QStringLiteral("delete from PATIENT_DATA..tbSuiteUsers where EmployeeCode = ?"),
                   {employeeCode}));
    db.execute(sql(QStringLiteral("insert into PATIENT_DATA..tbSuiteUsers "
                                  "(EmployeeCode, EmployeeName, PasswordHash, Active) values (?, ?, ?, 1)"),
                   {employeeCode, employeeName, hash}));
    db.execute(sql(QStringLiteral("delete from PATIENT_DATA..tbSuiteUserRights "
                                  "where EmployeeCode = ? and DeptCode = ?"),
                   {employeeCode, deptCode}));
    for (const QString& right : rights) {
        db.execute(sql(QStringLiteral("insert into PATIENT_DATA..tbSuiteUserRights "
                                      "(EmployeeCode, DeptCode, RightCode) values (?, ?, ?)"),
                       {employeeCode, deptCode, right}));
    }
    tx.commit();
}

} // namespace SuiteUsers
