// Runs commands as whole processes and prints, for each, the medians of N
// timed runs: wall time (fork to reaped), CPU time (user + system) and
// peak memory (max RSS), the last two from wait4. With several commands
// the runs alternate (A B A B ...), so a change in the machine's load
// weighs on each alike; each command has one untimed warm-up run first.
//   proc_stats N [-C DIR] COMMAND [ARG...] [--- [-C DIR] COMMAND [ARG...]]...
// prints one line a command: "ms=<wall> cpu_ms=<cpu> rss_mb=<peak>".
// -C runs the command in DIR. Output goes to /dev/null; a failed run stops
// it with the command's exit status.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Command {
    const char* dir = nullptr;
    std::vector<char*> argv;  // null-terminated
    std::vector<double> wall, cpu, peak;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// One run; false when it could not run or failed.
bool Run(Command& command, bool timed) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (command.dir != nullptr && chdir(command.dir) != 0) _exit(126);
        execvp(command.argv[0], command.argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("wait4");
        return false;
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "proc_stats: %s failed (status %d)\n", command.argv[0],
                     WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        return false;
    }
    if (timed) {
        command.wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        command.cpu.push_back(Ms(usage.ru_utime) + Ms(usage.ru_stime));
        command.peak.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    return true;
}

std::vector<Command> Parse(int argc, char** argv) {
    std::vector<Command> commands(1);
    for (int i = 2; i < argc; ++i) {
        Command& c = commands.back();
        if (std::string(argv[i]) == "---") {
            commands.emplace_back();
        } else if (c.argv.empty() && c.dir == nullptr && std::string(argv[i]) == "-C" && i + 1 < argc) {
            c.dir = argv[++i];
        } else {
            c.argv.push_back(argv[i]);
        }
    }
    for (Command& c : commands) {
        if (c.argv.empty()) return {};
        c.argv.push_back(nullptr);
    }
    return commands;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 2 ? std::atoi(argv[1]) : 0;
    std::vector<Command> commands = Parse(argc, argv);
    if (runs < 1 || commands.empty()) {
        std::fprintf(stderr, "usage: %s RUNS [-C DIR] COMMAND [ARG...] [--- [-C DIR] COMMAND [ARG...]]...\n", argv[0]);
        return 2;
    }
    for (int i = -1; i < runs; ++i) {
        for (Command& command : commands) {
            if (!Run(command, i >= 0)) return 1;
        }
    }
    for (const Command& c : commands)
        std::printf("ms=%.1f cpu_ms=%.1f rss_mb=%.1f\n", Median(c.wall), Median(c.cpu), Median(c.peak));
    return 0;
}
