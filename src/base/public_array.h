// A public array of the program: explicit bounds, created (ReDim) and
// released (Erase) as a whole, and an index outside its bounds, or any index
// while it is released, raises error 9 like the macro language's arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/error.h"

namespace kalvo {

template <class T>
class PublicArray {
public:
    // Replaces whatever the array held with fresh elements lower..upper, each
    // T{} (0 or the empty string); never a resize.
    void Allocate(int32_t lower, int32_t upper) {
        lower_ = lower;
        items_.assign(upper >= lower ? static_cast<size_t>(upper - lower) + 1 : 0, T{});
        allocated_ = true;
    }
    void Release() {
        items_.clear();
        items_.shrink_to_fit();
        lower_ = 0;
        allocated_ = false;
    }

    bool IsAllocated() const { return allocated_; }
    int32_t LBound() const {
        RequireAllocated();
        return lower_;
    }
    int32_t UBound() const {
        RequireAllocated();
        return lower_ + static_cast<int32_t>(items_.size()) - 1;
    }
    size_t Size() const { return items_.size(); }

    T& operator[](int32_t index) { return items_[Offset(index)]; }
    const T& operator[](int32_t index) const { return items_[Offset(index)]; }

private:
    void RequireAllocated() const {
        if (!allocated_) throw rt::Error(rt::errSubscript);
    }
    size_t Offset(int32_t index) const {
        RequireAllocated();
        const int64_t offset = static_cast<int64_t>(index) - lower_;
        if (offset < 0 || offset >= static_cast<int64_t>(items_.size())) throw rt::Error(rt::errSubscript);
        return static_cast<size_t>(offset);
    }

    int32_t lower_ = 0;
    std::vector<T> items_;
    bool allocated_ = false;
};

}  // namespace kalvo
