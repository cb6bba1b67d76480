// Block reference filing: the placement walks one declared field list for
// DWG and DXF; the block record, the attribute flag and the attribute list
// are the record's own steps around it.

#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDxfLoadResolver.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/database/ZaDbDatabase.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "runtime/rx/ZaError.h"

ZaResult ZaDbBlockReference::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  ZaDbBlockReferenceImpl* r = refImpl();
  const ZaDbBlockPlacement filed = r->filedPlacement();
  ZaDbDwgOutVisitor v(filer);
  ZaDbBlockPlacement::placementFields(filed, v);
  filer->wrHardPointerId(r->m_blockRecordId);
  bool follow = r->getAttribsFollow();
  filer->wrBool(follow);
  if (follow) r->ZaEntitySeqEndContainer::dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDbBlockReference::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  ZaDbBlockReferenceImpl* r = refImpl();
  ZaDbDwgInVisitor v(filer);
  ZaDbBlockPlacement::placementFields(static_cast<ZaDbBlockPlacement&>(*r), v);
  r->fixScale(filer->getAuditInfo());
  validate_rotation(r->m_rotation);
  storeBlockRecordId(filer, filer->rdHardPointerId());
  if (filer->rdBool()) r->ZaEntitySeqEndContainer::dwgInFields(filer);
  r->toWcsPosition();
  return eOk;
}

void ZaDbBlockReference::storeBlockRecordId(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  ZaDbBlockReferenceImpl* r = refImpl();
  if (id == r->m_blockRecordId) return;
  r->m_blockRecordId = id;
  switch (filer->filerType()) {
    case ZaDb::kFileFiler:
    case ZaDb::kIdFiler:
    case ZaDb::kPurgeFiler: break;
    case ZaDb::kCopyFiler:
    case ZaDb::kDeepCloneFiler: r->m_inBlockReferenceList = false; break;
    case ZaDb::kIdXlateFiler:
      // The translated block may list the reference already (its clone).
      if (!ZaDbBlockTableRecordImpl::verifyReferenceId(id, objectId(), false)) r->m_inBlockReferenceList = false;
      break;
    default: r->m_inBlockReferenceList = isDBRO(); break;
  }
}

void ZaDbBlockReference::dxfOut(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOut(filer);
  refImpl()->ZaEntitySeqEndContainer::dxfOut(filer);
}

ZaResult ZaDbBlockReference::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  ZaDbBlockReferenceImpl* r = refImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kBlockReferenceClassName);
  if (r->getAttribsFollow()) filer->wrInt16(66, 1);
  ZaDbDatabase* db = r->m_blockRecordId.database();
  ZaString name = db ? db->symbolNameOf(r->m_blockRecordId) : ZaString();
  if (name.isEmpty() && filer->filerType() == ZaDb::kFileFiler)
    throw ZaError_WithId(eEmptyRecordName, objectId(), ZaDbFileLiterals::kBlockReferenceClassName);
  filer->wrName(2, name);
  bool bag = filer->filerType() == ZaDb::kBagFiler;
  ZaDbBlockPlacement filed = r->filedPlacement();
  // Entity get and modify see the placement of the current annotation
  // scale, in world coordinates.
  if (ZaSmartPtr<ZaDbBlkRefObjectContextData> data = bag ? currentPlacement() : nullptr) {
    filed.m_position = position();
    filed.m_scale = data->scaleFactors();
    filed.m_rotation = data->rotation();
  }
  ZaDbDxfOutVisitor v(filer, bag);
  v.onHook = [&](const ZaDbFieldDecl&) {
    if (bag) dxfOutArrayGroups(filer);
  };
  ZaDbBlockPlacement::placementFields(filed, v);
  return eOk;
}

void ZaDbBlockReference::dxfOutArrayGroups(ZaDbDxfFiler* filer) const {
  filer->wrInt16(70, 1);
  filer->wrInt16(71, 1);
  filer->wrDouble(44, 0.0);
  filer->wrDouble(45, 0.0);
}

ZaResult ZaDbBlockReference::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  if (!filer->atSubclassData(ZaDbFileLiterals::kBlockReferenceClassName)) return eOk;
  ZaDbBlockReferenceImpl* r = refImpl();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data =
      filer->filerType() == ZaDb::kBagFiler ? currentPlacement() : nullptr;
  const ZaDbBlockPlacement own = *r;
  r->m_scale = ZaGeScale3d::kIdentity;
  while (!filer->atEOF()) {
    int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    ZaDbDxfInVisitor v(filer, code);
    ZaDbBlockPlacement::placementFields(static_cast<ZaDbBlockPlacement&>(*r), v);
    if (v.found) continue;
    if (code == 2) {
      ZaDbDatabase* db = filer->database() ? filer->database() : database();
      r->m_blockRecordId = db ? db->blockIdOf(filer->rdString()) : ZaDbObjectId();
    } else if (code != 44 && code != 45 && code != 66 && code != 70 && code != 71) {
      r->dxfReadData(filer, code, nullptr);
    }
  }
  r->m_normal = checkNormal(r->m_normal, filer->getAuditInfo(), objectId());
  if (data) placeInContext(data.get(), own);
  r->fixScale(filer->getAuditInfo());
  validate_rotation(r->m_rotation);
  // A placement of the current scale came in world coordinates.
  if (!data) r->toWcsPosition();
  return eOk;
}

void ZaDbBlockReference::placeInContext(ZaDbBlkRefObjectContextData* data, const ZaDbBlockPlacement& own) {
  ZaDbBlockReferenceImpl* r = refImpl();
  const ZaDbBlockPlacement read = *r;
  r->m_position = own.m_position;
  r->m_scale = own.m_scale;
  r->m_rotation = own.m_rotation;
  setPosition(read.m_position);
  data->setRotation(read.m_rotation);
  data->setScaleFactors(read.m_scale);
  // The default data shows the reference's own placement.
  if (!data->isDefaultContextData()) return;
  r->m_rotation = read.m_rotation;
  r->m_scale = read.m_scale;
}

namespace zadb_blkref_r12 {
/// Gives a reference of an R12 file the block its name names once the
/// whole file is read; a block the file never defines is made empty
/// (an anonymous name keeps its kind only, so the table numbers it).
class BlockNameDxfLoadResolver : public DxfLoadResolver {
 public:
  ZaSmartPtr<ZaDbBlockReference> ref;
  ZaString name;
  ZaDbDatabase* db = nullptr;
  /// The audit of the load; null when none runs.
  ZaAuditInfo* audit = nullptr;

  void resolve() override {
    if (!ref || !db || ref->isErased()) return;
    ZaDbObjectId id = db->blockIdOf(name);
    if (id.isNull()) id = makeBlock();
    if (id.isNull()) return;
    ZaSmartPtr<ZaDbObject> writable;
    if (!ref->objectId().isNull() && !ref->isWriteEnabled()) writable = ref->objectId().safeOpenObject(ZaDb::kForWrite);
    ref->setBlockTableRecord(id);
  }

 private:
  ZaDbBaseHostAppServices* services() const { return db->appServices(); }
  /// One error found and repaired, printed on the reference.
  void report(const ZaString& value, unsigned fix) const {
    audit->printError(ref.get(), value, zadbHostMessage(services(), 563), zadbHostMessage(services(), fix));
    audit->errorsFound(1);
    audit->errorsFixed(1);
  }
  ZaDbObjectId makeBlock() {
    // A reference naming no block keeps none; a block of no name would be
    // refused by the table.
    if (name.isEmpty()) return ZaDbObjectId();
    ZaSmartPtr<ZaDbObject> opened = db->getBlockTableId().openObject(ZaDb::kForWrite);
    ZaDbSymbolTable* table = ZaDbSymbolTable::cast(opened.get()).get();
    if (!table) return ZaDbObjectId();
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    if (!nameBlock(block.get())) return db->blockIdOf(name);
    // The name given may differ from the one looked up (an anonymous name
    // keeps its kind only) and be taken: the references share that block.
    const ZaDbObjectId taken = table->getAt(block->getName());
    if (!taken.isNull()) return taken;
    const ZaDbObjectId id = table->add(block.get());
    const ZaString missing = zadbHostMessage(services(), 770, name.c_str());
    if (audit) report(missing, 581);
    else if (ZaDbBaseHostAppServices* host = services())
      host->warning(zaDbGetObjectName(ref.get()) + ZaString(L": ") + missing + ZaString(L" - ") +
                    zadbHostMessage(host, 581));
    return id;
  }
  // Names the new block. A name a block may not hold (a damaged file) is
  // replaced by the generated name under an audit; without one it is
  // repaired as well rather than failing the load, and references to one
  // such name share one block. False when the block of the repaired name
  // exists already (`name` is then that).
  bool nameBlock(ZaDbBlockTableRecord* block) {
    try {
      block->setName(!name.isEmpty() && name.getAt(0) == L'*' ? name.left(2) : name);
      return true;
    } catch (const ZaError&) {
      if (audit) return nameGenerated(block);
      ZaString repaired;
      if (ZaDbSymUtil::repairSymbolName(repaired, name, db, false, L'_', false) != eOk || repaired.isEmpty()) throw;
      name = repaired;
    }
    if (!db->blockIdOf(name).isNull()) return false;
    block->setName(name);
    return true;
  }
  bool nameGenerated(ZaDbBlockTableRecord* block) {
    report(zadbHostMessage(services(), 769, name.c_str()), 584);
    name = zaDbGenerateName(ref->objectId(), services());
    if (!db->blockIdOf(name).isNull()) return false;
    block->setName(name);
    return true;
  }
};

/// An R12 block name with blanks around it (which older programs wrote)
/// loses them under an audit, reported on the reference; without one it
/// stays as read.
ZaString fixSpacesInName(ZaDbBlockReference* ref, const ZaString& name, ZaDbDxfFiler* filer) {
  ZaAuditInfo* audit = filer->getAuditInfo();
  const int n = name.getLength();
  if (!audit || n == 0 || (name.getAt(0) != L' ' && name.getAt(n - 1) != L' ')) return name;
  ZaString trimmed = name;
  trimmed.trimLeft();
  trimmed.trimRight();
  ZaDbDatabase* db = filer->database() ? filer->database() : ref->database();
  ZaDbBaseHostAppServices* services = db ? db->appServices() : nullptr;
  const ZaString quote(L"\"");
  audit->printError(ref, zadbHostMessage(services, 769, L" ") + quote + name + quote,
                    zadbHostMessage(services, 686), zadbHostMessage(services, 570, L" ") + quote + trimmed + quote);
  audit->errorsFound(1);
  audit->errorsFixed(1);
  return trimmed;
}
}  // namespace zadb_blkref_r12

ZaResult ZaDbBlockReference::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbBlockReferenceImpl* r = refImpl();
  ZaGeVector3d normal(0, 0, 0);
  double elevation = 0.0;
  bool zRead = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    int code = filer->nextItem();
    switch (code) {
      case 2: {
        ZaDbDatabase* db = filer->database() ? filer->database() : database();
        const ZaString name = zadb_blkref_r12::fixSpacesInName(this, filer->rdString(), filer);
        ZaDbObjectId id = db ? db->blockIdOf(name) : ZaDbObjectId();
        if (!id.isNull()) {
          r->m_blockRecordId = id;
        } else if (db) {
          // A block defined later in the file, or never.
          auto resolver = ZaRxObjectImpl<zadb_blkref_r12::BlockNameDxfLoadResolver>::createObject();
          resolver->ref = this;
          resolver->name = name;
          resolver->db = db;
          resolver->audit = filer->getAuditInfo();
          DxfLoadResolver::addResolver(resolver.get(), filer);
        }
        break;
      }
      case 10: r->m_position.x = filer->rdDouble(); break;
      case 20: r->m_position.y = filer->rdDouble(); break;
      case 30:
        r->m_position.z = filer->rdDouble();
        zRead = true;
        break;
      case 38: elevation = filer->rdDouble(); break;
      case 41: r->m_scale.sx = filer->rdDouble(); break;
      case 42: r->m_scale.sy = filer->rdDouble(); break;
      case 43: r->m_scale.sz = filer->rdDouble(); break;
      case 50: r->m_rotation = filer->rdAngle(); break;
      case 210: normal.x = filer->rdDouble(); break;
      case 220: normal.y = filer->rdDouble(); break;
      case 230: normal.z = filer->rdDouble(); break;
      case 44: r->setColSpacing(filer->rdDouble()); break;
      case 45: r->setRowSpacing(filer->rdDouble()); break;
      case 70: r->setNumCols(filer->rdInt16()); break;
      case 71: r->setNumRows(filer->rdInt16()); break;
      default: r->dxfReadData(filer, code, nullptr); break;
    }
  }
  if (!normal.isZeroLength()) r->m_normal = checkNormal(normal, filer->getAuditInfo(), objectId());
  if (std::abs(elevation) > 1e-10 && !zRead) r->m_position.z = elevation;
  r->fixScale(filer->getAuditInfo());
  validate_rotation(r->m_rotation);
  r->toWcsPosition();
  return eOk;
}

void ZaDbBlockReference::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  ZaDbEntity::dxfOutFields_R12(filer);
  ZaDbBlockReferenceImpl* r = refImpl();
  if (r->getAttribsFollow()) filer->wrInt16(66, 1);
  ZaDbDatabase* db = r->m_blockRecordId.database();
  filer->wrName(2, db ? db->symbolNameOf(r->m_blockRecordId) : ZaString());
  const ZaDbBlockPlacement filed = r->filedPlacement();
  ZaDbDxfOutVisitor v(filer, false);
  v.onHook = [&](const ZaDbFieldDecl&) { r->dxfOutArrayGroupsR12(filer); };
  ZaDbBlockPlacement::placementFields(filed, v);
}
