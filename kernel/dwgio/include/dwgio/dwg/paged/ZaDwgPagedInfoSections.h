// The small sections of paged drawings that no object needs: the object
// free-space record, the application information and the revision history.
#pragma once

#include <cstdint>
#include <span>

#include "dwgio/dwg/paged/ZaDbAppInfo.h"

/// The object free-space record. Files up to R2007 store 32-bit values:
///
///     00000000 approx-count day msecs objects-start 04 (pairs) x 4
///
/// files of 2010 and later store 64-bit values and no objects start.
struct ZaDwgObjFreeSpace {
  std::uint64_t approxObjects = 0;
  std::uint32_t julianDay = 0;
  std::uint32_t milliseconds = 0;
  /// Offset of the first object record (0 where the form has none).
  std::uint32_t objectsStart = 0;
  std::uint8_t pairs = 0;
};

/// Reads the record of a file of `version` (a `ZaDb::DwgVersion`). A record
/// cut short, pairs included, throws ZaError(eDwgObjectImproperlyRead).
ZaDwgObjFreeSpace zadwgReadObjFreeSpace(std::span<const std::uint8_t> bytes, int version);

/// Reads the application information section: 16-bit texts with their
/// check sums (the form of R2007 and later, which 2004 files saved by later
/// releases carry too; the earliest of them end after the comment), or in
/// 2004 files the 8-bit texts `zadwgAppInfoSection` writes there. A section
/// cut short, or a text that runs past it, throws
/// ZaError(eDwgObjectImproperlyRead). The numbers and texts of the record
/// are filled; the check sums are read and dropped.
ZaDbAppInfo zadwgReadAppInfo(std::span<const std::uint8_t> bytes, int version);

/// The revision history: three 32-bit values, the rest of the section
/// (revisions no part of this system keeps) read and dropped. Fewer than
/// 12 bytes throw ZaError(eDwgObjectImproperlyRead).
struct ZaDwgRevHistory {
  std::uint32_t values[3] = {0, 0, 0};
  std::size_t droppedBytes = 0;
};
ZaDwgRevHistory zadwgReadRevHistory(std::span<const std::uint8_t> bytes);
