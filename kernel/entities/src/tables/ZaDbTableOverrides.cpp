// The numbering of the legacy overrides and the operations that keep the
// override flags of a table and its cells in step with the values held,
// including the edges that two cells share.
#include "entities/tables/ZaDbTable.h"

namespace zadb_toverrides {
// Turns legacy override keys into bits of flag words and back, and keeps those flags in step with
// the values stored in a table and its cells. Each family of keys has its own base number, and a
// key's bit is its distance from that base modulo 32. updateFlagOverrides drops the values of
// suppressed rows, rebuilds the table's flags from what is left and then refreshes the cells. For
// an edge shared by two cells, one cell can hold the value while the other marks the edge virtual
// and mirrors the override in overrideMask, so setting and clearing may touch both.
std::uint32_t bitOf(std::uint32_t key, std::uint32_t base) { return 1u << ((key - base) % 32u); }

// Finds the key of the lowest set bit: mask 0x40 with base 40 gives 46. Bits from `bits` upwards
// are ignored, and 0 means that no bit was found.
std::uint32_t lowestBit(std::uint32_t mask, int bits, std::uint32_t base) {
  for (int b = 0; b < bits; ++b)
    if (mask & (1u << b)) return base + std::uint32_t(b);
  return 0;
}

/// Index 0 top, 1 right, 2 bottom, 3 left; -1 for a value that is no edge.
int edgeIndex(std::uint32_t edge) {
  switch (edge) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
  }
}

// Both flags are needed: a virtual mark without an edge override does not count.
bool isVirtual(const ZaCell& c, std::uint32_t edge) {
  return (c.edgeOverrideFlags & edge) != 0 && (c.virtualEdgeFlags & edge) != 0;
}

/// Removes, from the last pair to the first, every value whose key is in
/// one of the three border ranges starting at `colour`, `weight` and
/// `visibility` (six keys each) or is a table-wide key of the row group
/// starting at `first` (every third key from 6 to 26).
void dropRowGroup(ZaTableOverrideList& list, std::uint32_t colour, std::uint32_t weight, std::uint32_t visibility,
                  std::uint32_t first) {
  auto inRange = [](std::uint32_t k, std::uint32_t base) { return k >= base && k < base + 6; };
  const ZaArray<ZaPropertyValuePair>& pairs = list.pairs();
  // Walking down keeps the indexes still to be visited valid while removals shrink the list.
  for (int i = int(pairs.size()) - 1; i >= 0; --i) {
    const std::uint32_t k = pairs[i].key;
    // The keys of the three row groups interleave, so a `first` of 7 picks 7, 10, 13 and so on up
    // to 25.
    const bool rowKey = k >= 6 && k <= 26 && k % 3 == first % 3;
    if (rowKey || inRange(k, colour) || inRange(k, weight) || inRange(k, visibility)) list.removeValue(k);
  }
}
}  // namespace zadb_toverrides

std::uint32_t getMaskTableOverride(std::uint32_t key) { return zadb_toverrides::bitOf(key, 1); }
std::uint32_t getMaskBorderColorOverride(std::uint32_t key) { return zadb_toverrides::bitOf(key, 40); }
std::uint32_t getMaskBorderLineWeightOverride(std::uint32_t key) { return zadb_toverrides::bitOf(key, 70); }
std::uint32_t getMaskBorderVisibilityOverride(std::uint32_t key) { return zadb_toverrides::bitOf(key, 100); }
// Grid keys 136 to 147 land on bits 6 to 17, so three kinds on four edges fit one mask without
// colliding.
std::uint32_t getMaskCellOverride(std::uint32_t key) { return zadb_toverrides::bitOf(key, 130); }
// Eighteen bits cover three row groups of six border keys, here 40 to 57.
std::uint32_t getBorderColorOverrideByMask(std::uint32_t mask) { return zadb_toverrides::lowestBit(mask, 18, 40); }
std::uint32_t getBorderLineWeightOverrideByMask(std::uint32_t mask) {
  return zadb_toverrides::lowestBit(mask, 18, 70);
}
std::uint32_t getBorderVisibilityOverrideByMask(std::uint32_t mask) {
  return zadb_toverrides::lowestBit(mask, 18, 100);
}

std::uint32_t getAdjoiningEdge(std::uint32_t edge) {
  switch (edge) {
    case 1: return 4;
    case 4: return 1;
    case 2: return 8;
    case 8: return 2;
    default: return 1;
  }
}

// Numbers a value by kind and side: edge 4 with kEdgeLineWeight gives 140 + 2 = 142. An unknown
// kind gives 0, and an edge that is not one of the four single bits counts as the top one.
std::uint32_t getGridOverrideKey(std::uint32_t edge, std::int32_t kind) {
  const std::uint32_t base = kind == kEdgeColor ? 136 : kind == kEdgeLineWeight ? 140 : kind == kEdgeVisibility ? 144 : 0;
  if (base == 0) return 0;
  const int e = zadb_toverrides::edgeIndex(edge);
  return base + std::uint32_t(e < 0 ? 0 : e);
}

// When there is no such cell, `cell` is left untouched.
bool ZaDbTableImpl::getCell(std::uint32_t row, std::uint32_t column, ZaCell& cell) const {
  const ZaCell* found = getCell(row, column);
  if (!found) return false;
  cell = *found;
  return true;
}

// The zero checks stop row - 1 and column - 1 from wrapping to a huge unsigned index. An edge
// value other than 1, 2, 4 or 8 gives the cell itself, not null.
ZaCell* ZaDbTableImpl::getAdjoiningCell(std::uint32_t row, std::uint32_t column, std::uint32_t edge) {
  switch (edge) {
    case 1: return row == 0 ? nullptr : getCell(row - 1, column);
    case 2: return getCell(row, column + 1);
    case 4: return getCell(row + 1, column);
    case 8: return column == 0 ? nullptr : getCell(row, column - 1);
    default: return getCell(row, column);
  }
}

void ZaDbTableImpl::updateFlagOverrides() {
  tableOverrideFlags = borderColorOverrideFlags = borderLineWeightOverrideFlags = borderVisibilityOverrideFlags = 0;
  // Comes before the loop, or values about to be dropped would still set their bits.
  correctValueOverrides();
  for (const ZaPropertyValuePair& p : tableOverrideValues.pairs()) {
    const std::uint32_t k = p.key;
    // Key 52 fails the first three tests and so reaches the colour flags, as bit 12.
    if (k >= 100)
      borderVisibilityOverrideFlags |= getMaskBorderVisibilityOverride(k);
    else if (k >= 70)
      borderLineWeightOverrideFlags |= getMaskBorderLineWeightOverride(k);
    else if (k < 40)
      tableOverrideFlags |= getMaskTableOverride(k);
    else
      borderColorOverrideFlags |= getMaskBorderColorOverride(k);
  }
  adjustCellFlags();
  for (std::uint32_t r = 0; r < numRows; ++r)
    for (std::uint32_t c = 0; c < numColumns; ++c)
      if (ZaCell* cell = getCell(r, c))
        cell->updateFlagOverrides();
}

void ZaDbTableImpl::correctValueOverrides() {
  using zadb_toverrides::dropRowGroup;
  if (isTitleSuppressed()) dropRowGroup(tableOverrideValues, 40, 70, 100, 6);
  if (isHeaderSuppressed()) dropRowGroup(tableOverrideValues, 46, 76, 106, 7);
  // With two rows, neither of kind 1, the third group goes: border keys from 52, 82 and 112, and
  // table keys 8, 11 and so on up to 26.
  if (numRows == 2 && rowType(0) != 1 && rowType(1) != 1) dropRowGroup(tableOverrideValues, 52, 82, 112, 8);
}

void ZaDbTableImpl::adjustCellFlags() {
  const std::uint32_t rows = std::uint32_t(cells.size());
  // The first row sets the column count, so rows are taken to be equally long.
  const std::uint32_t columns = rows == 0 ? 0 : std::uint32_t(cells[0].size());
  for (std::uint32_t r = 0; r < rows; ++r)
    for (std::uint32_t c = 0; c < columns; ++c) {
      ZaCell* cell = getCell(r, c);
      if (!cell) continue;
      cell->overrideMask = 0;
      for (std::uint32_t e : {1u, 2u, 4u, 8u}) {
        const ZaCell* other = zadb_toverrides::isVirtual(*cell, e) ? getAdjoiningCell(r, c, e) : nullptr;
        if (!other) continue;
        for (std::int32_t kind : {kEdgeColor, kEdgeLineWeight, kEdgeVisibility}) {
          // The bit is numbered by this cell's side, the lookup by the neighbour's: for edge 2 and
          // colour, the bit of key 137 here follows key 139 there.
          const std::uint32_t bit = getMaskCellOverride(getGridOverrideKey(e, kind));
          if (other->overrides.isOverrided(getGridOverrideKey(getAdjoiningEdge(e), kind)))
            cell->overrideMask |= bit;
          else
            cell->overrideMask &= ~bit;
        }
      }
    }
}

void ZaDbTableImpl::setEgdeProperty(std::uint32_t row, std::uint32_t column, std::uint32_t edge, std::int32_t kind,
                                    const ZaTableVariant& value) {
  ZaCell* cell = getCell(row, column);
  if (!cell) return;
  ZaCell* other = getAdjoiningCell(row, column, edge);
  const std::uint32_t opposite = getAdjoiningEdge(edge);
  const std::uint32_t otherKey = getGridOverrideKey(opposite, kind);
  // The neighbour holds the value of a virtual edge; storing it here as well would give one edge
  // two values.
  if (zadb_toverrides::isVirtual(*cell, edge)) {
    if (other) other->overrides.setValue(otherKey, value);
    return;
  }
  cell->overrides.setValue(getGridOverrideKey(edge, kind), value);
  cell->edgeOverrideFlags |= edge;
  if (!other) return;
  other->overrideMask |= getMaskCellOverride(otherKey);
  other->edgeOverrideFlags |= opposite;
  // From now on a set or clear made from the neighbour's side is routed back to this cell.
  other->virtualEdgeFlags = std::uint8_t(other->virtualEdgeFlags | opposite);
}

void ZaDbTableImpl::clearEgdeProperty(std::uint32_t row, std::uint32_t column, std::uint32_t edge,
                                      std::int32_t kind) {
  ZaCell* cell = getCell(row, column);
  if (!cell) return;
  ZaCell* other = getAdjoiningCell(row, column, edge);
  const std::uint32_t otherKey = getGridOverrideKey(getAdjoiningEdge(edge), kind);
  if (zadb_toverrides::isVirtual(*cell, edge)) {
    if (other) other->overrides.removeValue(otherKey);
    return;
  }
  // The edge flags stay set, since they are kept per edge and another kind may still be
  // overridden.
  cell->overrides.removeValue(getGridOverrideKey(edge, kind));
  if (other) other->overrideMask &= ~getMaskCellOverride(otherKey);
}
