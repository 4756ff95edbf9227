// Runtime errors: the one exception type of the system, and the Err object.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace kalvo::rt {

// Error numbers the runtime and the host raise.
inline constexpr int32_t errInvalidCall = 5;
inline constexpr int32_t errOverflow = 6;
inline constexpr int32_t errOutOfMemory = 7;
inline constexpr int32_t errSubscript = 9;
inline constexpr int32_t errDivByZero = 11;
inline constexpr int32_t errTypeMismatch = 13;
inline constexpr int32_t errObjectNotSet = 91;
inline constexpr int32_t errInvalidPattern = 93;  // Like with an unclosed [
inline constexpr int32_t errInvalidNull = 94;
inline constexpr int32_t errObjectRequired = 424;
inline constexpr int32_t errInvalidPicture = 481;
inline constexpr int32_t errNoMember = 438;
inline constexpr int32_t errHostRefused = 1004;
// Errors a procedure raises itself start here (the object-defined range).
inline constexpr int32_t vbObjectError = -2147221504;

// The standard description of an error number ("Overflow", "Type mismatch"...).
std::string DefaultDescription(int32_t number);

class Error : public std::runtime_error {
public:
    explicit Error(int32_t number);
    Error(int32_t number, std::string description);
    int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }

private:
    int32_t number_;
    std::string description_;
};

// The last error recorded by a skipped step (the language's Err object).
// One for the process: the library runs on the host's one thread.
class ErrObject {
public:
    int32_t Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    void Clear() noexcept;
    void Set(const Error& e);
    [[noreturn]] void Raise(int32_t number, std::string description = {});

private:
    int32_t number_ = 0;
    std::string description_;
};

ErrObject& Err();

// Runs one statement under resume-next: an Error it raises is recorded in Err
// and swallowed. Returns true when the statement completed.
template <class F>
bool Step(F&& statement) {
    try {
        std::forward<F>(statement)();
        return true;
    } catch (const Error& e) {
        Err().Set(e);
        return false;
    }
}

// The If test under resume-next: a test that raises counts as met (the branch
// is entered). Use only where a behaviour rests on that rule.
template <class F>
bool TestOrMet(F&& test) {
    try {
        return static_cast<bool>(std::forward<F>(test)());
    } catch (const Error& e) {
        Err().Set(e);
        return true;
    }
}

}  // namespace kalvo::rt
