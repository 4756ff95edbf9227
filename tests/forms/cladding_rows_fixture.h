// The tapered and cladding row routines typed by the scripted user, on the
// member forms bound through the stub, with the fixture items of the
// catalogue sheets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/entry_args.h"
#include "base/messages.h"
#include "forms/cladding/cladding.h"
#include "forms/form_module.h"
#include "forms/tapered/tapered.h"
#include "support/weights_fixture.h"

namespace kalvo::testing {

using Typed = std::vector<std::pair<std::string, std::string>>;

class CladdingRowsFixture : public WeightsFixture {
protected:
    CladdingRowsFixture() {
        Items(10, {{"FX-Z", 3.333}, {"FX-Z2", 5.5}});
        Items(13, {{"FX-E", 4.37}, {"FX-E2", 6.15}});
        Items(16, {{"FX-S", 4.5}, {"FX-S5", 5.0}});
        Items(19, {{"FX-D", 9.42}});
        Cell("WeiTri", 3, 22, "FX-T");
        Cell("WeiTri", 3, 23, 1.111);
        Cell("WeiTri", 4, 22, "FX-T2");
        Cell("WeiTri", 4, 23, 2.35);
        // As the workbook's Open leaves them.
        InitMessageConstants(Lib());
        host.Application().SetScreenUpdating(true);
    }
    // The form, loaded and shown once, with the row memory its module gives each instance.
    host::Form& Form(std::string_view name) {
        for (int32_t i = 0; i < Lib().LoadedForms().Count(); ++i) {
            if (Lib().LoadedForms().Item(i).Name() == name) return Lib().LoadedForms().Item(i);
        }
        return Open(name);
    }
    void TypeRow(host::Form& form, const Typed& boxes) {
        for (const auto& [box, text] : boxes) user.Type(form, box, text);
    }
    std::string Shown(host::Form& form, const std::string& box) { return form.Controls(box).Text(); }
};

}  // namespace kalvo::testing
