// Subset builder: a new TrueType font holding listed glyphs of an open font.
#include <cstdlib>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "pdf/truetype/TTHandles.h"
#include "pdf/truetype/sft.h"
#include "pdf/truetype/ttcr.h"

namespace KV_PDF::TrueType {

namespace {

// Builds a new TrueType font from listed glyphs of an open one. CreateTTFromTTGlyphs fills glyf
// first, because that settles the new glyph indices, and writes them back into glyphArray; cmap is
// then made from those indices. The other tables are rebuilt or copied from the source font, and a
// creator takes them all and writes the image. loca and hmtx are not made here, as the creator
// derives them from the glyph list. The name table comes from a fixed name when flag 1 is set,
// otherwise from the caller's records or, failing those, the source font's.
TrueTypeTable* subsetName(const TTFont* font, int nNameRecs, const NameRecord* nr, std::uint32_t flags) {
  if (flags & 1) {
    static const char kName[] = "TrueTypeSubset";
    std::uint8_t wide[28];
    // Widens the 14 characters to big-endian UTF-16 for the Windows record: 'T' becomes the bytes
    // 00 54, giving 28 in all.
    for (int i = 0; i < 14; ++i) {
      wide[2 * i] = 0;
      wide[2 * i + 1] = static_cast<std::uint8_t>(kName[i]);
    }
    // Name 6 is the PostScript name, once for Macintosh Roman and once for Windows Unicode in US
    // English. The table copies the strings, so the local array may go away afterwards.
    NameRecord recs[2] = {{1, 0, 0, 6, 14, reinterpret_cast<std::uint8_t*>(const_cast<char*>(kName))},
                          {3, 1, 0x409, 6, 28, wide}};
    return TrueTypeTableNew_name(2, recs);
  }
  if (nNameRecs > 0) return TrueTypeTableNew_name(nNameRecs, nr);
  NameRecord* names = nullptr;
  int n = GetTTNameRecords(font, &names);
  TrueTypeTable* t = TrueTypeTableNew_name(n, names);
  // The new table holds its own copies, so the records can be freed at once.
  DisposeNameRecords(names, n);
  return t;
}

TrueTypeTable* subsetHhea(const TTFont* font) {
  // An absent table gives zeros.
  ZaByteReader p = tableBytes(font, O_hhea);
  return TrueTypeTableNew_hhea(p.i16beAt(4), p.i16beAt(6), p.i16beAt(8), p.i16beAt(18), p.i16beAt(20));
}

// The glyph box and loca format are not carried over: they depend on the chosen glyphs, and
// ProcessTables writes them.
TrueTypeTable* subsetHead(const TTFont* font) {
  ZaByteReader p = tableBytes(font, O_head);
  const std::uint32_t revision = p.u32beAt(4);
  const std::uint16_t flags = p.u16beAt(16), unitsPerEm = p.u16beAt(18);
  // The creation date is copied as it stands.
  const std::uint8_t* dates = p.at(20, 8) ? p.data() + 20 : nullptr;
  return TrueTypeTableNew_head(revision, flags, unitsPerEm, dates, p.u16beAt(44), p.u16beAt(46), p.i16beAt(48));
}

TrueTypeTable* subsetPost(const TTFont* font) {
  ZaByteReader p = tableBytes(font, O_post);
  // Format 3.0 stores no glyph names, so the source's names need no renumbering. A source too
  // short for the fields read below gives zeros.
  if (p.size() < 16) return TrueTypeTableNew_post(0x00030000, 0, 0, 0, 0);
  return TrueTypeTableNew_post(0x00030000, p.u32beAt(4), p.i16beAt(8), p.i16beAt(10), p.u32beAt(12));
}

// A missing or empty source table gives null, which AddTable ignores, so optional tables need no
// test by the caller.
TrueTypeTable* copyOf(const TTFont* font, int ord, std::uint32_t tag) {
  const std::uint8_t* p = getTable(font, ord);
  std::uint32_t len = getTableSize(font, ord);
  return (p && len) ? TrueTypeTableNew(tag, len, p) : nullptr;
}

// Fills glyf; returns whether any entry was taken.
bool addGlyphs(const TTFont* font, TrueTypeTable* glyf, std::uint16_t* glyphArray, int n) {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    // glyfAdd also appends the parts of a composite glyph, so new indices may jump. If the first
    // listed glyph is a composite with two new parts, it gets 0 and the next listed glyph gets 3.
    std::uint32_t id = glyfAdd(glyf, GetTTRawGlyphData(font, glyphArray[i]), font);
    any = any || id != std::uint32_t(-1);
    // A glyph that wasn't taken returns -1, stored here as 0xFFFF; the cmap loop widens that mark
    // back to -1.
    glyphArray[i] = static_cast<std::uint16_t>(id);
  }
  return any;
}

}  // namespace

// Overwrites glyphArray with the new indices, so a caller that still needs the source indices must
// keep a copy. `ptr` and `length` are set only when 0 is returned.
int CreateTTFromTTGlyphs(const TTFont* font, std::uint8_t** ptr, std::uint32_t* length, std::uint16_t* glyphArray,
                         const std::uint16_t* encoding, int nGlyphs, int nNameRecs, const NameRecord* nr,
                         std::uint32_t flags) {
  TrueTypeCreator* made = nullptr;
  TrueTypeCreatorNewEmpty(0x00010000, &made);
  const TrueTypeCreatorPtr creator(made);
  // Stays in its own holder until release() in the array below, so the early return still frees it
  // and any glyphs already added.
  TrueTypeTablePtr glyf(TrueTypeTableNew_glyf());
  if (!creator || !glyf || !addGlyphs(font, glyf.get(), glyphArray, nGlyphs)) return kTTSubsetNothingTaken;
  TrueTypeTable* cmap = TrueTypeTableNew_cmap();
  for (int i = 0; cmap && i < nGlyphs; ++i) {
    std::uint32_t g = glyphArray[i] == 0xFFFF ? std::uint32_t(-1) : glyphArray[i];
    cmapAdd(cmap, 0x0301, encoding[i], g);
  }
  // The creator owns every table added to it.
  TrueTypeTable* tables[] = {subsetName(font, nNameRecs, nr, flags),
                             TrueTypeTableNew_maxp(getTable(font, O_maxp), int(getTableSize(font, O_maxp))),
                             subsetHhea(font),
                             subsetHead(font),
                             glyf.release(),
                             cmap,
                             copyOf(font, O_cvt, T_cvt),
                             copyOf(font, O_prep, T_prep),
                             copyOf(font, O_fpgm, T_fpgm),
                             subsetPost(font),
                             (flags & 2) ? copyOf(font, O_OS2, T_OS2) : nullptr};
  // The order of the array doesn't matter, since the tables are sorted by tag before they are
  // written.
  for (TrueTypeTable* t : tables) AddTable(creator.get(), t);
  std::uint8_t* image = nullptr;
  std::uint32_t size = 0;
  int r = StreamToFile(creator.get(), &image, &size);
  if (r == 0) {
    *ptr = image;
    *length = size;
  }
  return r;
}

}  // namespace KV_PDF::TrueType
