// The proxy data record: its DWG forms (file and copy) and the choice of
// writing a proxy back as its original class.
#include <cstring>

#include "database/filing/ZaDbClassList.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaDbIdMapping.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "dwgio/proxy/ZaProxyClass.h"
#include "dwgio/proxy/ZaProxyStuff.h"

#include "dwgio/proxy/ZaDwgStrData.h"

namespace zadb_proxy_stuff_dwg {
constexpr std::int32_t kEntityItemClass = 498;
constexpr std::int32_t kObjectItemClass = 499;
/// Data written for later versions keeps its texts apart from the data.
constexpr int kLastJoinedStrings = 25;
constexpr int kLastTwoIntHeader = 21;
constexpr int kLastPackedVersion = 31;
constexpr std::int32_t kColorClassNumber = 83;
constexpr int kColorClassVersion = 25;

/// The class a proxy copied into `dest` carries: the destination's class
/// of the same name, else the source's (a class record copied first),
/// which joins the destination's class list.
ZaSmartPtr<ZaRxClass> classInDestination(ZaRxClass* source, ZaDbDatabase* dest) {
  if (!source || !dest) return ZaSmartPtr<ZaRxClass>(source);
  if (ZaSmartPtr<ZaRxClass> own = zaDbGetClassAt(dest, source->name())) return own;
  ZaSmartPtr<ZaRxClass> added(source);
  if (ZaProxyClass* record = ZaProxyClass::cast(source).get()) {
    ZaSmartPtr<ZaProxyClass> copy = ZaProxyClass::createObject();
    copy->copyFrom(record);
    added = copy.get();
  }
  zaDbAppendClass(dest, added.get(), false);
  return added;
}

ZaDbDatabase* databaseOf(ZaDbDwgFiler* filer) {
  return filer->controller() ? filer->controller()->database() : filer->database();
}

ZaBitBinaryData bitsOf(const std::vector<std::uint8_t>& bytes, std::uint64_t count) {
  ZaBitBinaryData bits;
  bits.resize(ZaBinaryData::size_type(bytes.size()));
  if (!bytes.empty()) std::memcpy(bits.asArrayPtr(), bytes.data(), bytes.size());
  bits.setBitSize(count);
  return bits;
}

void takeBits(const ZaBitBinaryData& bits, std::vector<std::uint8_t>& bytes, std::uint64_t& count) {
  bytes.assign(bits.asArrayPtr(), bits.asArrayPtr() + bits.length());
  count = bits.getBitSize();
}

void writeReference(ZaDbDwgFiler* filer, const ZaDbTypedId& ref) {
  switch (ref.kind) {
    case ZaDb::kHardPointerRef: filer->wrHardPointerId(ref.id); return;
    case ZaDb::kSoftOwnershipRef: filer->wrSoftOwnershipId(ref.id); return;
    case ZaDb::kHardOwnershipRef: filer->wrHardOwnershipId(ref.id); return;
    // Kinds without a DWG form (DXF groups 320..329, 390..399) are kept
    // as soft pointers.
    default: filer->wrSoftPointerId(ref.id); return;
  }
}

ZaDbObjectId readReference(ZaDbDwgFiler* filer, std::int32_t kind) {
  switch (kind) {
    case ZaDb::kHardPointerRef: return filer->rdHardPointerId();
    case ZaDb::kSoftOwnershipRef: return filer->rdSoftOwnershipId();
    case ZaDb::kHardOwnershipRef: return filer->rdHardOwnershipId();
    default: return filer->rdSoftPointerId();
  }
}

void writeBytes(ZaDbDwgFiler* filer, const std::vector<std::uint8_t>& bytes, std::uint64_t count) {
  filer->wrInt32(std::int32_t(bytes.size()));
  filer->wrInt32(std::int32_t(count));
  const std::size_t used = std::min<std::size_t>(bytes.size(), std::size_t((count + 7) / 8));
  if (used) filer->wrBytes(bytes.data(), std::uint32_t(used));
}

void readBytes(ZaDbDwgFiler* filer, std::vector<std::uint8_t>& bytes, std::uint64_t& count) {
  const std::int32_t length = filer->rdInt32();
  const std::int32_t bits = filer->rdInt32();
  if (length < 0 || bits < 0 || (std::int64_t(bits) + 7) / 8 > length) throw ZaError_DwgObjectImproperlyRead();
  const std::uint32_t used = std::uint32_t((std::int64_t(bits) + 7) / 8);
  zadbCheckCount(filer, used, 1);
  bytes.assign(std::size_t(length), 0);
  if (used) filer->rdBytes(bytes.data(), used);
  count = std::uint64_t(bits);
}

/// The proxy's stored items read back, and how many data bits follow the
/// end of the items.
class ItemsReader : public ZaProxy2OrigDxfFiler {
 public:
  std::uint64_t bitsAfterItems() const { return m_pData ? m_pData->length() - std::uint64_t(m_pData->tell()) : 0; }
};

/// True when the stored items of `proxy` hold texts to move and can be typed
/// again without loss: every group code has a known kind, every item reads
/// whole and the items fill the data (up to the padding of its last byte).
/// Other data is written back as it came: items without texts are where
/// they belong in any version, and an item of no kind would have no value
/// to copy and leave the copy out of step with the items.
bool itemsToReencode(ZaDbDatabase* db, ZaProxyStuff* proxy) {
  ZaStaticRxObject<ItemsReader> stored;
  stored.openR(db, proxy);
  bool whole = true, texts = !proxy->m_stringBits.empty();
  try {
    while (whole && !stored.atEndOfObject()) {
      const ZaDxfCode::Type kind = ZaDxfCode::_getType(stored.nextItem());
      whole = kind != ZaDxfCode::kKindNone;
      texts = texts || ZaDxfCode::isTextKind(kind);
      if (whole) stored.skipData();
    }
    whole = whole && texts && stored.bitsAfterItems() < 8;
  } catch (const ZaError&) {
    whole = false;
  }
  stored.close();
  return whole;
}
}  // namespace zadb_proxy_stuff_dwg

namespace Z = zadb_proxy_stuff_dwg;

std::int32_t ZaProxyStuff::dwgClassNumber(ZaDbDatabase* db) const {
  const int listed = db && m_pClass ? ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(m_pClass->name()) : 0;
  return listed ? listed : m_classNumber;
}

// ----- File form -----

ZaResult ZaProxyStuff::dwgInFields(ZaDbDwgFiler* filer) {
  if (filer->filerType() != ZaDb::kFileFiler) {
    dwgInCopy(filer);
    return eOk;
  }
  const int version = filer->dwgVersion();
  if (m_pClass) {
    // Made by a reader that could not read the object: no proxy header.
    ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
    m_dataVersion = std::int16_t(filer->dwgVersion(&maint));
    m_maintVersion = std::int32_t(maint);
    m_bDxfFormat = false;
  } else {
    dwgInHeader(filer, version);
  }
  auto* stream = dynamic_cast<ZaDwgStream*>(filer);
  if (!stream) throw ZaError(eNotThatKindOfClass);
  dwgInFileData(*stream);
  return eOk;
}

void ZaProxyStuff::dwgInHeader(ZaDbDwgFiler* filer, int version) {
  if (version <= Z::kLastTwoIntHeader) {
    filer->rdInt32();
    m_classNumber = filer->rdInt32();
    m_bDxfFormat = true;
  } else {
    m_classNumber = filer->rdInt32();
    if (version > ZaDb::kDHL_1015) filer->rdString();
    dwgInVersion(filer, version);
    m_bDxfFormat = filer->rdBool();
    if (m_bDxfFormat) {
      filer->rdInt32();
      filer->rdInt32();
    }
  }
  ZaDbDatabase* db = Z::databaseOf(filer);
  m_pClass = db ? zaDbClassAt(db, m_classNumber) : ZaSmartPtr<ZaRxClass>();
  // Colours of version 25 files may name the colour class by its number.
  if (!m_pClass && m_classNumber == Z::kColorClassNumber && m_dataVersion == Z::kColorClassVersion)
    m_pClass = ZaDbColor::desc();
  if (!m_pClass) throw ZaError(eNoClassId);
}

void ZaProxyStuff::dwgInVersion(ZaDbDwgFiler* filer, int version) {
  if (version <= Z::kLastPackedVersion) {
    const std::uint32_t packed = std::uint32_t(filer->rdInt32());
    m_dataVersion = std::int16_t(packed & 0xFFFF);
    m_maintVersion = std::int32_t(packed >> 16);
    return;
  }
  m_dataVersion = filer->rdInt16();
  m_maintVersion = filer->rdInt32();
}

void ZaProxyStuff::dwgOutVersion(ZaDbDwgFiler* filer, int version) const {
  if (version <= Z::kLastPackedVersion) {
    filer->wrInt32(std::int32_t((std::uint32_t(m_maintVersion) << 16) | std::uint16_t(m_dataVersion)));
    return;
  }
  filer->wrInt16(m_dataVersion);
  filer->wrInt32(m_maintVersion);
}

/// The data up to the texts, the texts, then the references up to the
/// last whole byte of the reference part.
void ZaProxyStuff::dwgInFileData(ZaDwgStream& stream) {
  ZaBitBinaryData bits;
  stream.rdEndBits(bits);
  Z::takeBits(bits, m_dataBits, m_dataBitCount);
  m_stringBits.clear();
  m_stringBitCount = 0;
  m_bStringsUnsplit = false;
  m_references.clear();
  auto* file = dynamic_cast<ZaDwgFileStream*>(&stream);
  if (ZaDwgStream* strings = file ? file->stringStream() : nullptr) {
    ZaBitBinaryData texts;
    strings->rdEndBits(texts);
    Z::takeBits(texts, m_stringBits, m_stringBitCount);
  } else {
    splitJoinedStrings(stream.dwgVersion());
  }
  if (!file) return;
  ZaDwgFileStream* ids = file->idStream();
  if (ids == file) return;
  while (ids->length() - std::uint64_t(ids->tell()) >= 8) {
    ZaDb::ReferenceType kind = ZaDb::kSoftPointerRef;
    const ZaDbObjectId id = ids->rdObjectId(&kind);
    m_references.push_back({id, std::int32_t(kind)});
    if (!id.isNull() && kind > ZaDb::kSoftPointerRef) file->addReference(id, kind);
  }
}

void ZaProxyStuff::dwgOutFields(ZaDbDwgFiler* filer) const {
  auto* self = const_cast<ZaProxyStuff*>(this);
  if (filer->filerType() != ZaDb::kFileFiler) {
    dwgOutCopy(filer);
    self->m_bSaveAsOriginal = false;
    return;
  }
  const int version = filer->dwgVersion();
  if (!m_bSaveAsOriginal) dwgOutHeader(filer, version);
  auto* stream = dynamic_cast<ZaDwgStream*>(filer);
  if (!stream) throw ZaError(eNotThatKindOfClass);
  // Items that could not be typed into bits (see storeItemsFrom) have no
  // DWG form.
  if (m_bDxfFormat && m_dataBits.empty() && !m_dxfItems.empty()) throw ZaError(eInvalidInput);
  dwgOutFileData(*stream);
  self->m_bSaveAsOriginal = false;
}

void ZaProxyStuff::dwgOutHeader(ZaDbDwgFiler* filer, int version) const {
  const std::int32_t item = const_cast<ZaProxyStuff*>(this)->getEntityImpl() ? Z::kEntityItemClass : Z::kObjectItemClass;
  const std::int32_t number = dwgClassNumber(Z::databaseOf(filer));
  if (version <= Z::kLastTwoIntHeader) {
    filer->wrInt32(item);
    filer->wrInt32(number);
    return;
  }
  filer->wrInt32(number);
  if (version > ZaDb::kDHL_1015) filer->wrString(ZaString(L"cn:") + (m_pClass ? m_pClass->name() : ZaString()));
  dwgOutVersion(filer, version);
  filer->wrBool(m_bDxfFormat);
  if (m_bDxfFormat) {
    filer->wrInt32(item);
    filer->wrInt32(number);
  }
}

void ZaProxyStuff::dwgOutFileData(ZaDwgStream& stream) const {
  // Items are typed again only to move their texts: a stream without a
  // string stream of its own keeps them joined whatever its version says.
  auto* output = dynamic_cast<ZaDwgFileStream*>(&stream);
  const bool movesTexts = m_stringBitCount != 0 || (output && output->stringStream());
  if (needsReencoding(stream.dwgVersion()) && movesTexts &&
      Z::itemsToReencode(stream.database(), const_cast<ZaProxyStuff*>(this))) {
    dwgOutReencoded(stream);
  } else if (joinsStrings(stream.dwgVersion())) {
    std::vector<std::uint8_t> joined = m_dataBits;
    std::uint64_t bits = m_dataBitCount;
    zadwgAppendStrData(joined, bits, m_stringBits, m_stringBitCount, stream.dwgVersion());
    stream.wrEndBits(Z::bitsOf(joined, bits));
  } else {
    stream.wrEndBits(Z::bitsOf(m_dataBits, m_dataBitCount));
    auto* file = dynamic_cast<ZaDwgFileStream*>(&stream);
    ZaDwgStream* strings = file ? file->stringStream() : nullptr;
    if (m_stringBitCount && strings && stream.dwgVersion() > Z::kLastJoinedStrings)
      strings->wrEndBits(Z::bitsOf(m_stringBits, m_stringBitCount));
  }
  for (const ZaDbTypedId& ref : m_references) Z::writeReference(&stream, ref);
}

/// Data of a version that keeps its texts apart, stored whole, written
/// into a file whose records have no string stream: the texts follow the
/// data with their length. Items in DXF form come here only when they
/// cannot be typed again (dwgOutFileData): texts they keep apart follow
/// them the same way instead of being lost.
bool ZaProxyStuff::joinsStrings(int version) const {
  if (version > Z::kLastJoinedStrings) return false;
  if (m_bDxfFormat) return m_stringBitCount != 0;
  return !m_bStringsUnsplit && m_dataVersion > Z::kLastJoinedStrings;
}

/// The inverse of joinsStrings when an R2000 or R2004 file is read: a
/// trailer that does not fit leaves the data as it is. Data of version 26
/// is joined when written, so it is split here too; splitting only from
/// version 27 on made every round trip add a trailer to it.
void ZaProxyStuff::splitJoinedStrings(int version) {
  if (m_bDxfFormat || m_bWrapper || version < ZaDb::kDHL_1500 || version > Z::kLastJoinedStrings ||
      m_dataVersion <= Z::kLastJoinedStrings || m_stringBitCount != 0)
    return;
  try {
    zadwgExtractStrData(m_dataBits, m_dataBitCount, m_stringBits, m_stringBitCount, version);
  } catch (const ZaError&) {
    // Read as it stands; its own class reads what it can of it.
    m_bStringsUnsplit = true;
  }
}

/// Items in DXF form whose texts are kept apart (or joined) where the
/// version written joins (or keeps apart) its texts.
bool ZaProxyStuff::needsReencoding(int version) const {
  if (!m_bDxfFormat || m_dataBitCount == 0) return false;
  return m_stringBitCount != 0 ? version <= Z::kLastJoinedStrings : version > Z::kLastJoinedStrings;
}

/// The stored items written again one by one: texts go where the output
/// stream keeps them, ids as bare codes (the references follow the data).
void ZaProxyStuff::dwgOutReencoded(ZaDwgStream& stream) const {
  auto* self = const_cast<ZaProxyStuff*>(this);
  ZaStaticRxObject<ZaProxy2OrigDxfFiler> stored;
  ZaStaticRxObject<ZaProxy2ProxyDxfFiler> out;
  stored.openR(stream.database(), self);
  out.openW(&stream);
  // The items were read whole beforehand (itemsToReencode).
  while (!stored.atEndOfObject()) out.copyItem(&stored);
  stored.close();
  out.close();
}

// ----- Copy form -----

void ZaProxyStuff::dwgOutCopy(ZaDbDwgFiler* filer) const {
  filer->wrBool(m_bWrapper);
  filer->wrBool(m_bDxfFormat);
  if (filer->filerType() == ZaDb::kUndoFiler) filer->wrString(m_pClass ? m_pClass->name() : ZaString());
  else filer->wrAddress(m_pClass.get());
  dwgOutVersion(filer, filer->dwgVersion());
  Z::writeBytes(filer, m_dataBits, m_dataBitCount);
  Z::writeBytes(filer, m_stringBits, m_stringBitCount);
  filer->wrInt32(std::int32_t(m_references.size()));
  for (const ZaDbTypedId& ref : m_references) {
    filer->wrUInt8(std::uint8_t(ref.kind));
    Z::writeReference(filer, ref);
  }
}

void ZaProxyStuff::dwgInCopy(ZaDbDwgFiler* filer) {
  m_bWrapper = filer->rdBool();
  m_bDxfFormat = filer->rdBool();
  if (filer->filerType() == ZaDb::kUndoFiler) {
    const ZaString name = filer->rdString();
    ZaDbDatabase* db = Z::databaseOf(filer);
    m_pClass = db ? zaDbGetClassAt(db, name) : ZaSmartPtr<ZaRxClass>();
  } else {
    m_pClass = ZaRxClass::cast(static_cast<ZaRxObject*>(filer->rdAddress()));
    if (filer->filerType() == ZaDb::kWblockCloneFiler)
      m_pClass = Z::classInDestination(m_pClass.get(), static_cast<ZaDbWblockCloneFiler*>(filer)->idMapping().destDb());
  }
  dwgInVersion(filer, filer->dwgVersion());
  Z::readBytes(filer, m_dataBits, m_dataBitCount);
  Z::readBytes(filer, m_stringBits, m_stringBitCount);
  const std::int32_t count = filer->rdInt32();
  zadbCheckCount(filer, count, 1);
  m_references.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t kind = filer->rdUInt8();
    m_references.push_back({Z::readReference(filer, kind), kind});
  }
}

// ----- Writing as the original class -----

void ZaProxyStuff::adjustProxyForSave(ZaDbFiler* filer) {
  m_bSaveAsOriginal = false;
  if (!filer || filer->filerType() != ZaDb::kFileFiler) return;
  if ((dynamic_cast<ZaDbDxfFiler*>(filer) != nullptr) != m_bDxfFormat) return;
  const int version = filer->dwgVersion();
  m_bSaveAsOriginal = version == m_dataVersion || (m_dataVersion < version && m_dataVersion <= Z::kLastTwoIntHeader);
}

ZaRxClass* ZaProxyStuff::saveAsClass(ZaRxClass* given) const { return m_bSaveAsOriginal ? m_pClass.get() : given; }

ZaRxClass* zadbDwgUnlistedRecordClass(std::int16_t type, int version, int maintRelease) {
  const bool colour = type == Z::kColorClassNumber && version == Z::kColorClassVersion && maintRelease == 0;
  return colour ? ZaDbColor::desc() : nullptr;
}
