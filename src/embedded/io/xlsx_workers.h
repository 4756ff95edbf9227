// A few threads for the parts of a read that do not depend on each other.
// Internal to the reader.
#pragma once

#include <cstddef>
#include <functional>

namespace kalvo::embedded::xlsx {

// How many threads `jobs` independent jobs are worth: no more than the
// machine's cores, four, or the jobs.
size_t WorkerCount(size_t jobs);

// Runs job(0) to job(count - 1), each once, taken in that order by up to
// `threads` threads, the calling one among them; returns when all are done.
// A job must not throw: it keeps its own outcome. Where no thread can be
// started, the calling thread runs them all.
void RunJobs(size_t count, size_t threads, const std::function<void(size_t)>& job);

}  // namespace kalvo::embedded::xlsx
