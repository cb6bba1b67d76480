// Extended data as result-buffer chains: reading blocks out of a holder and
// storing the blocks of a chain into it.
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXData.h"

namespace {
// A value whose code has no known kind cannot be measured or stepped over, so reading a block
// stops there.
bool hasNoKind(const ZaResBuf* rb) { return ZaDxfCode::_getType(rb->restype()) == ZaDxfCode::kKindNone; }

/// The chain of one application, or null when the holder has none.
ZaSmartPtr<ZaResBuf> readOne(ZaXData& holder, const ZaString& appName, bool treat, ZaDbDatabase* db) {
  ZaXData::Item item;
  if (!holder.find(appName, item)) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  // The lookup ignores case, so the chain carries the name as the holder knows it, not as the
  // caller spelled it.
  head->setString(item.getAppName());
  ZaResBuf* last = head;
  ZaSmartPtr<ZaXDataIterator> it = item.getReadIterator(treat);
  while (!it->atEndOfApp()) {
    ZaSmartPtr<ZaResBuf> rb = it->readItem(db);
    if (hasNoKind(rb)) break;
    last = last->setNext(rb);
  }
  return head;
}
}  // namespace

// An empty name asks for every application. Their chains are joined in record order, each starting
// with its own 1001 buffer.
ZaSmartPtr<ZaResBuf> zaXDataRead(ZaXData* holder, const ZaString& appName, bool treat, ZaDbDatabase* db) {
  if (!holder) return ZaSmartPtr<ZaResBuf>();
  if (!appName.isEmpty()) return readOne(*holder, appName, treat, db);
  ZaSmartPtr<ZaResBuf> head;
  ZaResBuf* last = nullptr;
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  while (holder->nextItem(pos, item)) {
    ZaString name = item.getAppName();
    if (name.isEmpty()) break;  // an id that no longer resolves ends the listing
    ZaSmartPtr<ZaResBuf> chain = readOne(*holder, name, treat, db);
    if (chain.isNull()) continue;
    if (last) last->setNext(chain);
    else head = chain;
    // The next chain has to go behind the last value of this one, not behind its 1001 buffer.
    last = chain->last();
  }
  return head;
}

// Each opener starts a block that runs to the next opener. The block is collected in a scratch
// buffer and then replaces the application's record or is appended. An opener with no values
// removes the record. Blocks are stored one at a time, so those before an exception remain in the
// holder.
bool zaXDataStore(ZaXData& holder, const ZaResBuf* chain, bool treat, std::uint16_t maxBlockBytes, bool appAsId,
                  bool throwOnOverflow, ZaDbDatabase* db) {
  if (!chain) return false;
  const int opener = appAsId ? 5006 : 1001;
  if (chain->restype() != opener) throw ZaError_InvalidResBuf();
  ZaSmartPtr<ZaResBuf> node(chain);
  while (!node.isNull() && node->restype() == opener) {
    ZaXData::Item item;
    if (appAsId) item.setAppId(node->getObjectId(db));
    else item.setAppName(node->getString());
    unsigned pos = holder.find(item.getAppName());
    node = node->next();
    ZaBinaryData scratch;
    // The scratch bytes go into the holder unconverted, so they must be written in the holder's
    // own layout.
    ZaSmartPtr<ZaXDataIterator> out = ZaXData::Item::getWriteIterator(&scratch, holder.isInR15Format(), treat);
    for (; !node.isNull() && node->restype() != opener;) {
      out->writeItem(node, db);
      node = node->next();
      // Reaching the limit already counts as overflow: with a limit of 100, a block of 99 bytes
      // passes and one of 100 does not.
      if (scratch.size() < maxBlockBytes) continue;
      if (throwOnOverflow) throw ZaError(eXdataSizeExceeded);
      if (db && db->appServices()) db->appServices()->warning(eXdataSizeExceeded);
      scratch.setLogicalLength(0);  // the block is dropped; only a following application goes on
      break;
    }
    // After an overflow without an exception the size here is 0, so the application's existing
    // record is removed too.
    item.setData(scratch.getPtr(), std::uint16_t(scratch.size()));
    holder.setNextItem(pos, item, db);
  }
  return true;
}
