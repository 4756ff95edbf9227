#include "embedded/clock.h"

#include <algorithm>

namespace kalvo::embedded {

namespace {
constexpr double kSecondsPerDay = 86400.0;
// A timer set for "now + 1 second" is due after advancing one second even
// though the serials differ in the last bits.
constexpr double kDueTolerance = 0.001 / kSecondsPerDay;
}  // namespace

void ScriptedClock::AdvanceSeconds(double seconds) { now_.serial += seconds / kSecondsPerDay; }

void TimerQueue::Schedule(rt::Date when, std::string_view macro) {
    pending_.push_back({when, std::string(macro), nextSequence_++});
}

int TimerQueue::RunDue(rt::Date now, const std::function<void(std::string_view)>& run) {
    // Only timers scheduled before the pass began: a macro that schedules
    // itself again for now runs once per pass, not forever inside one.
    const uint64_t horizon = nextSequence_;
    int count = 0;
    for (;;) {
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->sequence >= horizon || it->when.serial > now.serial + kDueTolerance) continue;
            if (due == pending_.end() || it->when.serial < due->when.serial ||
                (it->when.serial == due->when.serial && it->sequence < due->sequence))
                due = it;
        }
        if (due == pending_.end()) return count;
        const std::string macro = due->macro;
        pending_.erase(due);
        ++count;
        run(macro);
    }
}

}  // namespace kalvo::embedded
