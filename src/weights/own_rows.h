// The row routines of the forms that keep their working arrays per form
// instance (cold-formed angles, both channel tables, round bars). The
// catalogue rows run the one rolled-row calculator over the instance's
// arrays; the round bar is weighed from its diameter. Each routine takes the
// instance whose arrays it uses and works on the controls of the loaded form
// of its name.
#pragma once

#include <cstdint>
#include <string>

#include "base/public_array.h"
#include "weights/rolled_calc.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// Upper bound of every working array (rows are 1 to at most 30).
inline constexpr int32_t kOwnArrayUpper = 31;

// The seven working arrays of one catalogue table, in the order the form
// creates them (arrStr<stem>Sec, arrDbl<stem>UniWei, arrStr<stem>Typ,
// arrDbl<stem>Len, arrDbl<stem>Num, arrDbl<stem>Wei, arrInt<stem>SST),
// each 0 To 31 and zero when created.
struct OwnTableArrays {
    OwnTableArrays();
    RolledArrays View();

    PublicArray<std::string> sec;
    PublicArray<double> uniWei;
    PublicArray<std::string> typ;
    PublicArray<double> len;
    PublicArray<double> num;
    PublicArray<double> wei;
    PublicArray<int16_t> sst;
};

// The private state of each form instance (kept by the form framework).
struct EqualAngleCfState {
    OwnTableArrays angEquAngCF;
};
struct ChannelState {
    OwnTableArrays cSecChaHR;
    OwnTableArrays cSecChaCF;
};
struct CircularRodState {
    CircularRodState();

    PublicArray<double> arrDblCirSecRodDia;
    PublicArray<double> arrDblCirSecRodLen;
    PublicArray<double> arrDblCirSecRodNum;
    PublicArray<double> arrDblCirSecRodWei;
    PublicArray<int16_t> arrIntCirSecRodSST;
};

// fmAngCF: unit weight from column 28 of WeiNonRolSec.
void RecalcEqualAngleCfRow(Library& lib, host::Form& form, int16_t& row);
// fmCRol: hot-rolled from WeiChaHR under the catalogue in FormData B4,
// cold-formed from column 4 of WeiNonRolSec.
void RecalcChannelHrRow(Library& lib, host::Form& form, int16_t& row);
void RecalcChannelCfRow(Library& lib, host::Form& form, int16_t& row);

// fmCirSec round bars: 7850 kg/m3 x (pi d^2 / 4) mm2 x length x number,
// rounded up to 0.01 and shown even when 0. A blank or zero diameter
// clears the row; a length or number that is not a number falls back on
// the row's last one. It runs while a form is being filled too. The numbers
// used are written back into their boxes unless a box already says them.
void RecalcCircularRodRow(Library& lib, host::Form& form, int16_t& row);

}  // namespace kalvo
