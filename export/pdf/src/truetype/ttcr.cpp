// TrueType font creator: derives the dependent tables and lays out the image.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "pdf/truetype/TTHandles.h"
#include "truetype/ttcrData.h"

namespace KV_PDF::TrueType {

namespace {

// Keeps the tables of a font being made and turns them into one byte image. StreamToMemory first
// runs ProcessTables, which builds loca and hmtx from the glyph list and writes the dependent
// fields of head, maxp and hhea. packTables then collects each table's bytes in tag order, and
// layOut writes directory, contents and checksums. The creator owns its tables through a list
// whose element destructor disposes them. Glyph order in the list is glyph index order, and every
// step relies on it.
void disposeTable(void* p) { TrueTypeTableDispose(static_cast<TrueTypeTable*>(p)); }

TrueTypeTable* tableAt(ListNode* n) { return static_cast<TrueTypeTable*>(n->value); }

// One table as it goes into the image. `data` is borrowed from the table and holds only until that
// table is packed again or disposed.
struct TableEntry {
  std::uint32_t tag;
  std::uint32_t length;
  std::uint8_t* data;
};

// Totals of the first pass over the glyphs.
struct GlyphTotals {
  // Starting from zero means the font box always takes in the origin: a lone glyph with xMin 50
  // still gives xMin 0.
  std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::uint16_t maxPoints = 0, maxContours = 0, maxCompositePoints = 0, maxCompositeContours = 0;
  // Sixty-four bits, so the sum of many 32-bit glyph sizes can't wrap before the loca format is
  // chosen.
  std::uint64_t bytes = 0;
  std::uint32_t count = 0;
};

void addToTotals(const GlyphData* gd, GlyphTotals* s) {
  // A glyph header is ten bytes: the contour count, skipped below, then xMin, yMin, xMax and yMax.
  // A glyph without outline data adds nothing to the box but still counts as a glyph.
  if (gd->ptr && gd->nbytes >= 10) {
    ZaByteReader box(gd->ptr, gd->nbytes);
    box.skip(2);
    s->xMin = std::min(s->xMin, box.i16be());
    s->yMin = std::min(s->yMin, box.i16be());
    s->xMax = std::max(s->xMax, box.i16be());
    s->yMax = std::max(s->yMax, box.i16be());
  }
  // maxp keeps separate maxima for simple and composite glyphs, so the flag picks which pair is
  // raised.
  std::uint16_t& points = gd->compflag ? s->maxCompositePoints : s->maxPoints;
  std::uint16_t& contours = gd->compflag ? s->maxCompositeContours : s->maxContours;
  points = std::max(points, gd->npoints);
  contours = std::max(contours, gd->ncontours);
  s->bytes += gd->nbytes;
  ++s->count;
}

// Points the component records of a composite glyph at the glyphs' positions
// in the new font; `firstAt` maps a source index to its first position.
void renumberComponents(GlyphData* gd, const std::vector<std::uint32_t>& firstAt, std::uint32_t count) {
  if (!gd->compflag || !gd->ptr) return;
  ZaByteReader glyph(gd->ptr, gd->nbytes);
  // Component records start after the ten-byte glyph header, each with a flags word followed by
  // the glyph index.
  std::uint32_t pos = 10;
  while (pos + 4 <= gd->nbytes) {
    std::uint16_t flags = glyph.u16beAt(pos);
    std::uint32_t at = firstAt[glyph.u16beAt(pos + 2)];
    // Writes into the glyph's own bytes, so the index read must still be a source index. A
    // component that isn't in the new font gets `count`, one past the last valid index.
    PutUInt16(static_cast<std::uint16_t>(at == 0xFFFFFFFFu ? count : at), gd->ptr, pos + 2, 1);
    // 0x20 says that another component follows.
    if (!(flags & 0x20)) break;
    // Steps over flags and index (4), the two arguments (4 as words, 2 as bytes) and an optional
    // scale: 2 for one factor, 4 for separate x and y, 8 for a full matrix. Flags 0x28 give 4 + 2
    // + 2 = 8.
    pos += 4 + ((flags & 1) ? 4 : 2) + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
  }
}

TrueTypeTable* makeLoca(list* glyphs, bool longFormat, std::uint64_t totalBytes, std::uint32_t count) {
  TrueTypeTablePtr loca(TrueTypeTableNew_loca());
  if (!loca) return nullptr;
  auto* d = static_cast<tdata_loca*>(loca->data);
  // One entry more than there are glyphs, because a glyph's length is the difference between its
  // entry and the next.
  d->nbytes = (count + 1) * (longFormat ? 4 : 2);
  d->ptr = ttmalloc(d->nbytes);
  if (!d->ptr) return nullptr;
  std::uint32_t i = 0, offset = 0;
  auto put = [&](std::uint32_t value) {
    // The short format stores half the offset, so 100 is written as 50. It can only express even
    // offsets and so relies on even glyph lengths.
    if (longFormat) PutUInt32(value, d->ptr, 4 * i, 1);
    else PutUInt16(static_cast<std::uint16_t>(value / 2), d->ptr, 2 * i, 1);
    ++i;
  };
  for (ListNode* n = glyphs->head; n; n = n->next) {
    put(offset);
    offset += static_cast<GlyphData*>(n->value)->nbytes;
  }
  put(static_cast<std::uint32_t>(totalBytes));
  return loca.release();
}

// hmtx with the trailing run of equal advances stored as bearings only.
TrueTypeTable* makeHmtx(list* glyphs, std::uint32_t count, std::uint32_t* numberOfHMetrics) {
  std::vector<std::uint16_t> aw;
  std::vector<std::int16_t> lsb;
  for (ListNode* n = glyphs->head; n; n = n->next) {
    aw.push_back(static_cast<GlyphData*>(n->value)->aw);
    lsb.push_back(static_cast<GlyphData*>(n->value)->lsb);
  }
  // Counts the trailing glyphs whose advance equals the one before. Advances 500, 600, 600, 600
  // give k = 2: two long entries and two bare bearings, 4 * 4 - 2 * 2 = 12 bytes. Stopping at i >
  // 0 keeps at least one long entry, which readers need for the shared advance.
  std::uint32_t k = 0;
  if (count >= 3)
    for (std::uint32_t i = count - 1; i > 0 && aw[i] == aw[i - 1]; --i) ++k;
  *numberOfHMetrics = count - k;
  std::uint32_t size = 4 * count - 2 * k;
  std::vector<std::uint8_t> b(size);
  std::uint32_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i < count - k) {
      PutUInt16(aw[i], b.data(), at, 1);
      at += 2;
    }
    PutInt16(lsb[i], b.data(), at, 1);
    at += 2;
  }
  return TrueTypeTableNew(T_hmtx, size, b.data());
}

void writeHead(TrueTypeTable* head, const GlyphTotals& s, bool longFormat) {
  std::uint8_t* p = tableImage(head);
  PutInt16(s.xMin, p, 36, 1);
  PutInt16(s.yMin, p, 38, 1);
  PutInt16(s.xMax, p, 40, 1);
  PutInt16(s.yMax, p, 42, 1);
  PutInt16(longFormat ? 1 : 0, p, 50, 1);
}

// Overwrites the glyph count and the four outline maxima; the remaining fields keep what the table
// was made with.
void writeMaxp(TrueTypeTable* maxp, const GlyphTotals& s) {
  std::uint8_t* p = tableImage(maxp);
  PutUInt16(static_cast<std::uint16_t>(s.count), p, 4, 1);
  PutUInt16(s.maxPoints, p, 6, 1);
  PutUInt16(s.maxContours, p, 8, 1);
  PutUInt16(s.maxCompositePoints, p, 10, 1);
  PutUInt16(s.maxCompositeContours, p, 12, 1);
}

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::uint32_t paddedLength(std::uint32_t len) { return (len + 3) & ~3u; }

}  // namespace

// `out` is null unless everything was made; the local holder cleans up a partly built creator.
void TrueTypeCreatorNewEmpty(std::uint32_t tag, TrueTypeCreator** out) {
  *out = nullptr;
  TrueTypeCreatorPtr c(static_cast<TrueTypeCreator*>(scalloc(1, sizeof(TrueTypeCreator))));
  if (!c) return;
  c->tag = tag;
  c->tables = listNewEmpty();
  if (!c->tables) return;
  listSetElementDtor(c->tables, disposeTable);
  *out = c.release();
}

void TrueTypeCreatorDispose(TrueTypeCreator* creator) {
  if (!creator) return;
  listDispose(creator->tables);
  std::free(creator);
}

// The creator takes over the table. Null is ignored and the result is still 0, so optional tables
// can be passed straight in.
int AddTable(TrueTypeCreator* creator, TrueTypeTable* table) {
  if (table) listAppend(creator->tables, table);
  return 0;
}

void RemoveTable(TrueTypeCreator* creator, std::uint32_t tag) {
  list* l = creator->tables;
  l->current = l->head;
  while (l->current) {
    if (tableAt(l->current)->tag != tag) {
      l->current = l->current->next;
      continue;
    }
    // Noted before the removal, since the node is gone afterwards. Once the last node is removed
    // the loop ends instead of looking at the list position again.
    bool wasTail = l->current == l->tail;
    listRemove(l);
    if (wasTail) break;
  }
}

TrueTypeTable* FindTable(const TrueTypeCreator* creator, std::uint32_t tag) {
  for (ListNode* n = creator->tables->head; n; n = n->next)
    if (tableAt(n)->tag == tag) return tableAt(n);
  return nullptr;
}

// Needs glyf with at least one glyph, head, maxp and hhea; otherwise it returns before changing
// anything. A first pass gathers totals and index positions, a second renumbers components, and
// only then are loca, hmtx and the dependent fields made.
int ProcessTables(TrueTypeCreator* creator) {
  TrueTypeTable* glyf = FindTable(creator, T_glyf);
  TrueTypeTable* head = FindTable(creator, T_head);
  TrueTypeTable* maxp = FindTable(creator, T_maxp);
  TrueTypeTable* hhea = FindTable(creator, T_hhea);
  if (!glyf || !head || !maxp || !hhea || listIsEmpty(glyphList(glyf))) return TTCR_ZEROGLYPHS;
  RemoveTable(creator, T_loca);
  RemoveTable(creator, T_hmtx);
  list* glyphs = glyphList(glyf);
  GlyphTotals totals;
  // Has an entry for every 16-bit source index, so renumberComponents can look up any component
  // without a bounds test.
  std::vector<std::uint32_t> firstAt(0x10000, 0xFFFFFFFFu);
  for (ListNode* n = glyphs->head; n; n = n->next) {
    auto* gd = static_cast<GlyphData*>(n->value);
    // A source glyph listed twice keeps its first position, and components point there.
    if (gd->glyphID < 0x10000 && firstAt[gd->glyphID] == 0xFFFFFFFFu) firstAt[gd->glyphID] = totals.count;
    addToTotals(gd, &totals);
  }
  // Halved offsets must fit in 16 bits. 0x1FFFF / 2 is 0xFFFF, the largest that fits; one byte
  // more needs the long format.
  bool longFormat = totals.bytes > 0x1FFFF;
  // Needs the finished map, because a composite may refer to a part that comes later in the list.
  for (ListNode* n = glyphs->head; n; n = n->next)
    renumberComponents(static_cast<GlyphData*>(n->value), firstAt, totals.count);
  std::uint32_t nhm = 0;
  TrueTypeTablePtr loca(makeLoca(glyphs, longFormat, totals.bytes, totals.count));
  TrueTypeTablePtr hmtx(makeHmtx(glyphs, totals.count, &nhm));
  // Both tables are held here until both exist, so the creator never receives one without the
  // other.
  if (!loca || !hmtx) return TTCR_ZEROGLYPHS;
  AddTable(creator, loca.release());
  AddTable(creator, hmtx.release());
  writeHead(head, totals, longFormat);
  writeMaxp(maxp, totals);
  // Offset 34 of hhea is the number of long hmtx entries. It must match the hmtx just built, or
  // readers would take bearings for advances.
  PutUInt16(static_cast<std::uint16_t>(nhm), tableImage(hhea), 34, 1);
  return TTCR_OK;
}

std::uint32_t CheckSum(const std::uint8_t* ptr, std::uint32_t length) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < length; i += 4) {
    std::uint32_t word = 0;
    // Sums big-endian 32-bit words, with zeros standing in for bytes past the end. The bytes 01 02
    // 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
    for (std::uint32_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < length ? ptr[i + k] : 0);
    sum += word;
  }
  return sum;
}

int TableEntryCompareF(const void* l, const void* r) {
  std::uint32_t a = static_cast<const TableEntry*>(l)->tag, b = static_cast<const TableEntry*>(r)->tag;
  // Compared rather than subtracted, since the difference of two unsigned tags may not fit the int
  // result.
  return a < b ? -1 : a > b ? 1 : 0;
}

namespace {

// Packs every table; the first packer failure is the result.
int packTables(TrueTypeCreator* creator, std::vector<TableEntry>* entries) {
  for (ListNode* n = creator->tables->head; n; n = n->next) {
    TableEntry e{};
    if (int r = GetRawData(tableAt(n), &e.data, &e.length, &e.tag)) return r;
    entries->push_back(e);
  }
  // The directory must ascend by tag, because readers may search it by halving.
  std::qsort(entries->data(), entries->size(), sizeof(TableEntry), TableEntryCompareF);
  return TTCR_OK;
}

// Lays out a 12-byte header, 16 directory bytes per table, then the contents, each starting on a
// multiple of four. Padding bytes are never written and rely on ttmalloc's zeros.
std::uint8_t* layOut(std::uint32_t version, const std::vector<TableEntry>& entries, std::uint32_t* size) {
  auto n = static_cast<std::uint32_t>(entries.size());
  std::uint64_t total = 12 + 16 * std::uint64_t(n);
  for (const TableEntry& e : entries) total += paddedLength(e.length);
  if (total > 0xFFFFFFF0u) return nullptr;
  std::uint8_t* image = ttmalloc(static_cast<std::uint32_t>(total));
  if (!image) return nullptr;
  // Finds the largest power of two not above the table count. Ten tables give selector 3, search
  // range 16 * 8 = 128 and range shift 160 - 128 = 32.
  std::uint16_t selector = 0;
  while ((2u << selector) <= n) ++selector;
  std::uint16_t searchRange = static_cast<std::uint16_t>(16u << selector);
  PutUInt32(version, image, 0, 1);
  PutUInt16(static_cast<std::uint16_t>(n), image, 4, 1);
  PutUInt16(searchRange, image, 6, 1);
  PutUInt16(selector, image, 8, 1);
  PutUInt16(static_cast<std::uint16_t>(16 * n - searchRange), image, 10, 1);
  std::uint32_t offset = 12 + 16 * n, headAt = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const TableEntry& e = entries[i];
    PutUInt32(e.tag, image, 12 + 16 * i, 1);
    PutUInt32(CheckSum(e.data, e.length), image, 16 + 16 * i, 1);
    PutUInt32(offset, image, 20 + 16 * i, 1);
    PutUInt32(e.length, image, 24 + 16 * i, 1);
    if (e.length) std::memcpy(image + offset, e.data, e.length);
    // Zero can stand for "no head table", as no content starts before offset 12.
    if (e.tag == T_head) headAt = offset;
    offset += paddedLength(e.length);
  }
  // Has to be the last write, since the sum covers the whole image while the adjustment field at
  // offset 8 of head is still zero. With the field filled in, the image sums to the 0xB1B0AFBA
  // that the TrueType format prescribes.
  if (headAt) PutUInt32(0xB1B0AFBA - CheckSum(image, static_cast<std::uint32_t>(total)), image, headAt + 8, 1);
  *size = static_cast<std::uint32_t>(total);
  return image;
}

}  // namespace

// Sets `ptr` and `length` only on success, and the image then passes to the caller. The packed
// bytes stay with the tables and are copied into the image.
int StreamToMemory(TrueTypeCreator* creator, std::uint8_t** ptr, std::uint32_t* length) {
  if (listIsEmpty(creator->tables)) return TTCR_NOTABLES;
  // A table set without the glyph tables is written as it stands.
  ProcessTables(creator);
  std::vector<TableEntry> entries;
  if (int r = packTables(creator, &entries)) return r;
  std::uint32_t size = 0;
  std::uint8_t* image = layOut(creator->tag, entries, &size);
  if (!image) return TTCR_UNKNOWN;
  *ptr = image;
  *length = size;
  return TTCR_OK;
}

// Opens no file: the image is returned in memory exactly as by StreamToMemory.
int StreamToFile(TrueTypeCreator* creator, std::uint8_t** ptr, std::uint32_t* length) {
  return StreamToMemory(creator, ptr, length);
}

}  // namespace KV_PDF::TrueType
