// The saved-by-version mark of objects in older files.
#include "ZaDbSavedByMark.h"

#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbObject.h"
#include "ZaResBuf.h"

void zadbAppendSavedByMark(ZaDbObject* object) {
  const ZaString app(ZaDbFileLiterals::kRegAppAcad);
  if (ZaDbDatabase* db = object->database()) db->addRegApp(app);
  // Data already stored under this application is kept, and the mark goes behind it. Without any,
  // a new chain is started with the application name.
  ZaSmartPtr<ZaResBuf> xd = object->xData(app);
  if (!xd) {
    xd = ZaResBuf::newRb(1001);
    xd->setString(app);
  }
  ZaSmartPtr<ZaResBuf> mark = ZaResBuf::newRb(1000);
  mark->setString(ZaDbFileLiterals::kVisualStyleSavedByVersion);
  ZaSmartPtr<ZaResBuf> zero = ZaResBuf::newRb(1070);
  zero->setInt16(0);
  mark->setNext(zero.get());
  xd->last()->setNext(mark.get());
  object->setXData(xd.get());
}

bool zadbRemoveSavedByMark(ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> xd = object->xData(ZaDbFileLiterals::kRegAppAcad);
  if (!xd) return false;
  const ZaString mark(ZaDbFileLiterals::kVisualStyleSavedByVersion);
  // The search starts behind the application name, so prev is never null. Only the first mark is
  // removed, with a 1070 item directly after it: 1001, mark, 1070 leaves just the 1001 item.
  for (ZaSmartPtr<ZaResBuf> prev = xd, rb = xd->next(); rb; prev = rb, rb = rb->next()) {
    if (rb->restype() != 1000 || rb->getString() != mark) continue;
    ZaSmartPtr<ZaResBuf> after = rb->next();
    if (after && after->restype() == 1070) after = after->next();
    prev->setNext(after.get());
    object->setXData(xd.get());
    return true;
  }
  return false;
}
