// Byte strings kept under names in an object's extension dictionary, as
// xrecords of binary chunks.
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbObject.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace {
constexpr std::uint32_t kZaDbBinaryChunkSize = 127;
}  // namespace

ZaResult ZaDbObject::setBinaryData(const ZaString& key, const ZaBinaryData& bytes) {
  if (key.isEmpty()) return eInvalidInput;
  if (!isDBRO()) return eNoDatabase;
  assertWriteEnabled();
  ZaSmartPtr<ZaDbXrecord> xrec = createXrecord(key, ZaDb::kDrcIgnore);
  ZaSmartPtr<ZaResBuf> head, last;
  for (std::uint32_t at = 0; at < bytes.length(); at += kZaDbBinaryChunkSize) {
    std::uint32_t n = std::min<std::uint32_t>(kZaDbBinaryChunkSize, bytes.length() - at);
    ZaBinaryData chunk;
    chunk.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) chunk[i] = bytes[at + i];
    ZaSmartPtr<ZaResBuf> node = ZaResBuf::newRb(310);
    node->setBinaryChunk(chunk);
    last = last ? last->setNext(node.get()) : node;
    if (!head) head = node;
  }
  return xrec->setFromRbChain(head.get(), database());
}

ZaResult ZaDbObject::getBinaryData(const ZaString& key, ZaBinaryData& bytes) const {
  bytes.setLogicalLength(0);
  if (key.isEmpty()) return eInvalidInput;
  assertReadEnabled();
  try {
    ZaDbObjectId dictId = extensionDictionary();
    if (dictId.isNull()) return eOk;
    ZaSmartPtr<ZaDbDictionary> dict = dictId.safeOpenObject();
    ZaDbObjectId entry = dict->getAt(key);
    if (entry.isNull()) return eOk;
    ZaSmartPtr<ZaDbXrecord> xrec = entry.safeOpenObject();
    ZaResult status = eOk;
    ZaSmartPtr<ZaResBuf> chain = xrec->rbChain(database(), &status);
    if (status != eOk) return status;
    std::uint32_t total = 0;
    for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) total += rb->getBinaryChunk().length();
    bytes.reserve(total);
    for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next()) bytes.append(rb->getBinaryChunk());
  } catch (const ZaError& e) {
    bytes.setLogicalLength(0);
    return e.code();
  }
  return eOk;
}
