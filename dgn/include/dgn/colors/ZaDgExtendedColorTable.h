// The extended (true) colours of a DGN database: the colours beyond the
// 256 palette slots, each addressed by the colour index (position + 1) <<
// 8, read from the true colour XAttribute of the design-file header.
//
// A file whose header lists (10,20,30) and then (255,0,0) gives index 256
// the colour 10, 20, 30 and index 512 pure red.
#pragma once

#include <cstdint>
#include <map>

#include "dgn/colors/ZaDgCmColor.h"
#include "runtime/base/ZaArray.h"

class ZaDgDatabase;
class ZaRxObject;

class ZaDgExtendedColorTable {
 public:
  std::uint32_t count() const { return m_colors.length(); }
  /// The colour at `position`; false past the end.
  bool getColorByIndex(std::uint32_t position, ZaDgCmColor& color) const;
  /// The position of the colour (by its packed value, or with `rgbOnly` by
  /// red, green and blue in ascending packed order); with `add` a colour
  /// not held is appended. False when it is neither held nor added.
  bool getIndexByColor(const ZaDgCmColor& color, bool rgbOnly, bool add, std::uint32_t& position);
  /// Replaces the colour at `position`; false past the end or when the
  /// new colour is held at another position.
  bool setColor(std::uint32_t position, const ZaDgCmColor& color);
  /// Replaces every colour; of repeated packed values the map keeps the
  /// last position.
  void assign(const ZaArray<ZaDgCmColor>& colors);
  const ZaArray<ZaDgCmColor>& colors() const { return m_colors; }

 private:
  ZaArray<ZaDgCmColor> m_colors;
  std::map<std::uint32_t, std::uint32_t> m_positions;
};

/// The extended colours of a DGN database, or null for anything else.
ZaDgExtendedColorTable* zadgExtendedColorTable(ZaRxObject* database);
/// Rebuilds the database's extended colours from the first true colour
/// XAttribute of its design-file header; without one they stay as they are.
/// An XAttribute whose payload is damaged is passed over.
void zadgLoadExtendedColors(ZaDgDatabase* database);
