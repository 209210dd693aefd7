#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class EmbeddedConnection;
class QTemporaryDir;

// The embedded server's data folder through its life: what is found there,
// the first build of its databases, the workstations that have it open, and
// a rebuild. Several programs may start on one folder at the same moment:
//
// - the folder's state is looked at only under its lock file (kLockFile), so
//   nobody judges a folder another is still building;
// - exactly one workstation builds a new folder, in a private folder of its
//   own inside it, and moves the files in whole; the others wait and open
//   what it built. Only a build makes database files: every other opening
//   refuses a folder with a file missing (EmbeddedConnection::open);
// - every workstation that has the folder open holds its database files
//   (shared) until it ends, and a rebuild is refused while any other does:
//   a hold on the files themselves is not lost to a lock file deleted by hand.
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
        QStringList lost;  // the files missing, empty or damaged: a new set would replace them
        QString advice;    // what the user may do about it, or empty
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
            Refused,      // problem says why
            InUse,        // a rebuild asked while another workstation has the folder open
            BuildFailed,  // problem says why, and whether the old set is still the one in use
        };
        Outcome outcome = Refused;
        QString problem;
        QString advice;  // what the user may do about the problem, or empty
        Look look;
        // One line telling that this opening put in place the set of a build
        // cut short while it moved it in; empty when there was none.
        QString finished;
        // Opened: the folder was not ready when this workstation came to it,
        // and another built it meanwhile.
        bool builtElsewhere = false;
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

    // Why the database files in path cannot be opened as they are (one
    // missing, emptied, damaged, in the way or from another build, in the
    // words of the start-up), or an empty text. Every opening but a build
    // asks: a lost file is never made anew empty.
    static QString lostFiles(const QString& path);
    // What the start-up tells of a folder it refuses: the problem and what to
    // do about it; empty when the folder can be opened.
    static QString refusal(const QString& path);
    // The mark of the build that made a database file (0 for a file made
    // before builds were marked, or one that cannot be read).
    static quint32 markOf(const QString& file);
    // What a change refused because the data in path is read-only is told.
    static QString readOnlyProblem(const QString& path);
    // True when nothing can be written in path: its file system is mounted
    // read-only, or the system made it so after a fault of its disk.
    static bool onReadOnlyDisk(const QString& path);
    // The longest path of a data folder (links followed) whose files SQLite
    // opens, or in which a set can be built.
    static int longestPath(bool building);

    // The file that guards looking and building: it stays in the folder, and
    // is to be left there.
    static const QString kLockFile;

private:
    class Lock;
    // Why a step failed and what to do about it; changed when the old set
    // could not be put back whole.
    struct Failure {
        QString problem;
        QString advice;
        bool changed = false;
    };
    Look lookUnlocked() const;
    Failure build(const Fill& fill, bool replace);
    Failure buildSet(const Fill& fill, bool replace);
    Failure placeBuilt(QTemporaryDir& work, bool replace);
    Failure finishPlacing(QString& told);
    void recordSet(quint32 mark);
    QString holdFiles();
    void letGoOfFiles();

    QString path_;
    std::unique_ptr<Lock> lock_;
    std::vector<int> held_;  // the database files this workstation holds open
};
