#include "embedded/io/xlsx_workers.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kalvo::embedded::xlsx {

namespace {

// The cores this process may run on, which a machine shared by pinning may
// hold to fewer than it has.
size_t UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

}  // namespace

size_t WorkerCount(size_t jobs) {
    constexpr size_t kMostThreads = 4;
    const size_t cores = std::max<size_t>(UsableCores(), 1);
    return std::min({cores, kMostThreads, std::max<size_t>(jobs, 1)});
}

void RunJobs(size_t count, size_t threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t at = next++; at < count; at = next++) job(at);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min(threads, count);
    helpers.reserve(wanted > 0 ? wanted - 1 : 0);
    try {
        while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
    } catch (...) {
        // No thread or no memory for one: the threads started, the calling
        // one among them, take what the others would have.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace kalvo::embedded::xlsx
