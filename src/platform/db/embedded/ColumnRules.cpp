/*
 * Works out, for one schema, the triggers that make stored values obey their declared server
 * types, and the statements that bring the schema's existing triggers in line with them. Each
 * column's declared type yields a rule: a text length, a decimal scale or a numeric range.
 * triggersFor turns a table's rules into one AFTER INSERT and one AFTER UPDATE trigger. Each
 * trigger refuses out-of-range numbers and overlong texts with the server's messages, then cuts or
 * rounds whatever else does not fit. columnRuleChanges compares those texts with the qel_fit_
 * triggers already stored and returns DROP and CREATE statements without running them.
 */
#include "ColumnRules.h"

#include "DecimalFunctions.h"

#include "platform/db/DbError.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <sqlite3.h>

namespace embedded {

const char* const kTruncatedMessage = "String or binary data would be truncated.";
const char* const kOverflowPrefix = "Arithmetic overflow error";

namespace {

// A length or scale of -1 means no such rule; range is set for every numeric type.
struct Rule {
    QString column;
    int length = -1;  // char/varchar(n)
    int scale = -1;   // money, decimal(p,s)
    std::optional<NumericType> range;
};

// The rule a declared type brings; none for the others (float stays binary,
// varchar(max) and text have no length, bit takes any number as 0 or 1).
Rule ruleOf(const QString& column, const QString& declared)
{
    Rule r;
    r.column = column;
    const QString type = declared.trimmed().toLower();
    const QString base = type.section(QLatin1Char('('), 0, 0).trimmed();
    // The text between the first '(' and the next ')'. For "varchar(max)" it does not read as a
    // number, so no length is set.
    const QString args = type.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    if (base == QLatin1String("varchar") || base == QLatin1String("nvarchar") || base == QLatin1String("char")
        || base == QLatin1String("nchar")) {
        bool ok = false;
        const int n = args.trimmed().toInt(&ok);
        if (ok && n > 0)
            r.length = n;
    } else if ((r.range = numericType(declared)) && !r.range->whole) {
        r.scale = r.range->scale;
    }
    return r;
}

QString quoted(const QString& name)
{
    // Inner quotes are doubled: a"b becomes "a""b".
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
    // A step error is raised only after the statement is finalized.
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
    // The refusals by the server's words, the first the texts'.
    QList<std::pair<QString, QStringList>> refuseNew{{QLatin1String(kTruncatedMessage), {}}}, refuseChanged = refuseNew;
    // fitNew and fitChanged collect the WHEN conditions, setNew and setChanged the assignments,
    // and all lists every ruled column for UPDATE OF.
    QStringList fitNew, fitChanged, setNew, setChanged, all;
    // `wakes`: the condition is also the trigger's (a text's is wider: see fit)
    auto refuse = [&](const QString& words, const QString& when, const QString& changed, bool wakes) {
        // Refusals are grouped by message, giving one RAISE per distinct message with its
        // conditions ORed. Truncation comes first because both lists start with it.
        auto at = std::find_if(refuseNew.begin(), refuseNew.end(), [&](const auto& r) { return r.first == words; });
        if (at == refuseNew.end()) {
            refuseNew.append({words, {}});
            refuseChanged.append({words, {}});
            at = refuseNew.end() - 1;
        }
        at->second.append(when);
        // The two refusal lists are always appended together, so the same index finds the same
        // message in both.
        refuseChanged[at - refuseNew.begin()].second.append(QStringLiteral("(%1 AND %2)").arg(changed, when));
        if (wakes) {
            fitNew.append(when);
            fitChanged.append(QStringLiteral("(%1 AND %2)").arg(changed, when));
        }
    };
    for (const Rule& r : rules) {
        const QString c = quoted(r.column);
        // in binary: a text that gains blanks or changes case is a change
        const QString changed = QStringLiteral("NEW.%1 IS NOT OLD.%1 COLLATE BINARY").arg(c);
        all.append(c);
        if (r.range) {
            // a text stays as it is (SQLite orders every text after every number)
            refuse(r.range->overflow,
                   QStringLiteral("((NEW.%1 >= %2 OR NEW.%1 <= %3) AND typeof(NEW.%1) IN ('integer', 'real'))")
                       .arg(c, QString::number(r.range->above, 'g', 17), QString::number(r.range->below, 'g', 17)),
                   changed, true);
        }
        QString fit, set;
        if (r.length > 0) {
            const QString n = QString::number(r.length);
            // Trailing blanks are not counted: 'abc  ' in varchar(3) passes and is cut by substr.
            // This condition does not wake the trigger because the wider length test below already
            // does.
            refuse(QLatin1String(kTruncatedMessage), QStringLiteral("length(rtrim(NEW.%1, ' ')) > %2").arg(c, n), changed,
                   false);
            fit = QStringLiteral("length(NEW.%1) > %2").arg(c, n);
            set = QStringLiteral("substr(%1, 1, %2)").arg(c, n);
        } else if (r.scale >= 0) {
            const QString s = QString::number(r.scale);
            fit = QStringLiteral("NEW.%1 <> qel_scale(NEW.%1, %2)").arg(c, s);
            set = QStringLiteral("qel_scale(%1, %2)").arg(c, s);
        } else {
            continue;
        }
        fitNew.append(fit);
        fitChanged.append(QStringLiteral("(%1 AND %2)").arg(changed, fit));
        setNew.append(QStringLiteral("%1 = %2").arg(c, set));
        // An update rewrites only the columns it changed, keeping older values as stored.
        setChanged.append(QStringLiteral("%1 = CASE WHEN %2 THEN %3 ELSE %1 END").arg(c, changed, set));
    }
    const QString t = quoted(table);
    const QString either = QStringLiteral(" OR ");
    const QString comma = QStringLiteral(", ");
    auto trigger = [&](const char* kind, const QString& event, const QStringList& fit,
                       const QList<std::pair<QString, QStringList>>& refusals, const QStringList& set) {
        const QString name = QStringLiteral("qel_fit_%1_%2").arg(QLatin1String(kind), table);
        QStringList body;
        for (const auto& [words, when] : refusals) {
            if (!when.isEmpty())
                body.append(QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE %2;").arg(words, when.join(either)));
        }
        if (!set.isEmpty())
            body.append(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(t, set.join(comma)));
        // The trigger body runs only when some column breaks a rule. Every rule passed here adds
        // at least one wake condition, so the WHEN list is never empty.
        return std::pair{name, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4 BEGIN %5 END")
                                   .arg(quoted(name), event, t, fit.join(either), body.join(QLatin1Char(' ')))};
    };
    QMap<QString, QString> out;
    // Each table gets exactly two triggers, named qel_fit_insert_<table> and
    // qel_fit_update_<table>.
    for (const auto& [name, text] : {trigger("insert", QStringLiteral("INSERT"), fitNew, refuseNew, setNew),
                                     trigger("update", QStringLiteral("UPDATE OF ") + all.join(comma), fitChanged,
                                             refuseChanged, setChanged)})
        out.insert(name, text);
    return out;
}

}  // namespace

std::optional<NumericType> numericType(const QString& declared)
{
    const QString type = declared.trimmed().toLower();
    const QString base = type.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = type.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    auto words = [&](const char* from, const QString& to) {
        return QStringLiteral("%1 converting %2 to data type %3.").arg(QLatin1String(kOverflowPrefix), QLatin1String(from), to);
    };
    auto whole = [&](qint64 least, qint64 most) {
        // beyond a bigint's ends the doubles are 2048 apart
        const double above = static_cast<double>(most) + 1;
        const double below = static_cast<double>(least) - 1;
        // For bigint, INT64_MIN − 1 as a double equals INT64_MIN, which would sit inside the
        // range, so the bound moves one double lower.
        return NumericType{0, true, above,
                           below == static_cast<double>(least) ? std::nextafter(below, -HUGE_VAL) : below,
                           words("expression", base)};
    };
    auto decimals = [&](qint64 least, qint64 most, int scale, const QString& to, const char* from) {
        return NumericType{scale, false, firstBeyond(most, scale), firstBeyond(least, scale), words(from, to)};
    };
    if (base == QLatin1String("int") || base == QLatin1String("integer"))
        return whole(INT32_MIN, INT32_MAX);
    if (base == QLatin1String("bigint"))
        return whole(INT64_MIN, INT64_MAX);
    if (base == QLatin1String("smallint"))
        return whole(INT16_MIN, INT16_MAX);
    if (base == QLatin1String("tinyint"))
        return whole(0, UINT8_MAX);
    auto money = [&](qint64 least, qint64 most) {
        // Money travels as a double. Near money's own ends doubles are
        // coarser than its ten-thousandths: the double nearest an end stands
        // for it and is within, the next one is beyond.
        NumericType t = decimals(least, most, 4, base, "expression");
        auto nearest = [](qint64 units) {
            QByteArray text = QByteArray::number(units);
            // The units get a point four digits from the end: INT64_MAX becomes
            // "922337203685477.5807", read as the nearest double.
            return text.insert(text.size() - 4, '.').toDouble();
        };
        if (t.above == nearest(most))
            t.above = std::nextafter(t.above, HUGE_VAL);
        if (t.below == nearest(least))
            t.below = std::nextafter(t.below, -HUGE_VAL);
        return t;
    };
    if (base == QLatin1String("money"))
        return money(INT64_MIN, INT64_MAX);
    if (base == QLatin1String("smallmoney"))
        return money(INT32_MIN, INT32_MAX);
    if (base != QLatin1String("decimal") && base != QLatin1String("numeric"))
        return std::nullopt;
    // the server's defaults: numeric(18,0)
    bool ok = false;
    // A missing precision, or one outside 1 to 38, becomes 18; a missing scale, or one outside 0
    // to precision, becomes 0. "decimal" is (18,0) and "decimal(5,7)" gets scale 0.
    int precision = args.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    if (!ok || precision < 1 || precision > 38)
        precision = 18;
    int scale = args.section(QLatin1Char(','), 1, 1).trimmed().toInt(&ok);
    if (!ok || scale < 0 || scale > precision)
        scale = 0;
    if (precision > 18) {
        // beyond what a double tells apart: the power of ten is the end
        const double end = std::pow(10.0, precision - scale);
        return NumericType{scale, false, end, -end, words("numeric", QStringLiteral("numeric"))};
    }
    qint64 most = 1;
    for (int i = 0; i < precision; ++i)
        most *= 10;
    // decimal(5,2) passes −99999 and 99999 with scale 2.
    return decimals(1 - most, most - 1, scale, QStringLiteral("numeric"), "numeric");
}

QStringList columnRuleChanges(sqlite3* db, const QString& schema)
{
    const QString s = quoted(schema);
    QMap<QString, QList<Rule>> rules;  // by table
    // One row per column of each table, in column order; SQLite's own sqlite_ tables are left out.
    const auto columns = rows(db, schema, QStringLiteral(
        "SELECT m.name, p.name, p.type FROM %1.sqlite_master m, pragma_table_info(m.name, '%2') p "
        "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid").arg(s, schema));
    for (const QStringList& c : columns) {
        const Rule r = ruleOf(c[1], c[2]);
        // Columns with no rule are skipped. A table with no ruled column wants no triggers, so any
        // qel_fit_ trigger it still has is dropped below.
        if (r.length > 0 || r.range)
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
        // A stored trigger that is no longer wanted, or whose text differs, is dropped. Drops come
        // before creates, so a changed trigger is replaced under the same name.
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
