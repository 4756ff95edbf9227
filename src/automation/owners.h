// One owner per kind of automation resource, so no path forgets to give one
// back (a throw included): a reference to a COM interface, a VARIANT, a BSTR.
#pragma once

#include <utility>

#include <oaidl.h>
#include <oleauto.h>

namespace kalvo::automation {

// An owned reference to a COM interface: Release when dropped.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    // Adds a reference to a borrowed pointer.
    static ComPtr Borrowed(I* p) {
        if (p != nullptr) p->AddRef();
        return ComPtr(p);
    }
    // Takes over a reference the caller already holds (a returned object).
    static ComPtr Adopted(I* p) { return ComPtr(p); }
    // The interface `other` answers for iid (QueryInterface); empty when it
    // has none.
    template <class From>
    static ComPtr Queried(From* other, REFIID iid) {
        I* p = nullptr;
        if (other == nullptr || FAILED(other->QueryInterface(iid, reinterpret_cast<void**>(&p)))) return {};
        return ComPtr(p);
    }

    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_ != nullptr) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~ComPtr() {
        if (p_ != nullptr) p_->Release();
    }

    I* Get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // The slot an out parameter fills; whatever was held goes first.
    I** Out() {
        *this = ComPtr();
        return &p_;
    }
    // Gives the reference up without releasing it: for when the object may
    // be gone (the process is ending) and must not be called.
    void Abandon() { p_ = nullptr; }

private:
    explicit ComPtr(I* p) : p_(p) {}
    I* p_ = nullptr;
};

using DispatchPtr = ComPtr<IDispatch>;

// A VARIANT that clears itself.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&v_); }
    ~ScopedVariant() { VariantClear(&v_); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    VARIANT& Get() { return v_; }
    const VARIANT& Get() const { return v_; }
    // Hands the content over (to a slot that owns it from now on).
    VARIANT Release() {
        VARIANT out = v_;
        VariantInit(&v_);
        return out;
    }

private:
    VARIANT v_;
};

// A BSTR that frees itself.
class ScopedBstr {
public:
    ScopedBstr() = default;
    explicit ScopedBstr(BSTR text) : text_(text) {}
    ~ScopedBstr() { SysFreeString(text_); }
    ScopedBstr(const ScopedBstr&) = delete;
    ScopedBstr& operator=(const ScopedBstr&) = delete;
    BSTR Get() const { return text_; }
    // The slot an out parameter fills; whatever was held goes first.
    BSTR* Out() {
        SysFreeString(std::exchange(text_, nullptr));
        return &text_;
    }

private:
    BSTR text_ = nullptr;
};

}  // namespace kalvo::automation
