// The block-begin marker: the header of its block in DWG and DXF.
#include "database/entity/ZaDbBlockBegin.h"

#include <string>

#include "database/root/ZaAuditInfo.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

// The class descriptor lives in slot 4 of the table of built-in DWG classes. isA, queryX, rxInit
// and rxUninit use the same index, so it has to change in all of them together.
ZaRxClass *ZaDbBlockBegin::desc() { return g_zaDbRegistredDwgClasses[4]; }
ZaRxClass *ZaDbBlockBegin::isA() const { return g_zaDbRegistredDwgClasses[4]; }
// Asks for this class's own answer first and passes the question to ZaDbEntity only when there is
// none.
ZaRxObject *ZaDbBlockBegin::queryX(const ZaRxClass *c) const {
  if (!c) return nullptr;
  if (ZaRxObject *found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[4])) return found;
  return ZaDbEntity::queryX(c);
}
// The static_cast relies on queryX having matched the class. A failed query gives null, which
// passes through as a null pointer.
ZaSmartPtr<ZaDbBlockBegin> ZaDbBlockBegin::cast(const ZaRxObject *object) {
  if (!object) return ZaSmartPtr<ZaDbBlockBegin>();
  return ZaSmartPtr<ZaDbBlockBegin>(static_cast<ZaDbBlockBegin *>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbBlockBegin> ZaDbBlockBegin::createObject() {
  return ZaSmartPtr<ZaDbBlockBegin>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbBlockBegin::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbBlockBegin, kZaRxObjAttach); }
void ZaDbBlockBegin::rxInit() { rxInit(nullptr); }
void ZaDbBlockBegin::rxUninit() { zaDbDwgClassMap()->uninitEntry(4); }
// The name-change function is ignored, which is why the version without arguments can pass
// nullptr.
void ZaDbBlockBegin::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(4, ZaDbEntity::desc(), &pseudoConstructor);
}

ZaDbBlockBegin::ZaDbBlockBegin() : ZaDbEntity(new ZaDbBlockBeginImpl) {}

// The marker has no geometry, so it reports eInvalidExtents and leaves the caller's extents
// untouched.
ZaResult ZaDbBlockBegin::subGetGeomExtents(ZaGeExtents3d &) const {
  assertReadEnabled();
  return eInvalidExtents;
}

namespace zadb_blkbegin {
using BlockImpl = ZaDbBlockTableRecordImpl;

// A null id, a failed open and an object that is no block record all give a null pointer, so
// callers have a single test to make.
ZaSmartPtr<ZaDbBlockTableRecord> openBlock(const ZaDbObjectId &id, ZaDb::OpenMode mode, bool allowErased) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, mode, allowErased) != eOk) return ZaSmartPtr<ZaDbBlockTableRecord>();
  return ZaDbBlockTableRecord::cast(object.get());
}

bool isSpace(ZaDbDatabase *db, const ZaDbObjectId &id) {
  return db && (id == db->modelSpaceId() || id == db->paperSpaceId());
}

// The block header as the DXF groups give it.
struct Header {
  // A group missing from the file leaves its field at the default: empty strings, flags of 0 and
  // not unloaded.
  ZaString name, path, comments;
  ZaGePoint3d origin;
  std::int16_t flags = 0;
  bool unloaded = false;
};

void readHeader(ZaDbDxfFiler *filer, Header &h) {
  // Reads to the end of the data, so the groups may come in any order and a repeated one
  // overwrites the earlier value. Others are skipped, among them group 3, the second copy of the
  // name that dxfOutFields writes.
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 1: h.path = filer->rdString(); break;
      case 2: h.name = filer->rdString(); break;
      case 4: h.comments = filer->rdString(); break;
      case 10: filer->rdPoint3d(h.origin); break;
      case 70: h.flags = filer->rdInt16(); break;
      case 71: h.unloaded = (filer->rdInt16() & 1) != 0; break;
      default: break;
    }
  }
}

// A message of the host with its "%ls" filled with `arg`.
ZaString message(ZaDbBaseHostAppServices *services, unsigned number, const ZaString &arg = ZaString()) {
  if (!services) return ZaString();
  std::wstring text = services->formatMessage(number).c_str();
  // Only the first "%ls" is replaced, and an empty argument simply removes it. Without host
  // services the text is empty.
  const std::size_t at = text.find(L"%ls");
  if (at != std::wstring::npos) text.replace(at, 3, arg.c_str());
  return ZaString(text.c_str());
}

// A repaired fault: counted and printed by the audit, else a host warning.
void report(ZaDbDxfFiler *filer, ZaDbBaseHostAppServices *services, const ZaDbObject *entity, const ZaString &what,
            const ZaString &fix) {
  // The audit gets the fault counted as both found and fixed, along with the repair. The host
  // warning carries only the object's name and the fault, and with neither audit nor host nothing
  // is reported.
  if (ZaAuditInfo *audit = filer->getAuditInfo()) {
    audit->errorsFound(1);
    audit->errorsFixed(1);
    audit->printError(entity, what, message(services, 563), fix);
  } else if (services) {
    services->warning(zaDbGetObjectName(entity) + L": " + what);
  }
}

// Spreads group 70 over the record's flags: a value of 12, which is 4 + 8, marks an overlaid
// external reference. The resolved bit, 0x20, is not taken from the file but cleared.
void fillBlock(BlockImpl *block, ZaDbBlockTableRecord *record, const Header &h) {
  block->setFlagBit(BlockImpl::kAnonymous, (h.flags & 1) != 0);
  block->setFlagBit(BlockImpl::kXref, (h.flags & 4) != 0);
  block->setFlagBit(BlockImpl::kOverlaid, (h.flags & 8) != 0);
  block->setDependentOnXref((h.flags & 0x10) != 0);
  block->setXrefResolved(false);
  block->m_comments = h.comments;
  block->m_xrefPath = h.path;
  // Has to follow the flag settings above, because it passes on the kXref flag just set.
  block->syncXrefDependency(record ? record->database() : nullptr, block->testFlag(BlockImpl::kXref));
  block->m_origin = h.origin;
  // Changes only the kUnloaded bit and keeps the other state bits of the record.
  block->m_state =
      std::uint16_t(h.unloaded ? block->m_state | BlockImpl::kUnloaded : block->m_state & ~BlockImpl::kUnloaded);
  // A record that already bears the name is not renamed.
  if (block->name() != h.name) block->setName(record, h.name);
}
}  // namespace zadb_blkbegin

ZaResult ZaDbBlockBegin::dwgInFields(ZaDbDwgFiler *filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  // Only file filers carry the block name. dwgOutFields has the same condition, and the two must
  // agree or the read position is lost.
  if (result != eOk || filer->filerType() != ZaDb::kFileFiler) return result;
  const ZaString name = filer->rdString();
  // Only names beginning with '*' are of use here; for others the block record's own name stands.
  // The test for an empty name comes before its first character is looked at.
  if (name.isEmpty() || name.c_str()[0] != L'*') return eOk;
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_blkbegin::openBlock(ownerId(), ZaDb::kForWrite, true);
  if (!block) {
    // If the owning block cannot be opened, the name is kept in m_pendingBlockName instead of
    // being lost.
    beginImpl()->m_pendingBlockName = name;
    return eOk;
  }
  ZaDbBlockTableRecordImpl *impl = block->blockImpl();
  // A record whose own name lacks the '*' is renamed with a warning: "X1" becomes "*U12" if the
  // marker says so. A record named "*U" keeps its name handling and only gets "*U12" as its key
  // name.
  if (impl->name().isEmpty() || impl->name().c_str()[0] != L'*') {
    ZaDbDatabase *db = database();
    if (ZaDbBaseHostAppServices *services = db ? db->appServices() : nullptr) services->warning(eInvalidBlkRecordName);
    impl->setName(block.get(), name);
  } else {
    impl->m_keyName = name;
  }
  return eOk;
}

ZaResult ZaDbBlockBegin::dwgOutFields(ZaDbDwgFiler *filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk || filer->filerType() != ZaDb::kFileFiler) return result;
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_blkbegin::openBlock(ownerId(), ZaDb::kForRead, false);
  // Without a block an empty name is written, so the field is there in every file record, and
  // dwgInFields passes over it.
  filer->wrString(block ? block->getName() : ZaString());
  return eOk;
}

// Reads the block header and finds or creates the block it names, then makes that block the
// marker's owner and copies the header into it. Faults that can be repaired on the way are
// reported.
ZaResult ZaDbBlockBegin::dxfInFields(ZaDbDxfFiler *filer) {
  assertWriteEnabled();
  // The filer's database has priority; the object's own is used when the filer has none.
  ZaDbDatabase *db = filer->database() ? filer->database() : database();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kBlockBeginClassName)) return result;
  if (!db) return eNoDatabase;
  ZaDbBaseHostAppServices *services = db->appServices();
  zadb_blkbegin::Header h;
  zadb_blkbegin::readHeader(filer, h);
  if (h.name.isEmpty()) {
    ZaSmartPtr<ZaDbBlockTableRecord> owner = zadb_blkbegin::openBlock(ownerId(), ZaDb::kForRead, false);
    // A nameless header takes the name of its owning block, unless there is no such block or it is
    // model or paper space. A generated name is used then, so the header does not land in one of
    // the spaces.
    h.name = owner && !zadb_blkbegin::isSpace(db, ownerId()) ? owner->getName() : zaDbGenerateName(0u, services);
    zadb_blkbegin::report(filer, services, this, zadb_blkbegin::message(services, 685), h.name);
  }
  ZaDbObjectId blockId = db->blockIdOf(h.name);
  if (blockId.isNull()) {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    if (!table) return eNoDatabase;
    ZaSmartPtr<ZaDbBlockTableRecord> created = ZaDbBlockTableRecord::createObject();
    // The key name is set before the record is added, so that it enters the table already named.
    created->recordImpl()->setKeyName(h.name);
    blockId = table->add(created.get());
    zadb_blkbegin::report(filer, services, this, zadb_blkbegin::message(services, 770, h.name),
                          zadb_blkbegin::message(services, 581));
  }
  // The owner follows the name in the header, even if the marker had another owner before.
  setOwnerId(blockId);
  ZaSmartPtr<ZaDbBlockTableRecord> block = zadb_blkbegin::openBlock(blockId, ZaDb::kForWrite, false);
  if (!block) throw ZaError(eNotThatKindOfClass);
  zadb_blkbegin::fillBlock(block->blockImpl(), block.get(), h);
  return eOk;
}

ZaResult ZaDbBlockBegin::dxfOutFields(ZaDbDxfFiler *filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  // An erased block is accepted only for a bag filer; otherwise it counts as missing and the
  // output ends with an error.
  ZaSmartPtr<ZaDbBlockTableRecord> block =
      zadb_blkbegin::openBlock(ownerId(), ZaDb::kForRead, filer->filerType() == ZaDb::kBagFiler);
  if (!block) return eNotThatKindOfClass;
  const ZaDbBlockTableRecordImpl *impl = block->blockImpl();
  const bool xref = impl->testFlag(ZaDbBlockTableRecordImpl::kXref);
  // Overlaid (0x08), resolved (0x20) and referenced (0x40) belong to
  // external references only.
  constexpr std::uint8_t xrefBits = 0x08 | 0x20 | 0x40;
  // For a block that is no external reference the mask is 0x7F & ~0x68 = 0x17, so flags of 0x62 go
  // out as 0x02. An external reference keeps all seven low bits.
  const std::int16_t flags = std::int16_t(impl->m_flags & (xref ? 0x7F : 0x7F & ~xrefBits));
  const ZaString name = block->getName();
  filer->wrSubclassMarker(ZaDbFileLiterals::kBlockBeginClassName);
  filer->wrName(2, name);
  filer->wrInt16(70, flags);
  filer->wrInt16Opt(71, (impl->m_state & ZaDbBlockTableRecordImpl::kUnloaded) ? 1 : 0, 0);
  filer->wrPoint3d(10, impl->m_origin);
  // The name goes out a second time as group 3; reading back relies on group 2 alone.
  filer->wrString(3, name);
  filer->wrString(1, impl->m_xrefPath);
  // Empty comments are written only when a filer other than the bag filer asks for default values.
  if (!impl->m_comments.isEmpty() || (filer->filerType() != ZaDb::kBagFiler && filer->includesDefaultValues()))
    filer->wrString(4, impl->m_comments);
  return eOk;
}
