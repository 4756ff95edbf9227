// An owned reference to an automation object: AddRef when taken, Release
// when dropped, so no path forgets either.
#pragma once

#include <utility>

#include <oaidl.h>

namespace kalvo::automation {

class DispatchPtr {
public:
    DispatchPtr() = default;
    // Adds a reference to a borrowed pointer.
    static DispatchPtr Borrowed(IDispatch* p) {
        if (p != nullptr) p->AddRef();
        return DispatchPtr(p);
    }
    // Takes over a reference the caller already holds (a returned object).
    static DispatchPtr Adopted(IDispatch* p) { return DispatchPtr(p); }

    DispatchPtr(const DispatchPtr& other) : p_(other.p_) {
        if (p_ != nullptr) p_->AddRef();
    }
    DispatchPtr(DispatchPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    DispatchPtr& operator=(DispatchPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~DispatchPtr() {
        if (p_ != nullptr) p_->Release();
    }

    IDispatch* Get() const { return p_; }
    IDispatch* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    explicit DispatchPtr(IDispatch* p) : p_(p) {}
    IDispatch* p_ = nullptr;
};

}  // namespace kalvo::automation
