/*
 * Helpers that simulate several workstations on one embedded data folder. SharedDataFolder builds
 * the folder with demo data once and hands out further connections to it. HeldRead holds a read
 * inside an open transaction until it rolls back. BusyWaits puts in a process-wide busy hook that
 * counts waits into a shared counter. BuildUnderWay runs a folder open on its own thread and
 * blocks that thread inside the fill until it is let go.
 */
#include "Workstations.h"

#include "EmbeddedServer.h"

#include <chrono>


SharedDataFolder::SharedDataFolder() : folder_(dir_.path())
{
    auto first = EmbeddedConnection::create(folder_);
    DemoData::generate(*first, EmbeddedServer::defaultOptions());
}

std::unique_ptr<EmbeddedConnection> SharedDataFolder::connect() const
{
    return EmbeddedConnection::open(folder_);
}

HeldRead::HeldRead(Connection& workstation, const QStringList& tables) : workstation_(workstation)
{
    // A read inside a transaction keeps what it read locked until the end,
    // as a long read does while it runs.
    workstation_.beginTrans();
    for (const QString& table : tables)
        workstation_.open(sql(QStringLiteral("SELECT count(*) FROM ") + table));
}

HeldRead::~HeldRead()
{
    if (holding_)
        letGo();
}

void HeldRead::letGo()
{
    // holding_ is cleared first so the destructor does not roll back a second time.
    holding_ = false;
    workstation_.rollbackTrans();
}

BusyWaits::BusyWaits() : BusyWaits([] { return false; }) {}

BusyWaits::BusyWaits(std::function<bool()> meanwhile)
{
    // The hook captures a copy of the shared counter, so count_ stays valid for as long as the
    // hook holds it. The value meanwhile returns decides whether the call retries.
    EmbeddedConnection::setBusyHook([count = count_, meanwhile = std::move(meanwhile)](const EmbeddedConnection&, int) {
        ++*count;
        return meanwhile();
    });
}

BusyWaits::~BusyWaits()
{
    // An empty hook removes the one installed by the constructor.
    EmbeddedConnection::setBusyHook({});
}

BuildUnderWay::BuildUnderWay(const QString& folder, std::function<void(EmbeddedConnection&)> fill) : folder_(folder)
{
    std::promise<void> begun;
    opening_ = std::async(std::launch::async, [this, &begun, fill = std::move(fill), held = letGo_.get_future()]() mutable {
        return folder_.open(
            [&](EmbeddedConnection& c) {
                begun.set_value();
                held.wait();
                fill(c);
            },
            false);
    });
    // (a folder that needs no build ends the opening without a fill)
    const std::future<void> started = begun.get_future();
    // Polls both futures: started becomes ready once the fill is reached, and opening_ becomes
    // ready when the open ended without calling the fill.
    while (started.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready
           && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    }
}

BuildUnderWay::~BuildUnderWay()
{
    // Goes through outcome, which lets go first, so the thread is not left blocked in held.wait.
    if (opening_.valid())
        outcome();
}

void BuildUnderWay::letGo()
{
    // A std::promise throws on a second set_value, so letGone_ guards against repeated calls.
    if (!letGone_)
        letGo_.set_value();
    letGone_ = true;
}

DataFolder::Opening BuildUnderWay::outcome()
{
    letGo();
    // get() rethrows anything the thread threw and leaves the future invalid, which makes the
    // destructor skip a second call.
    return opening_.get();
}
