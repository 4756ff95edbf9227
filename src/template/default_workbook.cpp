/*
 * Builds the program's default workbook in the embedded host and opens it the way the platform
 * would. BuildDefaultWorkbook registers every form design, creates the workbook, then adds each
 * slot of kDefaultSheets in order. A template builder fills the sheet when one exists; otherwise
 * the sheet is written as a catalogue sheet. OpenProgramWorkbook builds that workbook with the
 * default name and no path, hands it to the stub, and only then raises Open.
 */
#include "template/default_workbook.h"

#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "embedded/workbooks.h"
#include "forms/form_module.h"
#include "template/catalogue_sheets.h"
#include "template/template_layout.h"
#include "template/template_sheets.h"

namespace kalvo::tmpl {

void RegisterFormDesigns(embedded::EmbeddedHost& host) {
    for (const FormModule* module : AllForms()) host.Forms().RegisterDesign(module->design());
}

embedded::EmbeddedWorkbook& BuildDefaultWorkbook(embedded::EmbeddedHost& host, std::string name, std::string path) {
    // Every form file's design, so the program can create its forms.
    RegisterFormDesigns(host);
    embedded::EmbeddedWorkbook& book = host.Workbooks().Create(std::move(name), std::move(path));
    for (const SheetSlot& slot : kDefaultSheets) {
        embedded::EmbeddedWorksheet& sheet =
            book.AddSheet(slot.name, slot.visible ? host::xlSheetVisible : host::xlSheetHidden);
        // BuildTemplateSheet returns false for a sheet it has no builder for, and that sheet is
        // then filled as a catalogue sheet.
        if (!BuildTemplateSheet(sheet)) WriteCatalogueSheet(sheet, slot.name);
    }
    return book;
}

embedded::EmbeddedWorkbook& OpenProgramWorkbook(embedded::EmbeddedHost& host, embedded::WorkbookStub& stub) {
    embedded::EmbeddedWorkbook& book = BuildDefaultWorkbook(host);
    // The stub binds the library inside the Open event, then forwards it.
    stub.Carry(book);
    host.Workbooks().RaiseOpen(book);
    return book;
}

}  // namespace kalvo::tmpl
