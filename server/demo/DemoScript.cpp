#include "DemoScript.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

void runDemoScript(EmbeddedConnection& connection, const char* script)
{
    sqlite3* db = connection.handle();
    char* message = nullptr;
    if (sqlite3_exec(db, script, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"),
                      QStringLiteral("%1 (in: %2)").arg(why, QString::fromUtf8(script).simplified().left(200)));
    }
}

int runDemoBillScript(EmbeddedConnection& connection, const char* script)
{
    const Sql lines = sql(QStringLiteral("SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + "
                                         "(SELECT count(*) FROM BILLING..tbBillOPDailyOut)"));
    const int before = connection.open(lines).value(0).toInt();
    runDemoScript(connection, script);
    return connection.open(lines).value(0).toInt() - before;
}
