// Lightweight polyline vertex identifiers in files of R14 to R2007: kept in
// a round-trip xrecord on saving and taken back on loading.
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace {
void zaPlRtAppendWord(ZaBinaryData& bytes, std::int32_t v) {
  const std::uint32_t u = std::uint32_t(v);
  // Shifting an unsigned value puts the low byte first on any machine: 258 becomes 2, 1, 0, 0.
  for (int k = 0; k < 4; ++k) bytes.append(std::uint8_t(u >> (8 * k)));
}
// Here `at` is a byte offset, not a word index, and the caller makes sure that four bytes follow
// it.
std::int32_t zaPlRtWord(const ZaBinaryData& bytes, std::size_t at) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= std::uint32_t(bytes[unsigned(at + k)]) << (8 * k);
  return std::int32_t(u);
}
ZaSmartPtr<ZaResBuf> zaPlRtChunk(const ZaBinaryData& bytes, std::size_t from, std::size_t count) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(310);
  ZaBinaryData chunk;
  for (std::size_t i = 0; i < count; ++i) chunk.append(bytes[unsigned(from + i)]);
  rb->setBinaryChunk(chunk);
  return rb;
}
}  // namespace

ZaSmartPtr<ZaResBuf> zadbPlineIdsRoundTrip(const std::vector<std::int32_t>& ids) {
  ZaBinaryData bytes;
  // The leading word counts all words including itself, which lets the reader detect a truncated
  // chain. Three identifiers store 4 and take 16 bytes.
  zaPlRtAppendWord(bytes, std::int32_t(ids.size() + 1));
  for (std::int32_t id : ids) zaPlRtAppendWord(bytes, id);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(102);
  head->setString(ZaDbFileLiterals::kVertexIdentifierMarker);
  ZaSmartPtr<ZaResBuf> tail = head;
  std::size_t at = 0, left = bytes.length();
  // Up to 30 identifiers fit in one chunk: 31 words make 124 bytes.
  if (left <= 127) {
    tail->setNext(zaPlRtChunk(bytes, 0, left).get());
    return head;
  }
  // Longer data is cut into chunks of 127 bytes with the remainder after the loop. 31 identifiers
  // make 128 bytes, so a chunk of 127 and one of 1. The cuts ignore word boundaries, and a word
  // can be split over two chunks.
  while (left > 126) {
    tail = tail->setNext(zaPlRtChunk(bytes, at, 127).get());
    at += 127;
    left -= 127;
  }
  tail->setNext(zaPlRtChunk(bytes, at, left).get());
  return head;
}

bool zadbPlineIdsFromRoundTrip(const ZaResBuf* chain, unsigned numVerts, std::vector<std::int32_t>& ids) {
  if (!chain || chain->restype() != 102 || chain->getString() != ZaString(ZaDbFileLiterals::kVertexIdentifierMarker))
    return false;
  ZaBinaryData bytes;
  // The chunks are joined before any word is decoded, because a word may begin in one and end in
  // the next. The first group that is not 310 ends the data.
  for (ZaSmartPtr<ZaResBuf> rb = chain->next(); rb && rb->restype() == 310; rb = rb->next()) bytes.append(rb->getBinaryChunk());
  const std::size_t words = bytes.length() / 4;
  // The check for zero words comes first, as word 0 cannot be read from fewer than four bytes.
  // `ids` is still unchanged on this return.
  if (words == 0 || std::size_t(zaPlRtWord(bytes, 0)) != words) return false;
  ids.resize(numVerts, 0);
  std::size_t c = words - 1;
  // The writer stores m_ids as it is, and that array may be shorter than the vertex list. With 5
  // vertices and 2 stored identifiers, the first two are taken and the other three are 0; surplus
  // identifiers are dropped. Either way the chain counts as accepted.
  if (c != numVerts) {
    std::fill(ids.begin(), ids.end(), 0);
    c = std::min<std::size_t>(c, numVerts);
  }
  // Word 0 is the count, so identifier i starts at byte 4 * (i + 1).
  for (std::size_t i = 0; i < c; ++i) ids[i] = zaPlRtWord(bytes, 4 * (i + 1));
  return true;
}

// Saving to R13 and older, where the polyline becomes a 2D polyline, is the
// replacement of ZaDbPolyline::decomposeForSave; newer files up to R2007
// keep the identifiers under the host's SAVEROUNDTRIP (on without a host).
void ZaDbPolylineImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::decomposeForSave(object, saveType, version);
  // The upper limit matches zaPlIdentifiersFiled, which files identifiers directly for anything
  // newer. The two limits have to move together, or identifiers would be stored twice or not at
  // all.
  if (version <= ZaDb::kDHL_1012 || version > ZaDb::kDHL_1021 || m_ids.empty()) return;
  ZaDbDatabase* db = object->database();
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  if (host && !host->getSAVEROUNDTRIP()) return;
  ZaSmartPtr<ZaDbXrecord> xrec = object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore);
  xrec->setFromRbChain(zadbPlineIdsRoundTrip(m_ids).get());
}

void ZaDbPolylineImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbCurveImpl::composeForLoad(object, saveType, version);
  ZaDbObjectId dictId = object->extensionDictionary();
  // Without an extension dictionary there can be no saved identifiers, and the polyline stays as
  // loaded.
  if (dictId.isNull()) return;
  ZaSmartPtr<ZaDbObject> dictObj;
  // The dictionary is opened for writing because the entry is removed from it below.
  if (dictId.openObject(dictObj, ZaDb::kForWrite, false) != eOk) return;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dictObj.get());
  if (!dict) return;
  ZaSmartPtr<ZaDbObject> entry;
  ZaDbObjectId xrecId = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  if (xrecId.isNull() || xrecId.openObject(entry, ZaDb::kForWrite, false) != eOk) return;
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(entry.get());
  if (!xrec) return;
  // A chain that is refused leaves m_ids as it was, so the result needs no handling here.
  zadbPlineIdsFromRoundTrip(xrec->rbChain().get(), numVerts(), m_ids);
  xrec->erase();
  dict->remove(xrecId);
  // These references are dropped, innermost first, before the polyline is asked to release its
  // dictionary, so that none of them still holds it at that point.
  xrec = nullptr;
  entry = nullptr;
  dict = nullptr;
  dictObj = nullptr;
  object->releaseExtensionDictionary();
}
