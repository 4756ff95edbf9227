// The input store's dispatchers and the blocks it declares itself: the
// project setup forms' fixed cells (A1:A43 and B1:B8).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "store/block.h"

namespace kalvo {

class Library;
class Registry;

// Runs the save routines of the form's blocks, found by the form's exact
// name; any other name does nothing. Screen updating off, left off.
void SaveFormData(Library& lib, std::string& formName);
// The same with the load routines, blnLoading True throughout, False at the end.
void LoadFormData(Library& lib, std::string& formName);

// The blocks of a form, in dispatch order (empty for any other name).
std::span<const StoreBlock> FindFormBlocks(const Library& lib, std::string_view formName);
// Makes a form table's blocks known to the dispatchers and registers their
// entry points. The blocks must outlive the library.
void AddFormBlocks(Library& lib, std::span<const StoreBlock> blocks);

// fmProInf's 43 properties in A1:A43, in load order.
std::span<const FixedCell> ProjectInformationCells();

// SaveFormData, LoadFormData and the fixed blocks' four routines.
void RegisterStoreContractEntries(Registry& registry);

}  // namespace kalvo
