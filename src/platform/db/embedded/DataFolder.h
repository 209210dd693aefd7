#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EmbeddedConnection;

// The embedded server's data folder through its life: what is found there,
// the first build of its databases, the workstations that have it open, and
// a rebuild. Several programs may start on one folder at the same moment:
//
// - the folder's state is looked at only under its build lock, so nobody
//   judges a folder another is still building;
// - exactly one workstation builds a new folder, in a private folder of its
//   own inside it, and moves the files in whole; the others wait and open
//   what it built;
// - every workstation that has the folder open holds it (shared) until it
//   ends, and a rebuild is refused while any other does.
class DataFolder {
public:
    explicit DataFolder(const QString& path);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const QString& path() const { return path_; }
    // The database files one embedded server keeps in its folder.
    static QStringList files();

    enum class State {
        Fresh,     // none of the database files is there: a new set may be built
        Ready,     // every file is there with content, and may be written
        Refused,   // something is wrong; problem says what, naming the file or folder
    };
    struct Look {
        State state = State::Fresh;
        QString problem;
        bool damaged = false;  // a file is missing or empty: a new set would replace it
    };
    // The folder as found now (waits while another workstation builds it).
    Look look();

    // Fills a new set of databases (a connection to the private build folder).
    using Fill = std::function<void(EmbeddedConnection&)>;
    // Told once, when this workstation has to wait for another's build.
    using Waiting = std::function<void(const QString& why)>;

    struct Opening {
        enum Outcome {
            Opened,       // the folder is ready and held open
            Built,        // this workstation built it; ready and held open
            Refused,      // look.problem says why
            InUse,        // a rebuild asked while another workstation has the folder open
            BuildFailed,  // problem says why; nothing of the build is left
        };
        Outcome outcome = Refused;
        QString problem;
        Look look;
    };
    // Makes the folder ready for this workstation and holds it open until
    // this object ends: builds it with fill when it is new, or when rebuild
    // is asked and no other workstation has it open.
    Opening open(const Fill& fill, bool rebuild, const Waiting& waiting = {});

    // The network file system the folder lies on ("nfs", "cifs", ...), or an
    // empty text for a local disk.
    QString networkFileSystem() const;
    // True for the name of a file system whose files live on another machine.
    static bool isNetworkFileSystem(const QString& type);

    // The name of the file every open workstation holds, and of the one that
    // guards looking and building.
    static const QString kInUseLock;
    static const QString kBuildLock;

private:
    class Lock;
    Look lookUnlocked() const;
    QString build(const Fill& fill, bool replace);

    QString path_;
    std::unique_ptr<Lock> inUse_;
    std::unique_ptr<Lock> building_;
};
