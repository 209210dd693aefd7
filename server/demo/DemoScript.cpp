#include "DemoScript.h"

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

void runDemoScript(EmbeddedConnection& connection, const char* script)
{
    // told as any statement of the connection is: a full or read-only disk in the words of a save
    if (sqlite3_exec(connection.handle(), script, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw connection.lastError(QString::fromUtf8(script).simplified().left(200));
}

int runDemoBillScript(EmbeddedConnection& connection, const char* script)
{
    const Sql lines = sql(QStringLiteral("SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + "
                                         "(SELECT count(*) FROM BILLING..tbBillOPDailyOut)"));
    const int before = connection.open(lines).value(0).toInt();
    runDemoScript(connection, script);
    return connection.open(lines).value(0).toInt() - before;
}
