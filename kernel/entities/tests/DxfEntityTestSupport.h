// Helpers of the DXF tests that read drawings into real entities: the
// runtime with the entity classes registered, and the entities of every
// block counted through the block records.
#pragma once

#include <map>
#include <string>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "gi/vectorizer/GiModule.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/curves/ZaDbCircle.h"
#include "database/objects/ZaDbColor.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbHelix.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/text/ZaDbMText.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/polylines/ZaDbPolyFaceMesh.h"
#include "entities/polylines/ZaDbPolygonMesh.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbRay.h"
#include "entities/curves/ZaDbSpline.h"
#include "entities/text/ZaDbText.h"
#include "entities/curves/ZaDbTrace.h"

/// The DXF runtime with the entity classes in the order their module
/// registers them.
/// The geometry-interface module loaded for the runtime's life: saves to
/// older versions explode entities through its vectorizer.
struct DxfGiModuleScope {
  DxfGiModuleScope() { zagiInitialize(); }
  ~DxfGiModuleScope() { zagiUninitialize(); }
  DxfGiModuleScope(const DxfGiModuleScope&) = delete;
  DxfGiModuleScope& operator=(const DxfGiModuleScope&) = delete;
};

/// The entities module's services (explode, the pieces an older version
/// takes in an entity's place) without its class registration, loaded for
/// the scope as a host that saves drawings has them.
struct DxfEntityServicesModule : ZaDbEntitiesModule {
  void initApp() override {}
  void uninitApp() override {}
};
struct DxfEntityServicesScope {
  DxfEntityServicesScope() {
    zarxDynamicLinker()->loadModuleObj(ZaRxStaticModule<DxfEntityServicesModule>::createModule(L"KV_DbEntities.qx"),
                                       false);
  }
  ~DxfEntityServicesScope() { zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"); }
  DxfEntityServicesScope(const DxfEntityServicesScope&) = delete;
  DxfEntityServicesScope& operator=(const DxfEntityServicesScope&) = delete;
};

struct DxfEntityRuntime : DxfRuntime {
  DxfGiModuleScope gi;
  ScopedRxClass<ZaDbColor> color;
  ScopedRxClass<ZaDbCurve> curve;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> attributeDefinition;
  ScopedRxClass<ZaDbVertex> vertex;
  ScopedRxClass<ZaDb2dVertex> vertex2d;
  ScopedRxClass<ZaDb3dPolylineVertex> vertex3d;
  ScopedRxClass<ZaDbPolygonMeshVertex> meshVertex;
  ScopedRxClass<ZaDbPolyFaceMeshVertex> faceVertex;
  ScopedRxClass<ZaDbFaceRecord> faceRecord;
  ScopedRxClass<ZaDb2dPolyline> polyline2d;
  ScopedRxClass<ZaDb3dPolyline> polyline3d;
  ScopedRxClass<ZaDbArc> arc;
  ScopedRxClass<ZaDbCircle> circle;
  ScopedRxClass<ZaDbLine> line;
  ScopedRxClass<ZaDbPoint> point;
  ScopedRxClass<ZaDbFace> face;
  ScopedRxClass<ZaDbPolyFaceMesh> polyFaceMesh;
  ScopedRxClass<ZaDbPolygonMesh> polygonMesh;
  ScopedRxClass<ZaDbSolid> solid;
  ScopedRxClass<ZaDbTrace> trace;
  ScopedRxClass<ZaDbEllipse> ellipse;
  ScopedRxClass<ZaDbSpline> spline;
  ScopedRxClass<ZaDbRay> ray;
  ScopedRxClass<ZaDbXline> xline;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbPolyline> lwpolyline;
  ScopedRxClass<ZaDbHelix> helix;
};

/// The record name of an entity: the file's for a stand-in, else its
/// class's DXF name.
inline std::string dxfRecordNameOf(const ZaDbObject* object) {
  if (const ZaDxfRecordData* data = zadbDxfRecordDataOf(object)) return data->recordName();
  return std::string((const char*)object->isA()->dxfName());
}

/// Entities per (block name in upper case, record name), walked through
/// the block table's records and their iterators; the attributes and
/// sequence end of a block reference count in its block.
inline std::map<std::pair<std::string, std::string>, int> containerEntityCounts(ZaDbDatabase* db) {
  std::map<std::pair<std::string, std::string>, int> counts;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  if (!blocks) return counts;
  for (auto it = blocks->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block) continue;
    ZaString upper = block->getName();
    upper.makeUpper();
    std::string name((const char*)upper);
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbEntity> entity = e->entity(ZaDb::kForRead);
      if (!entity) continue;
      ++counts[{name, dxfRecordNameOf(entity.get())}];
      auto* chain = dynamic_cast<ZaEntitySeqEndContainer*>(ZaDbSystemInternals::getImpl(entity.get()));
      if (!chain || zadbDxfRecordDataOf(entity.get())) continue;
      for (auto s = chain->newIterator(); !s->done(); s->step())
        if (ZaSmartPtr<ZaDbEntity> sub = s->entity(ZaDb::kForRead)) ++counts[{name, dxfRecordNameOf(sub.get())}];
      if (!chain->getSeqEndId().isNull()) ++counts[{name, "SEQEND"}];
    }
  }
  return counts;
}
