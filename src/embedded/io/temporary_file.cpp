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

[[noreturn]] void FailWithErrno(int error) { throw std::system_error(error, std::generic_category()); }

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

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    InstallHandlers();
    std::string pattern = target + ".XXXXXX.part";
    // Listed right after it is made, before anything is written into it.
    const int fd = mkstemps(pattern.data(), 5);
    if (fd < 0) FailWithErrno(errno);
    path_ = pattern;
    slot_ = Register(path_);
    struct stat old {};
    const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    fchmod(fd, mode);
    close(fd);
}

TemporaryFile::~TemporaryFile() {
    if (!committed_) unlink(path_.c_str());
    Unregister(slot_);
}

void TemporaryFile::Commit() {
    if (!Sync(path_, O_RDONLY)) FailWithErrno(errno);
    if (std::rename(path_.c_str(), target_.c_str()) != 0) FailWithErrno(errno);
    committed_ = true;
    Unregister(slot_);
    slot_ = -1;
    // The rename itself reaches the disk with its folder; a folder that cannot
    // be flushed does not undo a complete file.
    Sync(FolderOf(target_), O_RDONLY | O_DIRECTORY);
}

}  // namespace kalvo::embedded
