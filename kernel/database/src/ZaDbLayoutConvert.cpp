// The layout saved for and loaded from older versions, and its audit.
#include <cstdarg>

#include "ZaAuditInfo.h"
#include "ZaDbBaseHostAppServices.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabaseImpl.h"
#include "ZaDbDictionary.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbLayout.h"
#include "ZaDbViewport.h"
#include "ZaDbXrecord.h"
#include "ZaResBuf.h"

namespace zadb_layout_convert {

// Erased blocks are opened too. A null id, a failed open and an object of another kind all give a
// null pointer, so callers need just one test.
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite, true) != eOk) return nullptr;
  return ZaDbBlockTableRecord::cast(obj.get());
}

// Older readers find the layout's block through an xrecord naming itself.
void addSelfRef(ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbXrecord> xrecord = block->createXrecord(ZaDbFileLiterals::kLayoutSelfRefXrecord, ZaDb::kDrcIgnore);
  if (!xrecord) return;
  // Group code 340 is a hard pointer in DXF; the value is the block's own id.
  ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(340);
  item->setObjectId(block->objectId());
  xrecord->setFromRbChain(item.get(), block->database());
}

// Undoes addSelfRef after loading. The xrecord is erased first and then its dictionary entry is
// removed, so no entry is left pointing at an erased object.
void removeSelfRef(ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbObject> xdict;
  if (block->extensionDictionary().openObject(xdict, ZaDb::kForWrite) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(xdict.get());
  if (!dict) return;
  ZaSmartPtr<ZaDbObject> entry;
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::kLayoutSelfRefXrecord);
  if (!id.isNull() && id.openObject(entry, ZaDb::kForWrite) == eOk) entry->erase();
  // These pointers are let go before releaseExtensionDictionary, which opens the same dictionary
  // itself. That call erases the dictionary only if it has no entries, so data stored by others
  // keeps it alive.
  entry.release();
  dict->remove(ZaDbFileLiterals::kLayoutSelfRefXrecord);
  dict.release();
  xdict.release();
  block->releaseExtensionDictionary();
}

// The variable arguments fill the placeholders of the numbered message, so pass plain types such
// as c_str(), not a ZaString. Without host services the text is empty and the audit still goes on.
ZaString auditText(ZaDbDatabase* db, unsigned number, ...) {
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  if (!services) return ZaString();
  va_list args;
  va_start(args, number);
  ZaString text = services->formatMessage(number, &args);
  va_end(args);
  return text;
}

// Erased objects are opened as well, so an erased viewport still counts as one here.
bool opensAsViewport(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, true) != eOk) return false;
  return ZaDbViewport::cast(obj.get()).get() != nullptr;
}

// Walks the block from entity to entity, so the cost grows with its size. An unusable block id
// counts as not containing the entity.
bool inBlock(const ZaDbObjectId& blockId, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (blockId.isNull() || blockId.openObject(obj, ZaDb::kForRead, true) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(obj.get());
  if (!block) return false;
  for (auto it = block->newIterator(true, false); !it->done(); it->step())
    if (it->objectId() == id) return true;
  return false;
}

// R2000 and older DWG files keep the viewports of the current paper
// layout, and which was active, in the viewport-entity header table.
bool listsInVxTable(ZaDbDatabase* db, const ZaDbObjectId& blockId, ZaDb::SaveType saveType,
                    ZaDb::DwgVersion version) {
  // All conditions must hold. A DXF file, a newer version, a paper layout that is not the current
  // one or a missing table each rule the table out.
  return db && saveType == ZaDb::kDwg && version <= ZaDb::kDHL_1015 && !blockId.isNull() &&
         blockId == db->paperSpaceId() && !ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable.isNull();
}

}  // namespace zadb_layout_convert

void ZaDbLayoutImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // The self reference is written only for R14 and older; composeForLoad takes it out again.
  if (version <= ZaDb::kDHL_1014) {
    if (ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_layout_convert::openBlock(m_blockRecordId))
      zadb_layout_convert::addSelfRef(block.get());
  }
  ZaDbPlotSettingsImpl::decomposeForSave(object, saveType, version);
}

void ZaDbLayoutImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                    ZaAuditInfo* audit) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_layout_convert::openBlock(m_blockRecordId);
  if (!block) return;
  m_blockRecordId->setFlag(ZaDbStub::kStubHardReferenced, true);
  ZaDbPlotSettingsImpl::composeForLoad(object, saveType, version, audit);
  // Not tied to the version: any block with an extension dictionary is searched for the self
  // reference.
  if (!block->extensionDictionary().isNull()) zadb_layout_convert::removeSelfRef(block.get());
  // For such files the viewport lists are not taken from the layout but rebuilt from the table,
  // with the active record id kept from the header.
  if (zadb_layout_convert::listsInVxTable(object->database(), m_blockRecordId, saveType, version)) {
    ZaDbDatabase* db = object->database();
    buildListsFromVXTAB(db, ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId);
  }
  // For these versions the block gets its link back from the layout here, instead of from its own
  // data.
  if (version <= ZaDb::kDHL_1014) block->setLayoutId(object->objectId());
}

namespace zadb_layout_convert {

// Viewport ids that do not open as viewports, walked from the last.
int auditViewportIds(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  int errors = 0;
  // Going backwards keeps the index right while erasing. In a list A, bad, C the erase at 1 moves
  // C into a place that has already been checked.
  for (std::size_t i = d.m_viewports.size(); i-- > 0;) {
    if (opensAsViewport(d.m_viewports[i])) continue;
    ++errors;
    info->printError(self, auditText(d.database(), 710), auditText(d.database(), 563), auditText(d.database(), 582));
    if (info->fixErrors()) d.m_viewports.erase(d.m_viewports.begin() + std::ptrdiff_t(i));
  }
  return errors;
}

int auditOverall(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  // The first entry is the overall viewport. An empty list or a null first id means none is
  // recorded, which is not an error.
  if (d.m_viewports.empty() || d.m_viewports.front().isNull()) return 0;
  const ZaDbObjectId overall = d.m_viewports.front();
  // Being a viewport is not enough: it must also lie in this layout's own block.
  if (opensAsViewport(overall) && inBlock(d.m_blockRecordId, overall)) return 0;
  const ZaString name = zaDbGetObjectIdName(overall);
  info->printError(self, auditText(d.database(), 543, name.c_str()), auditText(d.database(), 563),
                   auditText(d.database(), 583));
  if (info->fixErrors()) d.invalidateLists();
  return 1;
}

// Compares two sources of the same fact: the block id, as isModelLayout sees it, and the
// kModelType bit. The block id wins, so a repair changes the bit and leaves the block alone.
int auditModelType(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  const bool model = d.isModelLayout();
  if (model == ((d.m_plotFlags & ZaDbPlotSettings::kModelType) != 0)) return 0;
  info->printError(self, auditText(d.database(), 905), auditText(d.database(), 563),
                   auditText(d.database(), model ? 578 : 577));
  if (info->fixErrors()) {
    if (model) d.m_plotFlags = std::uint16_t(d.m_plotFlags | ZaDbPlotSettings::kModelType);
    else d.m_plotFlags = std::uint16_t(d.m_plotFlags & ~ZaDbPlotSettings::kModelType);
  }
  return 1;
}

}  // namespace zadb_layout_convert

void ZaDbLayoutImpl::audit(ZaAuditInfo* info) {
  ZaDbPlotSettingsImpl::audit(info);
  const ZaDbObject* self = static_cast<const ZaDbObject*>(getObject());
  const int errors = zadb_layout_convert::auditViewportIds(*this, info, self) +
                     zadb_layout_convert::auditOverall(*this, info, self) +
                     zadb_layout_convert::auditModelType(*this, info, self);
  if (errors == 0) return;
  info->errorsFound(errors);
  // Each check repairs everything it reports when fixing is on, so the number fixed equals the
  // number found.
  if (info->fixErrors()) info->errorsFixed(errors);
}
