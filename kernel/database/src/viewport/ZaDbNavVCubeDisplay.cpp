// The view-cube display setting of viewports and views, in extended data.
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_navvcube {
// Answered when the object has no extended data for this setting, or when its first value is not a
// 16-bit integer.
constexpr int kDefault = 3;

// Drops const so that the getter and the setter can share one cast. A null view also ends in the
// exception, since dynamic_cast gives null for null.
ZaDbObject* objectOf(const ZaRxObject* view) {
  auto* object = dynamic_cast<ZaDbObject*>(const_cast<ZaRxObject*>(view));
  if (!object) throw ZaError(eNotThatKindOfClass);
  return object;
}
}  // namespace zadb_navvcube

// The chain starts with the application name, so the value is the second item. A stored number is
// returned as found, without the range check the setter makes.
int ZaDbAbstractViewportData::navvcubedisplay(const ZaRxObject* view) const {
  ZaSmartPtr<ZaResBuf> xd = zadb_navvcube::objectOf(view)->xData(ZaDbFileLiterals::kRegAppNavVCubeDisplay);
  ZaSmartPtr<ZaResBuf> value = xd ? xd->next() : ZaSmartPtr<ZaResBuf>();
  return value && value->restype() == 1070 ? value->getInt16() : zadb_navvcube::kDefault;
}

ZaResult ZaDbAbstractViewportData::setNavvcubedisplay(ZaRxObject* view, int value) const {
  // Checked before the cast, so a bad value gives an error code even for an object of the wrong
  // class.
  if (value < 0 || value > 3) return eOutOfRange;
  ZaDbObject* object = zadb_navvcube::objectOf(view);
  ZaSmartPtr<ZaResBuf> xd = object->xData(ZaDbFileLiterals::kRegAppNavVCubeDisplay);
  ZaSmartPtr<ZaResBuf> item = xd ? xd->next() : ZaSmartPtr<ZaResBuf>();
  // An existing 1070 item is changed in place. Otherwise a new one is linked behind the name item,
  // which is built first if the object has no data for this application: 1001 with the name, then
  // 1070 with the value.
  if (!item || item->restype() != 1070) {
    item = ZaResBuf::newRb(1070);
    if (!xd) {
      // Extended data must carry a registered application name, so the name is registered before
      // the data is attached. An object outside a database has nowhere to register it.
      if (ZaDbDatabase* db = object->database()) db->addRegApp(ZaDbFileLiterals::kRegAppNavVCubeDisplay);
      xd = ZaResBuf::newRb(1001);
      xd->setString(ZaDbFileLiterals::kRegAppNavVCubeDisplay);
    }
    xd->setNext(item.get());
  }
  item->setInt16(std::int16_t(value));
  // The chain is handed back to the object as a whole, for edited and newly built data alike.
  object->setXData(xd.get());
  return eOk;
}
