// The layout saved for and loaded from older versions (the space block's
// self reference, the preview's xrecord or data-storage record), and its
// audit.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbDataStorage.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "database/object/ZaResBuf.h"

namespace zadb_layout_convert {

// Converts a layout between its in-memory state and the extra records that older and newer
// drawings keep for it, and audits its viewport lists and model flag. On save, decomposeForSave
// adds the block's self reference and files the preview, as an xrecord or a data-storage record
// depending on the version. On load, composeForLoad first repairs the link to the space block and
// goes on to the preview only when that block opened. The helpers share the layout's m_preview,
// m_viewports and m_blockRecordId. They take the version as an argument, so the save and load
// limits must stay matched: kDHL_1014 for the self reference, kDHL_1024 for the preview.
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForWrite, true) != eOk) return nullptr;
  return ZaDbBlockTableRecord::cast(obj.get());
}

// Older readers find the layout's block through an xrecord naming itself.
void addSelfRef(ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbXrecord> xrecord = block->createXrecord(ZaDbFileLiterals::kLayoutSelfRefXrecord, ZaDb::kDrcIgnore);
  if (!xrecord) return;
  // Group code 340 is a hard-pointer id, here the block's own. A null xrecord was passed over
  // above, so the save goes on without the self reference.
  ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(340);
  item->setObjectId(block->objectId());
  xrecord->setFromRbChain(item.get(), block->database());
}

// Undoes addSelfRef after a load. The entry is erased when it opens, but its name is taken out of
// the dictionary either way, so an id that no longer opens leaves no dangling key.
void removeSelfRef(ZaDbBlockTableRecord* block) {
  ZaSmartPtr<ZaDbObject> xdict;
  if (block->extensionDictionary().openObject(xdict, ZaDb::kForWrite) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(xdict.get());
  if (!dict) return;
  ZaSmartPtr<ZaDbObject> entry;
  const ZaDbObjectId id = dict->getAt(ZaDbFileLiterals::kLayoutSelfRefXrecord);
  if (!id.isNull() && id.openObject(entry, ZaDb::kForWrite) == eOk) entry->erase();
  // The smart pointers are let go from the inside out: the entry before its key is removed, and
  // the dictionary before the block is asked to release it. Nothing here still holds them open at
  // that point.
  entry.release();
  dict->remove(ZaDbFileLiterals::kLayoutSelfRefXrecord);
  dict.release();
  xdict.release();
  block->releaseExtensionDictionary();
}

// False for a null id, for one that does not open and for an object of another class, so the audit
// can treat all three alike.
bool opensAsViewport(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, true) != eOk) return false;
  return ZaDbViewport::cast(obj.get()).get() != nullptr;
}

// Walks the whole block comparing ids, so the cost grows with the number of entities. It proves
// membership by the block's own contents, not by what the entity says of its owner.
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
  // The null test of `db` must come first, as the later terms use it. The block must also be the
  // current paper space: other paper layouts have no viewports in that table and keep the lists
  // they were read with.
  return db && saveType == ZaDb::kDwg && version <= ZaDb::kDHL_1015 && !blockId.isNull() &&
         blockId == db->paperSpaceId() && !ZaDbDatabaseImpl::getImpl(db)->dbIds().vxTable.isNull();
}

// The most bytes put in one 310 item: a BMP of 300 bytes becomes chunks of 127, 127 and 46.
constexpr std::size_t kPreviewChunk = 127;

// Files up to 2010 keep a layout's preview as a BMP in an xrecord of
// binary chunks.
void addPreviewXrecord(ZaDbObject* layout, ZaThumbnailImage& preview) {
  // The preview is converted in place, so m_preview itself holds a BMP afterwards. If no BMP can
  // be made, no xrecord is written.
  if (!preview.hasBmp()) preview.convPngToBmp();
  if (!preview.hasBmp()) return;
  if (ZaDbDatabase* db = layout->database()) ZaDbDatabaseImpl::getImpl(db)->setUseDsDecomposedData(true);
  ZaSmartPtr<ZaResBuf> head;
  // `head` holds the start of the chain, while `tail` is a plain pointer to the last item, so each
  // append avoids a walk from the start. Chunk order matters, since previewChunks joins the items
  // just as they come.
  ZaResBuf* tail = nullptr;
  for (std::size_t at = 0; at < preview.bmp.size(); at += kPreviewChunk) {
    const std::size_t n = std::min(kPreviewChunk, preview.bmp.size() - at);
    ZaBinaryData chunk;
    chunk.resize(ZaBinaryData::size_type(n));
    std::memcpy(chunk.asArrayPtr(), preview.bmp.data() + at, n);
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(310);
    item->setBinaryChunk(chunk);
    if (tail) tail->setNext(item.get());
    else head = item;
    tail = item.get();
  }
  ZaSmartPtr<ZaDbXrecord> xrecord = layout->createXrecord(ZaDbFileLiterals::kLayoutThumbnailXrecord);
  if (xrecord) xrecord->setFromRbChain(head.get(), layout->database());
}

// Null when the layout belongs to no database; callers must also allow for a database that yields
// no records set.
ZaDs::RecordsSet* recordsOf(const ZaDbObject* layout) {
  ZaDbDatabase* db = layout->database();
  return db ? ZaDbDatabaseImpl::getImpl(db)->dsRecordsSet() : nullptr;
}

// Later files keep a layout's preview as a PNG in the drawing's data
// storage, under the layout's handle; a record held already is saved.
void addPreviewRecord(ZaDbObject* layout, ZaThumbnailImage& preview) {
  ZaDs::RecordsSet* records = recordsOf(layout);
  const ZaDbHandle handle = layout->objectId().getHandle();
  // Tested before the conversion, so a layout whose record is already stored costs no PNG encoding
  // and gets no second record under its handle.
  if (!records || records->hasDsRecords(ZaDs::kThumbnailRecord, handle)) return;
  if (!preview.hasPng()) preview.convBmpToPng();
  if (!preview.hasPng()) return;
  ZaSmartPtr<ZaFlatMemStream> stream = ZaFlatMemStream::createNew(preview.png.data(), preview.png.size());
  records->addDsRecord(ZaDs::kThumbnailRecord, handle, stream.get());
}

/// The bytes of the thumbnail record of the layout's handle; none when
/// there is none or it cannot be read.
std::vector<std::uint8_t> previewRecord(const ZaDbObject* layout) {
  ZaDs::RecordsSet* records = recordsOf(layout);
  std::vector<std::uint8_t> bytes;
  if (!records) return bytes;
  try {
    ZaSmartPtr<ZaStreamBuf> stream = records->extractDsAcisData(ZaDs::kThumbnailRecord, layout->objectId().getHandle());
    const std::uint64_t length = stream ? stream->length() : 0;
    // getBytes is given a 32-bit count, so a longer stream is turned away rather than read with a
    // truncated length.
    if (length == 0 || length > std::uint64_t(UINT32_MAX)) return bytes;
    bytes.resize(std::size_t(length));
    stream->seek(0, ZaDb::kSeekFromStart);
    stream->getBytes(bytes.data(), std::uint32_t(length));
  } catch (const ZaError&) {
    // The buffer was sized before the read, so a failure would leave zeros or part of an image;
    // clearing it makes a failed read look like a missing record.
    bytes.clear();
  }
  return bytes;
}

/// The bytes of the leading run of binary chunks of `xrecord`.
std::vector<std::uint8_t> previewChunks(const ZaDbXrecord& xrecord) {
  std::vector<std::uint8_t> bytes;
  // Only a starting capacity to save early reallocations; a larger preview still grows the vector.
  bytes.reserve(32767);
  // Stops at the first item that is not a 310, so chunks after such an item are not joined to the
  // image.
  for (ZaSmartPtr<ZaResBuf> item = xrecord.rbChain(); item && item->restype() == 310; item = item->next()) {
    const ZaBinaryData& chunk = item->getBinaryChunk();
    bytes.insert(bytes.end(), chunk.asArrayPtr(), chunk.asArrayPtr() + chunk.length());
  }
  return bytes;
}

/// The entry `name` of the extension dictionary of `object`, open for
/// write, with the dictionary; null when either is missing.
ZaSmartPtr<ZaDbObject> xdictEntry(ZaDbObject* object, const ZaString& name, ZaSmartPtr<ZaDbDictionary>& dict) {
  // `dict` may be set even when null is returned, as when the dictionary opens but lacks the name.
  // Callers must test the returned entry, not `dict`.
  ZaSmartPtr<ZaDbObject> opened;
  if (object->extensionDictionary().openObject(opened, ZaDb::kForWrite) != eOk) return nullptr;
  dict = ZaDbDictionary::cast(opened.get());
  const ZaDbObjectId id = dict ? dict->getAt(name) : ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> entry;
  if (id.isNull() || id.openObject(entry, ZaDb::kForWrite) != eOk) return nullptr;
  return entry;
}

// The preview xrecord becomes the PNG preview, and goes unless `keep`
// says; one that does not convert stays, and the preview keeps no BMP.
void takePreviewXrecord(ZaDbObject* layout, ZaThumbnailImage& preview, bool keep) {
  ZaSmartPtr<ZaDbDictionary> dict;
  ZaSmartPtr<ZaDbObject> entry = xdictEntry(layout, ZaDbFileLiterals::kLayoutThumbnailXrecord, dict);
  ZaSmartPtr<ZaDbXrecord> xrecord = ZaDbXrecord::cast(entry.get());
  if (!xrecord) return;
  preview.bmp = previewChunks(*xrecord);
  bool converted = false;
  try {
    // A thrown ZaError and a false result are handled alike: `converted` stays false, the xrecord
    // is left in place and the load goes on.
    converted = preview.convBmpToPng();
  } catch (const ZaError&) {
  }
  if (!converted) {
    preview.bmp.clear();
    return;
  }
  if (keep) return;
  // Reached only once the PNG exists, so the stored image is never erased before its replacement
  // is made.
  xrecord->erase();
  xrecord.release();
  entry.release();
  dict->remove(ZaDbFileLiterals::kLayoutThumbnailXrecord);
  dict.release();
  layout->releaseExtensionDictionary();
}

}  // namespace zadb_layout_convert

void ZaDbLayoutImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  // Needed up to kDHL_1014 only. composeSpaceForLoad sets the block's layout id for those same
  // versions.
  if (version <= ZaDb::kDHL_1014) {
    if (ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_layout_convert::openBlock(m_blockRecordId))
      zadb_layout_convert::addSelfRef(block.get());
  }
  if (m_preview.getNumEntries() != 0) {
    if (version <= ZaDb::kDHL_1024) zadb_layout_convert::addPreviewXrecord(object, m_preview);
    else savePreviewRecord(object);
  }
  // The page setup's own conversion runs last here, after the layout's records are added.
  ZaDbPlotSettingsImpl::decomposeForSave(object, saveType, version);
}

void ZaDbLayoutImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                    ZaAuditInfo* audit) {
  if (composeSpaceForLoad(object, saveType, version, audit, true)) composePreview(object, version, false);
}

// Returns false, with nothing changed, when the space block does not open. With `linkBlock` false
// a caller gets the rest of the repair without the block's layout id being set.
bool ZaDbLayoutImpl::composeSpaceForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                         ZaAuditInfo* audit, bool linkBlock) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_layout_convert::openBlock(m_blockRecordId);
  if (!block) return false;
  // dwgInFields reads this id as a soft pointer, so the hard reference has to be marked on its
  // stub here.
  m_blockRecordId->setFlag(ZaDbStub::kStubHardReferenced, true);
  ZaDbPlotSettingsImpl::composeForLoad(object, saveType, version, audit);
  if (!block->extensionDictionary().isNull()) zadb_layout_convert::removeSelfRef(block.get());
  if (zadb_layout_convert::listsInVxTable(object->database(), m_blockRecordId, saveType, version)) {
    ZaDbDatabase* db = object->database();
    // Replaces the reliance on filed lists for the current paper layout: they are built from the
    // header table and the active record id kept from the header.
    buildListsFromVXTAB(db, ZaDbDatabaseImpl::getImpl(db)->headerKept().activeVxRecordId);
  }
  if (linkBlock && version <= ZaDb::kDHL_1014) block->setLayoutId(object->objectId());
  return true;
}

void ZaDbLayoutImpl::composePreview(ZaDbObject* object, ZaDb::DwgVersion version, bool keepXrecord) {
  // Mirrors decomposeForSave: above kDHL_1024 the data storage is read, otherwise the xrecord. An
  // empty record leaves any PNG already in m_preview untouched.
  if (version > ZaDb::kDHL_1024) {
    std::vector<std::uint8_t> png = zadb_layout_convert::previewRecord(object);
    if (!png.empty()) m_preview.png = std::move(png);
  } else if (!object->extensionDictionary().isNull()) {
    zadb_layout_convert::takePreviewXrecord(object, m_preview, keepXrecord);
  }
}

void ZaDbLayoutImpl::savePreviewRecord(ZaDbObject* object) {
  // The test is repeated from decomposeForSave so that this method can also be called by itself on
  // a layout without a preview.
  if (m_preview.getNumEntries() != 0) zadb_layout_convert::addPreviewRecord(object, m_preview);
}

namespace zadb_layout_convert {

// Viewport ids that do not open as viewports, walked from the last.
int auditViewportIds(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  int errors = 0;
  // Going backwards, an erase shifts only entries already checked. With four ids where 1 and 3 are
  // bad, 3 goes first, then 1, and neither 0 nor 2 is skipped. An empty list gives no rounds.
  for (std::size_t i = d.m_viewports.size(); i-- > 0;) {
    if (opensAsViewport(d.m_viewports[i])) continue;
    ++errors;
    info->printError(self, zadbHostMessage(d.database(), 710), zadbHostMessage(d.database(), 563), zadbHostMessage(d.database(), 582));
    if (info->fixErrors()) d.m_viewports.erase(d.m_viewports.begin() + std::ptrdiff_t(i));
  }
  return errors;
}

// The first id in m_viewports is taken as the overall viewport. It must open as a viewport and lie
// in the layout's own block; an empty list or a null first id is not an error.
int auditOverall(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  if (d.m_viewports.empty() || d.m_viewports.front().isNull()) return 0;
  const ZaDbObjectId overall = d.m_viewports.front();
  if (opensAsViewport(overall) && inBlock(d.m_blockRecordId, overall)) return 0;
  const ZaString name = zaDbGetObjectIdName(overall);
  info->printError(self, zadbHostMessage(d.database(), 543, name.c_str()), zadbHostMessage(d.database(), 563),
                   zadbHostMessage(d.database(), 583));
  // All the lists are invalidated rather than one id removed, since the first place has a meaning
  // of its own and the next viewport must not slide into it.
  if (info->fixErrors()) d.invalidateLists();
  return 1;
}

int auditModelType(ZaDbLayoutImpl& d, ZaAuditInfo* info, const ZaDbObject* self) {
  const bool model = d.isModelLayout();
  // Both sides are reduced to bool, so the comparison finds either mismatch: a model layout
  // without kModelType, or a paper layout with it. The fix changes that one bit and trusts
  // isModelLayout.
  if (model == ((d.m_plotFlags & ZaDbPlotSettings::kModelType) != 0)) return 0;
  info->printError(self, zadbHostMessage(d.database(), 905), zadbHostMessage(d.database(), 563),
                   zadbHostMessage(d.database(), model ? 578 : 577));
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
  // Each check repairs what it reports when fixing is on, so the same count serves as found and
  // fixed. A new check that cannot always repair would break this.
  if (info->fixErrors()) info->errorsFixed(errors);
}
