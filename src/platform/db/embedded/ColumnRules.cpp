#include "ColumnRules.h"

#include "platform/db/DbError.h"

#include <QHash>
#include <QMap>

#include <utility>

#include <sqlite3.h>

namespace embedded {

const char* const kTruncatedMessage = "String or binary data would be truncated.";

namespace {

struct Rule {
    QString column;
    int length = -1;  // char/varchar(n)
    int scale = -1;   // money, decimal(p,s)
};

// The rule a declared type brings; none for the others (float stays binary,
// varchar(max) and text have no length).
Rule ruleOf(const QString& column, const QString& declared)
{
    Rule r{column};
    const QString type = declared.trimmed().toLower();
    const QString base = type.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = type.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    bool ok = false;
    if (base == QLatin1String("varchar") || base == QLatin1String("nvarchar") || base == QLatin1String("char")
        || base == QLatin1String("nchar")) {
        const int n = args.trimmed().toInt(&ok);
        if (ok && n > 0)
            r.length = n;
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney")) {
        r.scale = 4;
    } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        const int s = args.section(QLatin1Char(','), 1, 1).trimmed().toInt(&ok);
        r.scale = ok ? s : 0;  // the server's default scale is 0
    }
    return r;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

DbError catalogError(sqlite3* db, const QString& schema)
{
    return DbError(sqlite3_extended_errcode(db), QStringLiteral("Embedded server"),
                   QStringLiteral("The columns of %1 cannot be read: %2").arg(schema, QString::fromUtf8(sqlite3_errmsg(db))));
}

// Runs a catalog query; each row's text columns.
QList<QStringList> rows(sqlite3* db, const QString& schema, const QString& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw catalogError(db, schema);
    QList<QStringList> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        out.append(row);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw catalogError(db, schema);
    return out;
}

// The triggers a table needs, by name, as SQLite keeps their text. An AFTER
// trigger's RAISE(ABORT) undoes the whole statement, so one trigger per event
// both refuses and fits.
QMap<QString, QString> triggersFor(const QString& table, const QList<Rule>& rules)
{
    // An update is judged by the columns it changes: a value stored before
    // these rules (by an earlier version) stays as it is until rewritten.
    QStringList refuseNew, refuseChanged, fitNew, fitChanged, setNew, setChanged, all;
    for (const Rule& r : rules) {
        const QString c = quoted(r.column);
        const QString changed = QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(c);
        all.append(c);
        QString fit, set;
        if (r.length > 0) {
            const QString n = QString::number(r.length);
            const QString refuse = QStringLiteral("length(rtrim(NEW.%1, ' ')) > %2").arg(c, n);
            refuseNew.append(refuse);
            refuseChanged.append(QStringLiteral("(%1 AND %2)").arg(changed, refuse));
            fit = QStringLiteral("length(NEW.%1) > %2").arg(c, n);
            set = QStringLiteral("substr(%1, 1, %2)").arg(c, n);
        } else {
            const QString s = QString::number(r.scale);
            fit = QStringLiteral("NEW.%1 <> qel_scale(NEW.%1, %2)").arg(c, s);
            set = QStringLiteral("qel_scale(%1, %2)").arg(c, s);
        }
        fitNew.append(fit);
        fitChanged.append(QStringLiteral("(%1 AND %2)").arg(changed, fit));
        setNew.append(QStringLiteral("%1 = %2").arg(c, set));
        setChanged.append(QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(c, changed, set));
    }
    const QString t = quoted(table);
    const QString either = QStringLiteral(" OR ");
    const QString comma = QStringLiteral(", ");
    auto trigger = [&](const char* kind, const QString& event, const QStringList& fit, const QStringList& refuse,
                       const QStringList& set) {
        const QString name = QStringLiteral("qel_fit_%1_%2").arg(QLatin1String(kind), table);
        QString body;
        if (!refuse.isEmpty())
            body = QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE %2; ").arg(QLatin1String(kTruncatedMessage), refuse.join(either));
        body += QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(t, set.join(comma));
        return std::pair{name, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 BEGIN %5 END")
                                   .arg(quoted(name), event, t, fit.join(either), body)};
    };
    QMap<QString, QString> out;
    for (const auto& [name, text] : {trigger("insert", QStringLiteral("INSERT"), fitNew, refuseNew, setNew),
                                     trigger("update", QStringLiteral("UPDATE OF ") + all.join(comma), fitChanged,
                                             refuseChanged, setChanged)})
        out.insert(name, text);
    return out;
}

}  // namespace

QStringList columnRuleChanges(sqlite3* db, const QString& schema)
{
    const QString s = quoted(schema);
    QMap<QString, QList<Rule>> rules;  // by table
    const auto columns = rows(db, schema, QStringLiteral(
        "SELECT m.name, p.name, p.type FROM %1.sqlite_master m, pragma_table_info(m.name, '%2') p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid").arg(s, schema));
    for (const QStringList& c : columns) {
        const Rule r = ruleOf(c[1], c[2]);
        if (r.length > 0 || r.scale >= 0)
            rules[c[0]].append(r);
    }
    QMap<QString, QString> wanted;
    for (auto it = rules.cbegin(); it != rules.cend(); ++it)
        wanted.insert(triggersFor(it.key(), it.value()));

    QHash<QString, QString> present;
    const auto triggers = rows(db, schema, QStringLiteral(
        "SELECT name, sql FROM %1.sqlite_master WHERE type = 'trigger' "
        "AND name LIKE 'qel\\_fit\\_%' ESCAPE '\\'").arg(s));
    for (const QStringList& t : triggers)
        present.insert(t[0], t[1]);

    QStringList changes;
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        if (wanted.value(it.key()) != it.value())
            changes.append(QStringLiteral("DROP TRIGGER %1.%2").arg(s, quoted(it.key())));
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (present.value(it.key()) != it.value())
            changes.append(QString(it.value()).replace(0, 15, QStringLiteral("CREATE TRIGGER %1.").arg(s)));
    }
    return changes;
}

}  // namespace embedded
