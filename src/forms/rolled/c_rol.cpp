// fmCRol: hot-rolled channels (profile and section from WeiChaHR under the
// catalogue in FormData B4) and cold-formed channels (column 4 of
// WeiNonRolSec); the form keeps both tables' working arrays per instance.
#include <any>

#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "forms/rolled/rolled.h"
#include "weights/own_rows.h"

namespace kalvo {
namespace c_rol {

namespace {

constexpr EntryThunk kHotRolled = FormRowRoutine<&RecalcChannelHrRow>();
constexpr EntryThunk kColdFormed = FormRowRoutine<&RecalcChannelCfRow>();

constexpr FrameTable kTables[] = {
    {lngIdxCSecChaHR,
     kProfiledFields<lngIdxCSecChaHR, &OnChannelHrProfileChange, kHotRolled>,
     {"SaveChannelHrData", "LoadChannelHrData", BlockKind::Rolled, &FillChannelHrProfileLists,
      &FillChannelHrSectionList}},
    {lngIdxCSecChaCF, kSchemaFields<lngIdxCSecChaCF, kColdFormed>, {"SaveChannelCfData", "LoadChannelCfData"}},
};

constexpr std::string_view kSheets[] = {"WeiChaHR", "WeiNonRolSec"};

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcChannelHrRow>("fmCRol.RecalcChannelHrRow"),
    FormProcedure<&RecalcChannelCfRow>("fmCRol.RecalcChannelCfRow"),
};

std::any MakeState() { return ChannelState{}; }

constexpr FormFrame kFrame{.name = "fmCRol",
                           .previous = "fmAngCF",
                           .next = "fmTubSec",
                           .sheets = kSheets,
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace c_rol

const FormModule& ChannelModule() { return FrameModule<c_rol::kFrame>(); }

}  // namespace kalvo
