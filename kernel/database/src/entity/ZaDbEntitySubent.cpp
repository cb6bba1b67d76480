// The entity's subentity entry points and their defaults.
#include "database/entity/ZaDbEntity.h"

ZaResult ZaDbEntity::getSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                              const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                              const ZaArray<ZaDbObjectId>* entAndInsertStack) const {
  return subGetSubentPathsAtGsMarker(type, marker, pickPoint, viewXform, paths, entAndInsertStack);
}

ZaResult ZaDbEntity::getGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  return subGetGsMarkersAtSubentPath(path, markers);
}

ZaSmartPtr<ZaDbEntity> ZaDbEntity::subentPtr(const ZaDbFullSubentPath& path) const { return subSubentPtr(path); }

ZaResult ZaDbEntity::subGetSubentPathsAtGsMarker(ZaDb::SubentType, ZaGsMarker, const ZaGePoint3d&,
                                                 const ZaGeMatrix3d&, ZaDbFullSubentPathArray&,
                                                 const ZaArray<ZaDbObjectId>*) const {
  return eNotApplicable;
}

ZaResult ZaDbEntity::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath&, ZaArray<ZaGsMarker>&) const {
  return eNotApplicable;
}

ZaSmartPtr<ZaDbEntity> ZaDbEntity::subSubentPtr(const ZaDbFullSubentPath&) const { return {}; }
