// What the drawing library asks of the entities module ("KV_DbEntities"),
// which it reaches by name: exploding entities into simpler ones, and the
// audit information of a recovery.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "database/object/ZaDbObjectId.h"
#include "runtime/rx/ZaError.h"
#include "runtime/base/ZaResult.h"

class ZaAuditInfo;
class ZaGePoint3d;
class ZaDbBlockReference;
class ZaDbDatabase;
class ZaDbEntity;
class ZaDbObject;
class ZaDbViewport;
class ZaRxClass;

/// The services the entities module object offers beside being a module.
class ZaDbEntitiesServices {
 public:
  virtual ~ZaDbEntitiesServices() = default;
  /// The entity as simpler entities in world coordinates.
  virtual ZaResult Explode(const ZaDbEntity* entity, ZaArray<ZaRxObjectPtr>& pieces) = 0;
  /// The geometry of the reference's block in world coordinates, the
  /// attributes as text.
  virtual ZaResult ExplodeBlockRefGeometry(const ZaDbBlockReference* ref, ZaArray<ZaRxObjectPtr>& pieces) = 0;
  /// What a paper-space viewport shows of model space, in paper space.
  virtual ZaResult ExplodeViewportGeometry(const ZaDbViewport*, const ZaArray<ZaRxClass*>&, ZaArray<ZaRxObjectPtr>&) {
    return eNotImplementedYet;
  }
  /// The entity as entities an R12 file holds, sampled at `deviations`
  /// (one per deviation type); nothing appended when none are made.
  virtual void ExplodeAsR12(const ZaDbEntity*, const ZaGeDoubleArray&, ZaArray<ZaRxObjectPtr>&) {}
  /// Rebuilds the annotative form of a decomposed object through the
  /// `compose` of its object-context extension; nothing without one
  /// (ZaDbBlockReferenceCompose.cpp).
  virtual void AnnotativeObject_composeBlockReference(ZaDbObject* object);
  /// Makes sure the current table style names a table style
  /// (`zadbVerifyDefTableStyle`).
  virtual void VerifyDefTableStyle(ZaDbDatabase* db);
  /// Makes sure the current multileader style names one, reporting to the
  /// audit information when given (`zadbVerifyDefMLeaderStyle`).
  virtual void VerifyDefMLeaderStyle(ZaDbDatabase* db, ZaAuditInfo* info);
  /// Evaluates the drawing's fields for `context` (4 before plotting):
  /// its field list, loaded external references and child fields.
  virtual ZaResult evaluateFields(ZaDbDatabase*, int) { return eNotImplementedYet; }
  /// Audits the whole database, repairing when the audit information asks
  /// for it.
  virtual void AuditDatabase(ZaDbDatabase*, ZaAuditInfo*) { throw ZaError(eNotImplementedYet); }
  /// A new audit information for a drawing's audit or recovery; the
  /// caller owns it. Null from a module that makes none.
  virtual ZaAuditInfo* CreateAuditInfo() { return nullptr; }
  /// A new line from `start` to `end`, in no database and with default
  /// properties; null from a module that makes none.
  virtual ZaRxObjectPtr createDbLine(const ZaGePoint3d&, const ZaGePoint3d&) { return ZaRxObjectPtr(); }
  /// The vertices of the polyline `polylineId`, transformed by `xform` and
  /// taken to 2D, as a clip boundary (clipped to `clipPolygon` when that is
  /// not empty).
  virtual ZaResult GenerateClipBoundaryFromPline(const ZaDbObjectId&, ZaGePoint2dArray&, ZaGeMatrix3d,
                                                 ZaGePoint2dArray) {
    return eNotImplementedYet;
  }
  /// The transform from the viewport's model-space world coordinates to
  /// paper-space world coordinates; by default the viewport's own view
  /// (ZaDbGeometrySelection.cpp).
  virtual ZaGeMatrix3d MsWcsToPsWcs(const ZaDbViewport* viewport);
};

/// The services of "KV_DbEntities", loaded when needed; null when the
/// module does not load or offers none.
ZaDbEntitiesServices* zadbEntitiesServices();
