// Loaded into the program by the tests (LD_PRELOAD) to meet, in a real
// process, what no test can arrange on this machine:
//
// QUELCARE_FAULT_FOLDER  the data folder watched (an absolute path);
// QUELCARE_KILL_AT=N     the program is killed, as a power cut ends it, just
//                        before its Nth removal or rename of an entry of that
//                        folder;
// QUELCARE_REFUSE_AT=N   its Nth removal or rename of an entry of that folder
//                        is refused (EACCES) and does not happen;
// QUELCARE_SYNC_FAILS_AT=N  its Nth sync (fsync, or SQLite's fdatasync) of a
//                        file or folder in the folder (or below it, the folder
//                        too) fails with EIO, as a failing disk does;
// QUELCARE_KILL_AT_SYNC=N  the program is killed just before its Nth such sync;
// QUELCARE_DISK_LEFT=B   once B bytes have been written to files in the folder
//                        (or below it), every further write finds the disk full.
// QUELCARE_DISK_FAULT=F  a file that tells the kernel of a fault of the disk
//                        (its file system's trigger_fs_error), written once:
//                        QUELCARE_DISK_FAULT_AFTER=B when B bytes have been
//                        written to files in the folder (or below it), or
//                        QUELCARE_DISK_FAULT_AT_SYNC=N just before the Nth sync.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

const char* folder()
{
    static const char* f = std::getenv("QUELCARE_FAULT_FOLDER");
    return f && *f ? f : nullptr;
}

std::string parentOf(const char* path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash == 0 ? 1 : slash);
}

bool inFolder(const char* path)
{
    const char* f = folder();
    return f && path && parentOf(path) == f;
}

long setting(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0;
}

// Counts a step on the folder's entries: false when it is refused. The step
// the program is killed at never happens.
bool step(const char* a, const char* b = nullptr)
{
    static std::atomic<long> steps{0};
    static const long killAt = setting("QUELCARE_KILL_AT");
    static const long refuseAt = setting("QUELCARE_REFUSE_AT");
    if ((killAt <= 0 && refuseAt <= 0) || !(inFolder(a) || inFolder(b)))
        return true;
    const long now = ++steps;
    if (now == killAt)
        ::kill(::getpid(), SIGKILL);
    if (now == refuseAt) {
        errno = EACCES;
        return false;
    }
    return true;
}

// The path an open file has, or an empty text.
std::string pathOf(int fd)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t len = ::readlink(link, path, sizeof path - 1);
    if (len <= 0)
        return std::string();
    path[len] = 0;
    return path;
}

// True for a path in the folder or below it, or the folder itself.
bool underFolder(const std::string& path)
{
    const char* f = folder();
    const size_t fl = f ? std::strlen(f) : 0;
    return f && path.compare(0, fl, f) == 0 && (path.size() == fl || path[fl] == '/');
}

template <typename F>
F next(const char* name);

// Tells the kernel of a fault of the disk, once.
void diskFault()
{
    static std::atomic<bool> told{false};
    const char* trigger = std::getenv("QUELCARE_DISK_FAULT");
    if (!trigger || told.exchange(true))
        return;
    const int fd = ::open(trigger, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        static const char what[] = "a test's fault\n";
        next<ssize_t (*)(int, const void*, size_t)>("write")(fd, what, sizeof what - 1);
        ::close(fd);
    }
}

// Counts a sync of the folder's files: false for the one that fails. The
// sync the program is killed at never happens.
bool synced(int fd)
{
    static std::atomic<long> syncs{0};
    static const long failAt = setting("QUELCARE_SYNC_FAILS_AT");
    static const long killAt = setting("QUELCARE_KILL_AT_SYNC");
    static const long faultAt = setting("QUELCARE_DISK_FAULT_AT_SYNC");
    if ((failAt <= 0 && killAt <= 0 && faultAt <= 0) || !underFolder(pathOf(fd)))
        return true;
    const long now = ++syncs;
    if (now == killAt)
        ::kill(::getpid(), SIGKILL);
    if (now == faultAt)
        diskFault();
    return now != failAt;
}

// Counts what is written to the folder's files, and tells the fault when it is due.
void written(int fd, size_t n)
{
    static const long long after = std::getenv("QUELCARE_DISK_FAULT_AFTER") ? std::atoll(std::getenv("QUELCARE_DISK_FAULT_AFTER")) : -1;
    static std::atomic<long long> total{0};
    if (after < 0 || !underFolder(pathOf(fd)))
        return;
    if ((total += static_cast<long long>(n)) >= after)
        diskFault();
}

// False when a write of n bytes to fd finds the disk full.
bool roomFor(int fd, size_t n)
{
    static const char* left = std::getenv("QUELCARE_DISK_LEFT");
    static std::atomic<long long> written{0};
    const char* f = folder();
    if (!left || !f)
        return true;
    const std::string path = pathOf(fd);
    if (path == f || !underFolder(path))
        return true;
    if (written + static_cast<long long>(n) > std::atoll(left))
        return false;
    written += static_cast<long long>(n);
    return true;
}

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int unlink(const char* path)
{
    if (!step(path))
        return -1;
    return next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int dirfd, const char* path, int flags)
{
    if (dirfd == AT_FDCWD && !step(path))
        return -1;
    return next<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
}

int rmdir(const char* path)
{
    if (!step(path))
        return -1;
    return next<int (*)(const char*)>("rmdir")(path);
}

int rename(const char* from, const char* to)
{
    if (!step(from, to))
        return -1;
    return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (fromDir == AT_FDCWD && toDir == AT_FDCWD && !step(from, to))
        return -1;
    return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    if (fromDir == AT_FDCWD && toDir == AT_FDCWD && !step(from, to))
        return -1;
    return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to, flags);
}

int fsync(int fd)
{
    if (!synced(fd)) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd)
{
    if (!synced(fd)) {
        errno = EIO;
        return -1;
    }
    return next<int (*)(int)>("fdatasync")(fd);
}

ssize_t write(int fd, const void* data, size_t n)
{
    written(fd, n);
    if (!roomFor(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t at)
{
    written(fd, n);
    if (!roomFor(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, n, at);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t at)
{
    written(fd, n);
    if (!roomFor(fd, n)) {
        errno = ENOSPC;
        return -1;
    }
    return next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, n, at);
}

} // extern "C"
