// VARIANTs of the system's oleaut32 to the runtime's Variant and back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <string>

#include "automation/values.h"
#include "runtime/error.h"
#include "runtime/variant.h"
#include "test_server.h"

namespace kalvo {
namespace {

using automation::FromVariant;
using automation::ToVariant;

struct Owned {
    VARIANT v;
    Owned() { VariantInit(&v); }
    ~Owned() { VariantClear(&v); }
};

rt::Variant RoundTrip(const rt::Variant& value, testing::TestServer& server) {
    Owned out;
    ToVariant(value, out.v, server);
    return FromVariant(out.v, server);
}

TEST(AutomationValues, EveryKindBothWays) {
    testing::TestServer server;
    rt::Array row(1, 3);
    row.At(1) = int32_t{7};
    row.At(2) = "x";
    row.At(3) = rt::Variant();
    rt::Array block(1, 2, 1, 3);
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 3; ++c) block.At(r, c) = static_cast<double>(10 * r + c);
    const std::string text("Stahl \xC3\xBC \xE9\x8B\xBC\0end", 16);
    struct Case {
        rt::Variant value;
        VARTYPE type;
    };
    const Case cases[] = {
        {rt::Variant(), VT_EMPTY},
        {rt::Null, VT_NULL},
        {int16_t{-12}, VT_I2},
        {int32_t{70000}, VT_I4},
        {2.5, VT_R8},
        {rt::Date{46000.25}, VT_DATE},
        {text, VT_BSTR},
        {rt::SharedText(text), VT_BSTR},  // a text a read file repeats, held once
        {true, VT_BOOL},
        {false, VT_BOOL},
        {rt::ErrorValue{rt::xlErrNA}, VT_ERROR},
        {rt::ErrorValue{automation::kMissingArgument}, VT_ERROR},
        {rt::Variant::Nothing(), VT_DISPATCH},
        {rt::Variant(row), VT_ARRAY | VT_VARIANT},
        {rt::Variant(block), VT_ARRAY | VT_VARIANT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::DebugString(c.value));
        Owned out;
        ToVariant(c.value, out.v, server);
        EXPECT_EQ(out.v.vt, c.type);
        EXPECT_EQ(FromVariant(out.v, server), c.value);
    }
}

// The platform's codes: CVErr(2042) is 0x800A07FA, a missing argument
// DISP_E_PARAMNOTFOUND; a BSTR keeps its length past an embedded null.
TEST(AutomationValues, PlatformEncodings) {
    testing::TestServer server;
    Owned na;
    ToVariant(rt::ErrorValue{rt::xlErrNA}, na.v, server);
    EXPECT_EQ(static_cast<uint32_t>(na.v.scode), 0x800A07FAu);
    Owned missing;
    missing.v.vt = VT_ERROR;
    missing.v.scode = DISP_E_PARAMNOTFOUND;
    EXPECT_EQ(FromVariant(missing.v, server), rt::Variant(rt::ErrorValue{automation::kMissingArgument}));

    Owned text;
    ToVariant(std::string("a\0b", 3), text.v, server);
    EXPECT_EQ(SysStringLen(text.v.bstrVal), 3u);
    EXPECT_EQ(text.v.bstrVal[1], L'\0');
    Owned umlaut;
    ToVariant(std::string("\xC3\xBC"), umlaut.v, server);
    EXPECT_EQ(std::wstring(umlaut.v.bstrVal), L"\u00FC");
}

// A block as a multi-cell Range.Value gives it: rows x columns, 1-based,
// stored column by column; what the runtime reads at (r, c) is that cell.
TEST(AutomationValues, TwoDimensionalArrayInThePlatformsLayout) {
    testing::TestServer server;
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 1}};  // 2 rows, 3 columns
    Owned array;
    array.v.vt = VT_ARRAY | VT_VARIANT;
    array.v.parray = SafeArrayCreate(VT_VARIANT, 2, bounds);
    VARIANT* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array.v.parray, reinterpret_cast<void**>(&data)), S_OK);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 2; ++r) {
            data[c * 2 + r].vt = VT_I4;
            data[c * 2 + r].lVal = 10 * (r + 1) + (c + 1);
        }
    }
    SafeArrayUnaccessData(array.v.parray);
    const rt::Variant read = FromVariant(array.v, server);
    ASSERT_TRUE(read.IsArray());
    const rt::Array& a = read.AsArray();
    EXPECT_EQ(a.UBound(1), 2);
    EXPECT_EQ(a.UBound(2), 3);
    EXPECT_EQ(a.At(2, 3), rt::Variant(int32_t{23}));
    EXPECT_EQ(a.At(1, 2), rt::Variant(int32_t{12}));
    EXPECT_EQ(RoundTrip(read, server), read);
}

// Kinds the runtime has no own kind for arrive as Double; a reference as
// the value it refers to; an object as the server's embedded object.
TEST(AutomationValues, NumbersReferencesAndObjects) {
    testing::TestServer server;
    Owned single;
    single.v.vt = VT_R4;
    single.v.fltVal = 1.5f;
    EXPECT_EQ(FromVariant(single.v, server), rt::Variant(1.5));
    Owned currency;
    currency.v.vt = VT_CY;
    currency.v.cyVal.int64 = 12345;  // 1.2345
    EXPECT_EQ(FromVariant(currency.v, server), rt::Variant(1.2345));
    LONG referred = 5;
    VARIANT reference;
    reference.vt = VT_BYREF | VT_I4;
    reference.plVal = &referred;
    EXPECT_EQ(FromVariant(reference, server), rt::Variant(int32_t{5}));
    automation::WriteBack(rt::Variant(int16_t{9}), reference, server);
    EXPECT_EQ(referred, 9);

    testing::ServerObject& object = server.Make("Thing");
    Owned dispatch;
    dispatch.v.vt = VT_DISPATCH;
    dispatch.v.pdispVal = &object;
    object.AddRef();
    EXPECT_EQ(FromVariant(dispatch.v, server), rt::Variant(static_cast<rt::Object*>(&object)));
}

}  // namespace
}  // namespace kalvo
