// The scripted clock and the OnTime timer queue. The driver advances the
// clock; due timers run when the driver asks (after each user action).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/variant.h"

namespace kalvo::embedded {

class ScriptedClock {
public:
    explicit ScriptedClock(rt::Date start) : now_(start) {}
    rt::Date Now() const { return now_; }
    void Set(rt::Date now) { now_ = now; }
    void AdvanceSeconds(double seconds);

private:
    rt::Date now_;
};

class TimerQueue {
public:
    struct Timer {
        rt::Date when;
        std::string macro;
        uint64_t sequence = 0;  // order of scheduling, for timers due at the same time
    };

    void Schedule(rt::Date when, std::string_view macro);
    // Runs every timer that is due at `now` and was scheduled before the
    // pass began (earliest first; a timer runs once and leaves the queue
    // before it runs); one scheduled by a macro of the pass waits for the
    // next pass. Returns how many ran.
    int RunDue(rt::Date now, const std::function<void(std::string_view)>& run);
    const std::vector<Timer>& Pending() const { return pending_; }
    void Clear() { pending_.clear(); }

private:
    std::vector<Timer> pending_;
    uint64_t nextSequence_ = 0;
};

}  // namespace kalvo::embedded
