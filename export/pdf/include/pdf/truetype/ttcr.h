// The write side of the TrueType subsetter: tables of a new font built from
// fields or raw bytes, and the creator that lays them out as one font image.
#pragma once

#include <cstdint>

#include "pdf/truetype/list.h"
#include "pdf/truetype/sft.h"

namespace KV_PDF::TrueType {

/// Results of the table packers (`GetRawData`) and of `StreamToMemory`.
enum TTCRResult {
  TTCR_OK = 0,
  TTCR_ZEROGLYPHS = 1,     // loca table empty, glyf table without glyphs
  TTCR_UNKNOWN = 2,        // table of no known kind
  TTCR_NONAMES = 4,        // name table without records
  TTCR_NAMETOOLONG = 5,    // name strings longer than 65535 bytes in total
  TTCR_POSTFORMAT = 6,     // post format other than 3.0
  TTCR_NOTABLES = 6,       // StreamToMemory of a creator without tables
};

/// One table of a new font. `tag` is the kind: 0 for a generic table (whose
/// real tag lies in its data), the table's tag for the eight built kinds.
///
///   TrueTypeTable* t = TrueTypeTableNew_hhea(1854, -434, 67, 1, 0);
///   GetRawData(t, &p, &len, &tag);   // 36 bytes 00 01 00 00 07 3E FE 4E ..., tag 'hhea'
struct TrueTypeTable {
  std::uint32_t tag;
  std::uint8_t* rawdata;
  void* data;
};

/// A font being assembled: the sfnt version and the tables it owns.
struct TrueTypeCreator {
  std::uint32_t tag;
  list* tables;
};

// ---- tables ---------------------------------------------------------------
// Constructors return null when memory runs out.
TrueTypeTable* TrueTypeTableNew(std::uint32_t tag, std::uint32_t nbytes, const std::uint8_t* ptr);
TrueTypeTable* TrueTypeTableNew_head(std::uint32_t fontRevision, std::uint16_t flags, std::uint16_t unitsPerEm,
                                     const std::uint8_t* created, std::uint16_t macStyle, std::uint16_t lowestRecPPEM,
                                     std::int16_t fontDirectionHint);
TrueTypeTable* TrueTypeTableNew_hhea(std::int16_t ascender, std::int16_t descender, std::int16_t linegap,
                                     std::int16_t caretSlopeRise, std::int16_t caretSlopeRun);
TrueTypeTable* TrueTypeTableNew_loca();
/// A copy of `maxp` when it is exactly 32 bytes long, 32 zero bytes otherwise.
TrueTypeTable* TrueTypeTableNew_maxp(const std::uint8_t* maxp, int size);
TrueTypeTable* TrueTypeTableNew_glyf();
TrueTypeTable* TrueTypeTableNew_cmap();
TrueTypeTable* TrueTypeTableNew_name(int n, const NameRecord* nr);
TrueTypeTable* TrueTypeTableNew_post(std::uint32_t format, std::uint32_t italicAngle, std::int16_t underlinePosition,
                                     std::int16_t underlineThickness, std::uint32_t isFixedPitch);

/// Adds a (code, glyph) pair to the subtable `id` (platform << 8 | encoding),
/// making the subtable when needed. Pairs that cannot be stored for lack of
/// memory are dropped.
void cmapAdd(TrueTypeTable* table, std::uint32_t id, std::uint32_t c, std::uint32_t g);
/// Appends the glyph (taking it over) and the components it pulls in that
/// the table lacks; returns its new index, -1 for null.
std::uint32_t glyfAdd(TrueTypeTable* table, GlyphData* glyphdata, const TTFont* fnt);
std::uint32_t glyfCount(const TrueTypeTable* table);
void nameAdd(TrueTypeTable* table, const NameRecord* nr);

/// Packs the table; *ptr stays owned by the table. Returns a TTCRResult.
int GetRawData(TrueTypeTable* table, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag);
void TrueTypeTableDispose(TrueTypeTable* table);
void FreeGlyphData(GlyphData* gd);

void PutInt16(std::int16_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian);
void PutUInt16(std::uint16_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian);
void PutUInt32(std::uint32_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian);
/// A zeroed block of `size` rounded up to a multiple of 4, or null.
std::uint8_t* ttmalloc(std::uint32_t size);
int NameRecordCompareF(const void* l, const void* r);

// ---- creator ----------------------------------------------------------------
/// *out gets a new creator without tables, or null when memory runs out.
void TrueTypeCreatorNewEmpty(std::uint32_t tag, TrueTypeCreator** out);
void TrueTypeCreatorDispose(TrueTypeCreator* creator);
int AddTable(TrueTypeCreator* creator, TrueTypeTable* table);
void RemoveTable(TrueTypeCreator* creator, std::uint32_t tag);
TrueTypeTable* FindTable(const TrueTypeCreator* creator, std::uint32_t tag);
/// Derives loca, hmtx and the dependent fields of head, maxp and hhea.
/// Returns TTCR_ZEROGLYPHS when glyf, head, maxp or hhea is missing or there
/// is no glyph.
int ProcessTables(TrueTypeCreator* creator);
/// Writes the font image into a new block (std::free it). Fails with
/// TTCR_NOTABLES without tables or with the code of a table that cannot be
/// packed; *ptr and *length are then not set. A table set that lacks glyf,
/// head, maxp or hhea is written without the derived tables.
int StreamToMemory(TrueTypeCreator* creator, std::uint8_t** ptr, std::uint32_t* length);
int StreamToFile(TrueTypeCreator* creator, std::uint8_t** ptr, std::uint32_t* length);
std::uint32_t CheckSum(const std::uint8_t* ptr, std::uint32_t length);
int TableEntryCompareF(const void* l, const void* r);

}  // namespace KV_PDF::TrueType
