/*
 * Implements a scripted test connection. Each open, execute, executeOutputs and transaction call
 * is first appended to the call log, then checked against rules added by answer, rowsAffected,
 * failOn and leaveErrorOn, and answered from the newest matching rule. One-time answers are the
 * exception: they are searched oldest first and removed once used. Transaction depth and the
 * open/closed state are tracked, so commits, rollbacks and calls on a closed connection fail with
 * provider-style errors. The log can be filtered by pattern or rendered as text lines.
 */
#include "FakeConnection.h"

#include <QMetaType>

namespace {

// Null and invalid values print as NULL and strings are quoted, so ('001', NULL, 3) shows which
// values were text. Everything else is formatted by Recordset::toText.
QString describeValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType().id() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    return Recordset::toText(v);
}

// The object names must match without regard to case. The database parts only have to agree when
// both sides have one, so a pattern with no database accepts the name in any database.
bool sameName(const QString& pattern, const QString& name)
{
    const QualifiedName want = splitQualifiedName(pattern);
    const QualifiedName have = splitQualifiedName(name);
    if (want.object.compare(have.object, Qt::CaseInsensitive) != 0)
        return false;
    return want.database.isEmpty() || have.database.isEmpty()
        || want.database.compare(have.database, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FakeCall::describe() const
{
    switch (kind) {
    case Kind::BeginTrans: return QStringLiteral("begin");
    case Kind::CommitTrans: return QStringLiteral("commit");
    case Kind::RollbackTrans: return QStringLiteral("rollback");
    case Kind::Close: return QStringLiteral("close");
    case Kind::Open:
    case Kind::Execute:
        break;
    }
    // Open and execute fall through to here; the transaction kinds and close have already returned
    // their fixed word. The statement text is simplified, so line breaks and runs of blanks
    // collapse to single spaces in the trail.
    QString text = (kind == Kind::Open ? QStringLiteral("open ") : QStringLiteral("execute "))
        + sql.text.simplified();
    if (!sql.values.isEmpty()) {
        QStringList values;
        for (const QVariant& v : sql.values)
            values.append(describeValue(v));
        text += QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return text;
}

bool FakeConnection::Matcher::matches(const Sql& statement) const
{
    // A regex, when present, takes precedence over the text. It is searched in the raw,
    // unsimplified statement text.
    if (regex)
        return regex->match(statement.text).hasMatch();
    if (statement.isCall())
        return sameName(text, statement.text);
    // Plain statements match by substring after both sides are simplified, so "SELECT  *\nFROM T"
    // contains "select * from t".
    return statement.text.simplified().contains(text.simplified(), Qt::CaseInsensitive);
}

FakeConnection::FakeConnection() = default;

void FakeConnection::answer(const QString& pattern, const Recordset& result)
{
    answer(pattern, [result](const Sql&) { return result; });
}

void FakeConnection::answer(const QRegularExpression& pattern, const Recordset& result)
{
    // A regex rule carries an empty pattern text, so Matcher::matches relies on the regex alone.
    Rule rule{Rule::Kind::Answer, Matcher{QString(), pattern}, {}, -1, {}, false};
    rule.answer = [result](const Sql&) { return result; };
    rules_.append(rule);
}

void FakeConnection::answer(const QString& pattern, Answer answer)
{
    rules_.append(Rule{Rule::Kind::Answer, Matcher{pattern, std::nullopt}, std::move(answer), -1,
                       {}, false});
}

void FakeConnection::answerOnce(const QString& pattern, const Recordset& result)
{
    rules_.append(Rule{Rule::Kind::Answer, Matcher{pattern, std::nullopt},
                       [result](const Sql&) { return result; }, -1, {}, true});
}

void FakeConnection::rowsAffected(const QString& pattern, long rows)
{
    rules_.append(Rule{Rule::Kind::Rows, Matcher{pattern, std::nullopt}, {}, rows, {}, false});
}

void FakeConnection::answerOutputs(const QString& pattern, const QVariantList& outputs)
{
    outputRules_.append(OutputsRule{Matcher{pattern, std::nullopt}, outputs});
}

void FakeConnection::failOn(const QString& pattern, const DbErrorItem& error)
{
    rules_.append(Rule{Rule::Kind::Fail, Matcher{pattern, std::nullopt}, {}, -1, error, false});
}

void FakeConnection::failOn(const QString& pattern, long number, const QString& description)
{
    failOn(pattern, DbErrorItem{number, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                description, QString()});
}

void FakeConnection::failOn(const QRegularExpression& pattern, const DbErrorItem& error)
{
    rules_.append(Rule{Rule::Kind::Fail, Matcher{QString(), pattern}, {}, -1, error, false});
}

void FakeConnection::failOn(const QRegularExpression& pattern, long number,
                            const QString& description)
{
    failOn(pattern, DbErrorItem{number, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                description, QString()});
}

void FakeConnection::leaveErrorOn(const QString& pattern, const DbErrorItem& error)
{
    rules_.append(
        Rule{Rule::Kind::LeaveError, Matcher{pattern, std::nullopt}, {}, -1, error, false});
}

void FakeConnection::failOnCommit(const DbErrorItem& error)
{
    commitError_ = error;
}

QList<FakeCall> FakeConnection::callsTo(const QString& pattern) const
{
    const Matcher m{pattern, std::nullopt};
    QList<FakeCall> found;
    for (const FakeCall& c : calls_) {
        if ((c.kind == FakeCall::Kind::Open || c.kind == FakeCall::Kind::Execute) && m.matches(c.sql))
            found.append(c);
    }
    return found;
}

QList<FakeCall> FakeConnection::callsTo(const QRegularExpression& pattern) const
{
    const Matcher m{QString(), pattern};
    QList<FakeCall> found;
    for (const FakeCall& c : calls_) {
        if ((c.kind == FakeCall::Kind::Open || c.kind == FakeCall::Kind::Execute) && m.matches(c.sql))
            found.append(c);
    }
    return found;
}

QStringList FakeConnection::trail() const
{
    QStringList lines;
    for (const FakeCall& c : calls_)
        lines.append(c.describe());
    return lines;
}

// Clearing errors here means errors() only ever holds what the current call left. The call is
// logged before any failure check, so calls that throw still appear in calls() and trail().
void FakeConnection::record(FakeCall::Kind kind, const Sql& statement)
{
    clearErrors();
    calls_.append(FakeCall{kind, statement});
}

void FakeConnection::checkFailures(const Sql& statement)
{
    // A closed connection throws the ADO "object is closed" error before any rule is consulted.
    if (state_ != StateOpen)
        fail(DbErrorItem{3704, QStringLiteral("ADODB.Connection"),
                         QStringLiteral("Operation is not allowed when the object is closed."), QString()});
    // LeaveError rules are applied in full before any Fail rule throws, so a failing call can
    // carry warnings as well as its own error.
    for (const Rule& rule : rules_) {
        if (rule.kind == Rule::Kind::LeaveError && rule.matcher.matches(statement))
            addError(rule.error);
    }
    // The list is walked newest first and the first matching Fail rule throws, so only the most
    // recently added matching failure applies.
    for (auto it = rules_.crbegin(); it != rules_.crend(); ++it) {
        if (it->kind == Rule::Kind::Fail && it->matcher.matches(statement))
            fail(it->error);
    }
}

std::optional<FakeConnection::Rule> FakeConnection::findRule(Rule::Kind kind, const Sql& statement)
{
    // One-time rules are searched oldest first and removed when taken, so two answerOnce calls for
    // the same pattern answer the first and second matching calls in turn. After that, the
    // standing rules apply.
    for (qsizetype i = 0; i < rules_.size(); ++i) {
        if (rules_[i].once && rules_[i].kind == kind && rules_[i].matcher.matches(statement))
            return rules_.takeAt(i);
    }
    // Standing rules are searched newest first and never removed, so a later answer for the same
    // pattern overrides an earlier one.
    for (auto it = rules_.crbegin(); it != rules_.crend(); ++it) {
        if (it->kind == kind && it->matcher.matches(statement))
            return *it;
    }
    return std::nullopt;
}

Recordset FakeConnection::open(const Sql& statement)
{
    record(FakeCall::Kind::Open, statement);
    checkFailures(statement);
    if (const auto rule = findRule(Rule::Kind::Answer, statement))
        return rule->answer(statement);
    // With no matching answer, the result has no columns and no rows.
    return Recordset(QStringList(), QList<QMetaType>(), QList<QVariantList>());
}

long FakeConnection::execute(const Sql& statement)
{
    record(FakeCall::Kind::Execute, statement);
    checkFailures(statement);
    if (const auto rule = findRule(Rule::Kind::Rows, statement))
        return rule->rows;
    return -1;
}

QVariantList FakeConnection::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs)
{
    record(FakeCall::Kind::Execute, procedureCall);
    checkFailures(procedureCall);
    QVariantList answered;
    // The newest matching outputs rule wins. With none, answered stays empty and every output
    // reads null.
    for (auto it = outputRules_.crbegin(); it != outputRules_.crend(); ++it) {
        if (it->matcher.matches(procedureCall)) {
            answered = it->outputs;
            break;
        }
    }
    QVariantList values;
    // The result always has one value per requested output. With three outputs and an answer of
    // {1}, it is {1, null, null}; extra answered values are dropped.
    for (qsizetype k = 0; k < outputs.size(); ++k)
        values.append(answered.value(k));
    return values;
}

void FakeConnection::beginTrans()
{
    record(FakeCall::Kind::BeginTrans, Sql());
    ++depth_;
}

void FakeConnection::commitTrans()
{
    record(FakeCall::Kind::CommitTrans, Sql());
    // With no open transaction, commit throws before the injected commit error is considered.
    if (depth_ == 0)
        fail(DbErrorItem{-2147168242, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                         QStringLiteral("No transaction is active."), QString()});
    // Depth drops before the injected error is thrown, so transactionDepth() is already lower when
    // the caller catches it. The commit error stays set, so every later commit fails as well.
    if (commitError_) {
        --depth_;
        fail(*commitError_);
    }
    --depth_;
}

void FakeConnection::rollbackTrans()
{
    record(FakeCall::Kind::RollbackTrans, Sql());
    if (depth_ == 0)
        fail(DbErrorItem{-2147168242, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                         QStringLiteral("No transaction is active."), QString()});
    --depth_;
}

void FakeConnection::close()
{
    record(FakeCall::Kind::Close, Sql());
    state_ = StateClosed;
    // Closing resets the depth, so inTransaction() is false afterwards. Later open and execute
    // calls throw the closed-connection error.
    depth_ = 0;
}

// Builds a result from a literal table. The example's {"002", QVariant(), 7} gives LastName its
// string type from "DELA CRUZ" in the row above.
Recordset rows(const QStringList& columns, const QList<QVariantList>& data)
{
    QList<QMetaType> types;
    // A column whose values are all null gets a default QMetaType.
    for (int c = 0; c < columns.size(); ++c) {
        QMetaType type;
        for (const QVariantList& row : data) {
            const QVariant v = row.value(c);
            if (v.isValid() && !v.isNull()) {
                type = v.metaType();
                break;
            }
        }
        types.append(type);
    }
    QList<QVariantList> filled = data;
    // Short rows are padded with null values up to the column count; longer rows are left as they
    // are.
    for (QVariantList& row : filled) {
        while (row.size() < columns.size())
            row.append(QVariant());
    }
    return Recordset(columns, types, filled);
}
