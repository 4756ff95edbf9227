// By-reference arguments through the DLL: every kind the platform passes is
// taken, and written back only when the procedure changed it, in the kind
// the caller holds where the value fits there.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <cstring>
#include <string>
#include <vector>

#include "automated_program.h"
#include "test_server.h"

namespace kalvo {
namespace {

// A caller's variable of a kind, filled with a value.
struct Kind {
    const char* name;
    void (*fill)(VARIANT& v, IDispatch* object);
};

const Kind kKinds[] = {
    {"Byte", [](VARIANT& v, IDispatch*) { v.vt = VT_UI1, v.bVal = 1; }},
    {"Integer", [](VARIANT& v, IDispatch*) { v.vt = VT_I2, v.iVal = -1; }},
    {"Long", [](VARIANT& v, IDispatch*) { v.vt = VT_I4, v.lVal = -1; }},
    {"Single", [](VARIANT& v, IDispatch*) { v.vt = VT_R4, v.fltVal = -1.0f; }},
    {"Double", [](VARIANT& v, IDispatch*) { v.vt = VT_R8, v.dblVal = -1.0; }},
    {"Currency", [](VARIANT& v, IDispatch*) { v.vt = VT_CY, v.cyVal.int64 = -10000; }},
    {"LongLong", [](VARIANT& v, IDispatch*) { v.vt = VT_I8, v.llVal = -1; }},
    {"Decimal",
     [](VARIANT& v, IDispatch*) {
         VarDecFromI4(-1, &v.decVal);
         v.vt = VT_DECIMAL;
     }},
    {"Boolean", [](VARIANT& v, IDispatch*) { v.vt = VT_BOOL, v.boolVal = VARIANT_TRUE; }},
    {"String", [](VARIANT& v, IDispatch*) { v.vt = VT_BSTR, v.bstrVal = SysAllocString(L"-1"); }},
    {"Date", [](VARIANT& v, IDispatch*) { v.vt = VT_DATE, v.date = 46000.5; }},
    {"Error", [](VARIANT& v, IDispatch*) { v.vt = VT_ERROR, v.scode = static_cast<SCODE>(0x800A07FAu); }},
    {"object",
     [](VARIANT& v, IDispatch* object) {
         object->AddRef();
         v.vt = VT_DISPATCH, v.pdispVal = object;
     }},
    {"String()",
     [](VARIANT& v, IDispatch*) {
         SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 2);
         for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(names, &i, SysAllocString(L"IPE"));
         v.vt = VT_ARRAY | VT_BSTR, v.parray = names;
     }},
};

// How the caller passes it: the VARIANT itself (the generated code's
// argument array), a reference to a Variant, a reference of its own kind.
enum class Passing { Value, VariantReference, TypedReference };
constexpr Passing kPassings[] = {Passing::Value, Passing::VariantReference, Passing::TypedReference};
const char* NameOf(Passing p) {
    return p == Passing::Value ? "value" : p == Passing::VariantReference ? "ByRef Variant" : "ByRef typed";
}

// The caller's variable and the argument that passes it.
struct Passed {
    Passed(const Kind& kind, Passing how, IDispatch* object) : passing(how) {
        VariantInit(&variable);
        kind.fill(variable, object);
        type = variable.vt;
        decimal = variable.decVal;
        argument = variable;
        if (passing == Passing::VariantReference) argument.vt = VT_BYREF | VT_VARIANT, argument.pvarVal = &variable;
        if (passing == Passing::TypedReference) {
            argument.vt = static_cast<VARTYPE>(VT_BYREF | variable.vt);
            argument.byref = variable.vt == VT_DECIMAL ? static_cast<void*>(&decimal) : &variable.lVal;
        }
    }
    ~Passed() {
        // Passed as a value, the argument holds the variable's content (or
        // what replaced it).
        VariantClear(passing == Passing::Value ? &argument : &variable);
    }
    // The value the caller holds now, in its kind.
    VARIANT Held() {
        VARIANT out;
        VariantInit(&out);
        if (argument.vt == (VT_BYREF | VT_DECIMAL)) {
            out.decVal = decimal;
            out.vt = VT_DECIMAL;
        } else {
            VariantCopyInd(&out, &argument);
        }
        return out;
    }

    Passing passing;
    VARTYPE type;  // the variable's kind as passed
    VARIANT variable;
    DECIMAL decimal;
    VARIANT argument;
};

// Unchanged, nothing goes back: neither a procedure that completes nor a
// name that runs none touches the caller's variable, of any kind.
TEST(AutomationWriteBack, UnchangedArgumentsLeftAsTheyWere) {
    AutomatedProgram program;
    testing::ServerObject& gadget = program.server.Make("Gadget");
    const struct {
        const char* entry;
        int32_t status;
    } calls[] = {{"Workbook_SheetActivate", kEntryCompleted}, {"NoSuchProcedure", kEntryUnknown}};
    for (const auto& call : calls) {
        for (const Kind& kind : kKinds) {
            for (Passing passing : kPassings) {
                SCOPED_TRACE(std::string(call.entry) + ", " + kind.name + " by " + NameOf(passing));
                Passed passed(kind, passing, &gadget);
                const VARIANT variable = passed.variable, argument = passed.argument;
                const DECIMAL decimal = passed.decimal;
                EXPECT_EQ(program.bridge.Exports().KalvoInvoke(call.entry, nullptr, &passed.argument, 1, nullptr),
                          call.status);
                EXPECT_EQ(std::memcmp(&passed.argument, &argument, sizeof argument), 0);
                EXPECT_EQ(std::memcmp(&passed.variable, &variable, sizeof variable), 0);
                EXPECT_EQ(std::memcmp(&passed.decimal, &decimal, sizeof decimal), 0);
            }
        }
    }
    EXPECT_EQ(gadget.References(), 0u);
}

// Changed, the value goes back in the caller's kind: ShowMessageClear
// clears its flag (-1 or True) once the box is answered OK. A String
// variable takes the number's text; a Variant holding a String takes the
// number, which no String holds.
TEST(AutomationWriteBack, ChangedArgumentsInTheCallersKind) {
    AutomatedProgram program;
    for (const Kind& kind : kKinds) {
        const std::string name = kind.name;
        if (name == "Date" || name == "Error" || name == "object" || name == "String()") continue;
        for (Passing passing : kPassings) {
            SCOPED_TRACE(name + " by " + NameOf(passing));
            Passed passed(kind, passing, nullptr);
            VARIANT args[3];
            args[0].vt = VT_BSTR, args[0].bstrVal = SysAllocString(L"Saved");
            args[1].vt = VT_I4, args[1].lVal = 0;
            args[2] = passed.argument;
            EXPECT_EQ(program.bridge.Exports().KalvoInvoke("ShowMessageClear", nullptr, args, 3, nullptr),
                      kEntryCompleted);
            passed.argument = args[2];
            VariantClear(&args[0]);
            VARIANT held = passed.Held();
            const bool text = name == "String";
            EXPECT_EQ(held.vt, text && passing != Passing::TypedReference ? static_cast<VARTYPE>(VT_I2) : passed.type);
            VARIANT number;
            VariantInit(&number);
            ASSERT_EQ(VariantChangeType(&number, &held, 0, VT_R8), S_OK);
            EXPECT_EQ(number.dblVal, 0.0);
            VariantClear(&held);
        }
    }
    EXPECT_EQ(program.host.Ui().Messages().back().prompt, "Saved");
}

}  // namespace
}  // namespace kalvo
