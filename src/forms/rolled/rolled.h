// The rolled and formed section forms: one module per form file.
#pragma once

#include "forms/form_module.h"
#include "forms/frame.h"

namespace kalvo {

// The fields of a table whose rows pick a profile first: the profile runs
// its routine, every input the row's calculator.
template <TableIndex Index, void (*Profile)(Library&, int16_t&, bool), EntryThunk Recalc>
constexpr auto kProfiledFields = SchemaFields<Index>(Recalc, {{"Pro", ProfileRoutine<Profile>()}});

const FormModule& RolledIModule();
const FormModule& TeeModule();
const FormModule& HotRolledAngleModule();
const FormModule& ColdFormedAngleModule();
const FormModule& ChannelModule();
const FormModule& TubeSectionModule();
const FormModule& CircularSectionModule();

}  // namespace kalvo
