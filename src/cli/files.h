// Real files for the embedded host: .xlsx workbooks and the PDF renderer,
// where this build has the libraries for them.
#pragma once

#include <memory>
#include <string>

namespace kalvo::embedded {
class EmbeddedHost;
class WorkbookPersistence;
}  // namespace kalvo::embedded

namespace kalvo::cli {

// True when this build reads and writes .xlsx files.
bool HaveFiles();
// .xlsx files with the template's objects rebuilt on open; nullptr when
// this build has none (the host keeps its files in memory).
std::unique_ptr<embedded::WorkbookPersistence> MakeFilePersistence();
// Lets ExportAsFixedFormat write real PDF files, where this build can.
void InstallPdfRenderer(embedded::EmbeddedHost& host);

// "" when a file can be written at path (its folder exists and is writable,
// and an existing file there is a writable file), else why not.
std::string WhyNotWritable(const std::string& path);
// The absolute form of a path, made from the current folder.
std::string AbsolutePath(const std::string& path);

}  // namespace kalvo::cli
