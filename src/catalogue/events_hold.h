// The frame of the assembly forms' list refills: screen updating off and the
// forms' handlers held off (blnEventsOn False) for the scope; at its end,
// also when an error leaves it, blnEventsOn gets its saved value back and
// screen updating is switched on.
#pragma once

#include "base/library.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "host/application.h"
#include "runtime/error.h"

namespace kalvo {

class EventsHold {
public:
    explicit EventsHold(Library& lib) : lib_(lib), saved_(lib.state.blnEventsOn) {
        LeaveScreenUpdatingOff(lib_);
        lib_.state.blnEventsOn = false;
    }
    ~EventsHold() {
        lib_.state.blnEventsOn = saved_;
        ScreenUpdatingOn(lib_);
    }
    EventsHold(const EventsHold&) = delete;
    EventsHold& operator=(const EventsHold&) = delete;

private:
    Library& lib_;
    bool saved_;
};

}  // namespace kalvo
