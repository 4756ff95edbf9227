// Component weights of the three fabricated assemblies, each for ONE
// segment, ladder or flight, from first principles at 7850 kg/m3. Results
// go into the last parameter; a step that fails is skipped and leaves what
// it would have set. Every procedure turns screen updating off.
//
// Bolts come from column 7 of WeiNonRolSec ("12", "16", "20"); a bolt the
// catalogue lacks weighs 0.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/variant.h"

namespace kalvo {

class Library;
class Registry;

// Handrail segment: rails, posts, toe plate with fixing, post bases with
// their bolts. Lengths in mm, pipe unit weights in kg/m. The rail weight
// takes pi from the program state (InitGlobals sets it).
void CalcHandrailRailWeight(Library& lib, rt::Variant& endDistance, rt::Variant& middleDistance,
                            double& verticalSide, double& railUnitWeight, double& result);
void CalcHandrailPostWeight(Library& lib, double& height, std::string& baseType, double& postUnitWeight,
                            double& result);
void CalcHandrailToePlateWeight(Library& lib, rt::Variant& endDistance, rt::Variant& middleDistance,
                                rt::Variant& clearGap, double& plateWidth, double& plateThickness,
                                double& result);
void CalcHandrailBaseWeight(Library& lib, std::string& baseType, double& result);

// Caged ladder: height in m, the rest in mm.
void CalcCagedLadderStringerWeight(Library& lib, double& height, double& stringerUnitWeight, double& result);
void CalcCagedLadderBracketWeight(Library& lib, double& height, double& result);
void CalcCagedLadderHoopWeight(Library& lib, double& height, double& baseHeight, bool& connected, bool& parallel,
                               double& connectedRadius, double& parallelRadius, double& innerWidth,
                               double& innerThickness, double& spacing, double& endWidth, double& endThickness,
                               double& result);
void CalcCagedLadderRungWeight(Library& lib, double& height, double& diameter, double& spacing, bool& connected,
                               bool& parallel, double& connectedLength, double& parallelLength, double& result);
void CalcCagedLadderVerticalWeight(Library& lib, double& height, double& baseHeight, bool& bars5, bool& bars7,
                                   bool& bars9, double& width, double& thickness, double& result);

// Staircase flight: A, B, C, H and widths in m, tread and plate sizes in mm,
// floor unit weight in kg/m2.
void CalcStaircaseStringerWeight(Library& lib, double& a, double& b, double& c, double& h, double& unitWeight,
                                 double& result);
void CalcStaircaseLandingWeight(Library& lib, double& overallWidth, double& a, double& c, double& floorUnitWeight,
                                double& result);
void CalcStaircaseTreadWeight(Library& lib, int32_t& risers, double& flightWidth, double& treadWidth,
                              double& nosing, double& floorUnitWeight, double& result);
void CalcStaircaseTreadFixingWeight(Library& lib, std::string& floorType, int32_t& risers, double& treadWidth,
                                    double& nosing, double& result);
void CalcStaircaseTreadBoltWeight(Library& lib, int32_t& risers, double& result);
void CalcStaircaseBracingWeight(Library& lib, double& a, double& b, double& c, double& flightWidth,
                                double& unitWeight, double& result);
void CalcStaircaseFlatPlateWeight(Library& lib, double& a, double& flightWidth, double& plateWidth,
                                  double& plateThickness, double& result);

// The unit weight of a bolt from the connection bolts' block; 0 when it is missing.
double BoltUnitWeight(Library& lib, const char* bolt);

}  // namespace kalvo
