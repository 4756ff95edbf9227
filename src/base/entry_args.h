// Entry declarations: turn a procedure with its natural C++ signature into
// an EntryThunk that takes the workbook's Variant arguments.
//
// Parameter types and how an argument reaches them:
//   int16_t, int32_t, double, bool, std::string   CInt, CLng, CDbl, CBool, CStr
//   T& of those (by reference)                     converted in, written back after the call
//   rt::Variant&, const rt::Variant&               the argument itself
//   PublicArray<T>&                                from a 1-D array, written back
//   H& / H* for a host object type H               the object (H* also takes Nothing)
// A Function may return H* for a host object type H: an Object Variant, or
// Nothing for nullptr.
// A missing argument raises 449, a surplus one 450. Bound values come right
// after the library and the own form; so does the row number of a row
// handler (RowHandler), converted to the routine's integer type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/public_array.h"
#include "base/registry.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo {

inline constexpr int32_t errArgumentNotOptional = 449;
inline constexpr int32_t errWrongArgumentCount = 450;

namespace entry_detail {

template <class T>
struct Convert;

template <>
struct Convert<int16_t> {
    static int16_t From(const rt::Variant& v) { return rt::CInt(v); }
    static rt::Variant To(int16_t x) { return x; }
};
template <>
struct Convert<int32_t> {
    static int32_t From(const rt::Variant& v) { return rt::CLng(v); }
    static rt::Variant To(int32_t x) { return x; }
};
template <>
struct Convert<double> {
    static double From(const rt::Variant& v) { return rt::CDbl(v); }
    static rt::Variant To(double x) { return x; }
};
template <>
struct Convert<bool> {
    static bool From(const rt::Variant& v) { return rt::CBool(v); }
    static rt::Variant To(bool x) { return x; }
};
template <>
struct Convert<std::string> {
    static std::string From(const rt::Variant& v) { return rt::CStr(v); }
    static rt::Variant To(const std::string& x) { return x; }
};
template <>
struct Convert<rt::Variant> {
    static rt::Variant From(const rt::Variant& v) { return v; }
    static rt::Variant To(const rt::Variant& x) { return x; }
};
template <class T>
struct Convert<PublicArray<T>> {
    static PublicArray<T> From(const rt::Variant& v) {
        if (!v.IsArray() || v.AsArray().Dimensions() != 1) throw rt::Error(rt::errTypeMismatch);
        const rt::Array& source = v.AsArray();
        PublicArray<T> array;
        array.Allocate(source.LBound(), source.UBound());
        for (int32_t i = source.LBound(); i <= source.UBound(); ++i) array[i] = Convert<T>::From(source.At(i));
        return array;
    }
    static rt::Variant To(const PublicArray<T>& array) {
        if (!array.IsAllocated()) return rt::Array();
        rt::Array target(array.LBound(), array.UBound());
        for (int32_t i = array.LBound(); i <= array.UBound(); ++i) target.At(i) = Convert<T>::To(array[i]);
        return target;
    }
};

template <class T>
concept HostObject = std::is_base_of_v<rt::Object, std::remove_cv_t<T>>;

// The host object an argument holds: Nothing gives nullptr; any other kind
// of value raises 424, an object of another type 13.
template <class H>
H* ObjectFrom(const rt::Variant& v) {
    if (!v.IsObject()) throw rt::Error(rt::errObjectRequired);
    rt::Object* object = v.AsObject();
    if (object == nullptr) return nullptr;
    auto* typed = dynamic_cast<H*>(object);
    if (typed == nullptr) throw rt::Error(rt::errTypeMismatch);
    return typed;
}

// A host object a Function returns becomes an Object Variant; nullptr is
// Nothing.
template <class H>
requires HostObject<H>
struct Convert<H*> {
    static rt::Variant To(H* object) { return rt::Variant(static_cast<rt::Object*>(object)); }
};

// Arg<P> holds one argument converted for a parameter of type P: get() is
// what the procedure receives, Commit() writes a by-reference value back.
template <class P>
struct Arg {  // by value or const reference
    using T = std::remove_cvref_t<P>;
    explicit Arg(rt::Variant& v) : value(Convert<T>::From(v)) {}
    T& get() { return value; }
    void Commit() {}
    T value;
};

template <class T>
requires(!HostObject<T> && !std::is_const_v<T> &&
         !std::is_same_v<T, rt::Variant>) struct Arg<T&> {  // by reference: written back after the call
    explicit Arg(rt::Variant& v) : value(Convert<T>::From(v)), source(&v) {}
    T& get() { return value; }
    void Commit() { *source = Convert<T>::To(value); }
    T value;
    rt::Variant* source;
};

template <>
struct Arg<rt::Variant&> {
    explicit Arg(rt::Variant& v) : source(&v) {}
    rt::Variant& get() { return *source; }
    void Commit() {}
    rt::Variant* source;
};

template <>
struct Arg<const rt::Variant&> : Arg<rt::Variant&> {
    using Arg<rt::Variant&>::Arg;
};

template <HostObject H>
struct Arg<H&> {
    explicit Arg(rt::Variant& v) : object(ObjectFrom<std::remove_cv_t<H>>(v)) {
        if (object == nullptr) throw rt::Error(rt::errObjectNotSet);
    }
    H& get() { return *object; }
    void Commit() {}
    H* object;
};

template <HostObject H>
struct Arg<H*> {
    explicit Arg(rt::Variant& v) : object(ObjectFrom<std::remove_cv_t<H>>(v)) {}
    H*& get() { return object; }
    void Commit() {}
    H* object;
};

template <class... T>
struct TypeList {};

template <size_t N, class List>
struct Drop {
    using type = List;
};
template <size_t N, class Head, class... Tail>
requires(N > 0) struct Drop<N, TypeList<Head, Tail...>> {
    using type = typename Drop<N - 1, TypeList<Tail...>>::type;
};

template <class List>
struct Front;
template <class Head, class... Tail>
struct Front<TypeList<Head, Tail...>> {
    using type = Head;
};

template <class F>
struct Signature;
template <class R, class... P>
struct Signature<R (*)(Library&, P...)> {
    using Result = R;
    using Params = TypeList<P...>;
};

template <class R, class List>
struct Invoker;

template <class R, class... P>
struct Invoker<R, TypeList<P...>> {
    template <class Call>
    static rt::Variant Run(std::span<rt::Variant> args, Call&& call) {
        if (args.size() < sizeof...(P)) throw rt::Error(errArgumentNotOptional);
        if (args.size() > sizeof...(P)) throw rt::Error(errWrongArgumentCount);
        return RunIndexed(args, call, std::index_sequence_for<P...>{});
    }

private:
    template <class Call, size_t... I>
    static rt::Variant RunIndexed([[maybe_unused]] std::span<rt::Variant> args, Call& call, std::index_sequence<I...>) {
        // Braced initialisation converts the arguments left to right.
        std::tuple<Arg<P>...> held{Arg<P>(args[I])...};
        auto commit = [&held] { (std::get<I>(held).Commit(), ...); };
        try {
            if constexpr (std::is_void_v<R>) {
                call(std::get<I>(held).get()...);
                commit();
                return {};
            } else {
                R value = call(std::get<I>(held).get()...);
                commit();
                return Convert<std::remove_cvref_t<R>>::To(value);
            }
        } catch (...) {
            // By-reference arguments keep what the procedure wrote before it failed.
            commit();
            throw;
        }
    }
};

// WithRow: the routine takes the entry's row number right after the form.
template <auto Fn, bool WithForm, bool WithRow, auto... Bound>
rt::Variant Thunk(Library& lib, host::Form* ownForm, [[maybe_unused]] int32_t row, std::span<rt::Variant> args) {
    static_assert(!WithRow || (WithForm && sizeof...(Bound) == 0), "a row handler takes its form, then the row");
    using Sig = Signature<decltype(Fn)>;
    constexpr size_t lead = (WithForm ? 1 : 0) + (WithRow ? 1 : 0) + sizeof...(Bound);
    using Rest = typename Drop<lead, typename Sig::Params>::type;
    return Invoker<typename Sig::Result, Rest>::Run(args, [&](auto&... xs) -> decltype(auto) {
        if constexpr (WithRow) {
            using RowParam = std::remove_cvref_t<typename Front<typename Drop<1, typename Sig::Params>::type>::type>;
            static_assert(std::is_integral_v<RowParam>, "the row number is an Integer or a Long");
            RowParam rowNumber = static_cast<RowParam>(row);
            return Fn(lib, *ownForm, rowNumber, xs...);
        } else if constexpr (WithForm) {
            return Fn(lib, *ownForm, Bound..., xs...);
        } else {
            (void)ownForm;
            return Fn(lib, Bound..., xs...);
        }
    });
}

}  // namespace entry_detail

// One declaration per kind of procedure (see EntryKind).
template <auto Fn, auto... Bound>
constexpr EntryDecl FormHandler(std::string_view name) {
    return {name, EntryKind::FormEvent, &entry_detail::Thunk<Fn, true, false, Bound...>};
}
template <auto Fn, auto... Bound>
constexpr EntryDecl WorkbookHandler(std::string_view name) {
    return {name, EntryKind::WorkbookEvent, &entry_detail::Thunk<Fn, false, false, Bound...>};
}
template <auto Fn, auto... Bound>
constexpr EntryDecl FormProcedure(std::string_view name) {
    return {name, EntryKind::FormProcedure, &entry_detail::Thunk<Fn, true, false, Bound...>};
}
template <auto Fn, auto... Bound>
constexpr EntryDecl StandardProcedure(std::string_view name) {
    return {name, EntryKind::StandardProcedure, &entry_detail::Thunk<Fn, false, false, Bound...>};
}
template <auto Fn, auto... Bound>
constexpr EntryDecl StandardFunction(std::string_view name) {
    return {name, EntryKind::StandardFunction, &entry_detail::Thunk<Fn, false, false, Bound...>};
}
template <auto Fn>
constexpr EntryDecl DocumentFunction(std::string_view name) {
    return {name, EntryKind::DocumentFunction, &entry_detail::Thunk<Fn, false, false>};
}

// The handlers of a row table's column: Fn(lib, form, row, event args...)
// for the controls column & 1 .. column & rows of the form (form events,
// so they test the binding). The row parameter may be int16_t or int32_t.
template <auto Fn>
constexpr RowHandlerDecl RowHandler(std::string_view form, std::string_view column, std::string_view event,
                                    int32_t rows) {
    return {form, column, event, rows, &entry_detail::Thunk<Fn, true, true>};
}

}  // namespace kalvo
