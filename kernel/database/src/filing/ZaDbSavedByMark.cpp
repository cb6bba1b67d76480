// The saved-by-version mark of objects in older files.
#include "filing/ZaDbSavedByMark.h"

#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaResBuf.h"

namespace zadb_savedbymark {

/// True when `xd` holds the mark.
bool hasMark(const ZaSmartPtr<ZaResBuf>& xd) {
  const ZaString mark(ZaDbFileLiterals::kVisualStyleSavedByVersion);
  // Starts at the second item, as the first is the 1001 with the application name. A null chain
  // gives false.
  for (ZaSmartPtr<ZaResBuf> rb = xd ? xd->next() : ZaSmartPtr<ZaResBuf>(); rb; rb = rb->next())
    if (rb->restype() == 1000 && rb->getString() == mark) return true;
  return false;
}

}  // namespace zadb_savedbymark

void zadbAppendSavedByMark(ZaDbObject* object) {
  const ZaString app(ZaDbFileLiterals::kRegAppAcad);
  ZaSmartPtr<ZaResBuf> xd = object->xData(app);
  // An object that still carries the mark of the file it was read from
  // keeps that one.
  if (zadb_savedbymark::hasMark(xd)) return;
  // The application is registered before setXData attaches data under its name.
  if (ZaDbDatabase* db = object->database()) db->addRegApp(app);
  if (!xd) {
    xd = ZaResBuf::newRb(1001);
    xd->setString(app);
  }
  ZaSmartPtr<ZaResBuf> mark = ZaResBuf::newRb(1000);
  mark->setString(ZaDbFileLiterals::kVisualStyleSavedByVersion);
  ZaSmartPtr<ZaResBuf> zero = ZaResBuf::newRb(1070);
  zero->setInt16(0);
  mark->setNext(zero.get());
  // The pair goes behind the last item, so existing data keeps its order.
  xd->last()->setNext(mark.get());
  object->setXData(xd.get());
}

bool zadbRemoveSavedByMark(ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> xd = object->xData(ZaDbFileLiterals::kRegAppAcad);
  if (!xd) return false;
  const ZaString mark(ZaDbFileLiterals::kVisualStyleSavedByVersion);
  // Since prev starts at the head, the 1001 item is never unlinked and a mark always has a
  // predecessor to relink.
  for (ZaSmartPtr<ZaResBuf> prev = xd, rb = xd->next(); rb; prev = rb, rb = rb->next()) {
    if (rb->restype() != 1000 || rb->getString() != mark) continue;
    ZaSmartPtr<ZaResBuf> after = rb->next();
    // Only a 1070 directly behind the mark goes with it: 1001, mark, 1070, 1040 becomes 1001,
    // 1040, while 1001, mark, 1040 also becomes 1001, 1040.
    if (after && after->restype() == 1070) after = after->next();
    prev->setNext(after.get());
    object->setXData(xd.get());
    return true;
  }
  return false;
}
