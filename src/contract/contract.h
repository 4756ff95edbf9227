// The boundary's numbers as the library and the C++ hosts spell them: the
// completion statuses of KalvoInvoke, the host object kinds, the service
// types and the create-object service's class numbers. The public C header
// (contract/kalvocore.h) has the same under KALVO_* names; contract/api.h
// holds the two to each other. Free of the platform's headers, so every
// layer of the library can include it.
#pragma once

#include <cstdint>

namespace kalvo {

// Completion status of an invoke (the result of KalvoInvoke).
inline constexpr int32_t kEntryNotRun = 0;     // an event while the library is not bound: nothing ran
inline constexpr int32_t kEntryCompleted = 1;  // the procedure ran to its end
inline constexpr int32_t kEntryFailed = 2;     // an error escaped the procedure and ended it
inline constexpr int32_t kEntryUnknown = -1;   // no procedure of that name (an event with no handler)

// SetThisWorkbook's answer to a program workbook while another open one has
// the library: nothing of the library changed, and the user has been told
// which workbook has it. The workbook's code then hands the library nothing
// until it is closed and opened again.
inline constexpr int32_t kBoundToAnotherWorkbook = 70;

// Host object kinds (RegisterHostObject). Kind 3 is the program's own
// workbook; the library keeps the other stored kinds for the host, unused.
inline constexpr uint32_t kHostObjectWorkbook = 3;

// Host form services (RegisterHostCallback), types 1 to 5; the signatures of
// the three that are used are in contract/kalvocore.h.
inline constexpr uint32_t kServiceLoadedForms = 1;
inline constexpr uint32_t kServiceUnloadForm = 2;
inline constexpr uint32_t kServiceCreateObject = 4;
inline constexpr bool IsHostServiceType(uint32_t type) { return type >= 1 && type <= 5; }

// Class numbers of the create-object service: 0..25 the forms, 26 Collection.
inline constexpr int32_t kClassCollection = 26;

}  // namespace kalvo
