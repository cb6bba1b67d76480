// TrueType kerning, glyph metrics and global font values.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/io/ZaByteReader.h"
#include "pdf/truetype/sft.h"

namespace KV_PDF::TrueType {

namespace {

// Answers kerning queries for glyph pairs and runs, reads advances and bearings from the hmtx and
// vmtx tables, and gathers font-wide values from head, hhea, vhea, post and OS/2. Pair queries end
// in msPairValue, which searches one subtable; metric queries end in readMetric, which finds one
// glyph's entry or reports failure. Both leave their outputs untouched when nothing is found, so
// callers set zeros beforehand. GetMetrics returns values as stored in the font, while the other
// metric readers and the global values pass them through XUnits.
const char kMacKernMessage[] = "MacOS kerning tables have not been implemented yet!\n";

// Value of the (left, right) pair of a Microsoft kerning subtable whose
// coverage fits `wmode`, or false. Pairs are bounded by the stated length.
bool msPairValue(const std::uint8_t* sub, int wmode, std::uint32_t key, std::int16_t* value) {
  std::uint32_t len = GetKernSubtableLength(sub);
  // Fourteen bytes are the subtable header (6) plus the search header (8). The test also keeps len
  // - 14 below from wrapping around.
  if (len < 14) return false;
  // The stated length was checked against the font bytes when the font opened.
  ZaByteReader r(sub, len);
  std::uint16_t coverage = r.u16beAt(4);
  // The whole coverage word is compared, not just its direction bit: 1 is a plain horizontal
  // format 0 subtable and 0 a plain vertical one. A subtable with any other bit set, such as
  // minimum or cross-stream, is passed over.
  if (coverage != (wmode ? 0 : 1)) return false;
  std::uint32_t n = r.u16beAt(6);
  std::uint32_t room = (len - 14) / 6;
  // The pair count in the font is cut to what the length can hold: a length of 32 leaves room for
  // (32 - 14) / 6 = 3 pairs, even if the count says 5.
  if (n > room) n = room;
  std::uint32_t lo = 0, hi = n;
  while (lo < hi) {
    std::uint32_t mid = (lo + hi) / 2;
    // A pair is left glyph, right glyph and value, two bytes each. Reading the two glyphs as one
    // big-endian number gives the layout of `key`, and the search relies on the pairs ascending by
    // that number.
    std::uint32_t k = r.u32beAt(14 + 6 * std::size_t(mid));
    if (k == key) {
      *value = r.i16beAt(14 + 6 * std::size_t(mid) + 4);
      return true;
    }
    if (k < key) lo = mid + 1;
    else hi = mid;
  }
  return false;
}

// Tries every subtable and assigns rather than adds, so when several hold the pair the last one
// wins. Without a match x and y are left alone, which is why both callers set them to zero first.
// A null subtable has length 0 and is skipped by msPairValue.
void KernGlyphPairPrim2(std::uint32_t nkern, const std::uint8_t** kerntables, int unitsPerEm, int wmode,
                        std::uint32_t a, std::uint32_t b, int* x, int* y) {
  // Left glyph 3 and right glyph 5 give 0x00030005. Both indices must fit in 16 bits:
  // KernGlyphPair checks this, and KernGlyphs takes 16-bit glyphs to begin with.
  std::uint32_t key = (a << 16) | b;
  for (std::uint32_t i = 0; i < nkern; ++i) {
    std::int16_t v = 0;
    if (!msPairValue(kerntables[i], wmode, key, &v)) continue;
    (wmode ? *y : *x) = XUnits(unitsPerEm, v);
  }
}

void KernGlyphPairPrim1() { std::fputs(kMacKernMessage, stderr); }

// Reads (advance, bearing) of glyph `gid` from a metrics table with `nLong`
// long entries; false when the entries lie outside the table.
bool readMetric(const std::uint8_t* table, std::uint32_t len, std::uint32_t nLong, std::uint32_t nGlyphs,
                std::uint32_t gid, std::uint16_t* adv, std::int16_t* sb) {
  // Without long entries there is no last advance to fall back on, and nLong - 1 would wrap.
  if (!table || nLong == 0) return false;
  // Glyphs past the long entries share the last advance and have only a bearing stored. With 3
  // long entries, glyph 5 takes its advance at 4 * 2 = 8 and its bearing at 4 * 3 + 2 * 2 = 16.
  // The offsets are 64-bit so that a large glyph index can't wrap them.
  std::uint64_t advAt = 4 * std::uint64_t(gid < nLong ? gid : nLong - 1);
  std::uint64_t sbAt = advAt + 2;
  if (gid >= nLong) {
    std::uint64_t k = gid - nLong;
    // A bearing index reaching the glyph count takes the last long entry's bearing.
    sbAt = (nGlyphs && k >= nGlyphs) ? 4 * std::uint64_t(nLong - 1) + 2 : 4 * std::uint64_t(nLong) + 2 * k;
  }
  ZaByteReader r(table, len);
  const std::uint16_t advance = r.u16beAt(std::size_t(advAt));
  const std::int16_t bearing = r.i16beAt(std::size_t(sbAt));
  // The outputs are written only after both reads and the whole long entry are known to lie inside
  // the table, so a failure never leaves a half-filled pair.
  if (r.failed() || advAt + 4 > len) return false;
  *adv = advance;
  *sb = bearing;
  return true;
}

}  // namespace

// The stated length is the 16-bit field at offset 2 of the six-byte header. Null gives 0, which
// msPairValue rejects as too short.
std::uint32_t GetKernSubtableLength(const std::uint8_t* kern) {
  // A subtable's header lies within the font (checked when it opened).
  return kern ? ZaByteReader(kern, 6).u16beAt(2) : 0;
}

void KernGlyphPair(int kerntype, std::uint32_t nkern, const std::uint8_t** kerntables, int unitsPerEm, int wmode,
                   std::uint32_t a, std::uint32_t b, int* x, int* y) {
  if (!x || !y) return;
  *x = *y = 0;
  // The outputs are already zero here, so refused input reads as no adjustment. An index above
  // 0xFFFF would spill into the other half of the search key.
  if (!nkern || !kerntables || a > 0xFFFF || b > 0xFFFF) return;
  if (kerntype == 1) KernGlyphPairPrim1();
  else if (kerntype == 2) KernGlyphPairPrim2(nkern, kerntables, unitsPerEm, wmode, a, b, x, y);
}

// A run of n glyphs has n - 1 pairs: kern[i] belongs between glyphs i and i + 1, and kern[n - 1]
// is never written. The entries are zeroed before the kerning type is looked at, so a font with no
// usable kerning still yields defined values. For type 1 the message is printed once per run, not
// per pair.
void KernGlyphs(const TTFont* font, const std::uint16_t* glyphs, int nglyphs, int wmode, KernAdjust* kern) {
  if (nglyphs <= 0 || !glyphs || !kern) return;
  for (int i = 0; i + 1 < nglyphs; ++i) kern[i] = KernAdjust{0, 0};
  if (font->kerntype == 1) return KernGlyphPairPrim1();
  if (font->kerntype != 2) return;
  for (int i = 0; i + 1 < nglyphs; ++i) {
    int x = 0, y = 0;
    KernGlyphPairPrim2(font->nkern, font->kerntables, int(font->unitsPerEm), wmode, glyphs[i], glyphs[i + 1], &x, &y);
    kern[i] = KernAdjust{x, y};
  }
}

// Passes a glyph count of 0, which turns off readMetric's fallback for bearings past the count.
// When the horizontal entry can't be read the vertical one isn't tried, and all four values stay
// zero.
void GetMetrics(const TTFont* font, std::uint32_t glyphID, TTGlyphMetrics* m) {
  m->aw = m->ah = 0;
  m->lsb = m->tsb = 0;
  const std::uint8_t* hmtx = font->tables[O_hmtx];
  if (!readMetric(hmtx, font->tlens[O_hmtx], font->numberOfHMetrics, 0, glyphID, &m->aw, &m->lsb)) return;
  readMetric(font->tables[O_vmtx], font->tlens[O_vmtx], font->numOfLongVerMetrics, 0, glyphID, &m->ah, &m->tsb);
}

void GetTTGlyphMetrics(const TTFont* font, std::uint32_t glyphID, TTGlyphMetrics* metrics) {
  GetMetrics(font, glyphID, metrics);
}

// Gives one record per glyph in a scalloc block that passes to the caller. Null means no glyphs,
// no long entries, no table for the direction, or no memory.
TTSimpleGlyphMetrics* GetTTSimpleGlyphMetrics(const TTFont* font, const std::uint16_t* glyphs, int n, int vertical) {
  std::uint32_t ord = vertical ? O_vmtx : O_hmtx;
  std::uint32_t nLong = vertical ? font->numOfLongVerMetrics : font->numberOfHMetrics;
  if (n <= 0 || !glyphs || nLong == 0 || !font->tables[ord]) return nullptr;
  auto* res = static_cast<TTSimpleGlyphMetrics*>(scalloc(n, sizeof(TTSimpleGlyphMetrics)));
  if (!res) return nullptr;
  for (int i = 0; i < n; ++i) {
    // Reset for each glyph, because readMetric leaves them alone on failure; otherwise an
    // unreadable glyph would inherit the metrics of the one before it.
    std::uint16_t adv = 0;
    std::int16_t sb = 0;
    readMetric(font->tables[ord], font->tlens[ord], nLong, font->nglyphs, glyphs[i], &adv, &sb);
    res[i].adv = static_cast<std::uint16_t>(XUnits(int(font->unitsPerEm), adv));
    res[i].sb = static_cast<std::int16_t>(XUnits(int(font->unitsPerEm), sb));
  }
  return res;
}

void ReadSingleGlyphMetrics(const std::uint8_t* hmtx, std::uint32_t hmtxLen, const std::uint8_t* vmtx,
                            std::uint32_t vmtxLen, int nHMetrics, int nVMetrics, int nGlyphs, int unitsPerEm,
                            std::uint16_t glyphID, TTFullSimpleGlyphMetrics* m) {
  *m = TTFullSimpleGlyphMetrics{0, 0, 0, 0};
  std::uint16_t adv = 0;
  std::int16_t sb = 0;
  // A negative count is treated as unknown (0) instead of turning into a huge unsigned number.
  std::uint32_t glyphs = nGlyphs > 0 ? std::uint32_t(nGlyphs) : 0;
  // The sign is tested before the cast to unsigned for the same reason. Horizontal and vertical
  // values are read independently here, so a glyph may have one without the other, unlike in
  // GetMetrics.
  if (nHMetrics > 0 && readMetric(hmtx, hmtxLen, std::uint32_t(nHMetrics), glyphs, glyphID, &adv, &sb)) {
    m->aw = static_cast<std::int16_t>(XUnits(unitsPerEm, adv));
    m->lsb = static_cast<std::int16_t>(XUnits(unitsPerEm, sb));
  }
  if (nVMetrics > 0 && readMetric(vmtx, vmtxLen, std::uint32_t(nVMetrics), glyphs, glyphID, &adv, &sb)) {
    m->ah = static_cast<std::int16_t>(XUnits(unitsPerEm, adv));
    m->tsb = static_cast<std::int16_t>(XUnits(unitsPerEm, sb));
  }
}

// Works from bare table bytes and counts, so no TTFont is needed. A glyph that can't be read keeps
// a zero record, and the array still has n entries in the order of `glyphs`.
TTFullSimpleGlyphMetrics* ReadGlyphMetrics(const std::uint8_t* hmtx, std::uint32_t hmtxLen, const std::uint8_t* vmtx,
                                           std::uint32_t vmtxLen, int nHMetrics, int nVMetrics, int nGlyphs,
                                           int unitsPerEm, const std::uint16_t* glyphs, int n) {
  if (n <= 0 || !glyphs) return nullptr;
  auto* res = static_cast<TTFullSimpleGlyphMetrics*>(scalloc(n, sizeof(TTFullSimpleGlyphMetrics)));
  if (!res) return nullptr;
  for (int i = 0; i < n; ++i)
    ReadSingleGlyphMetrics(hmtx, hmtxLen, vmtx, vmtxLen, nHMetrics, nVMetrics, nGlyphs, unitsPerEm, glyphs[i],
                           &res[i]);
  return res;
}

namespace {

// Fills only what the table's length covers: nothing below 64 bytes, the first group up to 77,
// everything from 78. Skipped fields keep the zeros set by GetTTGlobalFontInfo, so its memset has
// to come first.
void fillFromOS2(const TTFont* t, TTGlobalFontInfo* info) {
  const std::uint8_t* os2 = t->tables[O_OS2];
  std::uint32_t len = t->tlens[O_OS2];
  if (!os2 || len < 62 + 2) return;  // fsSelection is the last field read here
  int upem = int(t->unitsPerEm);
  ZaByteReader r = tableBytes(t, O_OS2);
  info->weight = r.u16beAt(4);
  info->width = r.u16beAt(6);
  info->typeFlags = r.u16beAt(8);
  info->fsSelection = r.u16beAt(62);
  // Reads through the At calls name their own offset; copyTo works from the reader's position, so
  // the ten PANOSE bytes at offset 32 need the seek.
  r.seek(32);
  r.copyTo(info->panose, 10);
  // The Unicode range words are passed on under the same condition that sets rangeFlag, so a zero
  // flag goes with four zero words.
  if (t->cmapType == 11) {
    info->ur1 = r.u32beAt(42);
    info->ur2 = r.u32beAt(46);
    info->ur3 = r.u32beAt(50);
    info->ur4 = r.u32beAt(54);
  }
  if (len < 78) return;  // the typographic and Windows values end at 78
  info->typoAscender = XUnits(upem, r.i16beAt(68));
  info->typoDescender = XUnits(upem, r.i16beAt(70));
  info->typoLineGap = XUnits(upem, r.i16beAt(72));
  // The two Windows values are unsigned in the OS/2 table, while the typographic ones above are
  // signed. Reading them as signed would turn values over 32767 negative.
  info->winAscent = XUnits(upem, r.u16beAt(74));
  info->winDescent = XUnits(upem, r.u16beAt(76));
}

}  // namespace

// Clears the result, then fills it table by table, so anything a missing or short table can't
// supply stays zero. The names are assigned from the font; no copy of their text is made here.
void GetTTGlobalFontInfo(const TTFont* t, TTGlobalFontInfo* info) {
  std::memset(info, 0, sizeof(*info));
  int upem = int(t->unitsPerEm);
  info->family = t->family;
  info->ufamily = t->ufamily;
  info->subfamily = t->subfamily;
  info->psname = t->psname;
  info->symbolEncoded = t->cmapType == 10 ? 1 : 0;
  info->rangeFlag = t->cmapType == 11 ? 1 : 0;
  ZaByteReader head = tableBytes(t, O_head);
  info->xMin = XUnits(upem, head.i16beAt(36));
  info->yMin = XUnits(upem, head.i16beAt(38));
  info->xMax = XUnits(upem, head.i16beAt(40));
  info->yMax = XUnits(upem, head.i16beAt(42));
  // Sixteen bytes reach the end of the fixed-pitch field at offset 12, the furthest one read. A
  // shorter table leaves both values zero.
  if (ZaByteReader post = tableBytes(t, O_post); post.size() >= 16) {
    info->pitch = post.u32beAt(12);
    info->italicAngle = post.i32beAt(4);
  }
  // An absent table reads as zeros.
  ZaByteReader hhea = tableBytes(t, O_hhea), vhea = tableBytes(t, O_vhea);
  info->ascender = XUnits(upem, hhea.i16beAt(4));
  info->descender = XUnits(upem, hhea.i16beAt(6));
  info->linegap = XUnits(upem, hhea.i16beAt(8));
  info->vascent = XUnits(upem, vhea.i16beAt(4));
  info->vdescent = XUnits(upem, vhea.i16beAt(6));
  fillFromOS2(t, info);
}

}  // namespace KV_PDF::TrueType
