// The overrules that may take over entity operations (transformation,
// visibility, extents, grips, sub-entities, snapping, highlighting) and the
// grip-points protocol extension the base operations fall back on.
#pragma once

#include "runtime/rx/RxOverrule.h"
#include "runtime/base/ZaArray.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/entity/ZaDbUtils.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/base/ZaResult.h"

class ZaDbEntity;
class ZaGeExtents3d;
class ZaGeMatrix3d;
class ZaGePlane;
class ZaGeVector3d;

/// Each default of the overrules below passes the call on to the next
/// applicable overrule of its kind, and at the end of the chain to the
/// entity's own sub operation.
class ZaDbTransformOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTransformOverrule);
  virtual ZaResult transformBy(ZaDbEntity* subject, const ZaGeMatrix3d& m);
  virtual ZaResult getTransformedCopy(const ZaDbEntity* subject, const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy);
  virtual ZaResult explode(const ZaDbEntity* subject, ZaArray<ZaRxObjectPtr>& pieces);
  virtual bool cloneMeForDragging(ZaDbEntity* subject);
  virtual bool hideMeForDragging(const ZaDbEntity* subject);
};

class ZaDbVisibilityOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbVisibilityOverrule);
  virtual int visibility(const ZaDbEntity* subject);
  virtual ZaResult setVisibility(ZaDbEntity* subject, int visibility, bool doSubents);
};

class ZaDbGeometryOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGeometryOverrule);
  virtual ZaResult getGeomExtents(const ZaDbEntity* subject, ZaGeExtents3d& extents);
  virtual ZaResult intersectWith(const ZaDbEntity* subject, const ZaDbEntity* other, ZaDb::Intersect type,
                                 ZaGePoint3dArray& points, ZaGsMarker thisMarker, ZaGsMarker otherMarker);
  virtual ZaResult intersectWith(const ZaDbEntity* subject, const ZaDbEntity* other, ZaDb::Intersect type,
                                 const ZaGePlane& projPlane, ZaGePoint3dArray& points, ZaGsMarker thisMarker,
                                 ZaGsMarker otherMarker);
};

class ZaDbGripOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGripOverrule);
  virtual ZaResult getGripPoints(const ZaDbEntity* subject, ZaGePoint3dArray& points);
  virtual ZaResult moveGripPointsAt(ZaDbEntity* subject, const ZaArray<int>& indices, const ZaGeVector3d& offset);
  virtual ZaResult getStretchPoints(const ZaDbEntity* subject, ZaGePoint3dArray& points);
  virtual ZaResult moveStretchPointsAt(ZaDbEntity* subject, const ZaArray<int>& indices, const ZaGeVector3d& offset);
};

// TODO-INTEGRATION: waits for the entity's sub-entity editing (deleting,
// adding and transforming sub-entity paths, their grips, extents, grip
// status and class ids), whose overrule operations join here.
class ZaDbSubentityOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSubentityOverrule);
  virtual ZaResult getSubentPathsAtGsMarker(const ZaDbEntity* subject, ZaDb::SubentType type, ZaGsMarker marker,
                                            const ZaGePoint3d& pickPoint, const ZaGeMatrix3d& viewXform,
                                            ZaDbFullSubentPathArray& paths,
                                            const ZaArray<ZaDbObjectId>* entAndInsertStack);
  virtual ZaResult getGsMarkersAtSubentPath(const ZaDbEntity* subject, const ZaDbFullSubentPath& path,
                                            ZaArray<ZaGsMarker>& markers);
  virtual ZaSmartPtr<ZaDbEntity> subentPtr(const ZaDbEntity* subject, const ZaDbFullSubentPath& path);
  virtual ZaResult deleteSubentPaths(ZaDbEntity* subject, const ZaDbFullSubentPathArray& paths);
  virtual ZaResult getCompoundObjectTransform(const ZaDbEntity* subject, ZaGeMatrix3d& m);
};

class ZaDbOsnapOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbOsnapOverrule);
  virtual ZaResult getOsnapPoints(const ZaDbEntity* subject, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points);
  virtual ZaResult getOsnapPoints(const ZaDbEntity* subject, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                                  const ZaGeMatrix3d& insertionXform);
  virtual bool isContentSnappable(const ZaDbEntity* subject);
};

/// Highlighting: the default calls the next overrule, then always the
/// entity's own highlighting.
class ZaDbHighlightOverrule : public ZaRxOverrule {
 public:
  ZA_DECLARE_MEMBERS(ZaDbHighlightOverrule);
  virtual ZaResult highlight(const ZaDbEntity* subject, bool doIt);
};

/// Grip and stretch points of entity classes that have no operations of
/// their own; every default answers eNotImplementedYet.
class ZaDbGripPointsPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbGripPointsPE);
  virtual ZaResult getGripPoints(const ZaDbEntity* entity, ZaGePoint3dArray& points) const;
  virtual ZaResult moveGripPointsAt(ZaDbEntity* entity, const ZaArray<int>& indices,
                                    const ZaGeVector3d& offset) const;
  virtual ZaResult getStretchPoints(const ZaDbEntity* entity, ZaGePoint3dArray& points) const;
  virtual ZaResult moveStretchPointsAt(ZaDbEntity* entity, const ZaArray<int>& indices,
                                       const ZaGeVector3d& offset) const;
  /// Appends the entity's snap points of `mode` near `pickPoint`.
  virtual ZaResult getOsnapPoints(const ZaDbEntity* entity, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points) const;
  /// The form above; the insertion transform is not used.
  virtual ZaResult getOsnapPoints(const ZaDbEntity* entity, ZaDb::OsnapMode mode, ZaGsMarker marker,
                                  const ZaGePoint3d& pickPoint, const ZaGePoint3d& lastPoint,
                                  const ZaGeMatrix3d& viewXform, ZaGePoint3dArray& points,
                                  const ZaGeMatrix3d& insertionXform) const;
};
