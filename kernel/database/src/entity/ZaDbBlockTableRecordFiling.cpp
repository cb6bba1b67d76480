// The block record in DWG streams: flags, markers, the entity list,
// references and the newer fields by file version.
#include <algorithm>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_blkfile {
using Impl = ZaDbBlockTableRecordImpl;

// Filers that carry the key name; file, id-translation and clone filers
// take the stored name.
bool filesKeyName(ZaDb::FilerType type) {
  return type == ZaDb::kCopyFiler || type == ZaDb::kUndoFiler || type == ZaDb::kBagFiler || type == ZaDb::kPageFiler ||
         type == ZaDb::kIdFiler || type == ZaDb::kPurgeFiler;
}

bool isXrefOrOverlay(const Impl* impl) { return impl->testFlag(Impl::kXref) || impl->testFlag(Impl::kOverlaid); }

void writeXrefPart(ZaDbDwgFiler* filer, const Impl* impl) {
  const ZaDb::FilerType type = filer->filerType();
  if (type == ZaDb::kCopyFiler) {
    if (impl->testFlag(ZaDbSymbolTableRecordImpl::kResolved)) filer->wrAddress(impl->m_xrefDatabase.get());
    filer->wrInt16(std::int16_t(impl->m_state));
  } else if (type == ZaDb::kPageFiler) {
    filer->wrInt16(std::int16_t(impl->m_state));
  }
}

void readXrefPart(ZaDbDwgFiler* filer, Impl* impl) {
  const ZaDb::FilerType type = filer->filerType();
  const std::uint16_t bothStates = Impl::kUnresolved;
  switch (type) {
    case ZaDb::kFileFiler:
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kReferenced, false);
      impl->m_state = std::uint16_t(impl->m_state & ~Impl::kUnresolved);
      break;
    case ZaDb::kCopyFiler:
      // The address of the source's attached drawing is passed over, never
      // followed: a record keeps the drawing attached to itself, and is
      // resolved only with one.
      if (impl->testFlag(ZaDbSymbolTableRecordImpl::kResolved)) filer->rdAddress();
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, !impl->m_xrefDatabase.isNull());
      impl->m_state = std::uint16_t(filer->rdInt16());
      return;
    case ZaDb::kUndoFiler:
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, !impl->m_xrefDatabase.isNull());
      break;
    case ZaDb::kPageFiler:
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
      impl->m_state = std::uint16_t(filer->rdInt16());
      return;
    default:
      impl->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, false);
      impl->m_state = std::uint16_t(impl->m_state & ~bothStates);
      return;
  }
}

void writeReferences(ZaDbDwgFiler* filer, const Impl* impl) {
  const bool undo = filer->filerType() == ZaDb::kUndoFiler;
  for (const ZaDbObjectId& id : impl->m_references) {
    if (!undo && id.isErased()) continue;
    filer->wrUInt8(1);
    filer->wrSoftPointerId(id);
  }
  const ZaDb::ReferenceType kind =
      filer->filerType() == ZaDb::kPurgeFiler ? ZaDb::kSoftPointerRef : ZaDb::kHardPointerRef;
  for (const ZaDbObjectId& id : impl->m_nestedXrefs) {
    if (id.isErased()) continue;
    filer->wrUInt8(2);
    filer->wrSoftPointerId(id);
    filer->addReference(id, kind);
  }
  filer->wrUInt8(0);
}

// File filers add no reference ids: the references register themselves
// again as they load.
void readReferences(ZaDbDwgFiler* filer, Impl* impl) {
  impl->m_references.clear();
  impl->forgetReferenceIndex();
  impl->m_nestedXrefs.clear();
  const ZaDb::FilerType type = filer->filerType();
  for (std::uint8_t tag = filer->rdUInt8(); tag != 0; tag = filer->rdUInt8()) {
    if (tag == 2) {
      impl->m_nestedXrefs.push_back(filer->rdSoftPointerId());
    } else if (tag == 1) {
      const ZaDbObjectId id = filer->rdSoftPointerId();
      if (type == ZaDb::kUndoFiler || (type != ZaDb::kFileFiler && !id.isErased()))
        impl->m_references.push_back(id);
    }
  }
  // A list put back whole keeps the handle order only when it has it.
  impl->m_referencesSorted = impl->m_referencesSorted && std::is_sorted(impl->m_references.begin(),
      impl->m_references.end(), [](const ZaDbObjectId& a, const ZaDbObjectId& b) {
        return std::uint64_t(a.getHandle()) < std::uint64_t(b.getHandle());
      });
}

void writePreview(ZaDbDwgFiler* filer, const Impl* impl) {
  filer->wrInt32(std::int32_t(impl->m_preview.size()));
  if (!impl->m_preview.empty()) filer->wrBytes(impl->m_preview.data(), std::uint32_t(impl->m_preview.size()));
}

void readPreview(ZaDbDwgFiler* filer, Impl* impl) {
  const std::int32_t size = filer->rdInt32();
  zadbCheckCount(filer, size, 1);
  impl->m_preview.resize(std::size_t(size));
  if (size != 0) filer->rdBytes(impl->m_preview.data(), std::uint32_t(size));
}

// A space block read with the anonymous flag loses it.
void repairSpaceName(Impl* impl) {
  if (!impl->testFlag(Impl::kAnonymous)) return;
  if (impl->m_name.iCompare(ZaDbFileLiterals::kBlockModelSpace) == 0 ||
      impl->m_name.iCompare(ZaDbFileLiterals::kBlockPaperSpace) == 0)
    impl->setFlagBit(Impl::kAnonymous, false);
}
}  // namespace zadb_blkfile

namespace zadb_blkfile {
using namespace ZaDbBlockTableRecordFields;

void writeHook(ZaDbDwgFiler* filer, const Impl* impl, const ZaDbFieldDecl& f) {
  if (&f == &kKeyName) {
    if (filesKeyName(filer->filerType())) filer->wrString(impl->m_keyName.isEmpty() ? impl->m_name : impl->m_keyName);
  } else if (&f == &kUnloaded) {
    filer->wrBool(impl->hasState(Impl::kUnloaded));
  } else if (&f == &kEntities) {
    if (isXrefOrOverlay(impl)) writeXrefPart(filer, impl);
    else impl->ZaEntityContainer::dwgOutFields(filer);
  } else if (&f == &kReferences) {
    writeReferences(filer, impl);
  } else if (&f == &kPreview) {
    writePreview(filer, impl);
  }
}

// The key name a filer carries, or the stored name; a name of a file that
// does not split into a kind and an index is marked for correction.
void readKeyName(ZaDbDwgFiler* filer, Impl* impl) {
  const ZaDb::FilerType type = filer->filerType();
  if (filesKeyName(type)) impl->m_keyName = filer->rdString();
  else if (type != ZaDb::kIdXlateFiler) impl->m_keyName = impl->m_name;
  if (type != ZaDb::kFileFiler) return;
  ZaString stored = impl->m_name, full;
  impl->m_needCorrection = !Impl::verifyNameWithIndex(stored, full, filer->dwgVersion());
}

void readHook(ZaDbDwgFiler* filer, Impl* impl, const ZaDbFieldDecl& f) {
  if (&f == &kKeyName) {
    readKeyName(filer, impl);
  } else if (&f == &kUnloaded) {
    impl->setState(Impl::kUnloaded, filer->rdBool());
  } else if (&f == &kEntities) {
    if (isXrefOrOverlay(impl)) readXrefPart(filer, impl);
    else impl->ZaEntityContainer::dwgInFields(filer);
  } else if (&f == &kReferences) {
    readReferences(filer, impl);
  } else if (&f == &kPreview) {
    readPreview(filer, impl);
  }
}
}  // namespace zadb_blkfile

ZaResult ZaDbBlockTableRecord::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgOutFields(filer);
  if (result != eOk) return result;
  ZaDbDwgOutVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl& f) { zadb_blkfile::writeHook(filer, blockImpl(), f); };
  dwgFields(*this, v);
  return eOk;
}

ZaResult ZaDbBlockTableRecord::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  impl->setSortentsNeedUpdate(true);
  ZaDbDwgInVisitor v(filer);
  v.onHook = [&](const ZaDbFieldDecl& f) { zadb_blkfile::readHook(filer, impl, f); };
  dwgFields(*this, v);
  const bool file = filer->filerType() == ZaDb::kFileFiler;
  if (file) zadb_blkfile::repairSpaceName(impl);
  impl->syncXrefDependency(database(), file && impl->testFlag(ZaDbBlockTableRecordImpl::kXref));
  return eOk;
}

void ZaDbBlockTableRecord::subClose() {
  blockImpl()->m_xrefDependency.subClose(database());
  ZaDbSymbolTableRecord::subClose();
}

ZaResult ZaDbBlockTableRecord::subErase(bool erasing) {
  const ZaResult result = ZaDbSymbolTableRecord::subErase(erasing);
  if (result == eOk) blockImpl()->m_xrefDependency.subErase(erasing, database());
  return result;
}

ZaDbObjectId ZaDbBlockTableRecord::blockBeginId() const {
  assertReadEnabled();
  return blockImpl()->m_blockBeginId;
}
ZaDbObjectId ZaDbBlockTableRecord::blockEndId() const {
  assertReadEnabled();
  return blockImpl()->m_blockEndId;
}
ZaString ZaDbBlockTableRecord::comments() const {
  assertReadEnabled();
  return blockImpl()->m_comments;
}
void ZaDbBlockTableRecord::setComments(const ZaString& text) {
  assertWriteEnabled();
  blockImpl()->m_comments = text;
}
ZaString ZaDbBlockTableRecord::pathName() const {
  assertReadEnabled();
  return blockImpl()->m_xrefPath;
}
void ZaDbBlockTableRecord::setPathName(const ZaString& path) {
  assertWriteEnabled();
  if (path != blockImpl()->m_xrefPath) blockImpl()->setXrefFileNotFound(false);
  blockImpl()->m_xrefPath = path;
  blockImpl()->syncXrefDependency(database(), true);
}
bool ZaDbBlockTableRecord::isAnonymous() const {
  assertReadEnabled();
  return blockImpl()->testFlag(ZaDbBlockTableRecordImpl::kAnonymous);
}

namespace zadb_blkfile {
// The "{BLKREFS" group: nested references kept, block references skipped
// (the references register themselves); nested groups are skipped whole.
void readRefsGroup(ZaDbDxfFiler* filer, Impl* impl) {
  for (int depth = 1; depth > 0 && !filer->atEOF();) {
    const int code = filer->nextItem();
    if (code == 332) {
      impl->m_nestedXrefs.push_back(filer->rdObjectId());
    } else if (code == 102) {
      const ZaString text = filer->rdString();
      if (!text.isEmpty() && text.c_str()[0] == L'{') ++depth;
      if (!text.isEmpty() && text.c_str()[0] == L'}') --depth;
    }
  }
}

void readDxfHook(ZaDbDxfFiler* filer, Impl* impl, const ZaDbFieldDecl& f) {
  if (&f == &kDxfName) {
    impl->m_name = impl->m_keyName = filer->rdString();
  } else if (&f == &kReferences) {
    if (filer->rdString() == ZaString(ZaDbFileLiterals::kBlockRefsGroupStart)) readRefsGroup(filer, impl);
  } else if (&f == &kPreview) {
    ZaBinaryData chunk;
    filer->rdBinaryChunk(chunk);
    impl->m_preview.insert(impl->m_preview.end(), chunk.begin(), chunk.end());
  }
}

// The preview in chunks of 127 bytes; the references only when there are.
void writeDxfHook(ZaDbDxfFiler* filer, const Impl* impl, const ZaDbFieldDecl& f) {
  if (&f == &kDxfBlockBegin) {
    if (filer->filerType() == ZaDb::kBagFiler) filer->wrObjectId(360, impl->m_blockBeginId);
  } else if (&f == &kPreview) {
    constexpr std::uint32_t kChunk = 127;
    for (std::size_t at = 0; at < impl->m_preview.size(); at += kChunk) {
      const std::uint32_t n = std::uint32_t(std::min<std::size_t>(kChunk, impl->m_preview.size() - at));
      filer->wrBinaryChunk(310, impl->m_preview.data() + at, n);
    }
  } else if (&f == &kReferences && !impl->m_references.empty()) {
    filer->wrString(102, ZaDbFileLiterals::kBlockRefsGroupStart);
    for (const ZaDbObjectId& id : impl->m_references) filer->wrObjectId(331, id);
    for (const ZaDbObjectId& id : impl->m_nestedXrefs) filer->wrObjectId(332, id);
    filer->wrString(102, ZaDbFileLiterals::kGroupEnd);
  }
}
}  // namespace zadb_blkfile

ZaResult ZaDbBlockTableRecord::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfInFields(filer);
  if (result != eOk || !filer->atSubclassData(ZaDbFileLiterals::kBlockTableRecordClassName)) return result;
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  impl->m_preview.clear();
  impl->m_references.clear();
  impl->forgetReferenceIndex();
  impl->m_nestedXrefs.clear();
  while (!filer->atEOF()) {
    const int code = filer->nextItem();
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    ZaDbDxfInVisitor v(filer, code);
    v.onHook = [&](const ZaDbFieldDecl& f) { zadb_blkfile::readDxfHook(filer, impl, f); };
    dxfFields(*this, v);
  }
  return eOk;
}

ZaResult ZaDbBlockTableRecord::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbSymbolTableRecord::dxfOutFields(filer);
  if (result != eOk) return result;
  ZaDbDxfOutVisitor v(filer, false);
  v.onHook = [&](const ZaDbFieldDecl& f) { zadb_blkfile::writeDxfHook(filer, blockImpl(), f); };
  dxfFields(*this, v);
  return eOk;
}
