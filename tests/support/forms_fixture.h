// A forms runtime with the test designs registered and a recording sink.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "embedded/forms_runtime.h"
#include "embedded/scripted_user.h"
#include "runtime/error.h"
#include "support/error_number.h"
#include "support/forms_recording_sink.h"
#include "support/forms_test_design.h"

namespace kalvo::testing {

class FormsFixture : public ::testing::Test {
protected:
    FormsFixture() {
        RegisterFormsTestDesigns(forms);
        forms.SetEventSink(&sink);
    }
    embedded::EmbeddedForm& Load(std::string_view className = "fmTest") {
        return forms.Embedded(forms.Add(className));
    }
    embedded::EmbeddedForm& Shown(std::string_view className = "fmTest") {
        embedded::EmbeddedForm& form = Load(className);
        form.Show(0);
        sink.events.clear();
        return form;
    }

    embedded::FormsRuntime forms;
    FormsRecordingSink sink;
    embedded::ScriptedUser user{forms};
};

}  // namespace kalvo::testing
