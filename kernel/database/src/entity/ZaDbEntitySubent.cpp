// The defaults of the entity's subentity operations (the entry points,
// which overrules may take over, are with the overrules).
#include "database/entity/ZaDbEntity.h"

ZaResult ZaDbEntity::subGetSubentPathsAtGsMarker(ZaDb::SubentType, ZaGsMarker, const ZaGePoint3d&,
                                                 const ZaGeMatrix3d&, ZaDbFullSubentPathArray&,
                                                 const ZaArray<ZaDbObjectId>*) const {
  return eNotApplicable;
}

ZaResult ZaDbEntity::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath&, ZaArray<ZaGsMarker>&) const {
  return eNotApplicable;
}

ZaResult ZaDbEntity::subDeleteSubentPaths(const ZaDbFullSubentPathArray&) { return eNotApplicable; }

ZaSmartPtr<ZaDbEntity> ZaDbEntity::subSubentPtr(const ZaDbFullSubentPath&) const { return {}; }
