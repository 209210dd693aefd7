// A save over every database file of a data folder, made as a workstation
// makes one (its connection, its commit): run by the tests as another user,
// and cut short where they choose by the fault library.
//
// Arguments: [--unattended] <folder> <who>. Adds a row <who> to the table
// tbSaves (Who) the test gave each file, in one transaction; says "saved"
// once it is committed.
#include "platform/db/DbError.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/TsqlRewriter.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    arguments.removeAll(QStringLiteral("--unattended"));
    if (arguments.size() != 2) {
        std::fputs("usage: <folder> <who>\n", stderr);
        return 2;
    }
    try {
        // the table is the test's, not the schema's: each file's own, by SQLite's name of its database
        auto connection = EmbeddedConnection::open(arguments.at(0));
        sqlite3* db = connection->handle();
        QString script = QStringLiteral("BEGIN;");
        for (const QString& database : tsql::databases())
            script += QStringLiteral("INSERT INTO \"%1\".tbSaves (Who) VALUES (@who);").arg(tsql::sqliteSchema(database));
        script += QStringLiteral("COMMIT;");
        const QByteArray text = script.toUtf8();
        const QByteArray who = arguments.at(1).toUtf8();
        for (const char* next = text.constData(); *next;) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, next, -1, &st, &next) != SQLITE_OK)
                throw connection->lastError(QString::fromUtf8(next));
            if (!st)
                continue;
            if (sqlite3_bind_parameter_count(st) > 0)
                sqlite3_bind_text(st, 1, who.constData(), int(who.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw connection->lastError(script);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", describeError(e).toLocal8Bit().constData());
        return 1;
    }
    std::fputs("saved\n", stderr);
    return 0;
}
