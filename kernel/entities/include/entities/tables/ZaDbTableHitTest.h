// The kinds of thing a pick on a table finds, and the selection kinds a
// caller may pass (kept for callers; the table does not look at them).
#pragma once

#include <cstdint>

class ZaDbFullSubentPath;

namespace ZaDb {
enum TableHitItem : std::int32_t {
  kTableHitNone = 0,
  kTableHitCell = 1,
  kTableHitRowIndicator = 2,
  kTableHitColumnIndicator = 4,
  kTableHitGridLine = 8,
};
enum SelectType : std::int32_t {
  kWindow = 1,
  kCrossing = 2,
};
/// The way `select_next_cell` moves; any other value is the next column.
enum TableSelectDirection : std::int32_t {
  kTableSelectPreviousColumn = 3,
  kTableSelectNextRow = 4,
  kTableSelectPreviousRow = 5,
  kTableSelectNextColumn = 6,
};
}  // namespace ZaDb
