#pragma once

#include "QtPrinters.h"

#include "platform/db/Connection.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// One thing that reached the fake connection.
struct FakeCall {
    enum class Kind { Open, Execute, BeginTrans, CommitTrans, RollbackTrans, Close };

    Kind kind = Kind::Open;
    Sql sql;  // empty for transaction events and close

    bool isProcedure() const { return sql.isCall(); }
    const QString& text() const { return sql.text; }
    const QVariantList& values() const { return sql.values; }
    // "open QEL..sp_X ('001', NULL, 3)", "begin", ... for messages and trails.
    QString describe() const;
};

// A scripted connection for contract tests: it records every call and answers
// from a table.
//
//   FakeConnection fake;
//   fake.answer("QEL..sp_QEL_LoadInPatient", rows({"HospNum", "LastName"}, {{"001", "DELA CRUZ"}}));
//   fake.failOn("sp_QEL_SaveAssessment_NEW", -2147217900, "Deadlock victim");
//   ... drive the window ...
//   EXPECT_EQ(fake.callsTo("sp_QEL_SaveAssessment_NEW").at(0).values(), (QVariantList{"001", 2}));
//
// A text pattern matches a procedure call by its name, without regard to case
// or to how the database is written ("QEL..sp_X", "QEL.dbo.sp_X"; a pattern
// without a database matches the name in any database), and a statement when
// the statement's text contains it (case and runs of blanks ignored). A regular
// expression is searched in the procedure's name or the statement's text.
// Later answers win over earlier ones; one-time answers come first, in order.
// Without an answer, open() returns an empty result and execute() -1.
class FakeConnection : public Connection {
public:
    using Answer = std::function<Recordset(const Sql&)>;

    FakeConnection();

    void answer(const QString& pattern, const Recordset& result);
    void answer(const QRegularExpression& pattern, const Recordset& result);
    void answer(const QString& pattern, Answer answer);
    // Answers the next matching call only; queued ones answer in turn.
    void answerOnce(const QString& pattern, const Recordset& result);
    void rowsAffected(const QString& pattern, long rows);
    // What a matching executeOutputs() call leaves in its output parameters;
    // without an answer every output reads null.
    void answerOutputs(const QString& pattern, const QVariantList& outputs);
    // The matching call throws this error (and leaves it in errors()).
    void failOn(const QString& pattern, const DbErrorItem& error);
    // The same with the SQL Server provider as the error's source.
    void failOn(const QString& pattern, long number, const QString& description);
    void failOn(const QRegularExpression& pattern, const DbErrorItem& error);
    void failOn(const QRegularExpression& pattern, long number, const QString& description);
    // The matching call succeeds but leaves this error in errors(), as a
    // provider does with a warning the caller is meant to read.
    void leaveErrorOn(const QString& pattern, const DbErrorItem& error);
    // Makes commitTrans() throw.
    void failOnCommit(const DbErrorItem& error);

    const QList<FakeCall>& calls() const { return calls_; }
    // Open and execute calls matching the pattern, in order.
    QList<FakeCall> callsTo(const QString& pattern) const;
    QList<FakeCall> callsTo(const QRegularExpression& pattern) const;
    // Every call described, in order: "begin", "execute QEL..sp_X ('1')", "commit".
    QStringList trail() const;
    void clearCalls() { calls_.clear(); }
    int transactionDepth() const { return depth_; }

    Recordset open(const Sql& statement) override;
    long execute(const Sql& statement) override;
    // Recorded as an execute of the call (its input values only).
    QVariantList executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override { return depth_ > 0; }
    QString defaultDatabase() const override { return database_; }
    void setDefaultDatabase(const QString& database) override { database_ = database; }
    int state() const override { return state_; }
    void close() override;
    QString connectionString() const override { return QStringLiteral("Fake"); }

private:
    struct Matcher {
        QString text;
        std::optional<QRegularExpression> regex;
        bool matches(const Sql& statement) const;
    };
    struct Rule {
        enum class Kind { Answer, Rows, Fail, LeaveError };
        Kind kind;
        Matcher matcher;
        Answer answer;
        long rows = -1;
        DbErrorItem error;
        bool once = false;
    };
    struct OutputsRule {
        Matcher matcher;
        QVariantList outputs;
    };

    void record(FakeCall::Kind kind, const Sql& statement);
    void checkFailures(const Sql& statement);
    std::optional<Rule> findRule(Rule::Kind kind, const Sql& statement);

    QList<Rule> rules_;
    QList<OutputsRule> outputRules_;
    QList<FakeCall> calls_;
    std::optional<DbErrorItem> commitError_;
    QString database_ = QStringLiteral("QEL");
    int state_ = StateOpen;
    int depth_ = 0;
};

// A result from a literal table; column types follow the first non-null value.
//   rows({"HospNum", "LastName", "Age"}, {{"001", "DELA CRUZ", 40}, {"002", QVariant(), 7}})
Recordset rows(const QStringList& columns, const QList<QVariantList>& data = {});
