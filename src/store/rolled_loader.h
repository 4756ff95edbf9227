// The loader of the rolled-section tables: profile lists first, then per row
// the profile, that profile's section list, the section and the rest.
#pragma once

namespace kalvo {

class Library;
struct StoreBlock;

// No error handling of its own: a form that is not loaded, a missing control
// or a failing filler ends it and reaches the caller. Under a dispatcher it
// puts blnLoading back as it found it; through its own entry point it ends
// with the flag False.
void LoadRolled(Library& lib, const StoreBlock& block, bool underDispatcher);

}  // namespace kalvo
