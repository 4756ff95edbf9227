/*
 * Declares the two fixed store blocks of the project setup forms and dispatches saving and loading
 * by form name. Form tables added through AddFormBlocks go into the library's storeBlocks map and
 * are looked up first, with the fixed blocks as the fallback. Each dispatcher runs every block of
 * the form under its own rt::Step, so one failing block does not stop the rest. Registration adds
 * the two dispatchers, the fixed blocks' routines and the backup entries.
 */
#include "store/store_contract.h"

#include <array>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "runtime/error.h"
#include "store/backup.h"

namespace kalvo {

namespace {

constexpr CellProperty kValue = CellProperty::Value;
constexpr CellProperty kEnabled = CellProperty::Enabled;

// Each revision row n takes A(11n) to A(11n + 10): its tick box, the five
// boxes' values, then the same five boxes' enabled states. A tick box comes
// before the values its change handler would clear.
constexpr FixedCell kProjectInformationCells[] = {
    {1, "chkSki", kValue},        {2, "txtCliNam", kValue},     {3, "txtProNum", kValue},
    {4, "txtDocNum", kValue},     {5, "txtProTit", kValue},     {6, "txtStrNam", kValue},
    {7, "txtStrTyp", kValue},     {8, "txtStrMem", kValue},     {9, "txtLocGri", kValue},
    {10, "txtMemDes", kValue},    {11, "chkYesNo1", kValue},    {12, "txtRevNum1", kValue},
    {13, "txtPreBy1", kValue},    {14, "txtPreDat1", kValue},   {15, "txtCheBy1", kValue},
    {16, "txtCheDat1", kValue},   {17, "txtRevNum1", kEnabled}, {18, "txtPreBy1", kEnabled},
    {19, "txtPreDat1", kEnabled}, {20, "txtCheBy1", kEnabled},  {21, "txtCheDat1", kEnabled},
    {22, "chkYesNo2", kValue},    {23, "txtRevNum2", kValue},   {24, "txtPreBy2", kValue},
    {25, "txtPreDat2", kValue},   {26, "txtCheBy2", kValue},    {27, "txtCheDat2", kValue},
    {28, "txtRevNum2", kEnabled}, {29, "txtPreBy2", kEnabled},  {30, "txtPreDat2", kEnabled},
    {31, "txtCheBy2", kEnabled},  {32, "txtCheDat2", kEnabled}, {33, "chkYesNo3", kValue},
    {34, "txtRevNum3", kValue},   {35, "txtPreBy3", kValue},    {36, "txtPreDat3", kValue},
    {37, "txtCheBy3", kValue},    {38, "txtCheDat3", kValue},   {39, "txtRevNum3", kEnabled},
    {40, "txtPreBy3", kEnabled},  {41, "txtPreDat3", kEnabled}, {42, "txtCheBy3", kEnabled},
    {43, "txtCheDat3", kEnabled},
};

// fmSecPro's eight cells go to B1:B8; the tick box at B8 is stored with the Switch property rather
// than as a plain value.
constexpr FixedCell kSectionProfileCells[] = {
    {1, "cmbCouNamISec"}, {2, "cmbCouNamTSec"}, {3, "cmbCouNamLSec"}, {4, "cmbCouNamCSec"},
    {5, "cmbCouNamSHS"},  {6, "cmbCouNamRHS"},  {7, "cmbCouNamCHS"},  {8, "chkBOQSpliUp", CellProperty::Switch},
};

StoreBlock FixedBlock(std::string_view form, std::string_view saveName, std::string_view loadName, int32_t column,
                      std::span<const FixedCell> cells) {
    StoreBlock block;
    block.form = form;
    block.saveName = saveName;
    block.loadName = loadName;
    block.kind = BlockKind::Fixed;
    block.column = column;
    // The block keeps its own copy of the cell list.
    block.cells.assign(cells.begin(), cells.end());
    return block;
}

const std::array<StoreBlock, 2>& FixedBlocks() {
    // Built once on first use; spans and pointers into these blocks stay valid for the rest of the
    // process.
    static const std::array<StoreBlock, 2> blocks{
        FixedBlock("fmProInf", "SaveProjectInformationData", "LoadProjectInformationData", 1, kProjectInformationCells),
        FixedBlock("fmSecPro", "SaveSectionProfileData", "LoadSectionProfileData", 2, kSectionProfileCells),
    };
    return blocks;
}

}  // namespace

std::span<const FixedCell> ProjectInformationCells() { return kProjectInformationCells; }

std::span<const StoreBlock> FindFormBlocks(const Library& lib, std::string_view formName) {
    auto it = lib.storeBlocks.find(formName);
    // A table added for a form shadows a fixed block of the same name.
    if (it != lib.storeBlocks.end()) return it->second;
    for (const StoreBlock& block : FixedBlocks()) {
        if (block.form == formName) return {&block, 1};
    }
    return {};
}

void AddFormBlocks(Library& lib, std::span<const StoreBlock> blocks) {
    size_t first = 0;
    while (first < blocks.size()) {
        size_t end = first;
        while (end < blocks.size() && blocks[end].form == blocks[first].form) ++end;
        lib.storeBlocks[std::string(blocks[first].form)] = blocks.subspan(first, end - first);
        first = end;
    }
    RegisterBlockEntries(lib.registry, blocks);
}

void SaveFormData(Library& lib, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    // Each block runs in its own Step, so a failure ends only that block.
    for (const StoreBlock& block : FindFormBlocks(lib, formName)) rt::Step([&] { SaveBlock(lib, block); });
}

void LoadFormData(Library& lib, std::string& formName) {
    lib.state.blnLoading = true;
    LeaveScreenUpdatingOff(lib);
    // The true marks each load as coming from a dispatcher; the flag is set to False only once
    // every block is done.
    for (const StoreBlock& block : FindFormBlocks(lib, formName)) rt::Step([&] { LoadBlock(lib, block, true); });
    lib.state.blnLoading = false;
}

void RegisterStoreContractEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&SaveFormData>("SaveFormData"),
        StandardProcedure<&LoadFormData>("LoadFormData"),
    };
    registry.Add(kEntries);
    RegisterBlockEntries(registry, FixedBlocks());
    RegisterBackupEntries(registry);
}

}  // namespace kalvo
