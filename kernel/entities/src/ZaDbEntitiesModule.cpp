// The entities module: registration of the classes of this library.
#include "ZaDbEntitiesModule.h"

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbAuditController.h"

#include <iterator>

#include "ZaDb2dPolyline.h"
#include "ZaDb3dPolyline.h"
#include "ZaDbArc.h"
#include "ZaDbAttribute.h"
#include "ZaDbAttributeDefinition.h"
#include "ZaDbCircle.h"
#include "ZaDbCurve.h"
#include "ZaDbCurveIntersectionPE.h"
#include "ZaDbEllipse.h"
#include "ZaDbFace.h"
#include "ZaDbMInsertBlock.h"
#include "ZaDbHatch.h"
#include "ZaDbHatchBasePE.h"
#include "ZaDbHatchXDataFiler.h"
#include "ZaDbHatchPatternManager.h"
#include "ZaDbHelix.h"
#include "ZaDbLine.h"
#include "ZaDbMText.h"
#include "ZaDbPoint.h"
#include "ZaDbPolyFaceMesh.h"
#include "ZaDbPolygonMesh.h"
#include "ZaDbPolyline.h"
#include "ZaDbRay.h"
#include "ZaDbSpline.h"
#include "ZaDbText.h"
#include "ZaDbArrowHead.h"
#include "ZaDbBreakData.h"
#include "ZaDbDimAssoc.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "ZaDbDimensionKinds.h"
#include "ZaDbFcf.h"
#include "database/objects/ZaDbFieldList.h"
#include "ZaDbFcfObjectContextData.h"
#include "ZaDbDimensionContextPE.h"
#include "ZaDbDimensionObjectContextData.h"
#include "ZaDbGeomRef.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "ZaDbTrace.h"
#include "ZaDbTextObjectContextData.h"
#include "ZaDbMTextObjectContextData.h"
#include "ZaDbTextContextPE.h"
#include "ZaDbAnnotativeObjectPEImpl.h"
#include "ZaDbHatchScaleContextData.h"
#include "ZaDbDimensionRecomputePE.h"
#include "ZaDbMTextPropertiesAttachment.h"

// Drives the registration of the library's classes from one constexpr table of paired functions,
// which start-up walks forwards and shutdown walks backwards. Once the whole table is registered,
// start-up hands two callbacks to other parts of the library and attaches two watchers. Shutdown
// takes these four steps back in reverse before the first class is unregistered, so no hook is
// left pointing at a class that is gone. The remaining functions pass an audit on, allocate an
// audit record and load the module by name.
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDbEntitiesModule)

namespace {
// One row of the table. Plain function pointers let a single loop drive classes of unrelated
// types, and they keep the table a compile-time constant. Both pointers are called without a null
// check, so a row must fill in both.
struct ZaEntModClassEntry {
  void (*init)();
  void (*uninit)();
};
// Builds the row for class C. The lambdas capture nothing, so they convert to plain function
// pointers. They also allow an rxInit that takes a defaulted parameter, as the entity macro
// defines it, which could not be stored directly as a pointer to a function without parameters.
template <class C>
constexpr ZaEntModClassEntry zaEntModEntry() {
  return {[] { C::rxInit(); }, [] { C::rxUninit(); }};
}

// Abstract bases first, then the built-in entities in ascending order of
// their DWG class numbers (text 1, attribute 2, attribute definition 3, arrayed insert 8, 2D vertex 10, 3D vertex 11, mesh vertex 12, polyface vertex 13, face record 14, 2D polyline 15, 3D polyline 16, arc 17, circle 18, line 19, point 27, face 28, polyface mesh 29, polygon mesh 30, solid 31,
// trace 32, ellipse 35, spline 36, ray 40, xline 41, MText 44, lightweight polyline 77, hatch 78, with its base extension and its extended-data filer), the pattern manager, the helix, then the curve and join extensions.
constexpr ZaEntModClassEntry kZaEntModClasses[] = {
    zaEntModEntry<ZaDbCurve>(),   zaEntModEntry<ZaDbText>(), zaEntModEntry<ZaDbAttribute>(), zaEntModEntry<ZaDbAttributeDefinition>(), zaEntModEntry<ZaDbMInsertBlock>(), zaEntModEntry<ZaDbVertex>(),  zaEntModEntry<ZaDb2dVertex>(), zaEntModEntry<ZaDb3dPolylineVertex>(), zaEntModEntry<ZaDbPolygonMeshVertex>(), zaEntModEntry<ZaDbPolyFaceMeshVertex>(),
    zaEntModEntry<ZaDbFaceRecord>(),
    zaEntModEntry<ZaDb2dPolyline>(), zaEntModEntry<ZaDb3dPolyline>(), zaEntModEntry<ZaDbArc>(),   zaEntModEntry<ZaDbCircle>(),
    zaEntModEntry<ZaDbLine>(),    zaEntModEntry<ZaDbPoint>(), zaEntModEntry<ZaDbFace>(), zaEntModEntry<ZaDbPolyFaceMesh>(), zaEntModEntry<ZaDbPolygonMesh>(),  zaEntModEntry<ZaDbSolid>(),
    zaEntModEntry<ZaDbTrace>(),   zaEntModEntry<ZaDbEllipse>(), zaEntModEntry<ZaDbSpline>(), zaEntModEntry<ZaDbRay>(), zaEntModEntry<ZaDbXline>(), zaEntModEntry<ZaDbMText>(), zaEntModEntry<ZaDbPolyline>(),
    zaEntModEntry<ZaDbHatch>(), zaEntModEntry<ZaDbHatchBasePEAttachment>(), zaEntModEntry<HatchXDataFiler>(), zaEntModEntry<ZaHatchPatternManager>(),
    zaEntModEntry<ZaDbDimension>(), zaEntModEntry<ZaDbOrdinateDimension>(), zaEntModEntry<ZaDbRotatedDimension>(), zaEntModEntry<ZaDbAlignedDimension>(), zaEntModEntry<ZaDb3PointAngularDimension>(), zaEntModEntry<ZaDb2LineAngularDimension>(), zaEntModEntry<ZaDbRadialDimension>(), zaEntModEntry<ZaDbDiametricDimension>(), zaEntModEntry<ZaDbArcDimension>(), zaEntModEntry<ZaDbRadialDimensionLarge>(), zaEntModEntry<ZaDbFcf>(),
    zaEntModEntry<ZaDbHelix>(), zaEntModEntry<ZaDbCurvePE>(), zaEntModEntry<ZaDbJoinEntityPE>(),
    zaEntModEntry<ZaDbSplinePE>(),
    zaEntModEntry<ZaDbCurveIntersectionPEAttachment>(),
    // The geometry references, until the associative framework's module registers them.
    zaEntModEntry<ZaDbGeomRef>(), zaEntModEntry<ZaDbSubentRef>(), zaEntModEntry<ZaDbFaceRef>(), zaEntModEntry<ZaDbEdgeRef>(), zaEntModEntry<ZaDbVertexRef>(), zaEntModEntry<ZaDbPathRef>(), zaEntModEntry<ZaDbVectorRef>(), zaEntModEntry<ZaDbCoordSystemRef>(),
    zaEntModEntry<ZaDbTextObjectContextData>(),
    zaEntModEntry<ZaDbHatchScaleContextData>(), zaEntModEntry<ZaDbHatchViewContextData>(), zaEntModEntry<ZaDbHatchContextPEAttachment>(),
    zaEntModEntry<ZaDbDimAssoc>(), zaEntModEntry<ZaDbPointRef>(), zaEntModEntry<ZaDbOsnapPointRef>(),
    zaEntModEntry<ZaDbBreakPointRef>(), zaEntModEntry<ZaDbBreakData>(), zaEntModEntry<ZaDbBreakDataWatcherPE>(),
    zaEntModEntry<ZaDbDimensionWatcherPE>(),
    zaEntModEntry<ZaDbDimensionRecomputePE>(),
    zaEntModEntry<ZaDbMTextAttributeObjectContextData>(),
    zaEntModEntry<ZaDbMTextObjectContextData>(),
    zaEntModEntry<ZaDbTextContextPEAttachment>(),
    zaEntModEntry<ZaDbTextAnnotativePEAttachment>(),
    zaEntModEntry<ZaDbMTextPropertiesAttachment>(),
    zaEntModEntry<ZaDbFieldList>(),
    zaEntModEntry<ZaDbDimensionObjectContextData>(), zaEntModEntry<ZaDbAlignedDimensionObjectContextData>(),
    zaEntModEntry<ZaDbAngularDimensionObjectContextData>(), zaEntModEntry<ZaDbDiametricDimensionObjectContextData>(),
    zaEntModEntry<ZaDbOrdinateDimensionObjectContextData>(), zaEntModEntry<ZaDbRadialDimensionObjectContextData>(),
    zaEntModEntry<ZaDbRadialDimensionLargeObjectContextData>(), zaEntModEntry<ZaDbFcfObjectContextData>(),
    zaEntModEntry<ZaDbDimensionContextPEAttachment>(),
    // The class a lights provider module derives from.
    zaEntModEntry<ZaAveModule>(),
};
}  // namespace

// Registers the rows in table order, all or none. The order matters because the entity macro
// passes the parent's descriptor when it creates a class, so a new row belongs after the row of
// its parent. A class may appear only once, since that macro throws when the descriptor already
// exists.
void ZaDbEntitiesModule::initApp() {
  // Counts the rows that finished registering. It is declared outside the try block so that the
  // handler can still read it.
  std::size_t done = 0;
  try {
    // The counter moves on only after init returns. If the row at index 5 throws, done is still 5,
    // and the handler unregisters rows 4 down to 0 but leaves row 5 alone, because it never
    // completed.
    for (; done < std::size(kZaEntModClasses); ++done) kZaEntModClasses[done].init();
  } catch (...) {
    while (done-- > 0) kZaEntModClasses[done].uninit();
    // The caller still sees the original exception, and the hooks below are not installed after a
    // failed registration.
    throw;
  }
  // The hooks follow the loop because they lead into code of this module that may need the
  // registered classes.
  ZaDmUtil::setArrowHeadCreator(&zaDbCreateArrowHead);
  ZaDbDimStyleTableRecordImpl::setTextCoder(&ZaDbMTextImpl::correctMTextCoding);
  ZaDbBreakDataWatcherPE::attach();
  ZaDbDimensionWatcherPE::attach();
}

// Mirrors initApp step by step. Watchers go first, then the callbacks, and the classes last; a
// hook added to initApp needs its counterpart here, at the opposite position.
void ZaDbEntitiesModule::uninitApp() {
  ZaDbDimensionWatcherPE::detach();
  ZaDbBreakDataWatcherPE::detach();
  ZaDbDimStyleTableRecordImpl::setTextCoder(nullptr);
  ZaDmUtil::setArrowHeadCreator(nullptr);
  // Walking backwards removes derived classes before the parents they were registered with, just
  // as the handler in initApp does.
  for (auto c = std::rbegin(kZaEntModClasses); c != std::rend(kZaEntModClasses); ++c) c->uninit();
}

void ZaDbEntitiesModule::AuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) { exAuditDatabase(db, info); }

// The record comes from a plain new and is returned as a raw pointer; nothing here keeps track of
// it.
ZaAuditInfo* ZaDbEntitiesModule::CreateAuditInfo() { return new ZaAuditInfo; }

// Gives the loader both the module's file name and the function that creates the module object.
ZaRxModule* zarxLoadDbEntitiesModuleInternal() {
  return zarxLoadModuleInternal(L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule);
}
