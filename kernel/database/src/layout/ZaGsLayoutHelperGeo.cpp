// Geographic data seen from the layout helpers: whether the marker shows,
// and whether a view shows map data.
#include "database/layout/ZaGsLayoutHelperImpl.h"

#include "runtime/gi/RxRootInterfaces.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/root/ZaDbFileLiterals.h"

namespace zadb_gs_geo {

ZaSmartPtr<ZaDbDictionary> openDictionary(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

}  // namespace zadb_gs_geo

bool zaGsGeoMarkerVisible(const ZaDbDatabase* db) {
  return db && ZaDbDatabaseImpl::getImpl(db)->getGEOMARKERVISIBILITY() != 0;
}

bool zaGsGeoMapModeOn(const ZaGsView* view) {
  ZaSmartPtr<ZaDbObject> object;
  const ZaDbObjectId viewportId(view->viewportObjectId());
  if (viewportId.isNull() || viewportId.openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionary> ext = zadb_gs_geo::openDictionary(object->extensionDictionary());
  ZaSmartPtr<ZaDbDictionary> vars = ext ? zadb_gs_geo::openDictionary(ext->getAt(ZaDbFileLiterals::kVariableDictionary))
                                        : ZaSmartPtr<ZaDbDictionary>();
  ZaSmartPtr<ZaDbObject> var;
  if (!vars || vars->getAt(ZaDbFileLiterals::kGeoMapModeVar).openObject(var, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbDictionaryVar> mode = ZaDbDictionaryVar::cast(var.get());
  int value = 0;
  return mode && mode->valueAs(value) && value != 0;
}

void ZaGsViewUpdateParameters::set(const ZaGsView& view) {
  m_position = view.position();
  m_target = view.target();
  m_upVector = view.upVector();
  m_fieldWidth = view.fieldWidth();
  m_fieldHeight = view.fieldHeight();
  m_perspective = view.isPerspective();
}

namespace zadb_gs_geo {
// Coordinate by coordinate, with no tolerance at all (a squared distance
// would lose the smallest moves).
template <class T>
bool sameCoordinates(const T& a, const T& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace zadb_gs_geo

bool ZaGsViewUpdateParameters::isUpToDate(const ZaGsView& view) const {
  using zadb_gs_geo::sameCoordinates;
  return sameCoordinates(m_position, view.position()) && sameCoordinates(m_target, view.target()) &&
         sameCoordinates(m_upVector, view.upVector()) && m_fieldWidth == view.fieldWidth() &&
         m_fieldHeight == view.fieldHeight() && m_perspective == view.isPerspective();
}
