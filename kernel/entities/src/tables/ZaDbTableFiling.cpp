// DWG and DXF records of the table entity: the legacy layout with its
// override blocks, and the values the content layout (R2010 on) carries
// before its table content.
#include "entities/tables/ZaDbTable.h"

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "text/ZaDbTextMeasure.h"

namespace {
// Table-wide override kinds by bit (override number - 1).
enum ZaTableFilingKind { kBool, kImplied, kShort, kReal, kColor, kId, kFormat };
ZaTableFilingKind zaTableFilingKind(int bit) {
  if (bit == 0) return kBool;
  if (bit == 1) return kImplied;
  if (bit == 2) return kShort;
  if (bit <= 4) return kReal;
  if (bit <= 7) return kColor;
  if (bit <= 10) return kBool;
  if (bit <= 13) return kColor;
  if (bit <= 16) return kShort;
  if (bit <= 19) return kId;
  if (bit <= 22) return kReal;
  return kFormat;
}

ZaTableVariant zaTableFilingReadValue(ZaDbDwgFiler* f, ZaTableFilingKind kind) {
  switch (kind) {
    case kBool: return f->rdBool();
    case kImplied: return true;
    case kShort: return f->rdInt16();
    case kReal: return f->rdDouble();
    case kColor: {
      ZaCmColor color;
      color.dwgInAsTrueColor(f);
      return color;
    }
    case kId: return f->rdHardPointerId();
    case kFormat: {
      ZaFormatData data;
      data.dataType = f->rdInt32();
      data.unitType = f->rdInt32();
      data.format = f->rdString();
      return data;
    }
  }
  return false;
}

void zaTableFilingWriteValue(ZaDbDwgFiler* f, const ZaTableVariant& v, ZaTableFilingKind kind) {
  switch (kind) {
    case kBool: f->wrBool(v.as<bool>().value_or(false)); break;
    case kImplied: break;
    case kShort: f->wrInt16(v.as<std::int16_t>().value_or(0)); break;
    case kReal: f->wrDouble(v.as<double>().value_or(0.0)); break;
    case kColor: v.as<ZaCmColor>().value_or(ZaCmColor()).dwgOutAsTrueColor(f); break;
    case kId: f->wrHardPointerId(v.as<ZaDbObjectId>().value_or(ZaDbObjectId())); break;
    case kFormat: {
      const ZaFormatData d = v.as<ZaFormatData>().value_or(ZaFormatData());
      f->wrInt32(d.dataType);
      f->wrInt32(d.unitType);
      f->wrString(d.format);
      break;
    }
  }
}

bool zaTableFilingFormatsFiled(const ZaDbFiler* f) { return f->dwgVersion() > ZaDb::kDHL_1800; }

void zaTableFilingDwgInTable(ZaDbDwgFiler* f, ZaDbTableImpl& t) {
  if (!f->rdBool()) {
    t.tableOverrideValues.clear();
    t.tableOverrideFlags = t.borderColorOverrideFlags = t.borderLineWeightOverrideFlags = 0;
    t.borderVisibilityOverrideFlags = 0;
    return;
  }
  t.tableOverrideFlags = std::uint32_t(f->rdInt32());
  for (int bit = 0; bit < 26; ++bit) {
    if (!(t.tableOverrideFlags & (1u << bit))) continue;
    const ZaTableFilingKind kind = zaTableFilingKind(bit);
    if (kind == kFormat && !zaTableFilingFormatsFiled(f)) continue;
    t.tableOverrideValues.setValue(std::uint32_t(bit + 1), zaTableFilingReadValue(f, kind));
  }
}

void zaTableFilingDwgOutTable(ZaDbDwgFiler* f, const ZaDbTableImpl& t) {
  f->wrBool(t.tableOverrideFlags != 0);
  if (!t.tableOverrideFlags) return;
  f->wrInt32(std::int32_t(t.tableOverrideFlags));
  for (int bit = 0; bit < 26; ++bit) {
    if (!(t.tableOverrideFlags & (1u << bit))) continue;
    const ZaTableFilingKind kind = zaTableFilingKind(bit);
    if (kind == kFormat && !zaTableFilingFormatsFiled(f)) continue;
    ZaTableVariant v = false;
    t.tableOverrideValues.getValue(std::uint32_t(bit + 1), v);
    zaTableFilingWriteValue(f, v, kind);
  }
}

// A border block: colour (base 40), lineweight (70) or visibility (100).
void zaTableFilingDwgInBorder(ZaDbDwgFiler* f, ZaDbTableImpl& t, std::uint32_t& flags, std::uint32_t base) {
  if (!f->rdBool()) return;
  flags = std::uint32_t(f->rdInt32());
  for (std::uint32_t bit = 0; bit < 18; ++bit) {
    if (!(flags & (1u << bit))) continue;
    ZaTableVariant v;
    if (base == 40) v = zaTableFilingReadValue(f, kColor);
    else if (base == 70) v = f->rdInt16();
    else v = f->rdInt16() == 0;
    t.tableOverrideValues.setValue(base + bit, v);
  }
}

void zaTableFilingDwgOutBorder(ZaDbDwgFiler* f, const ZaDbTableImpl& t, std::uint32_t flags, std::uint32_t base) {
  f->wrBool(flags != 0);
  if (!flags) return;
  f->wrInt32(std::int32_t(flags));
  for (std::uint32_t bit = 0; bit < 18; ++bit) {
    if (!(flags & (1u << bit))) continue;
    ZaTableVariant v = false;
    t.tableOverrideValues.getValue(base + bit, v);
    if (base == 40) zaTableFilingWriteValue(f, v, kColor);
    else if (base == 70) zaTableFilingWriteValue(f, v, kShort);
    else f->wrInt16(v.as<bool>() == false ? 1 : 0);
  }
}

// Counts of a record are checked against what the stream still holds: a
// width, height or cell takes at least one bit.
void zaTableFilingCheckCounts(ZaDbDwgFiler* f, std::uint32_t rows, std::uint32_t columns) {
  const std::uint64_t cellsCount = std::uint64_t(rows) * columns;
  const std::uint64_t left = f->bytesLeft();
  const std::uint64_t leftBits = left > (UINT64_MAX >> 3) ? UINT64_MAX : left * 8;
  if (cellsCount > ZaDbTable::kMaxCells || rows + std::uint64_t(columns) + cellsCount > leftBits)
    throw ZaError(eInvalidDrawing);
}

void zaTableFilingDwgInLegacy(ZaDbDwgFiler* f, ZaDbTableImpl& t) {
  t.tableValueFlags = f->rdInt16();
  t.tableStyleId = f->rdHardPointerId();
  t.direction = f->rdVector3d();
  const std::int32_t columns = f->rdInt32();
  const std::int32_t rows = f->rdInt32();
  if (columns < 0 || rows < 0) throw ZaError(eInvalidDrawing);
  zaTableFilingCheckCounts(f, std::uint32_t(rows), std::uint32_t(columns));
  t.numColumns = std::uint32_t(columns);
  t.numRows = std::uint32_t(rows);
  t.columnWidths.resize(columns);
  for (double& w : t.columnWidths) w = f->rdDouble();
  t.rowHeights.resize(rows);
  for (double& h : t.rowHeights) h = f->rdDouble();
  t.cells.resize(rows);
  for (ZaArray<ZaCell>& row : t.cells) {
    row.resize(columns);
    for (ZaCell& cell : row) cell.dwgIn(f);
  }
  zaTableFilingDwgInTable(f, t);
  zaTableFilingDwgInBorder(f, t, t.borderColorOverrideFlags, 40);
  zaTableFilingDwgInBorder(f, t, t.borderLineWeightOverrideFlags, 70);
  zaTableFilingDwgInBorder(f, t, t.borderVisibilityOverrideFlags, 100);
}

void zaTableFilingDwgOutLegacy(ZaDbDwgFiler* f, const ZaDbTableImpl& t) {
  f->wrInt16(std::int16_t(t.tableValueFlags));
  f->wrHardPointerId(t.tableStyleId);
  f->wrVector3d(t.direction);
  f->wrInt32(std::int32_t(t.numColumns));
  f->wrInt32(std::int32_t(t.numRows));
  for (std::uint32_t c = 0; c < t.numColumns; ++c) f->wrDouble(c < t.columnWidths.size() ? t.columnWidths[c] : 0.0);
  for (std::uint32_t r = 0; r < t.numRows; ++r) f->wrDouble(r < t.rowHeights.size() ? t.rowHeights[r] : 0.0);
  const ZaCell blank;
  for (std::uint32_t r = 0; r < t.numRows; ++r)
    for (std::uint32_t c = 0; c < t.numColumns; ++c) {
      const ZaCell* cell = t.getCell(r, c);
      (cell ? *cell : blank).dwgOut(f);
    }
  zaTableFilingDwgOutTable(f, t);
  zaTableFilingDwgOutBorder(f, t, t.borderColorOverrideFlags, 40);
  zaTableFilingDwgOutBorder(f, t, t.borderLineWeightOverrideFlags, 70);
  zaTableFilingDwgOutBorder(f, t, t.borderVisibilityOverrideFlags, 100);
}

// The break data of the content layout; counts are checked against the
// bytes left (a height entry or row range takes at least two bytes).
void zaTableFilingDwgInBreak(ZaDbDwgFiler* f, ZaBreakData& b) {
  b.clear();
  if (f->rdInt32() != 0) {
    b.breakOption = f->rdInt32();
    b.flowDirection = f->rdInt32();
    b.breakSpacing = f->rdDouble();
    b.reserved1 = f->rdInt32();
    b.reserved2 = f->rdInt32();
    const std::int32_t heights = f->rdInt32();
    if (heights < 0) throw ZaError(eInvalidDrawing);
    if (heights > 0) zadbCheckCount(f, heights, 2);
    b.breakHeights.setLogicalLength(unsigned(heights));
    for (ZaBreakHeight& h : b.breakHeights) {
      h.offset = f->rdVector3d();
      h.height = f->rdDouble();
      h.flags = f->rdInt32();
    }
  }
  const std::int32_t ranges = f->rdInt32();
  if (ranges < 0) throw ZaError(eInvalidDrawing);
  if (ranges > 0) zadbCheckCount(f, ranges, 2);
  b.rowRanges.setLogicalLength(unsigned(ranges));
  for (ZaBreakRowRange& r : b.rowRanges) {
    r.offset = f->rdVector3d();
    r.startRow = f->rdInt32();
    r.endRow = f->rdInt32();
  }
}

void zaTableFilingDwgOutBreak(ZaDbDwgFiler* f, const ZaDbTableImpl& t) {
  const ZaBreakData& b = t.breakData;
  if (b.breakOption == 0) {
    f->wrInt32(0);
    f->wrInt32(1);
    f->wrVector3d(ZaGeVector3d());
    f->wrInt32(0);
    f->wrInt32(t.content->contentImpl()->rows() - 1);
    return;
  }
  f->wrInt32(1);
  f->wrInt32(b.breakOption);
  f->wrInt32(b.flowDirection);
  f->wrDouble(b.breakSpacing);
  f->wrInt32(b.reserved1);
  f->wrInt32(b.reserved2);
  f->wrInt32(std::int32_t(b.breakHeights.length()));
  for (const ZaBreakHeight& h : b.breakHeights) {
    f->wrVector3d(h.offset);
    f->wrDouble(h.height);
    f->wrInt32(h.flags);
  }
  f->wrInt32(std::int32_t(b.rowRanges.length()));
  for (const ZaBreakRowRange& r : b.rowRanges) {
    f->wrVector3d(r.offset);
    f->wrInt32(r.startRow);
    f->wrInt32(r.endRow);
  }
}

void zaTableFilingDwgInContent(ZaDbDwgFiler* f, ZaDbTableImpl& t) {
  t.keptByte = f->rdUInt8();
  t.keptObjectId = f->rdSoftPointerId();
  t.keptLong = f->rdInt32();
  if (f->dwgVersion() > ZaDb::kDHL_1024) t.keptLong2013 = f->rdInt32();
  else t.keptFlag = f->rdBool();
  t.content->contentImpl()->dwgIn(f, true);
  t.keptShort = f->rdInt16();
  t.direction = f->rdVector3d();
  zaTableFilingDwgInBreak(f, t.breakData);
}

void zaTableFilingDwgOutContent(ZaDbDwgFiler* f, const ZaDbTableImpl& t) {
  f->wrUInt8(t.keptByte);
  f->wrSoftPointerId(t.keptObjectId);
  f->wrInt32(t.keptLong);
  if (f->dwgVersion() > ZaDb::kDHL_1024) f->wrInt32(t.keptLong2013);
  else f->wrBool(t.keptFlag);
  t.content->contentImpl()->dwgOut(f, true);
  f->wrInt16(t.keptShort);
  f->wrVector3d(t.direction);
  zaTableFilingDwgOutBreak(f, t);
}
}  // namespace

namespace {
/// What a read through a copy or a clone leaves to do: a copy builds a
/// block of its own (rebuilding the original's would change another
/// table), and a copy or clone enters itself in its data links' targets
/// once it is in a drawing. The layout caches describe what was there
/// before the read.
void zaTableFilingAfterDwgIn(ZaDb::FilerType type, ZaDbTableImpl& t) {
  if (type == ZaDb::kCopyFiler) t.m_blockRecordId = ZaDbObjectId();
  if (type == ZaDb::kCopyFiler || type == ZaDb::kIdXlateFiler || type == ZaDb::kDeepCloneFiler ||
      type == ZaDb::kWblockCloneFiler)
    t.dataLinkTargetsPending = true;
  t.clearCache(false);
}
}  // namespace

ZaResult ZaDbTable::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbBlockReference::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbTableImpl* t = tableImpl();
  t->setIsNewTable(false);
  if (filer->dwgVersion() <= ZaDb::kDHL_1021) {
    zaTableFilingDwgInLegacy(filer, *t);
    t->contentStale = true;
  } else {
    try {
      zaTableFilingDwgInContent(filer, *t);
    } catch (const ZaError&) {
      return eNotImplementedYet;
    }
    // The legacy grid mirrors the content for the getters and older saves.
    t->contentStale = false;
    t->setFromContent(t->content.get());
  }
  zaTableFilingAfterDwgIn(filer->filerType(), *t);
  return eOk;
}

ZaResult ZaDbTable::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaDbTableImpl* t = tableImpl();
  if (filer->dwgVersion() > ZaDb::kDHL_1021) {
    const ZaSmartPtr<ZaDbTableContent> held = content();
    const ZaResult result = ZaDbBlockReference::dwgOutFields(filer);
    if (result != eOk) return result;
    zaTableFilingDwgOutContent(filer, *t);
    return eOk;
  }
  // The older model follows a content whose size changed since it was made.
  const ZaSmartPtr<ZaDbTableContent> held = content();
  if (held->contentImpl()->rows() != int(t->numRows) || held->contentImpl()->columns() != int(t->numColumns))
    ZaDbTableImpl::fillLegacyForWrite(this);
  if (std::uint64_t(t->numRows) * t->numColumns > kMaxCells) return eInvalidInput;
  const ZaResult result = ZaDbBlockReference::dwgOutFields(filer);
  if (result != eOk) return result;
  zaTableFilingDwgOutLegacy(filer, *t);
  return eOk;
}

// ----- DXF -----
namespace {
// The override that takes a value of one kind: the first of `numbers`
// still pending in `pending` (bit = number - base); 0 when none is.
std::uint32_t zaTableFilingTakePending(std::uint32_t& pending, std::initializer_list<std::uint32_t> numbers,
                                       std::uint32_t base) {
  for (std::uint32_t n : numbers)
    if (pending & (1u << (n - base))) {
      pending &= ~(1u << (n - base));
      return n;
    }
  return 0;
}

struct ZaTableDxfPending {
  std::uint32_t table = 0, color = 0, lineweight = 0, visibility = 0;
  ZaFormatData format;
};

void zaTableFilingStore(ZaDbTableImpl& t, std::uint32_t key, const ZaTableVariant& v) {
  if (key) t.tableOverrideValues.setValue(key, v);
}

// Border colour overrides by DXF colour slot, title, header, data.
std::initializer_list<std::uint32_t> zaTableFilingBorderColors(int slot) {
  static const std::initializer_list<std::uint32_t> k1 = {43, 49, 55}, k2 = {40, 46, 52}, k3 = {41, 47, 53},
                                                         k4 = {42, 48, 54}, k6 = {44, 50, 56}, k7 = {45, 51, 57};
  switch (slot) {
    case 1: return k1;
    case 2: return k2;
    case 3: return k3;
    case 4: return k4;
    case 6: return k6;
    default: return k7;
  }
}

// A lineweight or visibility of grid bit `g`: the first group with a bit
// still pending takes it.
std::uint32_t zaTableFilingTakeBorderGroup(std::uint32_t& pending, int g, std::uint32_t base) {
  for (std::uint32_t group = 0; group < 3; ++group) {
    if (!(pending & (0x3Fu << (6 * group)))) continue;
    const std::uint32_t bit = 1u << (6 * group + g);
    if (!(pending & bit)) return 0;
    pending &= ~bit;
    return base + 6 * group + std::uint32_t(g);
  }
  return 0;
}

void zaTableFilingColor(ZaDbDxfFiler* f, ZaDbTableImpl& t, ZaTableDxfPending& p, int code) {
  f->pushBackItem();
  ZaCmColor color;
  color.dxfIn(f, code - 62);
  std::uint32_t key = 0;
  if (code == 64) key = zaTableFilingTakePending(p.table, {8, 6, 7}, 1);
  if (code == 63) key = zaTableFilingTakePending(p.table, {14, 12, 13}, 1);
  if (!key) key = zaTableFilingTakePending(p.color, zaTableFilingBorderColors(code - 62), 40);
  zaTableFilingStore(t, key, color);
}

// One item of the record; false when the cells were refused.
bool zaTableFilingDxfItem(ZaDbDxfFiler* f, ZaDbTable& table, ZaDbTableImpl& t, ZaTableDxfPending& p, int code) {
  ZaDbDatabase* db = f->database() ? f->database() : table.database();
  switch (code) {
    case 342: t.tableStyleId = f->rdObjectId(); break;
    case 343: t.m_blockRecordId = f->rdObjectId(); break;
    case 11: f->rdVector3d(t.direction); break;
    case 90: t.tableValueFlags = f->rdInt32(); break;
    case 91: t.numRows = f->rdUInt32(); break;
    case 92: t.numColumns = f->rdUInt32(); break;
    case 93: p.table = t.tableOverrideFlags = f->rdUInt32(); break;
    case 94: p.color = t.borderColorOverrideFlags = f->rdUInt32(); break;
    case 95: p.lineweight = t.borderLineWeightOverrideFlags = f->rdUInt32(); break;
    case 96: p.visibility = t.borderVisibilityOverrideFlags = f->rdUInt32(); break;
    case 280: case 281: zaTableFilingStore(t, std::uint32_t(code - 279), f->rdInt8() != 0); break;
    case 70: zaTableFilingStore(t, 3, f->rdInt16()); break;
    case 40: case 41: zaTableFilingStore(t, std::uint32_t(code - 36), f->rdDouble()); break;
    case 63: case 64: case 65: case 66: case 68: case 69: zaTableFilingColor(f, t, p, code); break;
    case 283: zaTableFilingStore(t, zaTableFilingTakePending(p.table, {11, 9, 10}, 1), f->rdInt8() != 0); break;
    case 170: zaTableFilingStore(t, zaTableFilingTakePending(p.table, {17, 15, 16}, 1), f->rdInt16()); break;
    case 7: {
      ZaDbObjectId id = ZaDbTextMeasure::styleIdByName(db, f->rdString());
      if (id.isNull()) id = ZaDbTextMeasure::styleIdByName(db, ZaDbFileLiterals::kTextStyleStandard);
      zaTableFilingStore(t, zaTableFilingTakePending(p.table, {20, 18, 19}, 1), id);
      break;
    }
    case 140: zaTableFilingStore(t, zaTableFilingTakePending(p.table, {23, 21, 22}, 1), f->rdDouble()); break;
    case 97: p.format.dataType = f->rdInt32(); break;
    case 98: p.format.unitType = f->rdInt32(); break;
    case 4:
      p.format.format = f->rdString();
      zaTableFilingStore(t, zaTableFilingTakePending(p.table, {24, 25, 26}, 1), p.format);
      break;
    case 141: t.rowHeights.append(f->rdDouble()); break;
    case 142: t.columnWidths.append(f->rdDouble()); break;
    default:
      if (code >= 274 && code <= 279)
        zaTableFilingStore(t, zaTableFilingTakeBorderGroup(p.lineweight, code - 274, 70), f->rdInt16());
      else if (code >= 284 && code <= 289)
        zaTableFilingStore(t, zaTableFilingTakeBorderGroup(p.visibility, code - 284, 100), f->rdInt8() == 0);
      break;
  }
  return true;
}

// The cells, from the first 171 on; eInvalidDrawing for counts the
// record cannot hold.
ZaResult zaTableFilingDxfCells(ZaDbDxfFiler* f, ZaDbTableImpl& t, ZaDbDatabase* db) {
  const std::uint64_t count = std::uint64_t(t.numRows) * t.numColumns;
  // Each count alone is bounded too: rows without columns still take room.
  if (t.numRows > ZaDbTable::kMaxCells || t.numColumns > ZaDbTable::kMaxCells || count > ZaDbTable::kMaxCells)
    return eInvalidDrawing;
  t.cells.clear();
  t.cells.resize(int(t.numRows));
  bool more = true;
  for (ZaArray<ZaCell>& row : t.cells) {
    row.resize(int(t.numColumns));
    for (ZaCell& cell : row) {
      if (!more) return eOk;
      more = cell.dxfIn(f, db);
      if (more) f->nextItem();
    }
  }
  // Cells beyond the counts are left to the caller's loop, which skips them.
  return eOk;
}
}  // namespace

ZaResult ZaDbTable::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbBlockReference::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kTableClassName)) return eOk;
  ZaDbTableImpl* t = tableImpl();
  t->setIsNewTable(false);
  t->rowHeights.clear();
  t->columnWidths.clear();
  ZaTableDxfPending pending;
  ZaDbDatabase* db = filer->database() ? filer->database() : database();
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 171) {
      const ZaResult cells = zaTableFilingDxfCells(filer, *t, db);
      if (cells != eOk) return cells;
      continue;
    }
    zaTableFilingDxfItem(filer, *this, *t, pending, code);
  }
  // Counts may come without cells or after them: the grid they name must
  // still be one a table can hold, each count alone too (rows without
  // columns still take room).
  if (t->numRows > kMaxCells || t->numColumns > kMaxCells || std::uint64_t(t->numRows) * t->numColumns > kMaxCells)
    return eInvalidDrawing;
  t->contentStale = true;
  // A bag filer's caller works on the content as soon as the read returns.
  if (filer->filerType() == ZaDb::kBagFiler) t->makeContent(this);
  t->clearCache(false);
  return eOk;
}

namespace {
template <class T>
T zaTableFilingGet(const ZaDbTableImpl& t, std::uint32_t key, T fallback) {
  ZaTableVariant v;
  if (t.tableOverrideValues.getValue(key, v))
    if (std::optional<T> held = v.as<T>()) return *held;
  return fallback;
}

void zaTableFilingDxfOutTable(ZaDbDxfFiler* f, const ZaDbTableImpl& t) {
  const std::uint32_t m = t.tableOverrideFlags;
  auto set = [m](std::uint32_t n) { return (m & (1u << (n - 1))) != 0; };
  if (set(1)) f->wrInt8(280, zaTableFilingGet<bool>(t, 1, false) ? 1 : 0);
  if (set(2)) f->wrInt8(281, zaTableFilingGet<bool>(t, 2, true) ? 1 : 0);
  if (set(3)) f->wrInt16(70, zaTableFilingGet<std::int16_t>(t, 3, 0));
  if (set(4)) f->wrDouble(40, zaTableFilingGet<double>(t, 4, 0.0));
  if (set(5)) f->wrDouble(41, zaTableFilingGet<double>(t, 5, 0.0));
  for (std::uint32_t n : {8u, 6u, 7u})
    if (set(n)) zaTableFilingGet<ZaCmColor>(t, n, ZaCmColor()).dxfOut(f, 2);
  for (std::uint32_t n : {11u, 9u, 10u})
    if (set(n)) f->wrInt8(283, zaTableFilingGet<bool>(t, n, false) ? 1 : 0);
  for (std::uint32_t n : {14u, 12u, 13u})
    if (set(n)) zaTableFilingGet<ZaCmColor>(t, n, ZaCmColor()).dxfOut(f, 1);
  for (std::uint32_t n : {17u, 15u, 16u})
    if (set(n)) f->wrInt16(170, zaTableFilingGet<std::int16_t>(t, n, 0));
  for (std::uint32_t n : {20u, 18u, 19u})
    if (set(n)) f->wrString(7, ZaDbTextMeasure::styleNameOf(zaTableFilingGet<ZaDbObjectId>(t, n, ZaDbObjectId())));
  for (std::uint32_t n : {23u, 21u, 22u})
    if (set(n)) f->wrDouble(140, zaTableFilingGet<double>(t, n, 0.0));
  if (f->dwgVersion() <= ZaDb::kDHL_1800) return;
  for (std::uint32_t n : {24u, 25u, 26u})
    if (set(n)) {
      const ZaFormatData d = zaTableFilingGet<ZaFormatData>(t, n, ZaFormatData());
      f->wrInt32(97, d.dataType);
      f->wrInt32(98, d.unitType);
      f->wrString(4, d.format);
    }
}

void zaTableFilingDxfOutBorders(ZaDbDxfFiler* f, const ZaDbTableImpl& t) {
  if (t.borderColorOverrideFlags) {
    for (int slot : {1, 2, 3, 4, 6, 7})
      for (std::uint32_t n : zaTableFilingBorderColors(slot))
        if (t.borderColorOverrideFlags & (1u << (n - 40))) zaTableFilingGet<ZaCmColor>(t, n, ZaCmColor()).dxfOut(f, slot);
  }
  for (std::uint32_t bit = 0; bit < 18; ++bit)
    if (t.borderLineWeightOverrideFlags & (1u << bit))
      f->wrInt16(274 + int(bit % 6), zaTableFilingGet<std::int16_t>(t, 70 + bit, 0));
  for (std::uint32_t bit = 0; bit < 18; ++bit)
    if (t.borderVisibilityOverrideFlags & (1u << bit))
      f->wrInt8(284 + int(bit % 6), zaTableFilingGet<bool>(t, 100 + bit, true) ? 0 : 1);
}
}  // namespace

ZaResult ZaDbTable::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaDbTableImpl* t = tableImpl();
  // DXF carries only the older model: of a broken table the first
  // sub-table, of a table whose size changed its content as it is now. An
  // unchanged table keeps the grid as read (the grid made from a content
  // does not give every flag a file holds).
  const ZaSmartPtr<ZaDbTableContent> held = content();
  const bool split = filer->filerType() != ZaDb::kBagFiler && isBreakEnabled() && t->breakData.rowRanges.size() > 1;
  if (split || held->contentImpl()->rows() != int(t->numRows) || held->contentImpl()->columns() != int(t->numColumns))
    ZaDbTableImpl::fillLegacyForWrite(this);
  if (std::uint64_t(t->numRows) * t->numColumns > kMaxCells) return eInvalidInput;
  const ZaResult result = ZaDbBlockReference::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kTableClassName);
  filer->wrObjectId(342, t->tableStyleId);
  filer->wrObjectId(343, t->m_blockRecordId);
  filer->wrVector3d(11, t->direction);
  filer->wrInt32(90, t->tableValueFlags);
  filer->wrInt32(91, std::int32_t(t->numRows));
  filer->wrInt32(92, std::int32_t(t->numColumns));
  filer->wrInt32(93, std::int32_t(t->tableOverrideFlags));
  filer->wrInt32(94, std::int32_t(t->borderColorOverrideFlags));
  filer->wrInt32(95, std::int32_t(t->borderLineWeightOverrideFlags));
  filer->wrInt32(96, std::int32_t(t->borderVisibilityOverrideFlags));
  if (t->tableOverrideFlags) zaTableFilingDxfOutTable(filer, *t);
  zaTableFilingDxfOutBorders(filer, *t);
  for (double h : t->rowHeights) filer->wrDouble(141, h);
  for (double w : t->columnWidths) filer->wrDouble(142, w);
  const ZaCell blank;
  for (std::uint32_t r = 0; r < t->numRows; ++r)
    for (std::uint32_t c = 0; c < t->numColumns; ++c) {
      const ZaCell* cell = t->getCell(r, c);
      (cell ? *cell : blank).dxfOut(filer);
    }
  return eOk;
}
