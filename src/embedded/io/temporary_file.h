// A file written under a unique temporary name in its target's folder and
// renamed over the target only when complete, so a failed or killed write
// leaves the old target as it was and two writers of one name never share
// a temporary. Until it is committed or destroyed the temporary is listed
// where a SIGINT or SIGTERM handler removes it before the process ends.
#pragma once

#include <string>

namespace kalvo::embedded {

class TemporaryFile {
public:
    // Creates "<target>.XXXXXX.part" (the target's name shortened when that
    // would be longer than the folder allows) with the old target's
    // permissions, or those the umask gives a new file. Throws
    // std::system_error; its what() is the reason to show.
    explicit TemporaryFile(const std::string& target);
    // Removes the temporary unless it was committed.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    // Flushes the temporary to the disk and renames it over the target.
    // Throws std::system_error; its what() is the reason to show (a sticky
    // folder that keeps another user's file is named as such).
    void Commit();

private:
    std::string target_;
    std::string path_;
    int slot_ = -1;
    bool committed_ = false;
};

}  // namespace kalvo::embedded
