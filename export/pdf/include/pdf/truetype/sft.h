// The read side of the TrueType subsetter: opens a TrueType font or one font
// of a collection held in memory and answers questions about its tables,
// names, character map, glyphs, metrics and kerning. Also declares the
// subset builder that makes a new font from listed glyphs.
#pragma once

#include <cstdint>

#include "pdf/truetype/list.h"

class ZaByteReader;

namespace KV_PDF::TrueType {

/// Results of `OpenTTFont`.
enum TTFontResult {
  kTTOk = 0,
  kTTNoData = 1,         // no data, or size 0
  kTTNotTrueType = 6,    // unknown version, broken directory, required table missing
  kTTNoSuchFace = 8,     // the requested collection member does not exist
};

/// Results of `CreateTTFromTTGlyphs` besides the creator's `TTCRResult`s,
/// and of cutting an embedded program down to the used glyphs.
enum TTSubsetResult {
  kTTSubsetOk = 0,
  kTTSubsetNothingTaken = 4,  // no listed glyph could be taken, or no code was listed
  kTTSubsetTooManyCodes = 9,  // more codes than one subset may carry
};

/// Fixed slots of the tables the reader knows (`tagToOrd`).
enum TTTableOrdinal {
  O_maxp = 0, O_glyf, O_head, O_loca, O_name, O_hhea, O_hmtx, O_cmap, O_vhea,
  O_vmtx, O_OS2, O_post, O_kern, O_cvt, O_prep, O_fpgm, O_gsub, NUM_TAGS
};

/// Lookup of a character map subtable: (subtable, bytes available from the
/// subtable's start, code) -> glyph, 0 for an unmapped code or a subtable
/// whose structure runs past the available bytes.
using TTCmapLookup = std::uint16_t (*)(const std::uint8_t*, std::uint32_t, std::uint16_t);

/// An open font. It points into the caller's font bytes, which must stay
/// alive and unchanged until `CloseTTFont`. Every table slot and every
/// kerning subtable lies within those bytes; glyph offsets are checked
/// against the glyf table when a glyph is read.
///
///   00 01 00 00 | 00 0B ...      version 1.0, 11 tables
///   'cmap' sum off len | ...     16-byte records -> tables[O_cmap], tlens[O_cmap]
struct TTFont {
  std::uint32_t tag;             // 0x74746663 while open
  char* fname;
  std::uint64_t fsize;
  const std::uint8_t* ptr;
  char* psname;
  char* family;
  std::uint16_t* ufamily;        // 16-bit family with a terminating 0, may be null
  char* subfamily;
  std::uint32_t ntables;
  std::uint32_t tdoffset;
  std::uint32_t* goffsets;       // nglyphs + 1 offsets into glyf
  std::uint32_t nglyphs;
  std::uint32_t unitsPerEm;
  std::uint32_t numberOfHMetrics;
  std::uint32_t numOfLongVerMetrics;
  const std::uint8_t* cmap;      // chosen subtable, may be null
  int cmapType;                  // 10..16, -1 for none
  TTCmapLookup mapper;           // lookup for the chosen subtable, may be null
  std::uint32_t cmapLength;      // bytes from the chosen subtable to the end of cmap
  const std::uint8_t** tables;   // NUM_TAGS slots
  std::uint32_t* tlens;          // NUM_TAGS lengths
  int kerntype;                  // 0 none, 1 Apple form, 2 Microsoft form
  std::uint32_t nkern;
  const std::uint8_t** kerntables;
};

/// One name-table entry as copied out by `GetTTNameRecords`.
struct NameRecord {
  std::uint16_t platformID;
  std::uint16_t encodingID;
  std::uint16_t languageID;
  std::uint16_t nameID;
  std::uint16_t slen;
  std::uint8_t* sptr;            // owned copy, null when slen is 0
};

/// One outline point; flag bit 0x8000 marks the last point of a contour.
struct GlyphPoint {
  std::uint32_t flags;
  std::int16_t x;
  std::int16_t y;
};

/// A raw glyph as the subset path carries it.
struct GlyphData {
  std::uint32_t glyphID;
  std::uint16_t nbytes;          // length rounded up to even
  std::uint8_t* ptr;             // owned, null for an empty glyph
  std::uint16_t aw;
  std::int16_t lsb;
  std::uint16_t compflag;
  std::uint16_t npoints;
  std::uint16_t ncontours;
  std::uint32_t newID;
};

/// Box from the glyph header and metrics from hmtx/vmtx, in font units.
struct TTGlyphMetrics {
  std::int16_t xMin, yMin, xMax, yMax;
  std::uint16_t aw;
  std::int16_t lsb;
  std::uint16_t ah;
  std::int16_t tsb;
};

/// Kerning adjustment between two glyphs, in thousandths of an em.
struct KernAdjust {
  std::int32_t x;
  std::int32_t y;
};

struct TTSimpleGlyphMetrics {
  std::uint16_t adv;
  std::int16_t sb;
};

/// Advance width, advance height, left and top side bearing, em/1000.
struct TTFullSimpleGlyphMetrics {
  std::int16_t aw, ah, lsb, tsb;
};

/// The font's global values (`GetTTGlobalFontInfo`); strings are borrowed.
struct TTGlobalFontInfo {
  const char* family;
  const std::uint16_t* ufamily;
  const char* subfamily;
  const char* psname;
  std::uint32_t weight;
  std::uint32_t width;
  std::uint32_t pitch;
  std::int32_t italicAngle;
  std::uint16_t fsSelection;
  std::int32_t xMin, yMin, xMax, yMax;
  std::int32_t ascender, descender, linegap;
  std::int32_t vascent, vdescent;
  std::int32_t typoAscender, typoDescender, typoLineGap;
  std::int32_t winAscent, winDescent;
  std::uint32_t symbolEncoded;
  std::uint32_t rangeFlag;
  std::uint32_t ur1, ur2, ur3, ur4;
  std::uint8_t panose[10];
  std::uint16_t typeFlags;
};

// ---- byte readers and arithmetic ----------------------------------------
/// Bounded readers (big-endian, as the font stores its values) of the font
/// bytes and of a table slot; an absent table gives an empty reader, so
/// every value read from it is 0.
ZaByteReader fontBytes(const TTFont* font);
ZaByteReader tableBytes(const TTFont* font, std::uint32_t ord);
std::uint16_t Int16FromMOTA(std::uint16_t a);
std::int32_t fixedMul(std::int32_t a, std::int32_t b);
/// 16.16 division; a divisor of 0 gives 0.
std::int32_t fixedDiv(std::int32_t a, std::int32_t b);
std::int32_t fixedMulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
/// value * 1000 / unitsPerEm, truncating; 0 for unitsPerEm 0.
std::int32_t XUnits(std::int32_t unitsPerEm, std::int32_t n);
void* smalloc(std::uint64_t size);
void* scalloc(std::uint64_t n, std::uint64_t size);

// ---- opening and tables -------------------------------------------------
/// Opens face `facenum` of the font bytes. Returns a `TTFontResult`; out is
/// null unless the result is kTTOk. Offsets of the table directory outside
/// the data make the font unreadable (6); tables lying outside the data are
/// treated as absent.
int OpenTTFont(const char* fname, const std::uint8_t* data, std::uint32_t size, std::uint32_t facenum,
               TTFont** out);
/// Frees the record and what it owns; the font bytes stay with the caller.
void CloseTTFont(TTFont* font);
const std::uint8_t* getTable(const TTFont* font, std::uint32_t ord);
std::uint32_t getTableSize(const TTFont* font, std::uint32_t ord);
/// Null when absent (for a known tag also when empty).
const std::uint8_t* GetTable(const TTFont* font, std::uint32_t tag);
/// A std::malloc'ed copy of the table, or null; *len gets its length, 0 for none.
std::uint8_t* ExtractTable(const TTFont* font, std::uint32_t tag, std::uint32_t* len);
int tagToOrd(std::uint32_t tag);

// ---- names ----------------------------------------------------------------
/// Number of name records; *nr gets a new array (DisposeNameRecords) or null.
int GetTTNameRecords(const TTFont* font, NameRecord** nr);
void DisposeNameRecords(NameRecord* nr, int n);
/// Index of the record (platform, encoding, language, name id), -1 for none.
/// The caller guarantees that `n` records follow offset 6 of the table.
int findname(const std::uint8_t* name, std::uint16_t n, std::uint16_t platformID, std::uint16_t encodingID,
             std::uint16_t languageID, std::uint16_t nameID);
/// A new char string of record `n`'s text, or null when its bytes lie outside
/// the `nameLen` bytes of the table or memory runs out. With `ucs2` set the
/// 16-bit units are narrowed to their low bytes and *ucs2result, when given,
/// receives a new array of the units with a terminating 0.
char* nameExtract(const std::uint8_t* name, std::uint32_t nameLen, int n, int dbFlag,
                  std::uint16_t** ucs2result);
void GetNames(TTFont* font);

// ---- character map ------------------------------------------------------
void FindCmap(TTFont* font);
std::uint16_t getGlyph0(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c);
std::uint16_t getGlyph2(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c);
std::uint16_t getGlyph4(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c);
std::uint16_t getGlyph6(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c);
/// Lowest index of the `n` big-endian words at `ar` whose value is at least
/// `toSearch`; 0xFFFF for none, for n 0 or n 0xFFFF.
std::uint16_t GEbinsearch(const std::uint8_t* ar, std::uint32_t n, std::uint16_t toSearch);

// ---- kerning and metrics ------------------------------------------------
void GetKern(TTFont* font);
std::uint32_t GetKernSubtableLength(const std::uint8_t* kern);
void KernGlyphs(const TTFont* font, const std::uint16_t* glyphs, int nglyphs, int wmode, KernAdjust* kern);
void KernGlyphPair(int kerntype, std::uint32_t nkern, const std::uint8_t** kerntables, int unitsPerEm, int wmode,
                   std::uint32_t a, std::uint32_t b, int* x, int* y);
void GetMetrics(const TTFont* font, std::uint32_t glyphID, TTGlyphMetrics* metrics);
void GetTTGlyphMetrics(const TTFont* font, std::uint32_t glyphID, TTGlyphMetrics* metrics);
/// A new array (std::free) of n metrics, or null.
TTSimpleGlyphMetrics* GetTTSimpleGlyphMetrics(const TTFont* font, const std::uint16_t* glyphs, int n, int vertical);
/// The tables are given with their lengths; entries outside them read as 0.
TTFullSimpleGlyphMetrics* ReadGlyphMetrics(const std::uint8_t* hmtx, std::uint32_t hmtxLen, const std::uint8_t* vmtx,
                                           std::uint32_t vmtxLen, int nHMetrics, int nVMetrics, int nGlyphs,
                                           int unitsPerEm, const std::uint16_t* glyphs, int n);
void ReadSingleGlyphMetrics(const std::uint8_t* hmtx, std::uint32_t hmtxLen, const std::uint8_t* vmtx,
                            std::uint32_t vmtxLen, int nHMetrics, int nVMetrics, int nGlyphs, int unitsPerEm,
                            std::uint16_t glyphID, TTFullSimpleGlyphMetrics* metrics);
void GetTTGlobalFontInfo(const TTFont* font, TTGlobalFontInfo* info);

// ---- glyphs -----------------------------------------------------------------
/// Number of points (*pointArray gets a new array, std::free it, or null);
/// -1 for an index at or beyond the glyph count. Broken glyph data gives 0.
/// Composite nesting is bounded: a component already being expanded, nesting
/// deeper than kMaxComponentDepth, or an outline that would pass
/// kMaxOutlinePoints points gives no points for that part.
int GetTTGlyphOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray, TTGlyphMetrics* metrics,
                      list* glyphlist);
int GetTTGlyphPoints(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray);
int GetSimpleTTOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray, TTGlyphMetrics* metrics);
int GetCompoundTTOutline(const TTFont* font, std::uint32_t glyphID, GlyphPoint** pointArray, TTGlyphMetrics* metrics,
                         list* glyphlist);
/// Appends the glyph and, depth first, its components; returns how many.
/// A component already on the expansion path is not listed again, and at most
/// kMaxComponentEntries indices are listed per call.
int GetTTGlyphComponents(const TTFont* font, std::uint32_t glyphID, list* glyphlist);
/// A new GlyphData (FreeGlyphData), or null for a bad index or broken offsets.
GlyphData* GetTTRawGlyphData(const TTFont* font, std::uint32_t glyphID);
/// A new array (std::free) of four int16 values per glyph, em/1000, or null.
std::int16_t* GetTTGlyphBoundingBoxes(const TTFont* font);

constexpr int kMaxComponentDepth = 32;
constexpr int kMaxOutlinePoints = 0xFFFF;
constexpr int kMaxComponentEntries = 0xFFFF;

// ---- subset builder ---------------------------------------------------------
/// Builds a font of the listed glyphs (see the .cpp). Returns kTTSubsetOk
/// and a new image (std::free it) in *ptr/*length, kTTSubsetNothingTaken
/// when no entry could be taken, or the creator's failure code; the outs
/// are then not set.
int CreateTTFromTTGlyphs(const TTFont* font, std::uint8_t** ptr, std::uint32_t* length, std::uint16_t* glyphArray,
                         const std::uint16_t* encoding, int nGlyphs, int nNameRecs, const NameRecord* nr,
                         std::uint32_t flags);

/// Tags as they appear in the file, e.g. T_head == 0x68656164.
constexpr std::uint32_t makeTag(char a, char b, char c, char d) {
  return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
         (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}
constexpr std::uint32_t T_maxp = makeTag('m', 'a', 'x', 'p');
constexpr std::uint32_t T_glyf = makeTag('g', 'l', 'y', 'f');
constexpr std::uint32_t T_head = makeTag('h', 'e', 'a', 'd');
constexpr std::uint32_t T_loca = makeTag('l', 'o', 'c', 'a');
constexpr std::uint32_t T_name = makeTag('n', 'a', 'm', 'e');
constexpr std::uint32_t T_hhea = makeTag('h', 'h', 'e', 'a');
constexpr std::uint32_t T_hmtx = makeTag('h', 'm', 't', 'x');
constexpr std::uint32_t T_cmap = makeTag('c', 'm', 'a', 'p');
constexpr std::uint32_t T_vhea = makeTag('v', 'h', 'e', 'a');
constexpr std::uint32_t T_vmtx = makeTag('v', 'm', 't', 'x');
constexpr std::uint32_t T_OS2 = makeTag('O', 'S', '/', '2');
constexpr std::uint32_t T_post = makeTag('p', 'o', 's', 't');
constexpr std::uint32_t T_kern = makeTag('k', 'e', 'r', 'n');
constexpr std::uint32_t T_cvt = makeTag('c', 'v', 't', ' ');
constexpr std::uint32_t T_prep = makeTag('p', 'r', 'e', 'p');
constexpr std::uint32_t T_fpgm = makeTag('f', 'p', 'g', 'm');
constexpr std::uint32_t T_gsub = makeTag('G', 'S', 'U', 'B');
constexpr std::uint32_t T_true = makeTag('t', 'r', 'u', 'e');
constexpr std::uint32_t T_ttcf = makeTag('t', 't', 'c', 'f');
constexpr std::uint32_t T_otto = makeTag('O', 'T', 'T', 'O');

}  // namespace KV_PDF::TrueType
