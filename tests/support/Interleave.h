#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <functional>
#include <memory>

// Another workstation's step between two calls of this one. While it lives,
// the program's connection (gConnection) is seen through it: right after the
// first call whose procedure or statement text holds the pattern has returned
// (so this workstation holds no lock), the step runs, once.
//
//   Interleave between(QStringLiteral("sp_QEL_GetExistsQELNumber"),
//                      [&] { other->execute(call("QEL..sp_QEL_UpdateQELNumber", {hosp, number})); });
//   window.click("cmdUpdate");   // its owner check, the other's write, then its own update
class Interleave : public Connection {
public:
    Interleave(QString pattern, std::function<void()> step);
    ~Interleave() override;
    Interleave(const Interleave&) = delete;
    Interleave& operator=(const Interleave&) = delete;

    // Whether the step has run.
    bool ran() const { return !step_; }

    Recordset open(const Sql& statement) override;
    long execute(const Sql& statement) override;
    QVariantList executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override { return inner_->inTransaction(); }
    QString defaultDatabase() const override { return inner_->defaultDatabase(); }
    void setDefaultDatabase(const QString& database) override { inner_->setDefaultDatabase(database); }
    int state() const override { return inner_->state(); }
    void close() override {}
    QString connectionString() const override { return inner_->connectionString(); }

private:
    template <class F>
    auto forward(const Sql* statement, F f) -> decltype(f());
    void after(const Sql& statement);

    std::shared_ptr<Connection> inner_;
    QString pattern_;
    std::function<void()> step_;
};
