// The kalvo commands, callable from main and from tests. Each returns the
// process's exit code (0 done, 1 the run failed) and writes its errors to
// `err` as "kalvo: <file>[:<line>]: <what>", whatever goes wrong: no error
// escapes a command.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "runtime/variant.h"

namespace kalvo::embedded {
class EmbeddedHost;
}

namespace kalvo::cli {

struct CommandContext {
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    bool progress = false;               // progress lines on err
    std::optional<rt::Date> start;       // the clock; the local time when absent
    // Tests: run on the fresh host before the workbook is opened.
    std::function<void(embedded::EmbeddedHost&)> prepareHost;
};

int RunNew(const CommandContext& context, const std::string& file);

struct RunOptions {
    std::string script{};
    std::string workbook{};                 // "" for the default workbook
    std::string save{};                     // "" for none
    std::string folder{};                   // the default workbook's folder; "" for the save folder or "."
    std::optional<int32_t> answers{};       // the answer of boxes no line answered
};
int RunScript(const CommandContext& context, const RunOptions& options);

struct BoqOptions {
    std::string backup{};
    std::string save{};  // "" for none
    std::string pdf{};   // "" for none
};
int RunBoq(const CommandContext& context, const BoqOptions& options);

// The list of sheets, or a sheet's used range and then its controls.
int RunShow(const CommandContext& context, const std::string& file, const std::string& sheet);

int RunSelfCheckCommand(const CommandContext& context);

}  // namespace kalvo::cli
