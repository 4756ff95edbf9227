// A file written under a unique temporary name in its target's folder and
// renamed over the target only when complete (or, for the outputs of one
// run, when all of them are), so a failed or killed write
// leaves the old target as it was and two writers of one name never share
// a temporary. Until it is committed or destroyed the temporary is listed
// where a SIGINT or SIGTERM handler removes it before the process ends; a
// signal that arrives while files are renamed into place waits until they
// are (SIGKILL cannot be caught: it may leave a temporary behind).
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace kalvo::embedded {

// What the file system would refuse of a file written at `path`, known
// before anything is written: 0 when nothing, else the errno that making or
// renaming the file would end in. ENAMETOOLONG: the file's name or the
// whole path passes its folder's limits, counted in bytes; EISDIR: the path
// names no file ("", ".", ".." or a folder that is there); EINVAL: a NUL
// byte, which no name holds (the name would end there).
int RefusedTarget(const std::string& path);

class TemporaryFile {
public:
    // Creates "<target>.XXXXXX.part" (the target's name shortened when that
    // would be longer than the folder allows) beside the file the target
    // names: a symbolic link is followed to the file it names, there or not,
    // and stays a link. The temporary takes the old file's permissions, and
    // its owner and group where the process may give them, or what the umask
    // gives a new file. The target itself is checked first (RefusedTarget,
    // and a sticky folder that keeps another user's file), so a file that
    // could never be put in place fails here, not when it is committed.
    // Throws std::system_error; its what() is the reason to show.
    explicit TemporaryFile(const std::string& target);
    // Removes the temporary unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // Flushes the temporary to the disk and renames it over the target; while
    // an OutputBatch collects on this thread, leaves it to that batch instead.
    // Throws std::system_error; its what() is the reason to show (a sticky
    // folder that keeps another user's file is named as such).
    void Commit();

private:
    std::string target_;
    std::string path_;
    int slot_ = -1;
    bool committed_ = false;
};

// The files of one run, each complete before any replaces what it names:
// while a batch collects on a thread, a TemporaryFile committed there is
// flushed and left to the batch, whose Commit puts them all in place; what
// it never committed is removed with it (and, like any temporary, on SIGINT
// or SIGTERM).
class OutputBatch {
public:
    OutputBatch() = default;
    ~OutputBatch();
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    // Checks first that every file can be replaced, then renames each over
    // its target in the order they were written; SIGINT and SIGTERM wait
    // until it returns. Throws NotPlaced.
    void Commit();

    // A file of the batch that could not be put in place, and why.
    struct NotPlaced : std::system_error {
        NotPlaced(std::string file, const std::system_error& reason)
            : std::system_error(reason), target(std::move(file)) {}
        std::string target;
    };

    // While one lives, TemporaryFile::Commit on this thread leaves its file
    // to `batch` (nullptr: to none, as without one).
    class Collecting {
    public:
        explicit Collecting(OutputBatch* batch);
        ~Collecting();
        Collecting(const Collecting&) = delete;
        Collecting& operator=(const Collecting&) = delete;

    private:
        OutputBatch* previous_;
    };

private:
    friend class TemporaryFile;
    struct Held {
        std::string path;
        std::string target;
        int slot;
    };
    // A later file for the same target takes the earlier one's place.
    void Take(Held held);
    static void Discard(const Held& held);

    std::vector<Held> held_;
};

}  // namespace kalvo::embedded
