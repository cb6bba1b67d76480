// TrueType font reader: opening, tables, names and character maps.
#include "pdf/truetype/sft.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/io/ZaByteReader.h"
#include "pdf/truetype/TTHandles.h"

namespace KV_PDF::TrueType {

namespace {

constexpr std::uint32_t kOpenTag = 0x74746663;

const std::uint32_t kOrdTags[NUM_TAGS] = {T_maxp, T_glyf, T_head, T_loca, T_name, T_hhea,
                                          T_hmtx, T_cmap, T_vhea, T_vmtx, T_OS2,  T_post,
                                          T_kern, T_cvt,  T_prep, T_fpgm, T_gsub};

// Shortest lengths at which the reader may read its fields of a table;
// shorter tables are treated as absent.
std::uint32_t minTableLength(int ord) {
  switch (ord) {
    case O_maxp: return 6;
    case O_head: return 54;
    case O_hhea:
    case O_vhea: return 36;
    default: return 0;
  }
}

bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

char* copyString(const char* s) {
  std::size_t n = std::strlen(s);
  auto* c = static_cast<char*>(smalloc(n + 1));
  if (c) std::memcpy(c, s, n + 1);
  return c;
}

}  // namespace

ZaByteReader fontBytes(const TTFont* font) { return ZaByteReader(font->ptr, std::size_t(font->fsize)); }

ZaByteReader tableBytes(const TTFont* font, std::uint32_t ord) {
  return ord < NUM_TAGS ? ZaByteReader(font->tables[ord], font->tlens[ord]) : ZaByteReader();
}

std::uint16_t Int16FromMOTA(std::uint16_t a) { return std::uint16_t((a << 8) | (a >> 8)); }

namespace {
std::uint32_t magnitude(std::int32_t v) {
  return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}
std::int32_t withSign(std::uint32_t v, bool negative) {
  return static_cast<std::int32_t>(negative ? 0u - v : v);
}
}  // namespace

std::int32_t fixedMul(std::int32_t a, std::int32_t b) {
  std::uint32_t ua = magnitude(a), ub = magnitude(b);
  std::uint32_t aHi = ua >> 16, aLo = ua & 0xFFFF, bHi = ub >> 16, bLo = ub & 0xFFFF;
  std::uint32_t r = ((aHi * bHi) << 16) + aHi * bLo + aLo * bHi + ((aLo * bLo) >> 16);
  return withSign(r, (a < 0) != (b < 0));
}

std::int32_t fixedDiv(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  std::uint32_t ua = magnitude(a), ub = magnitude(b);
  std::uint32_t q = ua / ub, r = ua % ub;
  while (r > 0xFFFF) {
    r >>= 1;
    ub >>= 1;
  }
  std::uint32_t res = (q << 16) + static_cast<std::uint32_t>((std::uint64_t(r) << 16) / ub);
  return withSign(res, (a < 0) != (b < 0));
}

std::int32_t fixedMulDiv(std::int32_t a, std::int32_t b, std::int32_t c) { return fixedDiv(fixedMul(a, b), c); }

std::int32_t XUnits(std::int32_t unitsPerEm, std::int32_t n) {
  if (unitsPerEm == 0) return 0;
  return static_cast<std::int32_t>(std::int64_t(n) * 1000 / unitsPerEm);
}

void* smalloc(std::uint64_t size) { return std::malloc(size ? size : 1); }
void* scalloc(std::uint64_t n, std::uint64_t size) { return std::calloc(n ? n : 1, size ? size : 1); }

// ---- opening -----------------------------------------------------------------

int tagToOrd(std::uint32_t tag) {
  for (int i = 0; i < NUM_TAGS; ++i)
    if (kOrdTags[i] == tag) return i;
  return -1;
}

const std::uint8_t* getTable(const TTFont* font, std::uint32_t ord) {
  return ord < NUM_TAGS ? font->tables[ord] : nullptr;
}

std::uint32_t getTableSize(const TTFont* font, std::uint32_t ord) { return ord < NUM_TAGS ? font->tlens[ord] : 0; }

namespace {

// Finds the directory offset of face `facenum`; 0 or an error code.
int findDirectory(TTFont* t, std::uint32_t facenum) {
  ZaByteReader f = fontBytes(t);
  std::uint32_t version = f.u32beAt(0);
  if (version == 0x00010000 || version == T_true) {
    t->tdoffset = 0;
    return 0;
  }
  if (version != T_ttcf || t->fsize < 16) return kTTNotTrueType;
  std::uint32_t cversion = f.u32beAt(4);
  if (cversion != 0x00010000 && cversion != 0x00020000) return kTTNotTrueType;
  if (facenum >= f.u32beAt(8)) return kTTNoSuchFace;
  t->tdoffset = f.u32beAt(12 + 4 * std::size_t(facenum));
  return f.ok() ? 0 : kTTNotTrueType;
}

int readDirectory(TTFont* t) {
  ZaByteReader dir = fontBytes(t).from(t->tdoffset);
  t->ntables = dir.u16beAt(4);
  if (!dir.need(12 + 16 * std::size_t(t->ntables))) return kTTNotTrueType;
  t->tables = static_cast<const std::uint8_t**>(scalloc(NUM_TAGS, sizeof(std::uint8_t*)));
  t->tlens = static_cast<std::uint32_t*>(scalloc(NUM_TAGS, sizeof(std::uint32_t)));
  if (!t->tables || !t->tlens) return kTTNotTrueType;
  for (std::uint32_t i = 0; i < t->ntables; ++i) {
    const std::size_t rec = 12 + 16 * std::size_t(i);
    int ord = tagToOrd(dir.u32beAt(rec));
    std::uint32_t offset = dir.u32beAt(rec + 8), length = dir.u32beAt(rec + 12);
    if (ord < 0) continue;
    bool usable = fits(offset, length, t->fsize) && length >= minTableLength(ord);
    t->tables[ord] = usable ? t->ptr + offset : nullptr;
    t->tlens[ord] = usable ? length : 0;
  }
  return 0;
}

int readGlyphOffsets(TTFont* t) {
  int indexToLocFormat = tableBytes(t, O_head).i16beAt(50);
  if (indexToLocFormat != 0 && indexToLocFormat != 1) return kTTNotTrueType;
  std::uint32_t entrySize = indexToLocFormat ? 4 : 2;
  std::uint32_t entries = t->tlens[O_loca] / entrySize;
  t->nglyphs = tableBytes(t, O_maxp).u16beAt(4);
  if (entries < t->nglyphs + 1) t->nglyphs = entries ? entries - 1 : 0;
  t->goffsets = static_cast<std::uint32_t*>(scalloc(t->nglyphs + 1, sizeof(std::uint32_t)));
  if (!t->goffsets) return kTTNotTrueType;
  if (entries == 0) return 0;
  ZaByteReader loca = tableBytes(t, O_loca);
  for (std::uint32_t i = 0; i <= t->nglyphs; ++i)
    t->goffsets[i] = indexToLocFormat ? loca.u32be() : std::uint32_t(loca.u16be()) << 1;
  return 0;
}

int openPrim(TTFont* t, std::uint32_t facenum) {
  if (t->fsize < 12) return kTTNotTrueType;
  if (int r = findDirectory(t, facenum)) return r;
  t->tag = kOpenTag;
  if (int r = readDirectory(t)) return r;
  for (int ord : {O_maxp, O_head, O_glyf, O_loca, O_name, O_cmap})
    if (!t->tables[ord]) return kTTNotTrueType;
  t->unitsPerEm = tableBytes(t, O_head).u16beAt(18);
  if (int r = readGlyphOffsets(t)) return r;
  t->numberOfHMetrics = tableBytes(t, O_hhea).u16beAt(34);
  t->numOfLongVerMetrics = tableBytes(t, O_vhea).u16beAt(34);
  GetNames(t);
  FindCmap(t);
  GetKern(t);
  return 0;
}

}  // namespace

int OpenTTFont(const char* fname, const std::uint8_t* data, std::uint32_t size, std::uint32_t facenum,
               TTFont** out) {
  *out = nullptr;
  if (!data || size == 0) return kTTNoData;
  TTFontPtr t(static_cast<TTFont*>(scalloc(1, sizeof(TTFont))));
  if (!t) return kTTNotTrueType;
  t->tag = kOpenTag;  // closing releases whatever opening has made so far
  t->fname = copyString(fname ? fname : "");
  t->fsize = size;
  t->ptr = data;
  t->cmapType = -1;
  int r = t->fname ? openPrim(t.get(), facenum) : kTTNotTrueType;
  if (r != 0) return r;
  *out = t.release();
  return kTTOk;
}

void CloseTTFont(TTFont* t) {
  if (!t || t->tag != kOpenTag) return;
  std::free(t->fname);
  std::free(t->psname);
  std::free(t->family);
  std::free(t->ufamily);
  std::free(t->subfamily);
  std::free(t->goffsets);
  std::free(t->tables);
  std::free(t->tlens);
  std::free(t->kerntables);
  std::free(t);
}

namespace {
// The directory record of an unknown tag: its data and length, or false.
bool findInDirectory(const TTFont* t, std::uint32_t tag, const std::uint8_t** p, std::uint32_t* len) {
  ZaByteReader dir = fontBytes(t).from(t->tdoffset);
  for (std::uint32_t i = 0; i < t->ntables; ++i) {
    const std::size_t rec = 12 + 16 * std::size_t(i);
    if (dir.u32beAt(rec) != tag) continue;
    std::uint32_t offset = dir.u32beAt(rec + 8), length = dir.u32beAt(rec + 12);
    if (!fits(offset, length, t->fsize)) return false;
    *p = t->ptr + offset;
    *len = length;
    return true;
  }
  return false;
}

bool tableOf(const TTFont* t, std::uint32_t tag, const std::uint8_t** p, std::uint32_t* len) {
  int ord = tagToOrd(tag);
  if (ord < 0) return findInDirectory(t, tag, p, len);
  *p = t->tables[ord];
  *len = t->tlens[ord];
  return *p && *len;
}
}  // namespace

const std::uint8_t* GetTable(const TTFont* font, std::uint32_t tag) {
  const std::uint8_t* p = nullptr;
  std::uint32_t len = 0;
  return tableOf(font, tag, &p, &len) ? p : nullptr;
}

std::uint8_t* ExtractTable(const TTFont* font, std::uint32_t tag, std::uint32_t* len) {
  if (len) *len = 0;
  const std::uint8_t* p = nullptr;
  std::uint32_t n = 0;
  if (!tableOf(font, tag, &p, &n) || n == 0) return nullptr;
  auto* copy = static_cast<std::uint8_t*>(smalloc(n));
  if (!copy) return nullptr;
  std::memcpy(copy, p, n);
  if (len) *len = n;
  return copy;
}

// ---- names -----------------------------------------------------------------

namespace {
// Records that really lie within the name table.
std::uint16_t nameRecordCount(const TTFont* t) {
  std::uint32_t len = t->tlens[O_name];
  if (len < 6) return 0;
  std::uint32_t n = tableBytes(t, O_name).u16beAt(2);
  std::uint32_t room = (len - 6) / 12;
  return static_cast<std::uint16_t>(n < room ? n : room);
}

// Bytes of record n's string, or false when they lie outside the table.
bool nameBytes(const std::uint8_t* name, std::uint32_t nameLen, int n, std::uint64_t* start, std::uint16_t* len) {
  ZaByteReader r(name, nameLen);
  const std::size_t rec = 6 + 12 * std::size_t(n);
  *len = r.u16beAt(rec + 8);
  *start = std::uint64_t(r.u16beAt(4)) + r.u16beAt(rec + 10);
  return r.ok() && fits(*start, *len, nameLen);
}
}  // namespace

int findname(const std::uint8_t* name, std::uint16_t n, std::uint16_t platformID, std::uint16_t encodingID,
             std::uint16_t languageID, std::uint16_t nameID) {
  if (n == 0) return -1;
  std::uint32_t k1 = (std::uint32_t(platformID) << 16) | encodingID;
  std::uint32_t k2 = (std::uint32_t(languageID) << 16) | nameID;
  ZaByteReader r(name, 6 + 12 * std::size_t(n));
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    std::uint32_t m1 = r.u32beAt(6 + 12 * std::size_t(mid)), m2 = r.u32beAt(6 + 12 * std::size_t(mid) + 4);
    if (m1 == k1 && m2 == k2) return mid;
    if (m1 < k1 || (m1 == k1 && m2 < k2)) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

char* nameExtract(const std::uint8_t* name, std::uint32_t nameLen, int n, int dbFlag, std::uint16_t** ucs2result) {
  if (ucs2result) *ucs2result = nullptr;
  std::uint64_t start = 0;
  std::uint16_t len = 0;
  if (!nameBytes(name, nameLen, n, &start, &len)) return nullptr;
  const ZaByteReader text = ZaByteReader(name, nameLen).sub(std::size_t(start), len);
  std::uint32_t chars = dbFlag ? len / 2u : len;
  MallocPtr<char> res(static_cast<char*>(smalloc(chars + 1)));
  if (!res) return nullptr;
  ZaByteReader r = text;
  // Two-byte text is narrowed to the low byte of each unit.
  for (std::uint32_t i = 0; i < chars; ++i) res.get()[i] = static_cast<char>(dbFlag ? r.u16be() & 0xFF : r.u8());
  res.get()[chars] = 0;
  if (!dbFlag || !ucs2result) return res.release();
  auto* u = static_cast<std::uint16_t*>(smalloc((chars + 1) * sizeof(std::uint16_t)));
  if (!u) return nullptr;
  r = text;
  for (std::uint32_t i = 0; i < chars; ++i) u[i] = r.u16be();
  u[chars] = 0;
  *ucs2result = u;
  return res.release();
}

int GetTTNameRecords(const TTFont* font, NameRecord** nr) {
  *nr = nullptr;
  std::uint16_t n = nameRecordCount(font);
  if (n == 0) return 0;
  auto* rec = static_cast<NameRecord*>(scalloc(n, sizeof(NameRecord)));
  if (!rec) return 0;
  const std::uint8_t* name = font->tables[O_name];
  ZaByteReader records = tableBytes(font, O_name);
  records.skip(6);
  for (int i = 0; i < n; ++i) {
    rec[i].platformID = records.u16be();
    rec[i].encodingID = records.u16be();
    rec[i].languageID = records.u16be();
    rec[i].nameID = records.u16be();
    records.skip(4);
    std::uint64_t start = 0;
    std::uint16_t len = 0;
    // A string outside the table is carried as an empty one.
    if (!nameBytes(name, font->tlens[O_name], i, &start, &len) || len == 0) continue;
    rec[i].sptr = static_cast<std::uint8_t*>(smalloc(len));
    if (!rec[i].sptr) continue;
    std::memcpy(rec[i].sptr, name + start, len);
    rec[i].slen = len;
  }
  *nr = rec;
  return n;
}

void DisposeNameRecords(NameRecord* nr, int n) {
  if (!nr) return;
  for (int i = 0; i < n; ++i) std::free(nr[i].sptr);
  std::free(nr);
}

namespace {

struct NameKey {
  std::uint16_t platform, encoding, language, nameID;
  bool twoByte;
  bool wide;
};

// The first key that names a readable record gives the string.
char* firstName(const TTFont* t, const NameKey* keys, int n, std::uint16_t** wide) {
  std::uint16_t count = nameRecordCount(t);
  for (int i = 0; i < n; ++i) {
    const NameKey& k = keys[i];
    int r = findname(t->tables[O_name], count, k.platform, k.encoding, k.language, k.nameID);
    if (r < 0) continue;
    char* s = nameExtract(t->tables[O_name], t->tlens[O_name], r, k.twoByte, k.wide ? wide : nullptr);
    if (s) return s;
  }
  return nullptr;
}

char* psNameFromFileName(const char* fname) {
  const char* slash = std::strrchr(fname, '/');
  const char* base = slash ? slash + 1 : fname;
  char* s = copyString(base);
  if (!s) return nullptr;
  char* dot = std::strrchr(s, '.');
  if (dot && dot != s) *dot = 0;
  return s;
}

}  // namespace

void GetNames(TTFont* t) {
  static const NameKey ps[] = {{3, 1, 0x409, 6, true, false}, {1, 0, 0, 6, false, false}};
  static const NameKey fam[] = {{0, 0, 0, 1, true, true},
                                {3, 1, 0x409, 1, true, true},
                                {1, 0, 0, 1, false, false},
                                {3, 1, 0x411, 1, true, true}};
  static const NameKey sub[] = {{1, 0, 0, 2, false, false}, {3, 1, 0x409, 2, true, false}};
  t->psname = firstName(t, ps, 2, nullptr);
  if (!t->psname) t->psname = psNameFromFileName(t->fname);
  t->family = firstName(t, fam, 4, &t->ufamily);
  if (!t->family && t->psname) t->family = copyString(t->psname);
  t->subfamily = firstName(t, sub, 2, nullptr);
  if (!t->subfamily) t->subfamily = copyString("");
}

// ---- character map -----------------------------------------------------------

std::uint16_t GEbinsearch(const std::uint8_t* ar, std::uint32_t n, std::uint16_t toSearch) {
  if (n == 0 || n == 0xFFFF) return 0xFFFF;
  ZaByteReader r(ar, 2 * std::size_t(n));
  std::uint32_t lo = 0, hi = n;
  while (lo < hi) {
    std::uint32_t mid = (lo + hi) / 2;
    if (r.u16beAt(2 * std::size_t(mid)) < toSearch) lo = mid + 1;
    else hi = mid;
  }
  return lo < n ? static_cast<std::uint16_t>(lo) : 0xFFFF;
}

std::uint16_t getGlyph0(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c) {
  return c > 255 ? 0 : ZaByteReader(cmap, avail).u8At(6 + std::size_t(c));
}

std::uint16_t getGlyph2(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c) {
  if (avail < 518) return 0;
  ZaByteReader r(cmap, avail);
  // The sub-header of the high byte: first code, count, delta, range offset.
  const std::size_t sh = 518 + 8 * std::size_t(r.u16beAt(6 + 2 * (c >> 8)) / 8);
  ZaByteReader sub = r.sub(sh, 8);
  std::uint32_t low = c & 0xFF, first = sub.u16be(), count = sub.u16be();
  const std::uint16_t delta = sub.u16be(), rangeOffset = sub.u16be();
  if (sub.failed() || low < first || low >= first + count) return 0;
  std::uint16_t g = r.u16beAt(sh + 6 + rangeOffset + 2 * std::size_t(low - first));
  return (g == 0 || r.failed()) ? 0 : static_cast<std::uint16_t>(g + delta);
}

std::uint16_t getGlyph4(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c) {
  if (avail < 14) return 0;
  ZaByteReader r(cmap, avail);
  std::uint32_t segs = r.u16beAt(6) / 2;
  // End codes, a pad word, start codes, deltas and range offsets.
  if (!r.at(16, 8 * std::size_t(segs))) return 0;
  std::uint16_t i = GEbinsearch(cmap + 14, segs, c);
  if (i == 0xFFFF) return 0;
  std::uint16_t start = r.u16beAt(16 + 2 * std::size_t(segs) + 2 * i);
  if (c < start) return 0;
  std::uint16_t delta = r.u16beAt(16 + 4 * std::size_t(segs) + 2 * i);
  const std::size_t rangeField = 16 + 6 * std::size_t(segs) + 2 * i;
  std::uint16_t rangeOffset = r.u16beAt(rangeField);
  if (rangeOffset == 0) return static_cast<std::uint16_t>(c + delta);
  std::uint16_t g = r.u16beAt(rangeField + rangeOffset + 2 * std::size_t(c - start));
  return (g == 0 || r.failed()) ? 0 : static_cast<std::uint16_t>(g + delta);
}

std::uint16_t getGlyph6(const std::uint8_t* cmap, std::uint32_t avail, std::uint16_t c) {
  ZaByteReader r(cmap, avail);
  std::uint32_t first = r.u16beAt(6), count = r.u16beAt(8);
  if (r.failed() || c < first || c >= first + count) return 0;
  return r.u16beAt(10 + 2 * std::size_t(c - first));
}

void FindCmap(TTFont* t) {
  const std::uint8_t* table = t->tables[O_cmap];
  std::uint32_t len = t->tlens[O_cmap];
  t->cmap = nullptr;
  t->cmapType = -1;
  t->mapper = nullptr;
  if (len < 4) return;
  std::uint32_t offsets[7] = {};
  ZaByteReader r = tableBytes(t, O_cmap);
  r.skip(2);
  std::uint32_t n = r.u16be();
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint16_t platform = r.u16be(), encoding = r.u16be();
    const std::uint32_t offset = r.u32be();
    if (r.failed()) break;
    if (platform == 3 && encoding <= 6) offsets[encoding] = offset;
  }
  static const int order[7] = {1, 2, 3, 4, 5, 6, 0};
  for (int e : order) {
    std::uint32_t off = offsets[e];
    if (off == 0) continue;
    if (!fits(off, 2, len)) return;
    static const TTCmapLookup lookups[7] = {getGlyph0, nullptr, getGlyph2, nullptr, getGlyph4, nullptr, getGlyph6};
    std::uint16_t format = tableBytes(t, O_cmap).u16beAt(off);
    if (format > 6 || !lookups[format]) return;
    t->cmap = table + off;
    t->cmapLength = len - off;
    t->cmapType = e == 0 ? 10 : 10 + e;
    t->mapper = lookups[format];
    return;
  }
}

// ---- kerning subtables ---------------------------------------------------------

void GetKern(TTFont* t) {
  const std::uint8_t* kern = t->tables[O_kern];
  t->kerntype = 0;
  t->nkern = 0;
  t->kerntables = nullptr;
  if (!kern || t->tlens[O_kern] < 32) return;
  ZaByteReader header = tableBytes(t, O_kern);
  bool ms = header.u16beAt(0) == 0;
  if (!ms && header.u32beAt(0) != 0x00010000) return;
  std::uint32_t count = ms ? header.u16beAt(2) : header.u32beAt(4);
  std::uint64_t headerSize = ms ? 6 : 8;
  // Each subtable needs its header within the data: larger counts are broken.
  if (count == 0 || count > t->fsize / headerSize) return;
  MallocPtr<const std::uint8_t*> subs(static_cast<const std::uint8_t**>(scalloc(count, sizeof(std::uint8_t*))));
  if (!subs) return;
  // Subtables follow one another to the end of the font bytes.
  ZaByteReader rest = fontBytes(t);
  rest.seek(std::size_t(kern - t->ptr) + (ms ? 4 : 8));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = rest.position();
    ZaByteReader sub = rest.sub(at, std::size_t(headerSize));
    const std::uint64_t len = ms ? sub.u16beAt(2) : sub.u32beAt(0);
    if (sub.failed() || !rest.skip(std::size_t(len))) return;
    subs.get()[i] = t->ptr + at;
  }
  t->kerntype = ms ? 2 : 1;
  t->nkern = count;
  t->kerntables = subs.release();
}

}  // namespace KV_PDF::TrueType
