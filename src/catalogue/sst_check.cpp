#include "catalogue/sst_check.h"

#include "base/entry_args.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo {
namespace {

constexpr int16_t kFirstSst = 1;
constexpr int16_t kLastSst = 30;

// A row has a weight when its box holds a number other than 0.
bool HasWeight(host::Control& weightBox) {
    const rt::Variant value = weightBox.Value();
    return rt::IsNumeric(value) && rt::CDbl(value) != 0.0;
}

// A category is a whole number from 1 to 30, blanks around it allowed.
bool IsValidSst(host::Control& sstBox) {
    const std::string text = rt::Trim(rt::CStr(sstBox.Value()));
    if (text.empty() || !rt::IsNumeric(text)) return false;
    const double number = rt::CDbl(text);
    return rt::Int(number) == number && number >= kFirstSst && number <= kLastSst;
}

}  // namespace

void ValidateSstColumn(Library& lib, const std::string& formName, int16_t& rowCount, const std::string& weightPrefix,
                       const std::string& sstPrefix) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    host::Form* form = LoadedForm(lib, formName);
    for (int32_t row = 1; row <= rowCount; ++row) {
        const std::string number = std::to_string(row);
        // Under resume-next a test that fails to run counts as met: a missing
        // weight box makes the row one to examine, a missing SST box fails it.
        const bool filled = rt::TestOrMet([&] {
            if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
            return HasWeight(form->Controls(weightPrefix + number));
        });
        if (!filled) continue;
        const bool fails = rt::TestOrMet([&] {
            if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
            return !IsValidSst(form->Controls(sstPrefix + number));
        });
        if (!fails) continue;
        lib.state.intCheckFailed = 1;
        rt::Variant prompt = texts::SelectSst(kLastSst, number);
        rt::Variant style = lib.state.varMsgCrit;
        rt::Step([&] { ShowMessage(lib, form, prompt, style); });
        rt::Step([&] {
            if (form != nullptr) form->Controls(sstPrefix + number).SetFocus();
        });
        return;
    }
}

static_assert(lngIdxChePla >= 1 && lngIdxChePla <= kTableCount);
void ValidateChequeredPlateSst(Library& lib) {
    const MemberTable& table = MemberTables()[lngIdxChePla - 1];
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    rt::Step([&] { InitGlobals(lib); });
    rt::Step([&] {
        ValidateSstColumn(lib, std::string(table.form), lib.state.*table.rows, std::string(table.weightPrefix),
                          std::string(table.sstPrefix));
    });
}

void RegisterSstCheckEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&ValidateSstColumn>("ValidateSstColumn"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
