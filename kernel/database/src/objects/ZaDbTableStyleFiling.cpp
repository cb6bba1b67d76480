// Table styles in DWG (the cell styles themselves from R2010 on, the three
// row styles' legacy properties before) and DXF (always the legacy form).
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_tablefile {

constexpr std::uint32_t kFlowBottomToTop = 0x10000;

/// File order of the cell styles: title, header, data, then the others.
unsigned elementAt(unsigned position) { return position < 3 ? (position + 1) % 3 : position; }

void writeNamed(const ZaCellStyle& s, ZaDbDwgFiler* f) {
  s.dwgOut(f);
  f->wrInt32(s.cellStyleId);
  f->wrInt32(s.cellClass);
  f->wrString(s.name);
}

void readNamed(ZaCellStyle& s, ZaDbDwgFiler* f) {
  s.dwgIn(f);
  s.cellStyleId = f->rdInt32();
  s.cellClass = f->rdInt32();
  s.name = f->rdString();
}

void writeCellStyles(const ZaDbTableStyleImpl& s, ZaDbDwgFiler* f) {
  f->wrInt8(std::int8_t(s.filedFlags));
  f->wrString(s.description);
  f->wrInt32(s.filedValue1);
  f->wrInt32(s.filedValue2);
  f->wrHardOwnershipId(s.templateId);
  ZaCellStyle table = s.tableCellStyle;
  if (s.flowDirection != 0)
    table.cellFlags |= std::int32_t(kFlowBottomToTop);
  else
    table.cellFlags &= ~std::int32_t(kFlowBottomToTop);
  writeNamed(table, f);
  f->wrInt32(std::int32_t(s.cellStyles.length()));
  for (unsigned i = 0; i < s.cellStyles.length(); ++i) {
    const ZaCellStyle& cell = s.cellStyles[elementAt(i)];
    f->wrInt32(i < 3 ? std::int32_t(i + 1) : cell.cellStyleId);
    writeNamed(cell, f);
  }
}

/// Ids 1, 2 and 3 take their standard places, others are appended.
void placeCellStyle(ZaDbTableStyleImpl& s, const ZaCellStyle& cell) {
  if (cell.cellStyleId >= 1 && cell.cellStyleId <= 3)
    s.cellStyles[unsigned(cell.cellStyleId % 3)] = cell;
  else
    s.cellStyles.append(cell);
}

void readCellStyles(ZaDbTableStyleImpl& s, ZaDbDwgFiler* f) {
  s.filedFlags = f->rdUInt8();
  s.description = f->rdString();
  s.filedValue1 = f->rdInt32();
  s.filedValue2 = f->rdInt32();
  s.templateId = f->rdHardOwnershipId();
  readNamed(s.tableCellStyle, f);
  s.flowDirection = (std::uint32_t(s.tableCellStyle.cellFlags) & kFlowBottomToTop) ? 1 : 0;
  const std::int32_t count = f->rdInt32();
  zadbCheckCount(f, count, 1);
  s.cellStyles.setLogicalLength(3);
  for (std::int32_t i = 0; i < count; ++i) {
    f->rdInt32();
    ZaCellStyle cell;
    readNamed(cell, f);
    placeCellStyle(s, cell);
  }
}

void writeLegacyRow(const ZaCellStyle& c, ZaDbDwgFiler* f) {
  f->wrHardPointerId(c.textStyleId);
  f->wrDouble(c.textHeight);
  f->wrInt16(std::int16_t(c.alignment));
  c.contentColor.dwgOutAsTrueColor(f);
  c.backgroundColor.dwgOutAsTrueColor(f);
  f->wrBool(c.backgroundFill);
  for (const ZaTableGridLine& line : c.gridLines) {
    f->wrInt16(std::int16_t(line.lineWeight));
    f->wrBool(line.visibility == 0);
    line.color.dwgOutAsTrueColor(f);
  }
  if (f->dwgVersion() < ZaDb::kDHL_2100a) return;
  f->wrInt32(c.dataType);
  f->wrInt32(c.unitType);
  f->wrString(c.format);
}

void readLegacyRow(ZaCellStyle& c, ZaDbDwgFiler* f) {
  c.textStyleId = f->rdHardPointerId();
  c.textHeight = f->rdDouble();
  c.alignment = f->rdInt16();
  c.contentColor.dwgInAsTrueColor(f);
  c.backgroundColor.dwgInAsTrueColor(f);
  c.backgroundFill = f->rdBool();
  for (ZaTableGridLine& line : c.gridLines) {
    line.lineWeight = f->rdInt16();
    line.visibility = f->rdBool() ? 0 : 1;
    line.color.dwgInAsTrueColor(f);
  }
  if (f->dwgVersion() < ZaDb::kDHL_2100a) return;
  c.dataType = f->rdInt32();
  c.unitType = f->rdInt32();
  c.format = f->rdString();
}

}  // namespace zadb_tablefile

ZaResult ZaDbTableStyle::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_tablefile;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaDbTableStyleImpl& s = *styleImpl();
  // Files of R2010 on keep the cell styles alone; a copy, undo or page in
  // memory keeps the older record's values as well, which a style read
  // from an older file holds.
  if (f->dwgVersion() >= ZaDb::kDHL_2400a) {
    writeCellStyles(s, f);
    if (f->filerType() == ZaDb::kFileFiler) return eOk;
  }
  f->wrString(s.description);
  f->wrInt16(std::int16_t(s.flowDirection));
  f->wrInt16(std::int16_t(s.bitFlags));
  f->wrDouble(s.legacyHorzMargin);
  f->wrDouble(s.legacyVertMargin);
  f->wrBool(s.titleSuppressed);
  f->wrBool(s.headerSuppressed);
  for (unsigned i = 0; i < 3; ++i) writeLegacyRow(s.cellStyles[i], f);
  return eOk;
}

ZaResult ZaDbTableStyle::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_tablefile;
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(f);
  if (result != eOk) return result;
  ZaDbTableStyleImpl& s = *styleImpl();
  if (f->dwgVersion() >= ZaDb::kDHL_2400a) {
    readCellStyles(s, f);
    if (f->filerType() == ZaDb::kFileFiler) return eOk;
  }
  s.description = f->rdString();
  s.flowDirection = f->rdInt16();
  s.bitFlags = std::uint16_t(f->rdInt16());
  s.legacyHorzMargin = f->rdDouble();
  s.legacyVertMargin = f->rdDouble();
  s.titleSuppressed = f->rdBool();
  s.headerSuppressed = f->rdBool();
  for (unsigned i = 0; i < 3; ++i) readLegacyRow(s.cellStyles[i], f);
  return eOk;
}

namespace zadb_tablefile {

ZaString textStyleName(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
  return record ? record->getName() : ZaString();
}

/// A text font of that name; shape files and unknown names give null.
ZaDbObjectId textStyleOf(ZaDbDatabase* db, const ZaString& name) {
  if (!db) return ZaDbObjectId();
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> record =
      table ? ZaDbTextStyleTableRecord::cast(table->getAt(name, ZaDb::kForRead).get()) : nullptr;
  return record && !record->isShapeFile() ? record->objectId() : ZaDbObjectId();
}

void writeDxfRow(const ZaCellStyle& c, ZaDbDxfFiler* f) {
  f->wrString(7, textStyleName(c.textStyleId));
  f->wrDouble(140, c.textHeight);
  f->wrInt16(170, std::int16_t(c.alignment));
  c.contentColor.dxfOut(f, 0);
  c.backgroundColor.dxfOut(f, 1);
  f->wrInt8(283, c.backgroundFill ? 1 : 0);
  if (f->dwgVersion() >= ZaDb::kDHL_2100a) {
    f->wrInt32(90, c.dataType);
    f->wrInt32(91, c.unitType);
    f->wrString(1, c.format);
  }
  for (int j = 0; j < 6; ++j) {
    const ZaTableGridLine& line = c.gridLines[j];
    f->wrInt16(274 + j, std::int16_t(line.lineWeight));
    f->wrInt8(284 + j, line.visibility == 0 ? 1 : 0);
    line.color.dxfOut(f, j + 2);
  }
}

}  // namespace zadb_tablefile

ZaResult ZaDbTableStyle::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbTableStyleImpl& s = *styleImpl();
  f->wrSubclassMarker(ZaDbFileLiterals::kTableStyleClassName);
  if (f->dwgVersion() >= ZaDb::kDHL_2400a) f->wrInt8(280, std::int8_t(s.filedFlags));
  f->wrString(3, s.description);
  f->wrInt16(70, std::int16_t(s.flowDirection));
  f->wrInt16(71, std::int16_t(s.bitFlags));
  f->wrDouble(40, s.legacyHorzMargin);
  f->wrDouble(41, s.legacyVertMargin);
  f->wrInt8(280, s.titleSuppressed ? 1 : 0);
  f->wrInt8(281, s.headerSuppressed ? 1 : 0);
  for (unsigned i = 0; i < 3; ++i) zadb_tablefile::writeDxfRow(s.cellStyles[i], f);
  return eOk;
}

namespace zadb_tablefile {

/// A group of the current row's style; false when not one of them.
bool readRowGroup(ZaCellStyle& c, ZaDbDxfFiler* f, int code) {
  if (code >= 274 && code <= 279) {
    c.gridLines[code - 274].lineWeight = f->rdInt16();
  } else if (code >= 284 && code <= 289) {
    c.gridLines[code - 284].visibility = f->rdInt8() == 0 ? 1 : 0;
  } else if (code >= 62 && code <= 69) {
    f->pushBackItem();
    ZaCmColor& color = code == 62 ? c.contentColor : code == 63 ? c.backgroundColor : c.gridLines[code - 64].color;
    color.dxfIn(f, code - 62);
  } else {
    switch (code) {
      case 1: f->rdString(c.format); break;
      case 90: c.dataType = f->rdInt32(); break;
      case 91: c.unitType = f->rdInt32(); break;
      case 140: c.textHeight = f->rdDouble(); break;
      case 170: c.alignment = f->rdInt16(); break;
      case 283: c.backgroundFill = f->rdInt8() != 0; break;
      default: return false;
    }
  }
  return true;
}

/// A group of the style itself. A 280 before anything else is the flags
/// byte of newer files, a later one the title switch.
void readStyleGroup(ZaDbTableStyleImpl& s, ZaDbDxfFiler* f, int code, bool first) {
  switch (code) {
    case 3: f->rdString(s.description); break;
    case 40: s.legacyHorzMargin = f->rdDouble(); break;
    case 41: s.legacyVertMargin = f->rdDouble(); break;
    case 70: s.flowDirection = f->rdInt16(); break;
    case 71: s.bitFlags = std::uint16_t(f->rdInt16()); break;
    case 280:
      if (first)
        s.filedFlags = f->rdUInt8();
      else
        s.titleSuppressed = f->rdInt8() != 0;
      break;
    case 281: s.headerSuppressed = f->rdInt8() != 0; break;
    default: break;
  }
}

}  // namespace zadb_tablefile

ZaResult ZaDbTableStyle::dxfInFields(ZaDbDxfFiler* f) {
  using namespace zadb_tablefile;
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::kTableStyleClassName)) return eOk;
  ZaDbTableStyleImpl& s = *styleImpl();
  int row = -1;
  for (bool first = true; !f->atEOF() && !f->atEndOfObject() && !f->atExtendedData(); first = false) {
    const int code = f->nextItem();
    if (code == 7) {
      if (++row > 2) throw ZaError_InvalidIndex();
      ZaString name;
      f->rdString(name);
      s.cellStyles[unsigned(row)].textStyleId = textStyleOf(f->database(), name);
    } else if (!readRowGroup(s.cellStyles[unsigned(row < 0 ? 0 : row)], f, code)) {
      readStyleGroup(s, f, code, first);
    }
  }
  return eOk;
}
