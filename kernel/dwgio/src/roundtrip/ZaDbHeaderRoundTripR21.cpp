// The dimension variables new in R2007 kept for older files: one xrecord
// each in a dictionary of the named-objects dictionary.
#include "dwgio/roundtrip/ZaDbHeaderRoundTrip.h"

#include <cmath>
#include <numbers>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/roundtrip/ZaDbDxfDictVars.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaFlatFiler.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_hdrrt21 {

namespace RT = ZaDbFileLiterals::HeaderRoundTrip;

constexpr double kDefaultJogAngle = std::numbers::pi / 4;
constexpr std::size_t kColorChunkSize = 24;

ZaSmartPtr<ZaDbDictionary> openNod(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> object = db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> nod = ZaDbDictionary::cast(object.get());
  if (!nod) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbDictionary::desc());
  return nod;
}

/// The chunk of a colour: size, 1, the packed colour, three zeros, as
/// little-endian 32-bit words.
ZaBinaryData colorChunk(const ZaCmColor& color) {
  const std::uint32_t words[6] = {kColorChunkSize, 1, color.color(), 0, 0, 0};
  ZaBinaryData chunk;
  for (std::uint32_t word : words)
    for (int shift = 0; shift < 32; shift += 8) chunk.append(std::uint8_t(word >> shift));
  return chunk;
}

/// The colour of a chunk read with a flat filer: two integers dropped, the
/// packed colour of the third. A chunk too short for it throws the memory
/// stream's ZaError(eEndOfFile).
ZaCmColor chunkColor(const ZaBinaryData& chunk) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(kColorChunkSize);
  if (!chunk.isEmpty()) stream->putBytes(chunk.asArrayPtr(), chunk.size());
  stream->rewind();
  ZaStaticRxObject<ZaFlatFiler> filer;
  filer.setStreamBuf(stream.get());
  filer.rdInt32();
  filer.rdInt32();
  ZaCmColor color;
  color.setColor(std::uint32_t(filer.rdInt32()));
  return color;
}

class Writer {
 public:
  Writer(ZaDbDatabase* db, ZaDbDictionary* nod) : m_db(db), m_nod(nod) {}

  void add(const wchar_t* key, const ZaSmartPtr<ZaResBuf>& rb) {
    if (!m_dict) {
      m_dict = ZaSmartPtr<ZaDbDictionary>(new ZaDbDictionary, kZaRxObjAttach);
      m_db->addZaDbObject(m_dict.get(), m_nod->objectId());
      m_nod->setAt(RT::kR2007DimVars, m_dict.get());
    }
    ZaSmartPtr<ZaDbXrecord> xrec(new ZaDbXrecord, kZaRxObjAttach);
    m_db->addZaDbObject(xrec.get(), m_dict->objectId());
    m_dict->setAt(key, xrec.get());
    xrec->setFromRbChain(rb.get(), m_db);
  }

 private:
  ZaDbDatabase* m_db;
  ZaDbDictionary* m_nod;
  ZaSmartPtr<ZaDbDictionary> m_dict;
};

ZaSmartPtr<ZaResBuf> rb(int code) { return ZaResBuf::newRb(code); }

ZaSmartPtr<ZaResBuf> realRb(double value) {
  ZaSmartPtr<ZaResBuf> item = rb(40);
  item->setDouble(value);
  return item;
}

ZaSmartPtr<ZaResBuf> shortRb(std::int16_t value) {
  ZaSmartPtr<ZaResBuf> item = rb(70);
  item->setInt16(value);
  return item;
}

/// The first item of entry `key` when it is an xrecord starting with
/// `code`; null otherwise.
ZaSmartPtr<ZaResBuf> firstItem(ZaDbDictionary* dict, const wchar_t* key, int code) {
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(dict->getAt(key, ZaDb::kForWrite).get());
  ZaSmartPtr<ZaResBuf> chain = xrec ? xrec->rbChain() : ZaSmartPtr<ZaResBuf>();
  return chain && chain->restype() == code ? chain : ZaSmartPtr<ZaResBuf>();
}

/// Applies one variable; a value the header refuses is reported.
template <class Apply>
void applyEntry(ZaDbDatabase* db, ZaDbDictionary* dict, const wchar_t* key, int code, Apply apply) {
  ZaSmartPtr<ZaResBuf> item = firstItem(dict, key, code);
  if (!item) return;
  try {
    apply(item.get());
  } catch (const ZaError&) {
    handleInvalidSysvar(db, key, nullptr, nullptr);
  }
}

/// A DIMTFILLCLR chunk too short for its colour ends the resolution with
/// ZaError(eEndOfFile), which is not the setter's refusal.
void applyEntries(ZaDbDatabase* db, ZaDbDictionary* dict) {
  applyEntry(db, dict, L"DIMFXL", 40, [db](const ZaResBuf* rb) { db->setDimfxl(rb->getDouble()); });
  applyEntry(db, dict, L"DIMFXLON", 290, [db](const ZaResBuf* rb) { db->setDimfxlon(rb->getBool()); });
  applyEntry(db, dict, L"DIMARCSYM", 70, [db](const ZaResBuf* rb) { db->setDimarcsym(rb->getInt16()); });
  applyEntry(db, dict, L"DIMJOGANG", 40, [db](const ZaResBuf* rb) { db->setDimjogang(rb->getDouble()); });
  applyEntry(db, dict, L"DIMTFILL", 70, [db](const ZaResBuf* rb) { db->setDimtfill(rb->getInt16()); });
  ZaSmartPtr<ZaResBuf> chunk = firstItem(dict, L"DIMTFILLCLR", 1004);
  if (!chunk) return;
  const ZaCmColor color = chunkColor(chunk->getBinaryChunk());
  applyEntry(db, dict, L"DIMTFILLCLR", 1004, [db, &color](const ZaResBuf*) { db->setDimtfillclr(color); });
}

}  // namespace zadb_hdrrt21

void HeaderForR21(ZaDbDatabase* db) {
  using namespace zadb_hdrrt21;
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db);
  Writer writer(db, nod.get());
  if (db->dimfxlon()) {
    writer.add(L"DIMFXL", realRb(db->dimfxl()));
    ZaSmartPtr<ZaResBuf> on = rb(290);
    on->setBool(true);
    writer.add(L"DIMFXLON", on);
  }
  if (db->dimarcsym() != 0) writer.add(L"DIMARCSYM", shortRb(std::int16_t(db->dimarcsym())));
  if (db->dimjogang() != kDefaultJogAngle) writer.add(L"DIMJOGANG", realRb(db->dimjogang()));
  if (db->dimtfillclr().colorMethod() == ZaCmEntityColor::kByBlock && db->dimtfill() == 0) return;
  writer.add(L"DIMTFILL", shortRb(std::int16_t(db->dimtfill())));
  ZaSmartPtr<ZaResBuf> chunk = rb(1004);
  chunk->setBinaryChunk(colorChunk(db->dimtfillclr()));
  writer.add(L"DIMTFILLCLR", chunk);
}

void ResolveHeaderForR21(ZaDbDatabase* db) {
  using namespace zadb_hdrrt21;
  if (!db->getNamedObjectsDictionaryId().openObject(ZaDb::kForRead)) return;
  ZaSmartPtr<ZaDbDictionary> nod = openNod(db);
  ZaSmartPtr<ZaDbObject> found = nod->getAt(RT::kR2007DimVars, ZaDb::kForWrite);
  if (!found) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(found.get());
  if (!dict) throw ZaError_NotThatKindOfClass(found->isA(), ZaDbDictionary::desc());
  applyEntries(db, dict.get());
  nod->remove(ZaString(RT::kR2007DimVars));
}
