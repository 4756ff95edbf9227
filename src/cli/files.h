// Real files for the embedded host: .xlsx workbooks and the PDF renderer,
// where this build has the libraries for them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct KalvoPdfBackend;

namespace kalvo::embedded {
class EmbeddedHost;
class WorkbookPersistence;
struct ExportRecord;
}  // namespace kalvo::embedded

namespace kalvo::cli {

// True when this build reads and writes .xlsx files.
bool HaveFiles();
// .xlsx files with the template's objects rebuilt on open; nullptr when
// this build has none (the host keeps its files in memory).
std::unique_ptr<embedded::WorkbookPersistence> MakeFilePersistence();
// Lets ExportAsFixedFormat write real PDF files, where this build can.
// `route` sees each export first and gives the file it is written into
// (the name the program gave, or one the command put in its place); it may
// refuse the export with rt::Error.
using ExportRoute = std::function<std::string(const embedded::ExportRecord&)>;
class CommandOutputs;
// `outputs`, when given, holds each PDF back until it commits.
void InstallPdfRenderer(embedded::EmbeddedHost& host, ExportRoute route, CommandOutputs* outputs = nullptr);
// The drawing backend behind that renderer: the kalvo executable loads it
// from beside itself on first use, a program with it linked in has it.
// nullptr, and why in `why`, when there is none.
const KalvoPdfBackend* PdfBackend(std::string& why);
// Has that backend found and its fonts warmed on a thread of its own, for a
// command that knows it will write a PDF; PdfBackend waits for it. Once per
// process; nothing where there is no backend.
void PreloadPdfBackend();
// Has the .xlsx writing library opened on a thread of its own, for a command
// that will save a workbook; nothing where this build writes no files.
void PreloadXlsxWriter();

// The files one command writes (its --save and its PDFs): each is written
// whole into a temporary of its own, and Commit puts them all in place only
// when every one is complete; what is not committed is removed. Where this
// build writes no files, writes go on as they come.
class CommandOutputs {
public:
    CommandOutputs();
    ~CommandOutputs();
    CommandOutputs(const CommandOutputs&) = delete;
    CommandOutputs& operator=(const CommandOutputs&) = delete;

    // Runs write; every file it writes on this thread waits for Commit.
    void Collect(const std::function<void()>& write);
    // Puts every file written in place, or, when one cannot be, none.
    // Throws NotPlaced.
    void Commit();

    struct NotPlaced {
        std::string file;  // where it was to be written, links followed
        std::string reason;
    };

private:
    struct Batch;
    std::unique_ptr<Batch> batch_;
};

// "" when a file can be written at path (the folder of the file it names,
// links followed, exists and is writable, the links do not loop, an
// existing file there is a writable file, and the folder takes the name:
// it fits, in bytes), else why not.
std::string WhyNotWritable(const std::string& path);
// The absolute form of a path, made from the current folder.
std::string AbsolutePath(const std::string& path);

// A file a command reads or writes, with the argument that names it
// ("--save", "BACKUP").
struct NamedFile {
    std::string argument;
    std::string path;
};
// True when two paths name one file: the same file on disk however it is
// reached (links, "./", "..", a hard link), or, for a file not there yet,
// the same name in the same real folder, letter case aside (the folder may
// ignore it).
bool SameFile(const std::string& a, const std::string& b);
// The first of `files` that is the same file as path; nullptr when none is.
const NamedFile* SameFileAs(const std::string& path, const std::vector<NamedFile>& files);
// "" when path names a regular file (or nothing: the caller reports a
// missing file its own way), else why it cannot be read as one.
std::string WhyNotRegular(const std::string& path);

}  // namespace kalvo::cli
