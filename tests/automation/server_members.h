// Helpers that describe a test server object's members.
#pragma once

#include <functional>
#include <string>

#include "runtime/variant.h"
#include "test_server.h"

namespace kalvo::testing::members {

using Get = std::function<rt::Variant()>;
using Set = std::function<void(const rt::Variant&)>;

// A property (readable, and writable with a setter).
inline void Prop(ServerObject& o, std::string name, Get get, Set set = {}) {
    ServerObject::Putter put;
    if (set) put = [set](ServerCall& c) { set(*c.value); };
    o.Member(
        std::move(name), [get](ServerCall&) { return get(); }, std::move(put));
}

// A method, or a property with arguments.
inline void Method(ServerObject& o, std::string name, ServerObject::Getter run) {
    o.Member(std::move(name), std::move(run));
}

// A method without a result.
inline void Action(ServerObject& o, std::string name, std::function<void(ServerCall&)> run) {
    o.Member(std::move(name), [run](ServerCall& c) {
        run(c);
        return rt::Variant();
    });
}

inline rt::Variant Obj(rt::Object* object) { return rt::Variant(object); }
inline rt::Variant Obj(rt::Object& object) { return rt::Variant(&object); }

// A collection value: Count and the default member (also Item) by key.
inline rt::Variant Collection(TestServer& server, std::string type, std::function<int32_t()> count,
                              std::function<rt::Variant(const rt::Variant&)> item) {
    ServerObject& o = server.MakeTransient(std::move(type));
    Prop(o, "Count", std::move(count));
    Method(o, "", [item](ServerCall& c) { return item(c.Arg(0)); });
    Method(o, "Item", [item](ServerCall& c) { return item(c.Arg(0)); });
    return Obj(o);
}

}  // namespace kalvo::testing::members
