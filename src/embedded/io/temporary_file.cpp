#include "embedded/io/temporary_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

namespace kalvo::embedded {

namespace {

// The live temporaries, in fixed storage so the signal handler reads them
// without allocating or locking. A slot is claimed (1) while its name is
// copied in and live (2) once the handler may remove it.
constexpr size_t kSlots = 64;
constexpr size_t kPathBytes = 4096;
struct Slot {
    std::atomic<int> state{0};
    std::array<char, kPathBytes> path{};
};
std::array<Slot, kSlots> slots;

constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
std::array<struct sigaction, kSignals.size()> previous{};

// SIGINT and SIGTERM wait while a temporary is made and listed, and while
// committed files are renamed into place: the outputs of a run are then all
// new or all old, and no temporary is left unlisted. One word, read and
// written by the handler and the threads alike without a lock: the number of
// such sections running, the signal that arrived during them, and whether a
// signal is ending the process (only once no section runs).
std::atomic<unsigned> signalState{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);
constexpr unsigned kSections = 0xFFFF;
constexpr unsigned kSignalShift = 16;
constexpr unsigned kSignal = 0xFFu << kSignalShift;
constexpr unsigned kEnding = 1u << 24;

// Async-signal-safe: unlink, sigaction and raise only. Removes the listed
// temporaries and ends the process as the signal's earlier action would;
// where that action lets the process go on, the sections may run again.
void EndBySignal(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load() == 2) unlink(slot.path.data());
    }
    bool ends = false;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] != signal) continue;
        ends = previous[i].sa_handler == SIG_DFL && (previous[i].sa_flags & SA_SIGINFO) == 0;
        sigaction(signal, &previous[i], nullptr);
    }
    raise(signal);
    if (!ends) signalState.fetch_and(~kEnding);
}

// Ends the process now, or, while a section runs, when the last one ends.
extern "C" void AnswerSignal(int signal) {
    unsigned state = signalState.load();
    unsigned next = 0;
    do {
        const bool holding = (state & kSections) != 0;
        if (holding && (state & kSignal) != 0) return;  // an earlier signal already waits
        next = holding ? state | (static_cast<unsigned>(signal) << kSignalShift) : state | kEnding;
    } while (!signalState.compare_exchange_weak(state, next));
    if ((next & kEnding) != 0) EndBySignal(signal);
}

// While one lives, SIGINT and SIGTERM wait (see `signalState`).
class SignalsWait {
public:
    SignalsWait() {
        unsigned state = signalState.load();
        for (;;) {
            if ((state & kEnding) != 0) {  // a signal is ending the process
                sched_yield();
                state = signalState.load();
            } else if (signalState.compare_exchange_weak(state, state + 1)) {
                return;
            }
        }
    }
    ~SignalsWait() {
        unsigned state = signalState.load();
        unsigned next = 0;
        do {
            next = state - 1;
            if ((next & kSections) == 0 && (next & kSignal) != 0) next = kEnding;
        } while (!signalState.compare_exchange_weak(state, next));
        if (next == kEnding) EndBySignal(static_cast<int>((state & kSignal) >> kSignalShift));
    }
    SignalsWait(const SignalsWait&) = delete;
    SignalsWait& operator=(const SignalsWait&) = delete;
};

// Once per process; a signal that was ignored stays ignored. Neither signal
// interrupts the handling of the other.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < kSignals.size(); ++i) {
            if (sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = AnswerSignal;
            sigemptyset(&action.sa_mask);
            for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
            sigaction(kSignals[i], &action, nullptr);
        }
    });
}

// -1 when every slot is taken or the name is too long: the temporary is then
// still removed on every failure, only not on a signal.
int Register(const std::string& path) {
    if (path.size() >= kPathBytes) return -1;
    for (size_t i = 0; i < kSlots; ++i) {
        int expected = 0;
        if (!slots[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(slots[i].path.data(), path.c_str(), path.size() + 1);
        slots[i].state.store(2);
        return static_cast<int>(i);
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0) slots[static_cast<size_t>(slot)].state.store(0);
}

// what() is the system's reason, after `why` when one is given.
[[noreturn]] void FailWithErrno(int error, const std::string& why = {}) {
    if (why.empty()) throw std::system_error(error, std::generic_category());
    throw std::system_error(error, std::generic_category(), why);
}

// Flushes a file or folder by name; false with errno set on failure.
bool Sync(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kSuffix = ".part";
constexpr size_t kUniqueLetters = 6;

// The target's name shortened from its end, on a character's first byte,
// so that "<stem>.XXXXXX.part" stays within the folder's longest name.
std::string Stem(const std::string& target) {
    const std::string folder = FolderOf(target);
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    const size_t limit = most > 0 ? static_cast<size_t>(most) : 255;
    const size_t added = 1 + kUniqueLetters + kSuffix.size();
    const std::string name = FileNameOf(target);
    if (name.size() + added <= limit) return target;
    size_t keep = limit > added ? limit - added : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    return target.substr(0, target.size() - name.size() + keep);
}

std::string UniqueLetters() {
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string letters(kUniqueLetters, ' ');
    for (char& c : letters) c = kLetters[random() % kLetters.size()];
    return letters;
}

// Made with the mode the umask leaves of 0666 (and any default ACL of the
// folder), as any new file of the user's.
int CreateUnique(const std::string& stem, std::string& path) {
    constexpr int kAttempts = 100;
    for (int i = 0; i < kAttempts; ++i) {
        path = stem + "." + UniqueLetters() + std::string(kSuffix);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A folder with the sticky bit lets only a file's owner (or the folder's,
// or root) replace it: true when it keeps target, another user's file, from
// this process.
bool StickyKeeps(const std::string& target) {
    struct stat folder {};
    struct stat file {};
    return stat(FolderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           folder.st_uid != geteuid() && geteuid() != 0 && lstat(target.c_str(), &file) == 0 &&
           file.st_uid != geteuid();
}

constexpr const char* kStickyReason =
    "the file belongs to another user, and its folder lets only a file's owner replace it";

// The file a write to path lands in: symbolic links followed, to a file that
// is there or one the write makes; the links stay.
std::string FollowLinks(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the kernel gives up on a loop
    std::string file = path;
    std::vector<char> link(PATH_MAX);
    for (int i = 0; i < kMostLinks; ++i) {
        struct stat status {};
        if (lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
        const ssize_t length = readlink(file.c_str(), link.data(), link.size());
        if (length <= 0) FailWithErrno(length < 0 ? errno : ENOENT);
        const std::string named(link.data(), static_cast<size_t>(length));
        file = named.front() == '/' ? named : FolderOf(file) + "/" + named;
    }
    FailWithErrno(ELOOP);
}

// A file replaced keeps its permissions, and its owner and group where the
// process may give them (a user may give only a group of their own). The
// mode comes last: a change of owner clears the set-id bits.
void KeepOwnerAndMode(int fd, const std::string& target) {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0) return;
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither: the temporary stays this user's, as a new file would be.
    }
    fchmod(fd, old.st_mode & 07777);
}

// Renames a complete temporary over its target and flushes their folder.
void Replace(const std::string& path, const std::string& target) {
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if ((error == EPERM || error == EACCES) && StickyKeeps(target)) FailWithErrno(error, kStickyReason);
        FailWithErrno(error);
    }
    // The rename itself reaches the disk with its folder; a folder that cannot
    // be flushed does not undo a complete file.
    Sync(FolderOf(target), O_RDONLY | O_DIRECTORY);
}

// What would refuse the rename over target, asked of every file of a batch
// before the first is renamed.
void CheckReplaceable(const std::string& target) {
    if (access(FolderOf(target).c_str(), W_OK | X_OK) != 0) FailWithErrno(errno);
    if (StickyKeeps(target)) FailWithErrno(EPERM, kStickyReason);
}

thread_local OutputBatch* collecting = nullptr;

}  // namespace

int RefusedTarget(const std::string& path) {
    if (path.find('\0') != std::string::npos) return EINVAL;
    const std::string name = FileNameOf(path);
    if (name.empty() || name == "." || name == "..") return EISDIR;
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return EISDIR;
    // The folder's own limits; a folder not there is left to the making of
    // the file, which names it.
    const std::string folder = FolderOf(path);
    errno = 0;
    const long longestName = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longestName < 0 && errno == ENAMETOOLONG) return ENAMETOOLONG;
    if (longestName > 0 && name.size() > static_cast<size_t>(longestName)) return ENAMETOOLONG;
    const long longestPath = pathconf(folder.c_str(), _PC_PATH_MAX);
    const size_t most = longestPath > 0 ? static_cast<size_t>(longestPath) : PATH_MAX;
    if (path.size() >= most) return ENAMETOOLONG;  // the limit counts the closing NUL
    return 0;
}

TemporaryFile::TemporaryFile(const std::string& target) : target_(FollowLinks(target)) {
    if (const int error = RefusedTarget(target_)) FailWithErrno(error);
    // A sticky folder that keeps another user's file would refuse the
    // rename: that is known now, so it is said before the file is written.
    // (Making the temporary tries the folder's own permissions.)
    if (StickyKeeps(target_)) FailWithErrno(EPERM, kStickyReason);
    InstallHandlers();
    // Listed as it is made, before anything is written into it: a signal
    // meanwhile waits until the handler can remove it.
    const std::string stem = Stem(target_);
    int fd = -1;
    int error = 0;
    {
        const SignalsWait listing;
        fd = CreateUnique(stem, path_);
        error = errno;
        if (fd >= 0) slot_ = Register(path_);
    }
    if (fd < 0) FailWithErrno(error);
    KeepOwnerAndMode(fd, target_);
    close(fd);
}

TemporaryFile::~TemporaryFile() {
    if (!committed_) unlink(path_.c_str());
    Unregister(slot_);
}

void TemporaryFile::Commit() {
    if (!Sync(path_, O_RDONLY)) FailWithErrno(errno);
    if (collecting != nullptr) {
        collecting->Take({path_, target_, slot_});
    } else {
        const SignalsWait renaming;
        Replace(path_, target_);
        Unregister(slot_);
    }
    committed_ = true;
    slot_ = -1;
}

// A held temporary thrown away: its file removed, its cleanup slot freed.
void OutputBatch::Discard(const Held& held) {
    unlink(held.path.c_str());
    Unregister(held.slot);
}

OutputBatch::~OutputBatch() {
    for (const Held& held : held_) Discard(held);
}

void OutputBatch::Take(Held held) {
    for (auto earlier = held_.begin(); earlier != held_.end(); ++earlier) {
        if (earlier->target != held.target) continue;
        Discard(*earlier);
        held_.erase(earlier);
        break;
    }
    held_.push_back(std::move(held));
}

void OutputBatch::Commit() {
    // A signal now waits until every file is in place, or until one fails.
    const SignalsWait renaming;
    for (const Held& held : held_) {
        try {
            CheckReplaceable(held.target);
        } catch (const std::system_error& e) {
            throw NotPlaced(held.target, e);
        }
    }
    while (!held_.empty()) {
        const Held& held = held_.front();
        try {
            Replace(held.path, held.target);
        } catch (const std::system_error& e) {
            throw NotPlaced(held.target, e);
        }
        Unregister(held.slot);
        held_.erase(held_.begin());
    }
}

OutputBatch::Collecting::Collecting(OutputBatch* batch) : previous_(collecting) { collecting = batch; }

OutputBatch::Collecting::~Collecting() { collecting = previous_; }

}  // namespace kalvo::embedded
