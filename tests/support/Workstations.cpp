#include "Workstations.h"

#include "EmbeddedServer.h"


SharedDataFolder::SharedDataFolder() : folder_(dir_.path())
{
    auto first = EmbeddedConnection::open(folder_);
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
    holding_ = false;
    workstation_.rollbackTrans();
}

BusyWaits::BusyWaits() : BusyWaits([] { return false; }) {}

BusyWaits::BusyWaits(std::function<bool()> meanwhile)
{
    EmbeddedConnection::setBusyHook([count = count_, meanwhile = std::move(meanwhile)](const EmbeddedConnection&, int) {
        ++*count;
        return meanwhile();
    });
}

BusyWaits::~BusyWaits()
{
    EmbeddedConnection::setBusyHook({});
}
