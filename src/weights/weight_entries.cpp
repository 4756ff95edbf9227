/*
 * Publishes the weight procedures to the registry under their own names. First come the seven
 * rolled-section row routines, then the handrail, caged-ladder and staircase groups, each group's
 * component calculators followed by its row routine. The table holds 26 entries, each pairing a
 * procedure with the text name it is registered by, spelled exactly as its function.
 */
#include "weights/weight_entries.h"

#include "base/entry_args.h"
#include "weights/assembly_calc.h"
#include "weights/components.h"
#include "weights/rolled_calc.h"

namespace kalvo {

void RegisterWeightEntries(Registry& registry) {
    // Static and constexpr, the table is built at compile time and stays valid after this call
    // returns.
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&RecalcRolledIRow>("RecalcRolledIRow"),
        StandardProcedure<&RecalcTeeRow>("RecalcTeeRow"),
        StandardProcedure<&RecalcEqualAngleHrRow>("RecalcEqualAngleHrRow"),
        StandardProcedure<&RecalcUnequalAngleHrRow>("RecalcUnequalAngleHrRow"),
        StandardProcedure<&RecalcShsRow>("RecalcShsRow"),
        StandardProcedure<&RecalcRhsRow>("RecalcRhsRow"),
        StandardProcedure<&RecalcCircularHollowRow>("RecalcCircularHollowRow"),
        StandardProcedure<&CalcHandrailRailWeight>("CalcHandrailRailWeight"),
        StandardProcedure<&CalcHandrailPostWeight>("CalcHandrailPostWeight"),
        StandardProcedure<&CalcHandrailToePlateWeight>("CalcHandrailToePlateWeight"),
        StandardProcedure<&CalcHandrailBaseWeight>("CalcHandrailBaseWeight"),
        StandardProcedure<&RecalcHandrailRow>("RecalcHandrailRow"),
        StandardProcedure<&CalcCagedLadderStringerWeight>("CalcCagedLadderStringerWeight"),
        StandardProcedure<&CalcCagedLadderBracketWeight>("CalcCagedLadderBracketWeight"),
        StandardProcedure<&CalcCagedLadderHoopWeight>("CalcCagedLadderHoopWeight"),
        StandardProcedure<&CalcCagedLadderRungWeight>("CalcCagedLadderRungWeight"),
        StandardProcedure<&CalcCagedLadderVerticalWeight>("CalcCagedLadderVerticalWeight"),
        StandardProcedure<&RecalcCagedLadderRow>("RecalcCagedLadderRow"),
        StandardProcedure<&CalcStaircaseStringerWeight>("CalcStaircaseStringerWeight"),
        StandardProcedure<&CalcStaircaseLandingWeight>("CalcStaircaseLandingWeight"),
        StandardProcedure<&CalcStaircaseTreadWeight>("CalcStaircaseTreadWeight"),
        StandardProcedure<&CalcStaircaseTreadFixingWeight>("CalcStaircaseTreadFixingWeight"),
        StandardProcedure<&CalcStaircaseTreadBoltWeight>("CalcStaircaseTreadBoltWeight"),
        StandardProcedure<&CalcStaircaseBracingWeight>("CalcStaircaseBracingWeight"),
        StandardProcedure<&CalcStaircaseFlatPlateWeight>("CalcStaircaseFlatPlateWeight"),
        StandardProcedure<&RecalcStaircaseRow>("RecalcStaircaseRow"),
    };
    // The whole array goes in with one call; a procedure left out of this list is not registered
    // by this function.
    registry.Add(kEntries);
}

}  // namespace kalvo
