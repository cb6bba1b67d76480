// The head of one stored element record, parsed straight from its bytes
// before an element exists (sizes, headers, complex count, class key), and
// the making of an element from a record through the class map.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementHeaders.h"

struct ZaDgRecordHead {
  Dgn8::SElementHeader header;
  bool hasDisplay = false;
  Dgn8::SDisplayHeader display;
  bool isComplex = false;
  std::int32_t childCount = 0;
  /// 2 × words to follow + 4.
  std::uint32_t recordSize = 0;
  /// 2 × attribute offset + 4; the whole record when the offset is 0.
  std::uint32_t fixedSize = 0;
  bool invalidAttributeOffset = false;
  /// The attribute offset claimed more than the record; fixedSize is cut.
  bool fixedBeyondRecord = false;
};

/// Parses the record at `bytes`. False, with nothing to trust, when fewer
/// than 36 bytes are given, the record claims more bytes than given, or its
/// headers or count do not fit the fixed part (which the record's size
/// bounds).
bool zadgParseRecordHead(const std::uint8_t* bytes, std::uint32_t size, ZaDgRecordHead& head);

/// The class key of a parsed record: the dimension kind at offset 137, the
/// raster component kind at 36, the mesh kind at 112, for table records the
/// remembered table subtype when their own is 0, else the level-or-subtype
/// field. Offsets beyond the record give 0.
std::uint32_t zadgRecordClassKey(const std::uint8_t* bytes, const ZaDgRecordHead& head,
                                 std::uint32_t rememberedTableSubtype = 0);

/// The element of a record: the class the map holds for its type and key,
/// else a proxy; the element then reads the record. A record its class
/// cannot read (its fields run past its end) is read as a proxy. Null when
/// the record head does not parse; throws what reading throws.
ZaDgElementPtr zadgElementFromRecord(const std::uint8_t* bytes, std::uint32_t size,
                                     ZaDg::FilerType filerType = ZaDg::kFileFiler,
                                     std::uint32_t rememberedTableSubtype = 0);
