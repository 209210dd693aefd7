#pragma once

#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <future>
#include <memory>

// Two workstations on one data folder: the embedded server's files in a
// temporary folder (real schema and procedures, the small demo data), each
// workstation a connection of its own to them, as the program opens it.
class SharedDataFolder {
public:
    SharedDataFolder();
    const QString& folder() const { return folder_; }
    // Another workstation's connection (and a fresh one to read back what is stored).
    std::unique_ptr<EmbeddedConnection> connect() const;

private:
    QTemporaryDir dir_;
    QString folder_;
};

// A workstation in the middle of a long read (a report being run, a list
// being read): it holds a read on the databases of the tables it reads
// until it lets go.
class HeldRead {
public:
    HeldRead(Connection& workstation, const QStringList& tables);
    ~HeldRead();
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;
    void letGo();

private:
    Connection& workstation_;
    bool holding_ = true;
};

// While it lives, a call that finds the data held by another workstation
// does not wait out its time: the step given runs in its place (the other
// workstation letting go, say) and the call tries again when it returns
// true, or gives up as the time running out would when it returns false.
class BusyWaits {
public:
    BusyWaits();  // give up at once
    explicit BusyWaits(std::function<bool()> meanwhile);
    ~BusyWaits();
    BusyWaits(const BusyWaits&) = delete;
    BusyWaits& operator=(const BusyWaits&) = delete;
    // How often a call found the data held.
    int count() const { return *count_; }

private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

// A workstation building a new data folder in a thread of its own: once its
// build has begun (its constructor returns then) it waits in the middle of
// the fill until it is let go.
class BuildUnderWay {
public:
    BuildUnderWay(const QString& folder, std::function<void(EmbeddedConnection&)> fill);
    ~BuildUnderWay();
    BuildUnderWay(const BuildUnderWay&) = delete;
    BuildUnderWay& operator=(const BuildUnderWay&) = delete;
    void letGo();
    // Lets go, and waits for the build's end.
    DataFolder::Opening outcome();

private:
    DataFolder folder_;
    std::promise<void> letGo_;
    bool letGone_ = false;
    std::future<DataFolder::Opening> opening_;
};
