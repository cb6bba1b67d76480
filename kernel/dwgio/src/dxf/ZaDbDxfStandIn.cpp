/*
 * Keeps DXF records as the raw group items they were read with, in one form for plain objects and
 * one for entities, both sharing the same record data. Items come in from a DXF filer, travel
 * through DWG filers other than file filers, and go out to a DXF filer again, less what an R12
 * file cannot hold. Handle, owner and layer are looked up in the items on each call, so no second
 * copy can fall out of step.
 */
#include "dwgio/dxf/ZaDbDxfStandIn.h"

#include "database/root/ZaDbFileLiterals.h"

namespace zadxf_standin {
// Database objects count their references in their implementation record.
ZaRxObjectPtr newStandIn() { return ZaRxObjectPtr(new ZaDbDxfStandIn, kZaRxObjAttach); }
ZaRxObjectPtr newEntityStandIn() { return ZaRxObjectPtr(new ZaDbDxfEntityStandIn, kZaRxObjAttach); }
/// Items of records after R12 that an R12 file has no place for: subclass
/// markers, owners, reactor and extension-dictionary groups (`depth`
/// counts the open groups).
bool laterOnly(const ZaDxfRawItem& item, int& depth) {
  // The caller keeps `depth` from item to item: 102 "{X" raises it to 1, a 330 inside is dropped,
  // and 102 "}" brings it back to 0 and is dropped too. A stray "}" leaves it at 0.
  if (item.code == 102 && !item.value.empty()) {
    depth += item.value[0] == '{' ? 1 : (item.value[0] == '}' && depth > 0 ? -1 : 0);
    return true;
  }
  return depth > 0 || item.code == 100 || item.code == 330 || item.code == 360;
}
}  // namespace zadxf_standin

ZA_DEFINE_MEMBERS_EX(ZaDbDxfStandIn, ZaDbObject, L"ZaDbDxfStandIn", zadxf_standin::newStandIn)
ZA_DEFINE_MEMBERS_EX(ZaDbDxfEntityStandIn, ZaDbEntity, L"ZaDbDxfEntityStandIn", zadxf_standin::newEntityStandIn)

namespace zadxf_standin {
void wrText(ZaDbDwgFiler* filer, const std::string& text) {
  filer->wrInt32(std::int32_t(text.size()));
  filer->wrBytes(text.data(), std::uint32_t(text.size()));
}

std::string rdText(ZaDbDwgFiler* filer) {
  const std::int32_t size = filer->rdInt32();
  // Checked before it sizes the string: a negative count would turn into a huge size_t.
  zadbCheckCount(filer, size, 1);
  std::string text(std::size_t(size), '\0');
  filer->rdBytes(text.data(), std::uint32_t(size));
  return text;
}
}  // namespace zadxf_standin

// Copies, undo records and pages keep the items: the stand-in has nothing
// else to be rebuilt from.
void ZaDxfRecordData::dwgOutRecord(ZaDbDwgFiler* filer) const {
  // dwgInRecord skips file filers by the same test; the two must agree, or reading loses its place
  // in the data.
  if (filer->filerType() == ZaDb::kFileFiler) return;
  zadxf_standin::wrText(filer, m_name);
  filer->wrInt16(std::int16_t(m_itemsVersion));
  filer->wrInt32(std::int32_t(m_items.size()));
  for (const ZaDxfRawItem& item : m_items) {
    filer->wrInt16(item.code);
    zadxf_standin::wrText(filer, item.value);
  }
}

void ZaDxfRecordData::dwgInRecord(ZaDbDwgFiler* filer) {
  if (filer->filerType() == ZaDb::kFileFiler) return;
  m_name = zadxf_standin::rdText(filer);
  m_itemsVersion = ZaDb::DwgVersion(filer->rdInt16());
  const std::int32_t count = filer->rdInt32();
  // An item takes at least 6 bytes: 2 for its code and 4 for the length of an empty text.
  zadbCheckCount(filer, count, 6);
  ZaDxfRawItems items(static_cast<std::size_t>(count));
  for (ZaDxfRawItem& item : items) {
    item.code = filer->rdInt16();
    item.value = zadxf_standin::rdText(filer);
  }
  m_items = std::move(items);
}

ZaResult ZaDbDxfStandIn::dwgOutFields(ZaDbDwgFiler* filer) const {
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  dwgOutRecord(filer);
  return result;
}

ZaResult ZaDbDxfStandIn::dwgInFields(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  dwgInRecord(filer);
  return result;
}

ZaResult ZaDbDxfEntityStandIn::dwgOutFields(ZaDbDwgFiler* filer) const {
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  dwgOutRecord(filer);
  return result;
}

ZaResult ZaDbDxfEntityStandIn::dwgInFields(ZaDbDwgFiler* filer) {
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  dwgInRecord(filer);
  return result;
}

const ZaDxfRecordData* zadbDxfRecordDataOf(const ZaDbObject* object) {
  if (auto* s = dynamic_cast<const ZaDbDxfStandIn*>(object)) return s;
  return dynamic_cast<const ZaDbDxfEntityStandIn*>(object);
}

const ZaDxfRawItem* ZaDxfRecordData::firstItem(int code) const {
  for (const ZaDxfRawItem& item : m_items)
    if (item.code == code) return &item;
  return nullptr;
}

ZaDbHandle ZaDxfRecordData::fileHandle() const {
  const ZaDxfRawItem* item = firstItem(m_name == ZaDbFileLiterals::Dxf::kDimStyle ? 105 : 5);
  return item ? ZaDbHandle(item->value.c_str()) : ZaDbHandle();
}

ZaDbHandle ZaDxfRecordData::fileOwner() const {
  int depth = 0;
  for (const ZaDxfRawItem& item : m_items) {
    // The owner stands before the first subclass marker; a 330 after it is the class's own data,
    // and one inside a 102 group names a reactor.
    if (item.code == 100) break;
    if (item.code == 102 && !item.value.empty()) depth += item.value[0] == '{' ? 1 : (item.value[0] == '}' ? -1 : 0);
    if (item.code == 330 && depth <= 0) return ZaDbHandle(item.value.c_str());
  }
  return ZaDbHandle();
}

std::string ZaDxfRecordData::layerText() const {
  const ZaDxfRawItem* item = firstItem(8);
  return item ? item->value : std::string();
}

ZaResult ZaDxfRecordData::read(ZaDbDxfFiler* filer) {
  auto* dxf = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  if (!dxf) return eNotApplicable;
  m_items.clear();
  m_itemsVersion = dxf->dwgVersion();
  // The code is tested before an item is taken, so the 0 that begins the next record ends the
  // loop.
  while (dxf->currentGroupCode() != 0) {
    dxf->nextItem();
    dxf->rdRawItems(m_items);
  }
  return eOk;
}

void ZaDxfRecordData::write(ZaDbDxfFiler* filer, const ZaDbHandle& handle, const ZaString* rename) const {
  auto* dxf = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  if (!dxf) return;
  dxf->wrRawItem({0, m_name});
  bool named = m_name == ZaDbFileLiterals::DxfReal::kTable || m_name == ZaDbFileLiterals::DxfReal::kEndTable;
  if (!handle.isNull() && fileHandle().isNull() && !named && dxf->dwgVersion() > ZaDb::kDHL_1004)
    dxf->wrHandle(m_name == ZaDbFileLiterals::Dxf::kDimStyle ? 105 : 5, handle);
  // Items are filtered only when newer ones go to R12 or earlier; items read from R12 pass
  // unchanged.
  bool toR12 = dxf->dwgVersion() <= ZaDb::kDHL_1009 && m_itemsVersion > ZaDb::kDHL_1009;
  int depth = 0;
  // The old name is the first group 2. Groups 2 and 3 that match it exactly, case included, get
  // the new one; without a group 2 nothing is renamed.
  const ZaDxfRawItem* oldName = rename ? firstItem(2) : nullptr;
  for (const ZaDxfRawItem& item : m_items) {
    if (toR12 && zadxf_standin::laterOnly(item, depth)) continue;
    if (oldName && (item.code == 2 || item.code == 3) && item.value == oldName->value) {
      dxf->wrString(item.code, *rename);
      continue;
    }
    dxf->wrRawItem(item);
    dxf->notePendingRawWrite(item);
  }
}
