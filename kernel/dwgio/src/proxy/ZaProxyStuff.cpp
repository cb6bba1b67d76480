// The proxy data record: its DXF form, read and written.
#include "dwgio/proxy/ZaProxyStuff.h"

#include "dwgio/proxy/ZaDwgStrData.h"

#include "database/root/ZaAuditInfo.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaProxyDxfFiler.h"
#include "proxy/ZaProxyRawItemReader.h"

namespace zadb_proxy_stuff {
// Reads a proxy record from DXF groups into data bits, string bits, typed references and raw
// items, and writes it back in the form the target version takes. m_bDxfFormat decides the path: a
// record in DXF form keeps its items as read and also typed into bits, any other record is handled
// as bits with references. Reading goes group by group through dxfReadGroup, then stores the
// graphics, then takes the remaining items or splits joined strings. Writing emits a header,
// graphics for entities, then items or data, unless m_bSaveAsOriginal asks for the items alone.
constexpr std::int32_t kEntityItemClass = 498;
constexpr std::int32_t kObjectItemClass = 499;
/// An empty graphics stream: total size 8, no records.
constexpr std::uint8_t kEmptyGraphics[8] = {8, 0, 0, 0, 0, 0, 0, 0};

ZaDbDatabase* databaseOf(ZaDbDxfFiler* filer) {
  return filer->controller() ? filer->controller()->database() : nullptr;
}
}  // namespace zadb_proxy_stuff

std::int16_t ZaProxyStuff::drawingFormat(std::int32_t* maintVersion) const {
  if (maintVersion) *maintVersion = m_maintVersion;
  return m_dataVersion;
}

// ----- Reading -----

/// Where binary chunks (groups 310 and 311) go.
struct ZaProxyStuff::Reading {
  // Set by the last size group read; null drops the chunks that follow.
  std::vector<std::uint8_t>* target = nullptr;
  // Collected here first, because the entity's buffer is requested with the total size, known only
  // after the last chunk.
  std::vector<std::uint8_t> graphics;
  bool hasGraphics = false;
  ZaResult result = eOk;
};

ZaResult ZaProxyStuff::dxfInFields(ZaDbDxfFiler* filer) {
  m_dataBits.clear();
  m_stringBits.clear();
  m_references.clear();
  m_dxfItems.clear();
  m_dataBitCount = m_stringBitCount = 0;
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  // The filer's own version is the default; groups 71, 95 and 97 replace it when present.
  m_dataVersion = std::int16_t(filer->dwgVersion(&maint));
  m_maintVersion = std::int32_t(maint);
  Reading state;
  while (!filer->atEOF() && state.result == eOk) dxfReadGroup(filer, filer->nextItem(), state);
  if (state.result != eOk) return state.result;
  if (state.hasGraphics && getEntityImpl()) {
    std::uint8_t* buffer = getEntityImpl()->getGrDataBuffer(std::uint32_t(state.graphics.size()));
    if (buffer) std::copy(state.graphics.begin(), state.graphics.end(), buffer);
  }
  // In DXF form the references gathered so far are dropped and rebuilt from the items by
  // storeItemsFrom.
  if (m_bDxfFormat) dxfInItems(filer);
  else splitJoinedStrings(filer->dwgVersion());
  return eOk;
}

// Handles one group. Groups depend on each other through state: a size group picks the target, and
// the chunks after it are appended there, so the order in the file matters.
void ZaProxyStuff::dxfReadGroup(ZaDbDxfFiler* filer, int code, Reading& state) {
  ZaDbDatabase* db = zadb_proxy_stuff::databaseOf(filer);
  switch (code) {
    case 1: {
      ZaString name;
      filer->rdString(name);
      m_pClass = db ? zaDbGetClassAt(db, name) : ZaSmartPtr<ZaRxClass>();
      // A class given by name has no number to fall back on, so an unknown name ends the reading,
      // while an unknown number in group 91 does not.
      if (!m_pClass) state.result = eNoClassId;
      return;
    }
    case 91:
      m_classNumber = filer->rdInt32();
      m_pClass = db ? zaDbClassAt(db, m_classNumber) : ZaSmartPtr<ZaRxClass>();
      if (!m_pClass) auditMissingClass(filer);
      return;
    case 70: m_bDxfFormat = filer->rdInt16() != 0; return;
    case 71: m_dataVersion = filer->rdInt16(); return;
    case 95: {
      const std::uint32_t v = filer->rdUInt32();
      // The low 16 bits are the data version and the high 16 the maintenance version: 0x0006001D
      // gives 29 and 6.
      m_dataVersion = std::int16_t(v & 0xFFFF);
      m_maintVersion = std::int32_t(v >> 16);
      return;
    }
    case 97: m_maintVersion = filer->rdInt32(); return;
    case 92: case 160:
      // The declared size is read only to get past it; the real size is that of the chunks.
      code == 92 ? void(filer->rdInt32()) : void(filer->rdUInt64());
      state.target = &state.graphics;
      state.hasGraphics = true;
      return;
    case 93: case 161:
      m_dataBitCount = code == 93 ? filer->rdUInt32() : filer->rdUInt64();
      // A count of zero sets no target, so stray chunks cannot end up in the graphics selected
      // earlier.
      state.target = m_dataBitCount ? &m_dataBits : nullptr;
      return;
    case 96: case 162:
      m_stringBitCount = code == 96 ? filer->rdUInt32() : filer->rdUInt64();
      state.target = m_stringBitCount ? &m_stringBits : nullptr;
      return;
    case 310: case 311: {
      ZaBinaryData chunk;
      filer->rdBinaryChunk(chunk);
      if (state.target) state.target->insert(state.target->end(), chunk.begin(), chunk.end());
      return;
    }
    case 330: case 340: case 350: case 360:
      // 330, 340, 350 and 360 become kinds 0, 1, 2 and 3; dxfOutData turns them back with 330 + 10
      // * kind.
      m_references.push_back({filer->rdObjectId(), (code - 330) / 10});
      return;
    default: {
      ZaString skipped;
      // Groups 90 and 94, which the writing side emits, end here too: their values are not kept.
      filer->rdString(skipped);
      return;
    }
  }
}

/// A class number the drawing does not list is reported when recovering;
/// the number is kept and written back as read.
void ZaProxyStuff::auditMissingClass(ZaDbDxfFiler* filer) const {
  ZaAuditInfo* audit = filer->controller() ? filer->controller()->getAuditInfo() : nullptr;
  if (!audit) return;
  ZaString value;
  value.format(L"%ls - %d", L"Proxy Class Id", int(m_classNumber));
  audit->printError(getObject(), value, L"Invalid", L"Skip");
  audit->errorsFound(1);
  audit->errorsFixed(1);
}

/// The rest of the object in DXF form, kept item by item as read (written
/// back to DXF exactly) and typed into the data bits (for DWG files and the
/// original class). A filer that is no file filer is copied from directly.
void ZaProxyStuff::dxfInItems(ZaDbDxfFiler* filer) {
  // Does not clear m_dxfItems; both callers do so before the call.
  auto* common = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  if (!common) return storeItemsFrom(filer, filer->database());
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    filer->nextItem();
    common->rdRawItems(m_dxfItems);
  }
  ZaStaticRxObject<ZaProxyRawItemReader> raw;
  // The second pass runs over the list just filled, since the filer has already moved past these
  // items. The reader holds a pointer to m_dxfItems, so the list must not change until
  // storeItemsFrom returns.
  raw.open(common, &m_dxfItems);
  storeItemsFrom(&raw, common->database());
}

/// Items up to the end of the object or its extended data stored into the
/// data bits, their ids into the references. Items that cannot be stored
/// (a binary chunk over 65535 bytes) leave no bits: the data then has no
/// DWG form.
void ZaProxyStuff::storeItemsFrom(ZaDbDxfFiler* source, ZaDbDatabase* db) {
  m_references.clear();
  ZaStaticRxObject<ZaProxy2OrigDxfFiler> store;
  store.openW(db, this);
  try {
    while (!source->atEndOfObject() && !source->atExtendedData()) store.copyItem(source);
    store.close();
  } catch (const ZaError&) {
    store.close();
    // Cleared after close, so nothing stored up to then remains. m_dxfItems is left alone, and
    // with a bit count of 0 dxfOutItems still writes the raw items.
    m_dataBits.clear();
    m_stringBits.clear();
    m_dataBitCount = m_stringBitCount = 0;
    m_references.clear();
  }
}

// For a record without a proxy header: the form is fixed as DXF, the version is the filer's, and
// everything up to the extended data is taken as items.
ZaResult ZaProxyStuff::dxfInUnknownObjectFields(ZaDbDxfFiler* filer) {
  m_bDxfFormat = true;
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  m_dataVersion = std::int16_t(filer->dwgVersion(&maint));
  m_maintVersion = std::int32_t(maint);
  m_dxfItems.clear();
  dxfInItems(filer);
  return eOk;
}

// ----- Writing -----

void ZaProxyStuff::dxfOutFields(ZaDbDxfFiler* filer) const {
  // A record of the original class: its own items after the common data.
  if (m_bSaveAsOriginal) {
    dxfOutItems(filer);
    // The flag holds for one write only, so it is reset even in this const method.
    const_cast<ZaProxyStuff*>(this)->m_bSaveAsOriginal = false;
    return;
  }
  dxfOutHeader(filer);
  if (getObject() && const_cast<ZaProxyStuff*>(this)->getEntityImpl()) dxfOutGraphics(filer);
  if (m_bDxfFormat) dxfOutItems(filer);
  else dxfOutData(filer);
  const_cast<ZaProxyStuff*>(this)->m_bSaveAsOriginal = false;
}

void ZaProxyStuff::dxfOutHeader(ZaDbDxfFiler* filer) const {
  namespace L = ZaDbFileLiterals::Proxy;
  const int v = filer->dwgVersion();
  const bool entity = const_cast<ZaProxyStuff*>(this)->getEntityImpl() != nullptr;
  filer->wrSubclassMarker(entity ? (v <= ZaDb::kDHL_1013 ? L::kZombieEntityMarker : L::kEntityMarker)
                                 : (v <= ZaDb::kDHL_1013 ? L::kZombieObjectMarker : L::kObjectMarker));
  filer->wrInt32(90, entity ? zadb_proxy_stuff::kEntityItemClass : zadb_proxy_stuff::kObjectItemClass);
  ZaDbDatabase* db = zadb_proxy_stuff::databaseOf(filer);
  const int listed = db && m_pClass ? ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(m_pClass->name()) : 0;
  // The number in the drawing's class list wins over the one read; the latter is used when the
  // class is unknown or unlisted. Without a controller the class goes out by name, as group 1.
  if (filer->controller()) filer->wrInt32(91, listed ? listed : m_classNumber);
  else if (m_pClass) filer->wrString(1, m_pClass->name());
  // The cast to 16 bits keeps a negative data version from spreading its sign into the maintenance
  // half: -1 fills only the low 0xFFFF.
  const std::uint32_t versions = (std::uint32_t(m_maintVersion) << 16) | std::uint16_t(m_dataVersion);
  if (v >= ZaDb::kDHL_1500 && v <= ZaDb::kDHL_1027) filer->wrInt32(95, std::int32_t(versions));
  if (v > ZaDb::kDHL_1027) {
    filer->wrInt16(71, m_dataVersion);
    filer->wrInt32(97, m_maintVersion);
  }
  if (v > ZaDb::kDHL_1014) filer->wrInt16(70, m_bDxfFormat ? 1 : 0);
}

void ZaProxyStuff::dxfOutGraphics(ZaDbDxfFiler* filer) const {
  const ZaBinaryData& graphics = const_cast<ZaProxyStuff*>(this)->getEntityImpl()->grData();
  const bool empty = graphics.empty();
  const std::uint8_t* bytes = empty ? zadb_proxy_stuff::kEmptyGraphics : graphics.asArrayPtr();
  const std::uint32_t size = empty ? 8 : std::uint32_t(graphics.size());
  if (filer->dwgVersion() <= ZaDb::kDHL_1021) filer->wrInt32(92, std::int32_t(size));
  else filer->wrInt64(160, size);
  // Group 310 carries both graphics and data; the size group written just before tells the reader
  // which one it is.
  filer->wrBinaryChunk(310, bytes, size);
}

void ZaProxyStuff::dxfOutData(ZaDbDxfFiler* filer) const {
  const int v = filer->dwgVersion();
  if (v > ZaDb::kDHL_2100a && m_stringBitCount) {
    if (v <= ZaDb::kDHL_1021) filer->wrInt32(96, std::int32_t(m_stringBitCount));
    else filer->wrInt64(162, std::int64_t(m_stringBitCount));
    filer->wrBinaryChunk(311, m_stringBits.data(), std::uint32_t(m_stringBits.size()));
  }
  std::vector<std::uint8_t> joined;
  std::uint64_t bits = m_dataBitCount;
  // These versions get the strings appended to a copy of the data, and bits grows with it, so the
  // count written covers both. Data marked as unsplit is left out, because its strings were never
  // separated.
  if (v <= ZaDb::kDHL_2100a && !m_bDxfFormat && !m_bStringsUnsplit && m_dataVersion > ZaDb::kDHL_1800) {
    joined = m_dataBits;
    zadwgAppendStrData(joined, bits, m_stringBits, m_stringBitCount, v);
  }
  const std::vector<std::uint8_t>& data = joined.empty() ? m_dataBits : joined;
  if (v <= ZaDb::kDHL_1021) filer->wrInt32(93, std::int32_t(bits));
  else filer->wrInt64(161, std::int64_t(bits));
  // The count above is in bits, while the chunk's length is in bytes.
  if (bits) filer->wrBinaryChunk(310, data.data(), std::uint32_t(data.size()));
  for (const ZaDbTypedId& ref : m_references) filer->wrObjectId(330 + 10 * ref.kind, ref.id);
  if (!m_references.empty()) filer->wrInt32(94, 0);
}

void ZaProxyStuff::dxfOutItems(ZaDbDxfFiler* filer) const {
  // No raw items but some bits means the items exist only in typed form. With neither, the loop
  // below writes nothing.
  if (m_dxfItems.empty() && m_dataBitCount != 0) return dxfOutStoredItems(filer);
  auto* common = dynamic_cast<ZaDbCommonDxfFilerImpl*>(filer);
  // Raw items can be written only through the file filer's own interface.
  if (!common) throw ZaError(eNotThatKindOfClass);
  for (const ZaDxfRawItem& item : m_dxfItems) common->wrRawItem(item);
}

/// Items kept in the data bits (read from a DWG file) copied out one by
/// one; a damaged stream ends the copy after its last whole item.
void ZaProxyStuff::dxfOutStoredItems(ZaDbDxfFiler* filer) const {
  ZaStaticRxObject<ZaProxy2OrigDxfFiler> stored;
  stored.openR(filer->database(), const_cast<ZaProxyStuff*>(this));
  try {
    while (!stored.atEndOfObject()) filer->copyItem(&stored);
  } catch (const ZaError&) {
  }
  // Reached after a damaged stream as well, since the ZaError ends in the empty handler.
  stored.close();
}
