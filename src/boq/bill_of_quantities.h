// The bill of quantities: Finish turns the input store into the output
// sheets (and, when asked, one PDF beside the workbook).
#pragma once

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// The run behind fmChePla's Finish button; owner is the form whose button
// was clicked. Every step is guarded: no error leaves the run.
void GenerateBillOfQuantities(Library& lib, host::Form& owner);

// The standard procedures of the bill of quantities that the workbook can
// reach by name (the run's inner steps are not among them).
void RegisterBillOfQuantitiesEntries(Registry& registry);

}  // namespace kalvo
