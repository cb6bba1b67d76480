// Filing of the common entity data: the in-memory DWG form (one declared
// field list), the DWG file form by version, and the DXF forms.
#include <vector>

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "runtime/rx/ZaError.h"

namespace {
// Files the common entity data to DWG filers in two separate layouts. Memory filers (copy, undo,
// paging and the like) share one field list, visited by a writer or a reader, followed by extras
// that depend on the filer type. The file form is written out by hand for each version range, so
// each dwgOut method must match its dwgIn partner in order, conditions and bit layout. A mismatch
// shifts everything read after it. On reading a file, layer and linetype are first collected in
// locals and then checked and stored at the end, whichever version branch supplied them.
constexpr ZaDb::DwgVersion kEntR2000 = ZaDb::kDHL_1500;  // 22
constexpr ZaDb::DwgVersion kEntR2004 = ZaDb::kDHL_1800a;  // 24

// Both the writer and the reader of the extras ask this, so a filer type added here changes both
// sides together. A type not listed gets no graphics length at all, not a zero.
bool zaDbEntFilesGraphics(ZaDb::FilerType t) {
  switch (t) {
    case ZaDb::kCopyFiler:
    case ZaDb::kUndoFiler:
    case ZaDb::kBagFiler:
    case ZaDb::kPageFiler:
    case ZaDb::kDeepCloneFiler:
    case ZaDb::kWblockCloneFiler: return true;
    default: return false;
  }
}

/// Linetype and material modes of the file form: 0 by layer, 1 by block,
/// 2 continuous (global), 3 a handle follows.
int zaDbEntLinetypeMode(ZaDbDatabase* db, const ZaDbObjectId& id) {
  // With no id or no database to compare against, the linetype counts as by layer, and no handle
  // is written.
  if (id.isNull() || !db) return 0;
  if (id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer)) return 0;
  if (id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByBlock)) return 1;
  if (id == db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous)) return 2;
  return 3;
}

// Any non-zero value becomes true, so callers can pass shifted modes: mode 2 passed as (mode >> 1,
// mode & 1) gives true, false.
void zaDbEntWrPair(ZaDbDwgFiler* filer, int first, int second) {
  filer->wrBool(first != 0);
  filer->wrBool(second != 0);
}
}  // namespace

// ----- DWG -----
ZaResult ZaDbEntity::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  if (filer->filerType() == ZaDb::kFileFiler) {
    dwgOutFileFields(filer);
    return eOk;
  }
  ZaDbObject::dwgOutFields(filer);
  layerId();  // store the fallbacks before the record is written
  linetypeId();
  ZaDbDwgOutVisitor v(filer);
  // The same list serves dwgInFields with a reading visitor, which keeps the order of the two
  // directions equal by construction.
  ZaDbEntityImpl::memoryFields(static_cast<const ZaDbEntityImpl&>(*entityImpl()), v);
  dwgOutMemoryExtras(filer);
  return eOk;
}

// The filer type selects the same form as in dwgOutFields; a file filer never reaches the field
// list or the extras.
ZaResult ZaDbEntity::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  if (filer->filerType() == ZaDb::kFileFiler) {
    dwgInFileFields(filer);
    return eOk;
  }
  ZaDbObject::dwgInFields(filer);
  ZaDbDwgInVisitor v(filer);
  ZaDbEntityImpl::memoryFields(*entityImpl(), v);
  dwgInMemoryExtras(filer);
  return eOk;
}

void ZaDbEntity::dwgOutMemoryExtras(ZaDbDwgFiler* filer) const {
  ZaDb::FilerType type = filer->filerType();
  // Neighbours in the entity list are filed for paging alone; the other memory forms leave them
  // out, and the reader makes the same test.
  if (type == ZaDb::kPageFiler) {
    filer->wrSoftPointerId(ZaDbEntityImpl::getPrevEntId(this));
    filer->wrSoftPointerId(ZaDbEntityImpl::getNextEntId(this));
  }
  if (zaDbEntFilesGraphics(type)) {
    const ZaBinaryData& data = entityImpl()->grData();
    filer->wrInt32(std::int32_t(data.length()));
    if (!data.isEmpty()) filer->wrBytes(data.asArrayPtr(), std::uint32_t(data.length()));
  }
  const ZaDbObjectContextDataManager* manager = entityImpl()->contextDataManager();
  // The flag is written even when there is no manager, because the reader uses it to drop one it
  // already has.
  filer->wrBool(manager != nullptr);
  if (manager) manager->dwgOutFields(filer);
}

void ZaDbEntity::dwgInMemoryExtras(ZaDbDwgFiler* filer) {
  ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kPageFiler) {
    ZaDbObjectId prev = filer->rdSoftPointerId();
    ZaDbObjectId next = filer->rdSoftPointerId();
    // With no neighbour on either side no stub is attached.
    if (!prev.isNull() || !next.isNull()) entityImpl()->attachEntityStub(prev, next);
  }
  if (zaDbEntFilesGraphics(type)) {
    std::int32_t size = filer->rdInt32();
    // A negative length can only come from bad data and would turn into a huge unsigned size
    // below. The count check also comes before the buffer is sized from it.
    if (size < 0) throw ZaError_DwgObjectImproperlyRead();
    zadbCheckCount(filer, size, 1);
    if (size) filer->rdBytes(entityImpl()->getGrDataBuffer(std::uint32_t(size)), std::uint32_t(size));
    else entityImpl()->getGrDataBuffer(0);
  }
  // The per-context stores travel with copies and undo states.
  if (filer->rdBool()) entityImpl()->filedContextDataManager()->dwgInFields(this, filer);
  else entityImpl()->resetContextDataManager();
}

void ZaDbEntity::dwgOutFileFields(ZaDbDwgFiler* filer) const {
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database();
  ZaDbObjectId owner = ownerId();
  int version = filer->dwgVersion();
  // The first two bits tell the owner: (1,0) is model space, (0,1) paper space, (0,0) anything
  // else. For the two spaces the owner is implied and just the references follow; otherwise the
  // base class writes its full data.
  if (db && !owner.isNull() && owner == db->modelSpaceId()) {
    zaDbEntWrPair(filer, 1, 0);
    r->dwgOutRefs(filer);
  } else if (db && !owner.isNull() && owner == db->paperSpaceId()) {
    zaDbEntWrPair(filer, 0, 1);
    r->dwgOutRefs(filer);
  } else {
    zaDbEntWrPair(filer, 0, 0);
    ZaDbObject::dwgOutFields(filer);
  }
  // Before R2000 layer and linetype stand here, ahead of the links and colour. From R2000 on they
  // come after the linetype scale, in dwgOutFileR2000.
  if (version < kEntR2000) {
    filer->wrHardPointerId(layerId());
    int mode = zaDbEntLinetypeMode(db, linetypeId());
    // True means by layer and ends the linetype; any other mode, by block and continuous included,
    // is written as a handle.
    filer->wrBool(mode == 0);
    if (mode != 0) filer->wrHardPointerId(linetypeId());
  }
  if (version <= ZaDb::kDHL_1015) {
    // An entity outside a database has no handle or neighbours, so two zero integers hold the
    // place, and the reader skips the same two.
    if (!isDBRO()) {
      filer->wrInt32(0);
      filer->wrInt32(0);
    } else {
      dwgOutListLinks(filer);
    }
  }
  dwgOutFileColor(filer);
  filer->wrDouble(r->m_linetypeScale);
  if (version < kEntR2000) {
    filer->wrInt16(r->isInvisible() ? 1 : 0);
    return;
  }
  dwgOutFileR2000(filer);
}

/// From R2000 on: layer, linetype, material, shadows, plot style, visual
/// styles, invisibility and lineweight.
void ZaDbEntity::dwgOutFileR2000(ZaDbDwgFiler* filer) const {
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = database();
  int version = filer->dwgVersion();
  filer->wrHardPointerId(layerId());
  int mode = zaDbEntLinetypeMode(db, linetypeId());
  // The high bit goes first: mode 1 is written as 0, 1 and mode 2 as 1, 0. Mode 3 sets both bits,
  // and the handle follows them directly.
  zaDbEntWrPair(filer, mode >> 1, mode & 1);
  if (mode == 3) filer->wrHardPointerId(linetypeId());
  if (version > ZaDb::kDHL_1800) {
    int m = r->materialMode(db);
    zaDbEntWrPair(filer, m >> 1, m & 1);
    if (m == 3) filer->wrHardPointerId(r->m_materialId);
    filer->wrUInt8(std::uint8_t(r->m_entityFlags & 3));
  }
  int ps = r->plotStyleNameType();
  // Here the low bit goes first, the reverse of linetype and material: type 2 is written as 0, 1.
  // The reader adds its second bit doubled to match.
  zaDbEntWrPair(filer, ps & 1, ps >> 1);
  if (ps == 3) filer->wrHardPointerId(r->m_plotStyleId);
  if (version > ZaDb::kDHL_1021) {
    for (const ZaDbObjectId& vs : r->m_visualStyleIds) {
      // Each style has its own presence flag, so null entries cost one bit and keep their position
      // in the array.
      filer->wrBool(!vs.isNull());
      if (!vs.isNull()) filer->wrHardPointerId(vs);
    }
  }
  filer->wrInt16(r->isInvisible() ? 1 : 0);
  // The index is filed as a raw byte, not the lineweight value that DXF uses.
  filer->wrInt8(std::int8_t(r->m_lineWeightIndex));
}

/// The links are taken off the entity as they are written; neighbours at
/// handles h - 1 and h + 1 need no ids.
void ZaDbEntity::dwgOutListLinks(ZaDbDwgFiler* filer) const {
  // Because the stub is detached here, a second call for the same entity would find no links to
  // write.
  ZaSharedPtr<ZaEntityStub> stub = entityImpl()->detachEntityStub();
  ZaDbObjectId prev = stub.isNull() ? ZaDbObjectId() : stub->prev;
  ZaDbObjectId next = stub.isNull() ? ZaDbObjectId() : stub->next;
  std::uint64_t h = std::uint64_t(getDbHandle());
  // For an entity with handle 0x50, neighbours 0x4F and 0x51 give one true flag and no ids. If
  // either differs, both ids are written.
  bool noLinks = std::uint64_t(prev.getHandle()) == h - 1 && std::uint64_t(next.getHandle()) == h + 1;
  filer->wrBool(noLinks);
  if (noLinks) return;
  filer->wrRelativeSoftPointerId(objectId(), prev);
  filer->wrRelativeSoftPointerId(objectId(), next);
}

void ZaDbEntity::dwgInListLinks(ZaDbDwgFiler* filer, ZaDbDatabase* db) {
  ZaDbObjectId prev, next;
  if (!filer->rdBool()) {
    prev = filer->rdSoftPointerId();
    next = filer->rdSoftPointerId();
  } else if (db) {
    // The flag stood for consecutive handles, so the neighbours are looked up at h - 1 and h + 1.
    // Without a database both stay null.
    std::uint64_t h = std::uint64_t(getDbHandle());
    prev = db->getZaDbObjectId(ZaDbHandle(h - 1), false);
    next = db->getZaDbObjectId(ZaDbHandle(h + 1), false);
  }
  entityImpl()->attachEntityStub(prev, next);
  if (!next.isNull()) filer->addReference(next, ZaDb::kSoftOwnershipRef);
}

void ZaDbEntity::dwgOutFileColor(ZaDbDwgFiler* filer) const {
  ZaDbEntityImpl* r = entityImpl();
  // Before R2004 the index is all that is stored; true colour, named colour and transparency are
  // not written.
  if (filer->dwgVersion() < kEntR2004) {
    filer->wrInt16(r->m_color.colorIndex());
    return;
  }
  // The low nine bits hold the index, enough for 256 and 257. The high bits announce what follows:
  // 0x2000 a transparency, 0x8000 alone a packed colour, 0x8000 with 0x4000 a colour id. Index 7
  // with its own transparency gives 0x2007 and one more integer.
  std::uint16_t word = std::uint16_t(r->m_color.colorIndex()) & 0x1FF;
  bool book = !r->m_colorId.isNull() && !r->m_colorId.isErased();
  std::uint8_t method = std::uint8_t(r->m_color.color() >> 24);
  if (!r->m_transparency.isByLayer()) word |= 0x2000;
  // A named colour takes precedence over its packed value, and an erased one is treated as absent.
  if (book) word |= 0xC000;
  else if (method == ZaCmEntityColor::kByColor || method == ZaCmEntityColor::kByPen) word |= 0x8000;
  filer->wrInt16(std::int16_t(word));
  // The order is fixed: packed colour or colour id first, transparency last.
  if ((word & 0x8000) && !(word & 0x4000)) filer->wrInt32(std::int32_t(r->m_color.color()));
  if (word & 0x4000) filer->wrHardPointerId(r->m_colorId);
  if (word & 0x2000) filer->wrInt32(std::int32_t(r->m_transparency.serializeOut()));
}

void ZaDbEntity::dwgInFileFields(ZaDbDwgFiler* filer) {
  ZaDbEntityImpl* r = entityImpl();
  ZaDbDatabase* db = filer->database() ? filer->database() : database();
  int version = filer->dwgVersion();
  r->m_propertySet = ZaDbEntityImpl::kAllFromFile;
  int first = filer->rdBool(), second = filer->rdBool();
  // The pair is read low bit first, so (1,0) gives 1 for model space and (0,1) gives 2 for paper
  // space. Mode 0 means the base class data follows.
  int mode = first + 2 * second;
  if (mode == 0) {
    ZaDbObject::dwgInFields(filer);
  } else {
    // Without a database the space cannot be looked up and the owner is left as it was, but the
    // references are still read to keep the position in the stream.
    if (isDBRO() && db) r->setOwnerId(mode == 1 ? db->modelSpaceId() : db->paperSpaceId());
    r->dwgInRefs(filer);
  }
  ZaDbObjectId layer, linetype = r->m_linetypeId;
  if (version < kEntR2000) {
    layer = filer->rdHardPointerId();
    linetype = filer->rdBool() ? (db ? db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer) : ZaDbObjectId())
                               : filer->rdHardPointerId();
  }
  if (version <= ZaDb::kDHL_1015) {
    if (!isDBRO()) {
      filer->rdInt32();
      filer->rdInt32();
    } else {
      dwgInListLinks(filer, db);
    }
  }
  dwgInFileColor(filer);
  r->m_linetypeScale = filer->rdDouble();
  if (version < kEntR2000) {
    // Bit 0 of the integer is the invisibility; the other bits are ignored.
    r->setInvisible((filer->rdInt16() & 1) != 0);
  } else {
    dwgInFileR2000(filer, db, layer, linetype);
  }
  // Checked after the whole record is read, because from R2000 on the layer arrives late and
  // because a repair report should not come between two fields.
  applyReadLayer(filer, layer);
  applyReadLinetype(filer, linetype);
}

/// From R2000 on: layer, linetype, material, shadows, plot style, visual
/// styles, invisibility and lineweight.
void ZaDbEntity::dwgInFileR2000(ZaDbDwgFiler* filer, ZaDbDatabase* db, ZaDbObjectId& layer,
                                ZaDbObjectId& linetype) {
  ZaDbEntityImpl* r = entityImpl();
  int version = filer->dwgVersion();
  layer = filer->rdHardPointerId();
  // High bit first, as written: true, false gives 2, which picks the continuous linetype from the
  // table below. Value 3 has no entry there and is tested before the table is used.
  int lt = filer->rdBool() * 2;
  lt += filer->rdBool();
  const wchar_t* names[] = {ZaDbFileLiterals::kLinetypeByLayer, ZaDbFileLiterals::kLinetypeByBlock,
                            ZaDbFileLiterals::kLinetypeContinuous};
  linetype = lt == 3 ? filer->rdHardPointerId() : (db ? db->linetypeIdOf(names[lt]) : ZaDbObjectId());
  if (version > ZaDb::kDHL_1800) {
    int m = filer->rdBool() * 2;
    m += filer->rdBool();
    // Modes other than 3 clear the id, so no handle from an earlier state stays beside the new
    // flags.
    r->m_materialId = m == 3 ? filer->rdHardPointerId() : ZaDbObjectId();
    r->setMaterialFlags(std::uint8_t(m));
    r->m_entityFlags = std::uint8_t((r->m_entityFlags & ~3) | (filer->rdInt8() & 3));
  }
  // Low bit first, unlike the two modes above.
  int ps = filer->rdBool();
  ps += 2 * filer->rdBool();
  r->setPlotStyleNameType(ZaDb::PlotStyleNameType(ps));
  r->m_plotStyleId = ps == 3 ? filer->rdHardPointerId() : ZaDbObjectId();
  if (version > ZaDb::kDHL_1021)
    for (ZaDbObjectId& vs : r->m_visualStyleIds) vs = filer->rdBool() ? filer->rdHardPointerId() : ZaDbObjectId();
  r->setInvisible((filer->rdInt16() & 1) != 0);
  r->m_lineWeightIndex = std::uint8_t(filer->rdInt8());
}

// Mirrors dwgOutFileColor. The index passes through fixColorIndex before it is stored.
void ZaDbEntity::dwgInFileColor(ZaDbDwgFiler* filer) {
  ZaDbEntityImpl* r = entityImpl();
  if (filer->dwgVersion() < kEntR2004) {
    std::int16_t index = filer->rdInt16();
    fixColorIndex(index, filer, this);
    r->m_color.setColorIndex(index);
    return;
  }
  std::uint16_t word = std::uint16_t(filer->rdInt16());
  std::int16_t index = std::int16_t(word & 0x1FF);
  fixColorIndex(index, filer, this);
  r->m_color.setColorIndex(index);
  // The index is set first and a packed colour then replaces it. A word of 0xA005 means index 5,
  // then a packed colour, then a transparency.
  if ((word & 0x8000) && !(word & 0x4000)) r->m_color.setColor(std::uint32_t(filer->rdInt32()));
  if (word & 0x4000) r->m_colorId = filer->rdHardPointerId();
  if (word & 0x2000) r->m_transparency.serializeIn(std::uint32_t(filer->rdInt32()));
}

namespace {
/// Reports a repaired reference through the audit, else as a host warning.
void zaDbEntReportRepair(ZaDbEntity* entity, ZaDbDwgFiler* filer, unsigned msgWhat, const ZaDbObjectId& id,
                         unsigned msgDefault, const ZaString& defaultName, ZaResult warningCode) {
  ZaDbDatabase* db = entity->database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  ZaAuditInfo* audit = filer->getAuditInfo();
  // Message texts come from the host services, so without a database or services nothing is
  // reported. With an audit, the error is counted as found and as fixed; this function itself does
  // not change the entity.
  if (audit && services) {
    ZaString what = services->formatMessage(msgWhat);
    what.replace(ZaString(L"%ls"), zaDbGetObjectIdName(id));
    ZaString fix = services->formatMessage(msgDefault);
    fix.replace(ZaString(L"%ls"), defaultName);
    audit->printError(entity, what, services->formatMessage(563), fix);
    audit->errorsFound(1);
    audit->errorsFixed(1);
  } else if (services) {
    services->warning(warningCode);
  }
}
}  // namespace

// The id is tested for validity alone; unlike applyReadLinetype there is no separate test for an
// erased record.
void ZaDbEntity::applyReadLayer(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  if (id.isValid()) {
    entityImpl()->m_layerId = id;
  } else if (isDBRO()) {
    zaDbEntReportRepair(this, filer, 598, id, 573, ZaDbFileLiterals::kLayerZero, eInvalidLayer);
  }
}

void ZaDbEntity::applyReadLinetype(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  // An erased linetype is treated like a missing one. A database entity is then reported and set
  // to by layer, while one outside a database keeps the linetype it had.
  if (id.isValid() && !id.isErased()) {
    entityImpl()->m_linetypeId = id;
  } else if (isDBRO()) {
    zaDbEntReportRepair(this, filer, 599, id, 574, ZaDbFileLiterals::kLinetypeByLayer, eUndefinedLineType);
    ZaDbDatabase* db = database();
    entityImpl()->m_linetypeId = db ? db->linetypeIdOf(ZaDbFileLiterals::kLinetypeByLayer) : ZaDbObjectId();
  }
}
