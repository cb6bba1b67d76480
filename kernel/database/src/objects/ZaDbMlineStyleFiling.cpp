// Multiline styles in DWG (flag bits permuted, linetypes by table index in
// files up to R2013) and DXF.
#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

namespace zadb_mlinefile {

using Segment = ZaDbMlineStyleImpl::Segment;
constexpr std::int16_t kIndexByLayer = 32767;
constexpr std::int16_t kIndexByBlock = 32766;

/// Memory bit and DWG bit of each flag that DWG files keep.
constexpr std::uint16_t kFlagBits[][2] = {{0x1, 0x2},     {0x2, 0x1},     {0x10, 0x10},   {0x20, 0x40},
                                          {0x40, 0x20},   {0x100, 0x100}, {0x200, 0x400}, {0x400, 0x200}};

std::uint16_t toDwg(std::uint16_t flags) {
  std::uint16_t out = 0;
  for (const auto& bits : kFlagBits)
    if (flags & bits[0]) out |= bits[1];
  return out;
}

std::uint16_t fromDwg(std::uint16_t flags) {
  std::uint16_t out = 0;
  for (const auto& bits : kFlagBits)
    if (flags & bits[1]) out |= bits[0];
  return out;
}

const ZaDbDatabaseIds* idsOf(const ZaDbDatabase* db) {
  return db ? &ZaDbDatabaseImpl::getImpl(db)->dbIds() : nullptr;
}

/// Linetypes by index in DWG files of R2013 and older.
bool byIndex(const ZaDbDwgFiler* f) {
  return f->filerType() == ZaDb::kFileFiler && f->dwgVersion() <= ZaDb::kDHL_1027;
}

ZaSmartPtr<ZaDbSymbolTable> linetypeTable(const ZaDbDatabase* db) {
  const ZaDbDatabaseIds* ids = idsOf(db);
  if (!ids || ids->linetypeTable.isNull()) return ZaSmartPtr<ZaDbSymbolTable>();
  return ZaDbSymbolTable::cast(ids->linetypeTable.openObject(ZaDb::kForRead).get());
}

std::int16_t indexOf(const ZaDbDatabase* db, const ZaDbObjectId& id) {
  const ZaDbDatabaseIds* ids = idsOf(db);
  if (id.isNull() || (ids && id == ids->linetypeByLayer)) return kIndexByLayer;
  if (ids && id == ids->linetypeByBlock) return kIndexByBlock;
  std::int16_t position = 0;
  if (ZaSmartPtr<ZaDbSymbolTable> table = linetypeTable(db))
    for (auto it = table->newIterator(true, false); !it->done() && position < kIndexByBlock; it->step(true, false), ++position)
      if (it->getRecordId() == id) return position;
  throw ZaError(eInvalidKey);
}

ZaDbObjectId idOf(const ZaDbDatabase* db, std::int16_t index) {
  const ZaDbDatabaseIds* ids = idsOf(db);
  if (!ids) return ZaDbObjectId();
  if (index == kIndexByLayer) return ids->linetypeByLayer;
  if (index == kIndexByBlock) return ids->linetypeByBlock;
  std::int16_t position = 0;
  if (ZaSmartPtr<ZaDbSymbolTable> table = linetypeTable(db))
    for (auto it = table->newIterator(true, false); !it->done(); it->step(true, false), ++position)
      if (position == index) return it->getRecordId();
  return ids->linetypeContinuous;
}

}  // namespace zadb_mlinefile

ZaResult ZaDbMlineStyle::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_mlinefile;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  const ZaDbMlineStyleImpl& s = *styleImpl();
  f->wrString(s.m_name);
  f->wrString(s.m_description);
  f->wrInt16(std::int16_t(toDwg(s.m_flags)));
  s.m_fillColor.dwgOut(f);
  f->wrDouble(s.m_startAngle);
  f->wrDouble(s.m_endAngle);
  // The record counts its elements in 8 bits: a longer list files its
  // first 255, so that the count and the elements written agree.
  const unsigned count = std::min(s.m_segments.length(), 255u);
  f->wrUInt8(std::uint8_t(count));
  for (unsigned i = 0; i < count; ++i) {
    const Segment& e = s.m_segments[i];
    f->wrDouble(e.offset);
    e.color.dwgOut(f);
    if (byIndex(f))
      f->wrInt16(indexOf(database(), e.linetype));
    else
      f->wrHardPointerId(e.linetype);
  }
  return eOk;
}

ZaResult ZaDbMlineStyle::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_mlinefile;
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dwgInFields(f);
  if (result != eOk) return result;
  ZaDbMlineStyleImpl& s = *styleImpl();
  s.m_name = f->rdString();
  s.m_description = f->rdString();
  s.m_flags = fromDwg(std::uint16_t(f->rdInt16()));
  s.m_fillColor.dwgIn(f);
  s.m_startAngle = f->rdDouble();
  s.m_endAngle = f->rdDouble();
  const int count = f->rdUInt8();
  s.m_segments.setLogicalLength(0);
  for (int i = 0; i < count; ++i) {
    Segment e;
    e.offset = f->rdDouble();
    e.color.dwgIn(f);
    e.linetype = byIndex(f) ? idOf(database(), f->rdInt16()) : f->rdHardPointerId();
    s.m_segments.append(e);
  }
  return eOk;
}

namespace zadb_mlinefile {

ZaString linetypeName(const ZaDbDatabase* db, const ZaDbObjectId& id) {
  const ZaDbDatabaseIds* ids = idsOf(db);
  if (ids && id == ids->linetypeByLayer) return ZaDbFileLiterals::kLinetypeByLayerUpper;
  if (ids && id == ids->linetypeByBlock) return ZaDbFileLiterals::kLinetypeByBlockUpper;
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead, true) != eOk) return ZaString();
  ZaSmartPtr<ZaDbSymbolTableRecord> record = ZaDbSymbolTableRecord::cast(object.get());
  return record ? record->getName() : ZaString();
}

bool atEnd(ZaDbDxfFiler* f) { return f->atEOF() || f->atEndOfObject() || f->atExtendedData(); }

/// The elements after group 71: each gathers the colour and linetype read
/// since the one before; the next 49 or the end of the data closes it.
void readElements(ZaDbMlineStyleImpl& s, ZaDbDxfFiler* f, ZaDbDatabase* db) {
  int left = f->rdInt16();
  bool held = false;
  double offset = 0.0;
  ZaCmColor color(ZaCmEntityColor::kByBlock);
  ZaString linetype;
  auto build = [&] {
    ZaDbObjectId id = db ? db->linetypeIdOf(linetype) : ZaDbObjectId();
    if (id.isNull() && db) id = db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous);
    s.addElement(offset, color, id, true);
    held = false;
    --left;
    color = ZaCmColor(ZaCmEntityColor::kByBlock);
    linetype = ZaString();
  };
  while (left > 0 && !atEnd(f)) {
    const int code = f->nextItem();
    if (code == 49 && held) {
      f->pushBackItem();
      build();
    } else if (code == 49) {
      offset = f->rdDouble();
      held = true;
    } else if (code == 62) {
      f->pushBackItem();
      color.dxfIn(f, 0);
    } else if (code == 6) {
      f->rdString(linetype);
    }
  }
  if (held && left > 0) build();
}

}  // namespace zadb_mlinefile

ZaResult ZaDbMlineStyle::dxfOutFields(ZaDbDxfFiler* f) const {
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbMlineStyleImpl& s = *styleImpl();
  f->wrSubclassMarker(ZaDbFileLiterals::kMlineStyleClassName);
  f->wrName(2, s.m_name);
  f->wrInt16(70, std::int16_t(s.m_flags));
  f->wrString(3, s.m_description);
  s.m_fillColor.dxfOut(f, 0);
  f->wrAngle(51, s.m_startAngle);
  f->wrAngle(52, s.m_endAngle);
  f->wrInt16(71, std::int16_t(s.m_segments.length()));
  for (const ZaDbMlineStyleImpl::Segment& e : s.m_segments) {
    f->wrDouble(49, e.offset);
    e.color.dxfOut(f, 0);
    f->wrString(6, zadb_mlinefile::linetypeName(database(), e.linetype));
  }
  return eOk;
}

ZaResult ZaDbMlineStyle::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::kMlineStyleClassName)) return eOk;
  ZaDbMlineStyleImpl& s = *styleImpl();
  s.m_segments.setLogicalLength(0);
  while (!zadb_mlinefile::atEnd(f)) {
    switch (f->nextItem()) {
      case 2:
        f->rdString(s.m_name);
        s.m_name.trimLeft();
        s.fixName(f->getAuditInfo());
        break;
      case 3: f->rdString(s.m_description); break;
      case 51: s.m_startAngle = f->rdAngle(); break;
      case 52: s.m_endAngle = f->rdAngle(); break;
      case 62: f->pushBackItem(); s.m_fillColor.dxfIn(f, 0); break;
      case 70: s.m_flags = std::uint16_t(f->rdInt16()); break;
      case 71: zadb_mlinefile::readElements(s, f, f->database()); break;
      default: break;
    }
  }
  return eOk;
}
