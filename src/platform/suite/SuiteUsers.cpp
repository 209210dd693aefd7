/*
 * Writes suite users and their department rights to the database. saveUser wraps one user for
 * saveUsers. saveUsers first starts one hash per user, then stores each user in a single
 * transaction through store, using that user's hash. store replaces the user row and that
 * department's rights, leaving other departments' rights alone.
 */
#include "SuiteUsers.h"

#include "PasswordHash.h"

#include <future>
#include <vector>

namespace SuiteUsers {

namespace {

void store(Connection& db, const User& user, const QString& hash, const QString& deptCode)
{
    // Delete followed by insert makes saving an add-or-replace, and the new row is always active.
    db.execute(sql(QStringLiteral("delete from PATIENT_DATA..tbSuiteUsers where EmployeeCode = ?"),
                   {user.employeeCode}));
    db.execute(sql(QStringLiteral("insert into PATIENT_DATA..tbSuiteUsers "
                                  "(EmployeeCode, EmployeeName, PasswordHash, Active) values (?, ?, ?, 1)"),
                   {user.employeeCode, user.employeeName, hash}));
    db.execute(sql(QStringLiteral("delete from PATIENT_DATA..tbSuiteUserRights "
                                  "where EmployeeCode = ? and DeptCode = ?"),
                   {user.employeeCode, deptCode}));
    for (const QString& right : user.rights) {
        db.execute(sql(QStringLiteral("insert into PATIENT_DATA..tbSuiteUserRights "
                                      "(EmployeeCode, DeptCode, RightCode) values (?, ?, ?)"),
                       {user.employeeCode, deptCode, right}));
    }
}

} // namespace

void saveUser(Connection& db, const QString& employeeCode, const QString& employeeName,
              const QString& password, const QString& deptCode, const QStringList& rights,
              int iterations)
{
    saveUsers(db, {User{employeeCode, employeeName, rights}}, password, deptCode, iterations);
}

void saveUsers(Connection& db, const QList<User>& users, const QString& password, const QString& deptCode,
               int iterations)
{
    // Zero or a negative count means the default number of rounds.
    const int rounds = iterations > 0 ? iterations : PasswordHash::DefaultIterations;
    // A slow hash a user: a first start with several users waits for one, not for all in turn.
    std::vector<std::future<QString>> hashes;
    hashes.reserve(static_cast<size_t>(users.size()));
    // The first hash is deferred and runs on this thread when its get() is called; the rest start
    // on their own threads at once. Each make call draws its own salt.
    for (qsizetype i = 0; i < users.size(); ++i)
        hashes.push_back(std::async(i == 0 ? std::launch::deferred : std::launch::async,
                                    [&password, rounds] { return PasswordHash::make(password, rounds); }));
    Transaction tx(db);
    // Hashes are taken in user order, and get() waits for a hash that is still being derived.
    for (qsizetype i = 0; i < users.size(); ++i)
        store(db, users[i], hashes[static_cast<size_t>(i)].get(), deptCode);
    tx.commit();
}

} // namespace SuiteUsers
