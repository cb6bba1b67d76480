// The dictionary's DWG and DXF forms for every kind of filer.
#include <algorithm>
#include <iterator>

#include "database/filing/ZaDbCloneFilers.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"

namespace {
/// Entries travel as hard owners only in memory, and only when the
/// dictionary treats them as hard; files carry the flag instead.
bool hardEntries(const ZaDbFiler* filer, const ZaDbDictionaryImpl* impl) {
  return filer->filerType() != ZaDb::kFileFiler && impl->isTreatElementsAsHard();
}

/// Names that DXF files carry as hard owners whatever the flag says.
bool isHardOwnedName(const ZaString& name) {
  const auto& names = ZaDbFileLiterals::kDictHardOwnedEntries;
  return std::any_of(std::begin(names), std::end(names), [&](const wchar_t* n) { return name.compare(n) == 0; });
}

/// Smallest stream form of one entry: an empty name and a null id.
constexpr std::uint32_t kMinEntryBytes = 2;
/// Entries reserved ahead at most, whatever count a stream claims.
constexpr std::int32_t kMaxReserve = 4096;

void writeEntries(ZaDbDwgFiler* filer, const ZaDbDictionaryImpl* impl, bool hard) {
  bool undo = filer->filerType() == ZaDb::kUndoFiler;
  for (const ZaDbDictItem& item : impl->items()) {
    bool keep = undo || !item.isErased();
    filer->wrString(keep ? item.getKey() : ZaString());
    ZaDbObjectId id = keep ? item.getVal() : ZaDbObjectId();
    hard ? filer->wrHardOwnershipId(id) : filer->wrSoftOwnershipId(id);
  }
}

/// Whether an entry read with a non-null id is kept.
bool keepsEntry(const ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  ZaDb::FilerType type = filer->filerType();
  // A file read binds objects in file order: an entry may name one not read
  // yet, which is not erased.
  const ZaDbStub* stub = id;
  bool pending = type == ZaDb::kFileFiler && stub && !stub->object() && !(stub->flags() & ZaDbObjectImpl::kStubErased);
  return !id.isErased() || pending || type == ZaDb::kUndoFiler || (type == ZaDb::kFileFiler && !filer->controller());
}
}  // namespace

namespace zadb_dictfiling {
/// A wblock-clone filer whose mapping inserts one drawing into another.
bool insertContext(const ZaDbDwgFiler* filer) {
  const auto* clone = filer->filerType() == ZaDb::kWblockCloneFiler ? dynamic_cast<const ZaDbWblockCloneFiler*>(filer)
                                                                   : nullptr;
  if (!clone) return false;
  const ZaDb::DeepCloneType context = clone->idMapping().deepCloneContext();
  return context == ZaDb::kCloneInsert || context == ZaDb::kCloneInsertCopy;
}
}  // namespace zadb_dictfiling

ZaResult ZaDbDictionary::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaResult base = ZaDbObject::dwgOutFields(filer);
  if (base != eOk) return base;
  const ZaDbDictionaryImpl* impl = dictImpl();
  ZaDb::DwgVersion version = getObjectSaveVersion(filer);
  // A wblock clone inside an insert of one drawing into another carries
  // soft entries as hard owners; any other wblock clone leaves them behind.
  const bool inInsert = zadb_dictfiling::insertContext(filer);
  bool hard = hardEntries(filer, impl) || inInsert;
  bool dropAll = filer->filerType() == ZaDb::kWblockCloneFiler && !impl->isTreatElementsAsHard() && !inInsert;
  filer->wrInt32(dropAll ? 0 : std::int32_t(impl->items().size()));
  if (version > ZaDb::kDHL_1014) filer->wrInt16(std::int16_t(impl->m_mergeStyle));
  if (version > ZaDb::kDHL_1012) filer->wrUInt8(impl->isTreatElementsAsHard() ? 1 : 0);
  if (filer->filerType() != ZaDb::kFileFiler) filer->wrInt32(std::int32_t(impl->m_anonymousCounter));
  if (!dropAll) writeEntries(filer, impl, hard);
  return eOk;
}

ZaResult ZaDbDictionary::dwgInFields(ZaDbDwgFiler* filer) {
  ZaResult base = ZaDbObject::dwgInFields(filer);
  if (base != eOk) return base;
  ZaDbDictionaryImpl* impl = dictImpl();
  ZaDb::MaintReleaseVer maint{};
  ZaDb::DwgVersion version = getObjectSaveVersion(filer, &maint);
  std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, kMinEntryBytes);
  if (version > ZaDb::kDHL_1014) impl->m_mergeStyle = filer->rdInt16();
  if (version > ZaDb::kDHL_1012 && !(version == 20 && int(maint) <= 4))
    impl->setTreatElementsAsHard(filer->rdUInt8() != 0);
  impl->clear();
  // Filers that cannot tell their bytes left give no bound: grow from there.
  impl->reserve(std::uint32_t(std::min<std::int32_t>(count, kMaxReserve)));
  bool file = filer->filerType() == ZaDb::kFileFiler;
  impl->m_anonymousCounter = file ? 0 : std::uint32_t(filer->rdInt32());
  bool hard = hardEntries(filer, impl);
  for (std::int32_t i = 0; i < count; ++i) {
    ZaString name = filer->rdString();
    if (file) name = impl->checkAnonym(name);
    ZaDbObjectId id = hard ? filer->rdHardOwnershipId() : filer->rdSoftOwnershipId();
    if (!id.isNull()) {
      if (keepsEntry(filer, id)) impl->push_back(ZaDbDictItem(name, id));
    } else if (!file) {
      impl->appendUnindexed(ZaDbDictItem(name, id));
    }
  }
  return eOk;
}

ZaResult ZaDbDictionary::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult base = ZaDbObject::dxfOutFields(filer);
  if (base != eOk) return base;
  const ZaDbDictionaryImpl* impl = dictImpl();
  ZaDb::DwgVersion version = getObjectSaveVersion(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kDictionaryClassName);
  if (version > ZaDb::kDHL_1012 && impl->isTreatElementsAsHard()) filer->wrUInt8(280, 1);
  if (version > ZaDb::kDHL_1014) filer->wrUInt8Opt(281, std::uint8_t(impl->m_mergeStyle), 0);
  impl->sort();
  for (std::uint32_t pos : impl->index()) {
    const ZaDbDictItem& item = impl->items()[pos];
    if (item.isErased()) continue;
    filer->wrName(3, item.getKey());
    bool hard = impl->isTreatElementsAsHard() || isHardOwnedName(item.getKey());
    filer->wrObjectId(hard ? 360 : 350, item.getVal());
  }
  return eOk;
}

ZaResult ZaDbDictionary::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(true, true);
  ZaResult base = ZaDbObject::dxfInFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(ZaDbFileLiterals::kDictionaryClassName)) return eOk;
  ZaDbDictionaryImpl* impl = dictImpl();
  impl->m_anonymousCounter = 0;
  impl->clear();
  ZaString name;
  // The dictionary's data ends with the object's or at the next subclass.
  while (!filer->atEOF()) {
    switch (filer->nextItem()) {
      case 100: filer->pushBackItem(); return eOk;
      case 3: name = impl->checkAnonym(filer->rdString()); break;
      case 280: impl->setTreatElementsAsHard(filer->rdInt8() != 0); break;
      case 281: impl->m_mergeStyle = filer->rdUInt8(); break;
      case 350:
      case 360: impl->push_back(ZaDbDictItem(name, filer->rdObjectId())); break;
      default: break;
    }
  }
  return eOk;
}
