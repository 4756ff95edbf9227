#include "embedded/io/temporary_file.h"

#include <fcntl.h>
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

// Async-signal-safe: unlink, sigaction and raise only.
extern "C" void RemoveTemporariesAndReraise(int signal) {
    for (Slot& slot : slots) {
        if (slot.state.load() == 2) unlink(slot.path.data());
    }
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
    }
    raise(signal);
}

// Once per process; a signal that was ignored stays ignored.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < kSignals.size(); ++i) {
            if (sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = RemoveTemporariesAndReraise;
            sigemptyset(&action.sa_mask);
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

// A rename refused in a folder with the sticky bit, over a file of another
// user: the folder lets only the file's owner replace it.
bool StickyRefusal(int error, const std::string& target) {
    if (error != EPERM && error != EACCES) return false;
    struct stat folder {};
    struct stat file {};
    return stat(FolderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           lstat(target.c_str(), &file) == 0 && file.st_uid != geteuid();
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    InstallHandlers();
    // Listed right after it is made, before anything is written into it.
    const int fd = CreateUnique(Stem(target), path_);
    if (fd < 0) FailWithErrno(errno);
    slot_ = Register(path_);
    // A file replaced keeps its own permissions.
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    close(fd);
}

TemporaryFile::~TemporaryFile() {
    if (!committed_) unlink(path_.c_str());
    Unregister(slot_);
}

void TemporaryFile::Commit() {
    if (!Sync(path_, O_RDONLY)) FailWithErrno(errno);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        if (StickyRefusal(error, target_))
            FailWithErrno(error, "the file belongs to another user, and its folder lets only a file's owner replace it");
        FailWithErrno(error);
    }
    committed_ = true;
    Unregister(slot_);
    slot_ = -1;
    // The rename itself reaches the disk with its folder; a folder that cannot
    // be flushed does not undo a complete file.
    Sync(FolderOf(target_), O_RDONLY | O_DIRECTORY);
}

}  // namespace kalvo::embedded
