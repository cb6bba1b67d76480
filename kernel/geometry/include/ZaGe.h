// Enumerations shared by the whole geometry library.
#pragma once

/// Namespace of the geometry library's shared enumerations.
namespace ZaGe {

/// Condition codes that operations with an ErrorCondition output report
/// instead of calling the error hook. Curve and surface classes add more.
enum ErrorCondition {
  kConditionOk = 0,
  kZeroLengthThis = 1,
  kZeroLengthArg1 = 2,
  kZeroLengthArg2 = 3,
  kArgsPerpendicular = 4,
  kNonPlanarInput = 12,
  kDegenerateResult = 13,
  kCoincidentInput = 14
};

}  // namespace ZaGe
