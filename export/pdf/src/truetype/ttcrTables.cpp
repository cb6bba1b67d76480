// Tables of a new TrueType font: constructors, content and packers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pdf/truetype/TTHandles.h"
#include "truetype/ttcrData.h"

namespace KV_PDF::TrueType {

namespace {

// Makes the single tables of a new font, takes in their content and turns each into bytes. A
// table's tag is also its kind: GetRawData and TrueTypeTableDispose look it up in kKinds to find
// the packer and disposer, and kind 0 marks a generic table whose real tag lies in its data.
// Constructors copy the bytes they are given, while glyfAdd takes over the glyph itself. Packed
// bytes stay the table's property, either its own data or `rawdata`, and `rawdata` lasts until the
// next GetRawData or the disposal. newTable frees nothing on failure, so each constructor holds
// its data until the table exists.
TrueTypeTable* newTable(std::uint32_t kind, void* data) {
  if (!data) return nullptr;
  auto* t = static_cast<TrueTypeTable*>(scalloc(1, sizeof(TrueTypeTable)));
  if (!t) return nullptr;
  t->tag = kind;
  t->data = data;
  return t;
}

// A new image table of `size` bytes, or null.
TrueTypeTable* newImageTable(std::uint32_t kind, std::uint32_t size) {
  MallocPtr<std::uint8_t> image(ttmalloc(size));
  // A failed image allocation needs no test of its own, because newTable answers null data with
  // null.
  TrueTypeTable* t = newTable(kind, image.get());
  if (t) (void)image.release();  // the table owns it now
  return t;
}

// Makes a deep copy that DisposeNameRecord can free. A record with no length or no string becomes
// length 0 with a null string, so the packer never copies from null.
NameRecord* NameRecordNewCopy(const NameRecord* nr) {
  MallocPtr<NameRecord> c(static_cast<NameRecord*>(smalloc(sizeof(NameRecord))));
  if (!c) return nullptr;
  *c = *nr;
  // Drops the source's pointer taken over by the struct copy, so the two records never share a
  // string.
  c->sptr = nullptr;
  if (nr->slen == 0 || !nr->sptr) {
    c->slen = 0;
    return c.release();
  }
  c->sptr = static_cast<std::uint8_t*>(smalloc(nr->slen));
  if (!c->sptr) return nullptr;
  std::memcpy(c->sptr, nr->sptr, nr->slen);
  return c.release();
}

void DisposeNameRecord(void* p) {
  auto* nr = static_cast<NameRecord*>(p);
  if (!nr) return;
  std::free(nr->sptr);
  std::free(nr);
}

void freeGlyph(void* p) { FreeGlyphData(static_cast<GlyphData*>(p)); }

}  // namespace

// The cast keeps the bit pattern: -1 is written as FF FF.
void PutInt16(std::int16_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian) {
  PutUInt16(static_cast<std::uint16_t>(val), ptr, offset, bigendian);
}

// 0x1234 is written as 12 34 when `bigendian` is set and as 34 12 otherwise. No bounds are checked
// here; the caller's buffer must reach offset + 2.
void PutUInt16(std::uint16_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian) {
  ptr[offset + (bigendian ? 0 : 1)] = static_cast<std::uint8_t>(val >> 8);
  ptr[offset + (bigendian ? 1 : 0)] = static_cast<std::uint8_t>(val);
}

void PutUInt32(std::uint32_t val, std::uint8_t* ptr, std::uint32_t offset, int bigendian) {
  for (int i = 0; i < 4; ++i) {
    std::uint8_t b = static_cast<std::uint8_t>(val >> (24 - 8 * i));
    ptr[offset + (bigendian ? i : 3 - i)] = b;
  }
}

std::uint8_t* ttmalloc(std::uint32_t size) {
  // Rounds to a multiple of four in 64 bits, so sizes near the 32-bit limit don't wrap to a tiny
  // block. Size 5 gives 8, and size 0 gives 4, so null means only that memory ran out. The table
  // writers leave many fields unwritten and count on the block being zeroed.
  std::uint64_t rounded = (std::uint64_t(size) + 3) & ~std::uint64_t(3);
  return static_cast<std::uint8_t*>(scalloc(rounded ? rounded : 4, 1));
}

void FreeGlyphData(GlyphData* gd) {
  if (!gd) return;
  std::free(gd->ptr);
  std::free(gd);
}

// Orders by platform, encoding, language, then name, as the name table requires; the first
// difference decides. Record (1, 0, 0, 6) comes before (3, 1, 0x409, 6).
int NameRecordCompareF(const void* l, const void* r) {
  const auto* a = static_cast<const NameRecord*>(l);
  const auto* b = static_cast<const NameRecord*>(r);
  std::uint16_t ka[4] = {a->platformID, a->encodingID, a->languageID, a->nameID};
  std::uint16_t kb[4] = {b->platformID, b->encodingID, b->languageID, b->nameID};
  for (int i = 0; i < 4; ++i)
    if (ka[i] != kb[i]) return ka[i] < kb[i] ? -1 : 1;
  return 0;
}

// ---- constructors -------------------------------------------------------------

TrueTypeTable* TrueTypeTableNew(std::uint32_t tag, std::uint32_t nbytes, const std::uint8_t* ptr) {
  MallocPtr<tdata_generic> d(static_cast<tdata_generic*>(scalloc(1, sizeof(tdata_generic))));
  if (!d) return nullptr;
  // The real tag is kept in the data because the table itself gets kind 0, which selects the
  // generic packer and disposer.
  d->tag = tag;
  MallocPtr<std::uint8_t> bytes;
  // Without bytes the table is still made, with length 0 and a null pointer.
  if (nbytes && ptr) {
    bytes.reset(ttmalloc(nbytes));
    if (!bytes) return nullptr;
    std::memcpy(bytes.get(), ptr, nbytes);
    d->ptr = bytes.get();
    d->nbytes = nbytes;
  }
  TrueTypeTable* t = newTable(0, d.get());
  if (t) (void)d.release(), (void)bytes.release();  // the table owns them now
  return t;
}

// Writes what is known before the glyphs are. The checksum adjustment at offset 8 stays zero until
// layOut fills it, and the glyph box and loca format are filled by writeHead.
TrueTypeTable* TrueTypeTableNew_head(std::uint32_t fontRevision, std::uint16_t flags, std::uint16_t unitsPerEm,
                                     const std::uint8_t* created, std::uint16_t macStyle, std::uint16_t lowestRecPPEM,
                                     std::int16_t fontDirectionHint) {
  TrueTypeTable* t = newImageTable(T_head, HEAD_Length);
  if (!t) return nullptr;
  std::uint8_t* p = tableImage(t);
  PutUInt32(0x00010000, p, 0, 1);
  PutUInt32(fontRevision, p, 4, 1);
  // The fixed magic number every head table carries.
  PutUInt32(0x5F0F3CF5, p, 12, 1);
  PutUInt16(flags, p, 16, 1);
  PutUInt16(unitsPerEm, p, 18, 1);
  if (created) std::memcpy(p + 20, created, 8);
  PutUInt16(macStyle, p, 44, 1);
  PutUInt16(lowestRecPPEM, p, 46, 1);
  PutInt16(fontDirectionHint, p, 48, 1);
  return t;
}

// The count of long hmtx entries at offset 34 isn't known yet; ProcessTables writes it.
TrueTypeTable* TrueTypeTableNew_hhea(std::int16_t ascender, std::int16_t descender, std::int16_t linegap,
                                     std::int16_t caretSlopeRise, std::int16_t caretSlopeRun) {
  TrueTypeTable* t = newImageTable(T_hhea, HHEA_Length);
  if (!t) return nullptr;
  std::uint8_t* p = tableImage(t);
  PutUInt32(0x00010000, p, 0, 1);
  PutInt16(ascender, p, 4, 1);
  PutInt16(descender, p, 6, 1);
  PutInt16(linegap, p, 8, 1);
  PutInt16(caretSlopeRise, p, 18, 1);
  PutInt16(caretSlopeRun, p, 20, 1);
  return t;
}

// Starts with no bytes; makeLoca fills it in, and packing it before that fails.
TrueTypeTable* TrueTypeTableNew_loca() { return newTable(T_loca, scalloc(1, sizeof(tdata_loca))); }

TrueTypeTable* TrueTypeTableNew_maxp(const std::uint8_t* maxp, int size) {
  TrueTypeTable* t = newImageTable(T_maxp, MAXP_Length);
  // Only a source of exactly 32 bytes is copied. The glyph count and outline maxima taken from it
  // are replaced later by writeMaxp.
  if (t && maxp && size == int(MAXP_Length)) std::memcpy(tableImage(t), maxp, MAXP_Length);
  return t;
}

// Starts with an empty list that frees its glyphs. A glyph's place in the list is its index in the
// new font.
TrueTypeTable* TrueTypeTableNew_glyf() {
  ListPtr l(listNewEmpty());
  if (!l) return nullptr;
  listSetElementDtor(l.get(), freeGlyph);
  TrueTypeTable* t = newTable(T_glyf, l.get());
  if (t) (void)l.release();  // the table owns it now
  return t;
}

TrueTypeTable* TrueTypeTableNew_cmap() {
  MallocPtr<table_cmap> c(static_cast<table_cmap*>(scalloc(1, sizeof(table_cmap))));
  if (!c) return nullptr;
  // `m` is the number of subtables there is room for, `n` the number in use; cmapSubtable grows
  // the array when they meet.
  c->m = 10;
  MallocPtr<CmapSubTable> subtables(static_cast<CmapSubTable*>(scalloc(c->m, sizeof(CmapSubTable))));
  c->s = subtables.get();
  // If either allocation fails the two holders free the struct and the array separately, since
  // neither frees what it points to.
  TrueTypeTable* t = c->s ? newTable(T_cmap, c.get()) : nullptr;
  if (t) (void)c.release(), (void)subtables.release();  // the table owns them now
  return t;
}

// A null `nr` or a count of zero gives an empty table, which can be made but which GetRawData_name
// refuses. A record that can't be copied for lack of memory is left out.
TrueTypeTable* TrueTypeTableNew_name(int n, const NameRecord* nr) {
  ListPtr l(listNewEmpty());
  if (!l) return nullptr;
  listSetElementDtor(l.get(), DisposeNameRecord);
  for (int i = 0; nr && i < n; ++i)
    if (NameRecord* c = NameRecordNewCopy(&nr[i])) listAppend(l.get(), c);
  TrueTypeTable* t = newTable(T_name, l.get());
  if (t) (void)l.release();  // the table owns it now
  return t;
}

// Keeps only the values; the bytes are made at packing time, and the format is checked there, not
// here.
TrueTypeTable* TrueTypeTableNew_post(std::uint32_t format, std::uint32_t italicAngle, std::int16_t underlinePosition,
                                     std::int16_t underlineThickness, std::uint32_t isFixedPitch) {
  MallocPtr<tdata_post> d(static_cast<tdata_post*>(scalloc(1, sizeof(tdata_post))));
  if (!d) return nullptr;
  *d = tdata_post{format, italicAngle, underlinePosition, underlineThickness, isFixedPitch};
  TrueTypeTable* t = newTable(T_post, d.get());
  if (t) (void)d.release();  // the table owns it now
  return t;
}

// ---- content ------------------------------------------------------------------

namespace {

// The subtable `id`, made (keeping ids ascending) when absent; null when
// memory runs out.
CmapSubTable* cmapSubtable(table_cmap* c, std::uint32_t id) {
  std::uint32_t i = 0;
  while (i < c->n && c->s[i].id < id) ++i;
  if (i < c->n && c->s[i].id == id) return &c->s[i];
  if (c->n == c->m) {
    // The result goes into a separate pointer first, so the old array stays valid when memory runs
    // out. Growing may move the array, so a subtable pointer must not be kept across calls;
    // cmapAdd looks it up anew each time.
    auto* grown = static_cast<CmapSubTable*>(std::realloc(c->s, sizeof(CmapSubTable) * (c->m + 10)));
    if (!grown) return nullptr;
    c->s = grown;
    c->m += 10;
  }
  MallocPtr<std::uint32_t> codes(static_cast<std::uint32_t*>(scalloc(500, 4)));
  MallocPtr<std::uint32_t> glyphs(static_cast<std::uint32_t*>(scalloc(500, 4)));
  // Both arrays must exist before the subtable list is touched, so a failure leaves it as it was.
  if (!codes || !glyphs) return nullptr;
  CmapSubTable fresh{id, 0, 500, codes.release(), glyphs.release()};
  // Opens a gap at i; the ranges overlap, hence memmove. With three subtables and i = 1, the last
  // two move up by one.
  std::memmove(&c->s[i + 1], &c->s[i], sizeof(CmapSubTable) * (c->n - i));
  c->s[i] = fresh;
  ++c->n;
  return &c->s[i];
}

bool growPairs(CmapSubTable* s) {
  std::uint32_t m = s->m + 500;
  auto* xc = static_cast<std::uint32_t*>(std::realloc(s->xc, 4 * std::uint64_t(m)));
  if (!xc) return false;
  // Stored at once, because realloc has already freed the old array. `m` is raised only when both
  // arrays have grown, so if the second fails the old capacity still holds for both.
  s->xc = xc;
  auto* xg = static_cast<std::uint32_t*>(std::realloc(s->xg, 4 * std::uint64_t(m)));
  if (!xg) return false;
  s->xg = xg;
  s->m = m;
  return true;
}

bool hasSource(list* glyphs, std::uint32_t sourceIndex) {
  for (ListNode* n = glyphs->head; n; n = n->next)
    if (static_cast<GlyphData*>(n->value)->glyphID == sourceIndex) return true;
  return false;
}

// Relies on the last glyph in the list having the highest new index, which holds because glyphs
// are only appended, each with the next number.
std::uint32_t nextNewIndex(list* glyphs) {
  return glyphs->tail ? static_cast<GlyphData*>(glyphs->tail->value)->newID + 1 : 0;
}

}  // namespace

// Appends the pair, making the subtable on first use. Pairs keep the order in which they are
// added, and PackCmapType4 writes its segments in that same order. When memory runs out the pair
// is dropped without notice.
void cmapAdd(TrueTypeTable* table, std::uint32_t id, std::uint32_t c, std::uint32_t g) {
  CmapSubTable* s = cmapSubtable(static_cast<table_cmap*>(table->data), id);
  if (!s || (s->n == s->m && !growPairs(s))) return;
  s->xc[s->n] = c;
  s->xg[s->n] = g;
  ++s->n;
}

// Takes over the glyph and returns its new index, or -1 for null. A composite glyph comes first
// and its missing parts follow: in an empty table, glyph 40 built from 7 and 9 takes index 0, its
// parts take 1 and 2, and 0 is returned. If the component list can't be made, the glyph is added
// without its parts.
std::uint32_t glyfAdd(TrueTypeTable* table, GlyphData* glyphdata, const TTFont* fnt) {
  if (!glyphdata) return std::uint32_t(-1);
  list* glyphs = glyphList(table);
  const ListPtr comps(listNewEmpty());
  int n = comps ? GetTTGlyphComponents(fnt, glyphdata->glyphID, comps.get()) : 0;
  std::uint32_t newIndex = nextNewIndex(glyphs);
  glyphdata->newID = newIndex;
  listAppend(glyphs, glyphdata);
  // The first element is skipped because it stands for the glyph itself, so only a count above one
  // means there are parts.
  for (ListNode* c = (n > 1) ? comps->head->next : nullptr; c; c = c->next) {
    // The list values are glyph indices stored as pointers, not addresses; nothing may dereference
    // or free them, so this list gets no element destructor.
    auto index = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(c->value));
    // A part shared by several composites is stored once. Only parts are tested: a glyph passed in
    // directly is appended even if its source index is already there.
    if (hasSource(glyphs, index)) continue;
    GlyphData* gd = GetTTRawGlyphData(fnt, index);
    if (!gd) continue;
    gd->newID = nextNewIndex(glyphs);
    listAppend(glyphs, gd);
  }
  return newIndex;
}

std::uint32_t glyfCount(const TrueTypeTable* table) {
  return static_cast<std::uint32_t>(listCount(static_cast<const list*>(table->data)));
}

void nameAdd(TrueTypeTable* table, const NameRecord* nr) {
  // glyphList merely casts the table's data to a list, and name records are kept in such a list
  // too.
  if (NameRecord* c = NameRecordNewCopy(nr)) listAppend(glyphList(table), c);
}

// ---- packers --------------------------------------------------------------------

namespace {

// Hands out the table's own bytes without a copy, so they must not be freed by the receiver. The
// tag comes from the data, since the table's own tag is 0.
int GetRawData_generic(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  auto* d = static_cast<tdata_generic*>(t->data);
  *ptr = d->ptr;
  *len = d->nbytes;
  *tag = d->tag;
  return TTCR_OK;
}

// For tables kept as a ready image. `size` must be the constant the constructor allocated with, as
// the image carries no length of its own.
int packImage(TrueTypeTable* t, std::uint32_t size, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  *ptr = tableImage(t);
  *len = size;
  *tag = t->tag;
  return TTCR_OK;
}

int GetRawData_head(TrueTypeTable* t, std::uint8_t** p, std::uint32_t* l, std::uint32_t* g) {
  return packImage(t, HEAD_Length, p, l, g);
}
int GetRawData_hhea(TrueTypeTable* t, std::uint8_t** p, std::uint32_t* l, std::uint32_t* g) {
  return packImage(t, HHEA_Length, p, l, g);
}
int GetRawData_maxp(TrueTypeTable* t, std::uint8_t** p, std::uint32_t* l, std::uint32_t* g) {
  return packImage(t, MAXP_Length, p, l, g);
}

int GetRawData_loca(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  auto* d = static_cast<tdata_loca*>(t->data);
  // A length of zero means makeLoca hasn't filled the table yet.
  if (d->nbytes == 0) return TTCR_ZEROGLYPHS;
  *ptr = d->ptr;
  *len = d->nbytes;
  *tag = T_loca;
  return TTCR_OK;
}

// Joins the glyphs in list order with nothing between them. makeLoca adds up the same lengths in
// the same order, so padding added here alone would make every later offset wrong.
int GetRawData_glyf(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  list* glyphs = glyphList(t);
  if (listIsEmpty(glyphs)) return TTCR_ZEROGLYPHS;
  std::uint64_t total = 0;
  for (ListNode* n = glyphs->head; n; n = n->next) total += static_cast<GlyphData*>(n->value)->nbytes;
  // The total must fit the 32-bit length; the margin below the limit leaves room for ttmalloc's
  // rounding.
  if (total > 0xFFFFFFF0u) return TTCR_ZEROGLYPHS;
  t->rawdata = ttmalloc(static_cast<std::uint32_t>(total));
  if (!t->rawdata) return TTCR_ZEROGLYPHS;
  std::uint8_t* p = t->rawdata;
  for (ListNode* n = glyphs->head; n; n = n->next) {
    auto* gd = static_cast<GlyphData*>(n->value);
    if (gd->nbytes) std::memcpy(p, gd->ptr, gd->nbytes);
    p += gd->nbytes;
  }
  *ptr = t->rawdata;
  *len = static_cast<std::uint32_t>(total);
  *tag = T_glyf;
  return TTCR_OK;
}

// Rounds down: 4 and 5 both give 2, and 1 gives 0.
std::uint16_t floorLog2(std::uint32_t v) {
  std::uint16_t r = 0;
  while (v >>= 1) ++r;
  return r;
}

// A format 4 subtable with one segment per pair; each segment maps its code
// to the pair's glyph through idDelta. Its length is a 16-bit field, so more
// than 6551 pairs cannot be packed: null then.
std::uint8_t* PackCmapType4(const CmapSubTable* s, std::uint32_t* length) {
  // One segment more than there are pairs, for the closing 0xFFFF segment that format 4 demands.
  // The length is 16 fixed bytes, 8 per segment and 2 per pair: 16 + 8(p + 1) + 2p = 10p + 24.
  std::uint32_t p = s->n, segs = p + 1;
  if (10ull * p + 24 > 0xFFFF) return nullptr;
  *length = 10 * p + 24;
  std::uint8_t* b = ttmalloc(*length);
  if (!b) return nullptr;
  // Four pairs make five segments: search range 2 * 4 = 8, selector 2 and range shift 10 - 8 = 2.
  std::uint16_t searchRange = static_cast<std::uint16_t>(2u << floorLog2(segs));
  PutUInt16(4, b, 0, 1);
  PutUInt16(static_cast<std::uint16_t>(*length), b, 2, 1);
  PutUInt16(static_cast<std::uint16_t>(2 * segs), b, 6, 1);
  PutUInt16(searchRange, b, 8, 1);
  PutUInt16(floorLog2(segs), b, 10, 1);
  PutUInt16(static_cast<std::uint16_t>(2 * segs - searchRange), b, 12, 1);
  for (std::uint32_t i = 0; i < p; ++i) {
    // End code and start code are the same, as each segment covers a single code. The two-byte gap
    // between the arrays is the reserved field, left zero.
    PutUInt16(static_cast<std::uint16_t>(s->xc[i]), b, 14 + 2 * i, 1);
    PutUInt16(static_cast<std::uint16_t>(s->xc[i]), b, 16 + 2 * segs + 2 * i, 1);
    // The delta works modulo 65536. Code 65 with glyph 3 stores 3 - 65 as 0xFFC2, and a reader's
    // 65 + 0xFFC2 wraps back to 3.
    PutUInt16(static_cast<std::uint16_t>(s->xg[i] - s->xc[i]), b, 16 + 4 * segs + 2 * i, 1);
    // The glyph array is filled too, but the range offsets before it stay zero, which tells
    // readers to use the delta.
    PutUInt16(static_cast<std::uint16_t>(s->xg[i]), b, 16 + 8 * segs + 2 * i, 1);
  }
  PutUInt16(0xFFFF, b, 14 + 2 * p, 1);
  PutUInt16(0xFFFF, b, 16 + 2 * segs + 2 * p, 1);
  // A delta of 1 maps the closing code 0xFFFF to glyph 0, the missing glyph.
  PutUInt16(1, b, 16 + 4 * segs + 2 * p, 1);
  return b;
}

std::uint8_t* PackCmap(const CmapSubTable* s, std::uint32_t* length) { return PackCmapType4(s, length); }

int GetRawData_cmap(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  auto* c = static_cast<table_cmap*>(t->data);
  // Subtables are packed into buffers of their own first, because the table's size and offsets
  // depend on their lengths. The buffers are freed on every way out.
  std::vector<MallocPtr<std::uint8_t>> subs(c->n);
  std::vector<std::uint32_t> sizes(c->n, 0);
  std::uint64_t total = 4 + 8 * std::uint64_t(c->n);
  bool ok = true;
  for (std::uint32_t i = 0; ok && i < c->n; ++i) {
    subs[i].reset(PackCmap(&c->s[i], &sizes[i]));
    // One subtable that can't be packed fails the whole table instead of leaving a gap.
    ok = subs[i] != nullptr;
    total += sizes[i];
  }
  if (ok) t->rawdata = ttmalloc(static_cast<std::uint32_t>(total));
  if (ok && t->rawdata) {
    std::uint8_t* b = t->rawdata;
    PutUInt16(static_cast<std::uint16_t>(c->n), b, 2, 1);
    // Offsets count from the start of the table: with one subtable the first is 4 + 8 = 12.
    std::uint32_t offset = 4 + 8 * c->n;
    for (std::uint32_t i = 0; i < c->n; ++i) {
      // Platform 3 with encoding 1 is Windows Unicode, matching the id 0x0301 under which
      // CreateTTFromTTGlyphs adds its pairs.
      PutUInt16(3, b, 4 + 8 * i, 1);
      PutUInt16(1, b, 6 + 8 * i, 1);
      PutUInt32(offset, b, 8 + 8 * i, 1);
      std::memcpy(b + offset, subs[i].get(), sizes[i]);
      offset += sizes[i];
    }
    *ptr = b;
    *len = static_cast<std::uint32_t>(total);
    *tag = T_cmap;
  }
  // GetRawData cleared `rawdata` before the call, so null here can only mean that this packing
  // failed.
  return t->rawdata ? TTCR_OK : TTCR_UNKNOWN;
}

int GetRawData_name(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  list* l = glyphList(t);
  auto n = static_cast<std::uint32_t>(listCount(l));
  if (n == 0) return TTCR_NONAMES;
  // Shallow copies: the strings stay with the table's records.
  std::vector<NameRecord> recs(n);
  std::uint32_t i = 0, strings = 0;
  for (ListNode* node = l->head; node; node = node->next, ++i) {
    recs[i] = *static_cast<NameRecord*>(node->value);
    strings += recs[i].slen;
  }
  // Count, string lengths and string offsets are 16-bit fields in the name table.
  if (strings > 0xFFFF || n > 0xFFFF) return TTCR_NAMETOOLONG;
  // Sorts the copies, so the table's own list keeps the order in which records were added.
  std::qsort(recs.data(), n, sizeof(NameRecord), NameRecordCompareF);
  // Six header bytes and twelve per record: two records put the strings at 30, and strings of 14
  // and 28 bytes make a table of 72.
  std::uint32_t stringOffset = 6 + 12 * n;
  t->rawdata = ttmalloc(stringOffset + strings);
  if (!t->rawdata) return TTCR_NAMETOOLONG;
  std::uint8_t* b = t->rawdata;
  PutUInt16(static_cast<std::uint16_t>(n), b, 2, 1);
  PutUInt16(static_cast<std::uint16_t>(stringOffset), b, 4, 1);
  std::uint32_t at = 0;
  for (i = 0; i < n; ++i) {
    // The last field is the string's offset from the start of the string area, not from the table.
    std::uint16_t fields[6] = {recs[i].platformID, recs[i].encodingID, recs[i].languageID, recs[i].nameID,
                               recs[i].slen, static_cast<std::uint16_t>(at)};
    for (int f = 0; f < 6; ++f) PutUInt16(fields[f], b, 6 + 12 * i + 2 * f, 1);
    if (recs[i].slen) std::memcpy(b + stringOffset + at, recs[i].sptr, recs[i].slen);
    at += recs[i].slen;
  }
  *ptr = b;
  *len = stringOffset + strings;
  *tag = T_name;
  return TTCR_OK;
}

int GetRawData_post(TrueTypeTable* t, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  auto* d = static_cast<tdata_post*>(t->data);
  *tag = T_post;
  // Only format 3.0 can be packed, as the data holds no glyph names. The failure makes packTables
  // stop, so no image is written.
  if (d->format != 0x00030000) {
    std::fprintf(stderr, "Unrecognized format of a post table: %08X.\n", d->format);
    return TTCR_POSTFORMAT;
  }
  // Fields from offset 16 on, the memory usage hints, are left zero.
  t->rawdata = ttmalloc(POST_Length);
  if (!t->rawdata) return TTCR_POSTFORMAT;
  PutUInt32(d->format, t->rawdata, 0, 1);
  PutUInt32(d->italicAngle, t->rawdata, 4, 1);
  PutInt16(d->underlinePosition, t->rawdata, 8, 1);
  PutInt16(d->underlineThickness, t->rawdata, 10, 1);
  PutUInt32(d->isFixedPitch, t->rawdata, 12, 1);
  *ptr = t->rawdata;
  *len = POST_Length;
  return TTCR_OK;
}

// ---- disposers ----------------------------------------------------------------

void TrueTypeTableDispose_generic(TrueTypeTable* t) {
  // The bytes hang off the data, so they go before it.
  if (auto* d = static_cast<tdata_generic*>(t->data)) std::free(d->ptr);
  std::free(t->data);
  std::free(t);
}

void TrueTypeTableDispose_image(TrueTypeTable* t) {
  std::free(t->data);
  std::free(t);
}

void TrueTypeTableDispose_loca(TrueTypeTable* t) {
  if (auto* d = static_cast<tdata_loca*>(t->data)) std::free(d->ptr);
  std::free(t->data);
  std::free(t);
}

// Serves both glyf and name: the list's element destructor knows whether to free glyphs or name
// records.
void TrueTypeTableDispose_list(TrueTypeTable* t) {
  listDispose(glyphList(t));
  std::free(t);
}

void TrueTypeTableDispose_cmap(TrueTypeTable* t) {
  auto* c = static_cast<table_cmap*>(t->data);
  // Each subtable owns two arrays, which must go before the array of subtables that points to
  // them.
  for (std::uint32_t i = 0; i < c->n; ++i) {
    std::free(c->s[i].xc);
    std::free(c->s[i].xg);
  }
  std::free(c->s);
  std::free(c);
  std::free(t);
}

void TrueTypeTableDispose_post(TrueTypeTable* t) {
  auto* d = static_cast<tdata_post*>(t->data);
  // Only reports the format; the table is freed either way.
  if (d->format != 0x00030000) std::fprintf(stderr, "Unsupported format of a 'post' table: %08X.\n", d->format);
  std::free(d);
  std::free(t);
}

using Packer = int (*)(TrueTypeTable*, std::uint8_t**, std::uint32_t*, std::uint32_t*);
using Disposer = void (*)(TrueTypeTable*);

// Ties a kind to its packer and disposer. A new kind of table needs a row here, or GetRawData
// answers TTCR_UNKNOWN for it.
struct KindRow {
  std::uint32_t kind;
  Packer pack;
  Disposer dispose;
};

const KindRow kKinds[] = {
    {0, GetRawData_generic, TrueTypeTableDispose_generic}, {T_head, GetRawData_head, TrueTypeTableDispose_image},
    {T_hhea, GetRawData_hhea, TrueTypeTableDispose_image}, {T_loca, GetRawData_loca, TrueTypeTableDispose_loca},
    {T_maxp, GetRawData_maxp, TrueTypeTableDispose_image}, {T_glyf, GetRawData_glyf, TrueTypeTableDispose_list},
    {T_cmap, GetRawData_cmap, TrueTypeTableDispose_cmap},  {T_name, GetRawData_name, TrueTypeTableDispose_list},
    {T_post, GetRawData_post, TrueTypeTableDispose_post},
};

const KindRow* kindRow(std::uint32_t kind) {
  for (const KindRow& r : kKinds)
    if (r.kind == kind) return &r;
  return nullptr;
}

}  // namespace

// Clears the outputs and frees the previous packing before choosing a packer. Bytes handed out
// earlier from `rawdata` are invalid after this call, so the bytes of one packing must be used or
// copied before the same table is packed again.
int GetRawData(TrueTypeTable* table, std::uint8_t** ptr, std::uint32_t* len, std::uint32_t* tag) {
  *ptr = nullptr;
  *len = 0;
  *tag = 0;
  std::free(table->rawdata);
  table->rawdata = nullptr;
  const KindRow* r = kindRow(table->tag);
  return r ? r->pack(table, ptr, len, tag) : TTCR_UNKNOWN;
}

void TrueTypeTableDispose(TrueTypeTable* table) {
  if (!table) return;
  // Freed here for every kind, so the disposers deal only with `data` and the table itself.
  std::free(table->rawdata);
  table->rawdata = nullptr;
  if (const KindRow* r = kindRow(table->tag)) r->dispose(table);
  else std::free(table);
}

}  // namespace KV_PDF::TrueType
