/*
 * Puts itself in place of the logged-on connection so that a test's step runs once, right after
 * the first call whose statement text contains the pattern has returned. The constructor keeps the
 * current gConnection as inner_ and takes its place, and the destructor puts inner_ back. Each
 * call goes to inner_ through forward, which first clears this object's errors and hands any
 * DbError to fail.
 */
#include "Interleave.h"

#include "shell/Globals.h"

#include <gtest/gtest.h>

Interleave::Interleave(QString pattern, std::function<void()> step)
    : inner_(gConnection), pattern_(std::move(pattern)), step_(std::move(step))
{
    if (!inner_)
        ADD_FAILURE() << "Interleave: nobody is logged on";
    // The deleter does nothing, because the test owns this object and gConnection only points at
    // it while it lives.
    gConnection = std::shared_ptr<Connection>(this, [](Connection*) {});
}

Interleave::~Interleave()
{
    gConnection = inner_;
}

// The errors land in this connection's list too, where a save reads them.
template <class F>
auto Interleave::forward(const Sql* statement, F f) -> decltype(f())
{
    clearErrors();
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            if (statement)
                after(*statement);
        } else {
            auto result = f();
            if (statement)
                after(*statement);
            return result;
        }
    } catch (const DbError& e) {
        fail(e.item());
    }
}

void Interleave::after(const Sql& statement)
{
    if (step_ && statement.text.contains(pattern_, Qt::CaseInsensitive)) {
        // The step is taken out and emptied before it runs, so a matching statement it makes
        // through gConnection cannot start it a second time.
        const std::function<void()> step = std::move(step_);
        step_ = nullptr;
        step();
    }
}

Recordset Interleave::open(const Sql& statement)
{
    return forward(&statement, [&] { return inner_->open(statement); });
}

long Interleave::execute(const Sql& statement)
{
    return forward(&statement, [&] { return inner_->execute(statement); });
}

QVariantList Interleave::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs)
{
    return forward(&procedureCall, [&] { return inner_->executeOutputs(procedureCall, outputs); });
}

void Interleave::beginTrans()
{
    forward(nullptr, [&] { inner_->beginTrans(); });
}

void Interleave::commitTrans()
{
    forward(nullptr, [&] { inner_->commitTrans(); });
}

void Interleave::rollbackTrans()
{
    forward(nullptr, [&] { inner_->rollbackTrans(); });
}
