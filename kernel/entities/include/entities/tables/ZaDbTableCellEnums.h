// Values of the table entity's cell interface: the edges of a cell, the
// quarter turns of a cell's text, the kinds of a cell and the break
// settings of a table that breaks into sub-tables.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbUtils.h"

namespace ZaDb {
/// Edges of one cell; a mask combines them.
enum CellEdgeMask : std::int32_t { kTopMask = 1, kRightMask = 2, kBottomMask = 4, kLeftMask = 8 };
/// The quarter turns of a text cell; -1 is an angle that is none of them.
enum RotationAngle : std::int32_t {
  kDegreesUnknown = -1,
  kDegrees000 = 0,
  kDegrees090 = 1,
  kDegrees180 = 2,
  kDegrees270 = 3
};
/// 1 text, 2 block; 3 a cell of several contents.
enum CellType : std::int32_t { kUnknownCell = 0, kTextCell = 1, kBlockCell = 2, kMultipleContentCell = 3 };
enum TableBreakOption : std::int32_t {
  kTableBreakNone = 0,
  kTableBreakEnableBreaking = 1,
  kTableBreakRepeatTopLabels = 2,
  kTableBreakRepeatBottomLabels = 4,
  kTableBreakAllowManualPositions = 8,
  kTableBreakAllowManualHeights = 16
};
enum TableBreakFlowDirection : std::int32_t {
  kTableBreakFlowRight = 1,
  kTableBreakFlowDownOrUp = 2,
  kTableBreakFlowLeft = 4
};
/// Which overrides `clearTableStyleOverrides` removes: 0 and 1 the table's
/// and its rows', 2 every cell's.
enum TableStyleOverrideOption : std::int32_t { kTableAndRowOverrides = 0, kTableOverrides = 1, kCellOverrides = 2 };
}  // namespace ZaDb
