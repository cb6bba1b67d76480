// Document properties of R13 to R2000 drawings, kept as the "DWGPROPS"
// xrecord of the named objects dictionary.

#include "database/database/ZaDbSummaryInfoR15.h"

#include <algorithm>

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_summary_r15 {

// Moves document properties between the database's stored summary info and a chain of result
// buffers inside an xrecord. On the way out, createSummaryInfoForR15 has buildChain lay out the
// chain, then finds or makes the dictionary entry that receives it. On the way in,
// resolveSummaryInfoForR15 hands the buffers to applyItem, which picks the property by group code,
// and then removes the entry. buildChain and applyItem have to agree on the codes, and
// kCustomSlots bounds the custom properties on both sides.
constexpr int kCustomSlots = 10;

// Appends a node to the chain ending at `tail`; returns the new tail.
ZaSmartPtr<ZaResBuf> appendText(ZaResBuf* tail, int code, const ZaString& text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setString(text);
  return tail->setNext(rb.get());
}

ZaSmartPtr<ZaResBuf> appendReal(ZaResBuf* tail, int code, double value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  rb->setDouble(value);
  return tail->setNext(rb.get());
}

ZaSmartPtr<ZaResBuf> buildChain(ZaDbDatabase* db, const ZaDbDatabaseSummaryInfo& info) {
  // The cookie goes under code 1, the code that the hyperlink base uses again near the end. The
  // reader tells the two apart by place alone, so the cookie has to stay first.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1);
  head->setString(ZaDbFileLiterals::kDwgPropsCookie);
  ZaSmartPtr<ZaResBuf> tail = head;
  // codes[i] belongs to texts[i], so the two arrays change together, along with the cases in
  // applyItem.
  const int codes[] = {2, 3, 4, 6, 7, 8, 9};
  const ZaString texts[] = {info.getTitle(),    info.getSubject(),     info.getAuthor(),        info.getComments(),
                            info.getKeywords(), info.getLastSavedBy(), info.getRevisionNumber()};
  for (int i = 0; i < 7; ++i) tail = appendText(tail.get(), codes[i], texts[i]);
  // The ten slots are written whatever the number of properties. With 3 properties, 300 to 302
  // hold key=value and 303 to 309 a bare "="; with 12, the last two are not stored.
  const int written = std::min(info.numCustomInfo(), kCustomSlots);
  ZaString key, value;
  for (int i = 0; i < kCustomSlots; ++i) {
    // Cleared on each round so that an unused slot does not repeat the property before it.
    key = value = ZaString();
    if (i < written) info.getCustomSummaryInfo(i, key, value);
    tail = appendText(tail.get(), 300 + i, key + L"=" + value);
  }
  const ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  // applyItem has no case for 40, 41, 42 or 90, so these values are dropped on load.
  tail = appendReal(tail.get(), 40, 0.0);
  tail = appendReal(tail.get(), 41, impl->getTDUCREATE().timeStamp().julianFraction());
  tail = appendReal(tail.get(), 42, impl->getTDUUPDATE().timeStamp().julianFraction());
  tail = appendText(tail.get(), 1, info.getHyperlinkBase());
  ZaSmartPtr<ZaResBuf> count = ZaResBuf::newRb(90);
  count->setInt32(written);
  tail->setNext(count.get());
  return head;
}

void applyCustom(ZaDbDatabaseSummaryInfo& info, const ZaString& text) {
  // The split is at the first '=', so "a=b=c" gives the key "a" and the value "b=c". A bare "=" is
  // an unused slot and is skipped, as is text without '='.
  const int eq = text.find(L'=');
  if (text.getLength() <= 1 || eq < 0) return;
  info.addCustomSummaryInfo(text.left(eq), text.mid(eq + 1));
}

void applyItem(ZaDbDatabaseSummaryInfo& info, const ZaResBuf& rb) {
  const int code = rb.restype();
  switch (code) {
    case 1: info.setHyperlinkBase(rb.getString()); break;
    case 2: info.setTitle(rb.getString()); break;
    case 3: info.setSubject(rb.getString()); break;
    case 4: info.setAuthor(rb.getString()); break;
    case 6: info.setComments(rb.getString()); break;
    case 7: info.setKeywords(rb.getString()); break;
    case 8: info.setLastSavedBy(rb.getString()); break;
    case 9: info.setRevisionNumber(rb.getString()); break;
    default:
      if (code >= 300 && code < 300 + kCustomSlots) applyCustom(info, rb.getString());
      break;
  }
}

// The entry opened in `mode`; null when there is none.
ZaSmartPtr<ZaDbObject> openEntry(const ZaDbDictionary& nod, ZaDb::OpenMode mode) {
  const ZaDbObjectId id = nod.getAt(ZaDbFileLiterals::kDwgPropsEntry);
  return id.isNull() ? ZaSmartPtr<ZaDbObject>() : id.openObject(mode);
}

ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> nod = db->getNamedObjectsDictionaryId().safeOpenObject(mode);
  return ZaDbDictionary::cast(nod.get());
}

}  // namespace zadb_summary_r15

void createSummaryInfoForR15(ZaDbDatabase* db, int /*saveType*/) {
  using namespace zadb_summary_r15;
  if (!db) throw ZaError(eNullObjectPointer);
  ZaDbDatabaseSummaryInfo* stored = zadbStoredSummaryInfo(db, false);
  // Without stored properties the dictionary is left untouched.
  if (!stored) return;
  ZaSmartPtr<ZaResBuf> chain = buildChain(db, *stored);
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db, ZaDb::kForRead);
  if (!nod) return;
  ZaSmartPtr<ZaDbObject> entry = openEntry(*nod, ZaDb::kForWrite);
  ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(entry.get());
  // An entry of another class under this name is refused, not replaced.
  if (entry && !xrec) throw ZaError(eNotThatKindOfClass);
  if (!xrec) {
    xrec = ZaSmartPtr<ZaDbXrecord>(new ZaDbXrecord, kZaRxObjAttach);
    // The dictionary is open for read up to here; write access is asked for only when an entry has
    // to be added.
    nod->upgradeOpen();
    db->addZaDbObject(xrec.get(), nod->objectId());
    nod->setAt(ZaDbFileLiterals::kDwgPropsEntry, xrec.get());
  }
  xrec->setFromRbChain(chain.get());
}

void resolveSummaryInfoForR15(ZaDbDatabase* db, int /*saveType*/) {
  using namespace zadb_summary_r15;
  if (!db) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDbDictionary> nod = namedObjects(db, ZaDb::kForRead);
  if (!nod) return;
  ZaSmartPtr<ZaDbObject> entry = openEntry(*nod, ZaDb::kForWrite);
  if (!entry) return;
  if (ZaSmartPtr<ZaDbXrecord> xrec = ZaDbXrecord::cast(entry.get())) {
    ZaDbDatabaseSummaryInfo* info = zadbStoredSummaryInfo(db, true);
    info->setDatabase(db);
    ZaSmartPtr<ZaResBuf> rb = xrec->rbChain();
    // Steps over the cookie, which applyItem would otherwise store as the hyperlink base. A later
    // code 1 is the real one.
    if (rb && rb->restype() == 1) rb = rb->next();
    for (; rb; rb = rb->next()) applyItem(*info, *rb);
  }
  // Reached for an entry of another class too, which is then removed unread. This erase is why the
  // entry was opened for write.
  entry->erase();
  nod->upgradeOpen();
  nod->remove(ZaDbFileLiterals::kDwgPropsEntry);
}
