// The program with a full input store for the bill of quantities
// benchmarks: the default workbook, the forms' own designs,
// all 37 tables filled with distinct sizes (474 size-wise lines),
// the split-up on.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/table_index.h"
#include "embedded/host.h"
#include "embedded/scripted_user.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "entry/exports.h"
#include "support/program_designs.h"
#include "support/stored_rows.h"
#include "template/default_workbook.h"

namespace kalvo::bench {

// One program with the full store.
struct Program {
    // Members are built in declaration order: host, then book on it, then stub, then user on the
    // host's forms. This matches the initializer list.
    Program() : book(tmpl::BuildDefaultWorkbook(host)), stub(host, LinkedKalvoApi()), user(host.Forms()) {
        testing::RegisterProgramDesigns(host.Forms());
        ReleaseAllForms(TheLibrary());
        // Attach must return 1, or construction throws and no store is filled.
        if (stub.Attach(book) != 1) throw std::runtime_error("the library did not bind");
        FillStore();
    }
    ~Program() {
        stub.Detach();
        ReleaseAllForms(TheLibrary());
    }
    void FillStore() {
        host::Worksheet& store = book.Sheet("FormData");
        // Row 8 of FormData column B is set to true, as the staircase benchmark does.
        store.Cells(8, 2).SetValue(true);
        // serial runs across all tables, not per table, so every size string is distinct. The
        // second table's first row continues from the first table's last number.
        int serial = 0;
        for (const MemberTable& table : MemberTables()) {
            for (int32_t row = 1; row <= table.rowCount; ++row) {
                const std::string size = std::to_string(++serial);
                auto set = [&](std::string_view control, const rt::Variant& value) {
                    testing::SetStoredRowValue(TheLibrary(), store, table.index, control, row, value);
                };
                set(table.weightPrefix, "12.5");
                set(table.sstPrefix, std::to_string(row));
                set(table.sizePrefix, size);
                if (!table.webSizePrefix.empty()) {
                    set(table.webSizePrefix, std::to_string(1000 + serial));
                    // The stem drops three characters from each end of the weight prefix. For
                    // example, "txtAbcWei" is 9 long, so substr(3, 3) gives "Abc", and the loop
                    // then writes "txtAbcFlaWid" and the other fields as "1".
                    const std::string stem(table.weightPrefix.substr(3, table.weightPrefix.size() - 6));
                    for (const char* field : {"FlaWid", "WebDepSta", "WebDepEnd", "Len", "Num"}) {
                        set("txt" + stem + field, "1");
                    }
                }
            }
        }
    }
    void Finish() {
        std::vector<rt::Variant> args{std::string("fmChePla"), std::string()};
        stub.Invoke("ShowInputForm", nullptr, args);
        // Assumes ShowInputForm loaded fmChePla; the click then runs the finish through the
        // scripted user.
        user.Click(*host.Forms().FindLoaded("fmChePla"), "cmdFinish");
    }

    embedded::EmbeddedHost host;
    embedded::EmbeddedWorkbook& book;
    embedded::WorkbookStub stub;
    embedded::ScriptedUser user;
};

}  // namespace kalvo::bench
