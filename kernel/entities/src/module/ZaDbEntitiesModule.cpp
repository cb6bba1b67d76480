// The entities module: registration of the classes of this library.
#include "entities/module/ZaDbEntitiesModule.h"

#include "database/root/ZaAuditInfo.h"
#include "database/database/ZaDbAuditController.h"
#include "database/editor/ZaDbCommandContext.h"

#include <iterator>

#include "entities/polylines/ZaDb2dPolyline.h"
#include "entities/polylines/ZaDb3dPolyline.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbCurve.h"
#include "entities/curves/ZaDbCurveIntersectionPE.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/module/ZaDbMInsertBlock.h"
#include "entities/mline/ZaDbMline.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "entities/shape/ZaDbShape.h"
#include "entities/section/ZaDbSection.h"
#include "entities/section/ZaDbSectionManager.h"
#include "entities/section/ZaDbSectionSettings.h"
#include "entities/section/ZaGiSectionGeometryManagerImpl.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "entities/arctext/ZaDbArcAlignedText.h"
#include "entities/rtext/RText.h"
#include "entities/underlay/ZaDbDgnUnderlayItem.h"
#include "entities/underlay/ZaDbNavisworksDefinition.h"
#include "entities/underlay/ZaDbNavisworksReference.h"
#include "entities/underlay/ZaDbUnderlayDefinition.h"
#include "entities/underlay/ZaDbUnderlayReference.h"
#include "entities/hatch/ZaDbHatchBasePE.h"
#include "entities/hatch/ZaDbHatchXDataFiler.h"
#include "entities/hatch/ZaDbHatchPatternManager.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/rx/RxInit.h"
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
#include "entities/dimensions/ZaDbArrowHead.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimAssoc.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/leaders/ZaDbLeader.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/mleader/ZaDbMLeaderRecomputePE.h"
#include "database/objects/ZaDbFieldList.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaDuDavedoziverInterfacePE.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/fields/ZaFieldValue.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/dimensions/ZaDbDimensionContextPE.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/module/ZaDbGeomRef.h"
#include "database/sysvars/ZaDmUtil.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/tables/ZaDbCellStyleMap.h"
#include "entities/tables/ZaDbDataLink.h"
#include "database/objects/ZaDbTableStyle.h"
#include "entities/tables/ZaDbDataTable.h"
#include "entities/tables/ZaDbLinkedTableData.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableContent.h"
#include "entities/tables/ZaDbTableIterator.h"
#include "entities/tables/ZaDbTableTemplate.h"
#include "entities/tables/ZaDbTableGeometry.h"
#include "entities/text/ZaDbTextObjectContextData.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "entities/text/ZaDbTextContextPE.h"
#include "entities/text/ZaDbAnnotativeObjectPEImpl.h"
#include "entities/hatch/ZaDbHatchScaleContextData.h"
#include "entities/dimensions/ZaDbDimensionRecomputePE.h"
#include "entities/text/ZaDbMTextPropertiesAttachment.h"
#include "entities/geomarker/ZaDbGeoPositionMarker.h"
#include "entities/viewstyle/ZaDbDetailViewStyle.h"
#include "entities/viewstyle/ZaDbSectionViewStyle.h"

// Brings the entity library up and down inside the runtime. One constant table pairs a start and a
// stop function for each registration; initApp runs the starts from the first entry to the last,
// and uninitApp runs the stops from the last to the first. After the classes, initApp hands
// function pointers to the database classes, so that they can reach entity code, and uninitApp
// sets them back to null before the classes go. The remaining methods forward to free functions or
// make single objects for their callers.
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDbEntitiesModule)

namespace {
// A start and a stop function held as plain pointers, so that the table can be a compile-time
// constant and can also take free functions. Two entries need this: the graphics data of
// arc-aligned text and the collection of live drawings are not classes with an rxInit.
struct ZaEntModClassEntry {
  void (*init)();
  void (*uninit)();
};
// The two lambdas capture nothing, which is why they convert to plain function pointers. Calling
// rxInit and rxUninit inside them, instead of taking their addresses, also keeps the table
// indifferent to default arguments or return values of these functions.
template <class C>
constexpr ZaEntModClassEntry zaEntModEntry() {
  return {[] { C::rxInit(); }, [] { C::rxUninit(); }};
}

// Abstract bases first, then the built-in entities in ascending order of
// their DWG class numbers (text 1, attribute 2, attribute definition 3, arrayed insert 8, 2D vertex 10, 3D vertex 11, mesh vertex 12, polyface vertex 13, face record 14, 2D polyline 15, 3D polyline 16, arc 17, circle 18, line 19, point 27, face 28, polyface mesh 29, polygon mesh 30, solid 31,
// trace 32, shape 33, ellipse 35, spline 36, ray 40, xline 41, MText 44, multiline 47, lightweight polyline 77, hatch 78, with its base extension and its extended-data filer), the pattern manager, the helix, then the curve and join extensions.
constexpr ZaEntModClassEntry kZaEntModClasses[] = {
    zaEntModEntry<ZaDbCurve>(),   zaEntModEntry<ZaDbText>(), zaEntModEntry<ZaDbAttribute>(), zaEntModEntry<ZaDbAttributeDefinition>(), zaEntModEntry<ZaDbMInsertBlock>(), zaEntModEntry<ZaDbVertex>(),  zaEntModEntry<ZaDb2dVertex>(), zaEntModEntry<ZaDb3dPolylineVertex>(), zaEntModEntry<ZaDbPolygonMeshVertex>(), zaEntModEntry<ZaDbPolyFaceMeshVertex>(),
    zaEntModEntry<ZaDbFaceRecord>(),
    zaEntModEntry<ZaDb2dPolyline>(), zaEntModEntry<ZaDb3dPolyline>(), zaEntModEntry<ZaDbArc>(),   zaEntModEntry<ZaDbCircle>(),
    zaEntModEntry<ZaDbLine>(),    zaEntModEntry<ZaDbPoint>(), zaEntModEntry<ZaDbFace>(), zaEntModEntry<ZaDbPolyFaceMesh>(), zaEntModEntry<ZaDbPolygonMesh>(),  zaEntModEntry<ZaDbSolid>(),
    zaEntModEntry<ZaDbTrace>(),   zaEntModEntry<ZaDbShape>(), zaEntModEntry<ZaDbEllipse>(), zaEntModEntry<ZaDbSpline>(), zaEntModEntry<ZaDbRay>(), zaEntModEntry<ZaDbXline>(), zaEntModEntry<ZaDbMText>(), zaEntModEntry<ZaDbMline>(), zaEntModEntry<ZaDbPolyline>(),
    zaEntModEntry<ZaDbHatch>(), zaEntModEntry<ZaDbHatchBasePEAttachment>(), zaEntModEntry<HatchXDataFiler>(), zaEntModEntry<ZaHatchPatternManager>(),
    zaEntModEntry<ZaDbDimension>(), zaEntModEntry<ZaDbOrdinateDimension>(), zaEntModEntry<ZaDbRotatedDimension>(), zaEntModEntry<ZaDbAlignedDimension>(), zaEntModEntry<ZaDb3PointAngularDimension>(), zaEntModEntry<ZaDb2LineAngularDimension>(), zaEntModEntry<ZaDbRadialDimension>(), zaEntModEntry<ZaDbDiametricDimension>(), zaEntModEntry<ZaDbArcDimension>(), zaEntModEntry<ZaDbRadialDimensionLarge>(), zaEntModEntry<ZaDbFcf>(), zaEntModEntry<ZaDbLeader>(),
    // The MPolygon fills through a hatch of its own, so it follows the hatch.
    zaEntModEntry<ZaDbMPolygon>(),
    // Arc-aligned text follows arcs, so it follows the arc.
    zaEntModEntry<ZaDbArcAlignedText>(), ZaEntModClassEntry{zaDbArcAlignedTextAttachGrData, zaDbArcAlignedTextDetachGrData},
    // Underlay definitions, then the references that draw them.
    zaEntModEntry<ZaDbUnderlayDefinition>(), zaEntModEntry<ZaDbPdfDefinition>(), zaEntModEntry<ZaDbDwfDefinition>(),
    zaEntModEntry<ZaDbDgnDefinition>(), zaEntModEntry<ZaDbNavisworksDefinition>(), zaEntModEntry<ZaDbDgnUnderlayItem>(),
    zaEntModEntry<ZaDbUnderlayReference>(), zaEntModEntry<ZaDbPdfReference>(),
    zaEntModEntry<ZaDbDwfReference>(), zaEntModEntry<ZaDbDgnReference>(), zaEntModEntry<ZaDbNavisworksReference>(),
    // The abstract frame, then the OLE frames of DWG types 43 and 74.
    zaEntModEntry<ZaDbFrame>(), zaEntModEntry<ZaDbOleFrame>(), zaEntModEntry<ZaDbOle2Frame>(),
    // Section settings and the manager, then the sections that own and report to them.
    zaEntModEntry<ZaDbSectionSettings>(), zaEntModEntry<ZaDbSectionManager>(),
    zaEntModEntry<ZaDbSectionManagerIterator>(), zaEntModEntry<ZaDbSection>(),
    // The section geometry manager the drawing context hands out, after its
    // interfaces.
    zaEntModEntry<ZaGiSectionGeometryManager>(), zaEntModEntry<ZaGiSectionGeometryMap>(),
    zaEntModEntry<ZaGiSectionGeometryManagerImpl>(),
    // The view styles of model-documentation views, their base first.
    zaEntModEntry<ZaDbModelDocViewStyle>(), zaEntModEntry<ZaDbDetailViewStyle>(), zaEntModEntry<ZaDbSectionViewStyle>(),
    zaEntModEntry<ZaDbGeoPositionMarker>(),
    zaEntModEntry<ZaDbHelix>(), zaEntModEntry<ZaDbCurvePE>(), zaEntModEntry<ZaDbJoinEntityPE>(),
    zaEntModEntry<ZaDbSplinePE>(),
    zaEntModEntry<ZaDbCurveIntersectionPEAttachment>(),
    // The geometry references, until the associative framework's module registers them.
    zaEntModEntry<ZaDbGeomRef>(), zaEntModEntry<ZaDbSubentRef>(), zaEntModEntry<ZaDbFaceRef>(), zaEntModEntry<ZaDbEdgeRef>(), zaEntModEntry<ZaDbVertexRef>(), zaEntModEntry<ZaDbPathRef>(), zaEntModEntry<ZaDbVectorRef>(), zaEntModEntry<ZaDbCoordSystemRef>(),
    zaEntModEntry<ZaDbTextObjectContextData>(),
    zaEntModEntry<ZaDbHatchScaleContextData>(), zaEntModEntry<ZaDbHatchViewContextData>(), zaEntModEntry<ZaDbHatchContextPEAttachment>(),
    zaEntModEntry<ZaDbDimAssoc>(), zaEntModEntry<ZaDbPointRef>(), zaEntModEntry<ZaDbOsnapPointRef>(),
    zaEntModEntry<ZaDbBreakPointRef>(), zaEntModEntry<ZaDbBreakData>(), zaEntModEntry<ZaDbBreakDataWatcherPE>(),
    zaEntModEntry<ZaDbDimensionWatcherPE>(), zaEntModEntry<ZaDbLeaderWatcherPE>(),
    zaEntModEntry<ZaDbDimensionRecomputePE>(),
    zaEntModEntry<ZaDbMTextAttributeObjectContextData>(),
    zaEntModEntry<ZaDbMTextObjectContextData>(),
    zaEntModEntry<ZaDbTextContextPEAttachment>(),
    zaEntModEntry<ZaDbTextAnnotativePEAttachment>(),
    zaEntModEntry<ZaDbMTextPropertiesAttachment>(),
    zaEntModEntry<ZaDbFieldList>(), zaEntModEntry<ZaValue>(), zaEntModEntry<ZaFieldValue>(), zaEntModEntry<ZaDbField>(), zaEntModEntry<ZaDuDavedoziverInterfacePE>(),
    zaEntModEntry<ZaDbDimensionObjectContextData>(), zaEntModEntry<ZaDbAlignedDimensionObjectContextData>(),
    zaEntModEntry<ZaDbAngularDimensionObjectContextData>(), zaEntModEntry<ZaDbDiametricDimensionObjectContextData>(),
    zaEntModEntry<ZaDbOrdinateDimensionObjectContextData>(), zaEntModEntry<ZaDbRadialDimensionObjectContextData>(),
    zaEntModEntry<ZaDbRadialDimensionLargeObjectContextData>(), zaEntModEntry<ZaDbFcfObjectContextData>(), zaEntModEntry<ZaDbLeaderObjectContextData>(),
    zaEntModEntry<ZaDbDimensionContextPEAttachment>(),
    zaEntModEntry<ZaDbTable>(), zaEntModEntry<ZaDbTableWatcherPE>(),
    zaEntModEntry<ZaDbLinkedData>(), zaEntModEntry<ZaDbLinkedTableData>(), zaEntModEntry<ZaDbFormattedTableData>(),
    zaEntModEntry<ZaDbTableContent>(), zaEntModEntry<ZaDbTableGeometry>(), zaEntModEntry<ZaDbCellStyleMap>(),
    zaEntModEntry<ZaDbTableTemplate>(), zaEntModEntry<ZaDbTableIterator>(),
    zaEntModEntry<ZaDbDataCell>(), zaEntModEntry<ZaDbDataColumn>(), zaEntModEntry<ZaDbDataTable>(),
    zaEntModEntry<ZaDbDataLink>(), zaEntModEntry<ZaDbDataLinkUpdatePE>(), zaEntModEntry<ZaDbDataLinkManager>(),
    zaEntModEntry<ZaDbMLeader>(), zaEntModEntry<ZaDbMLeaderObjectContextData>(), zaEntModEntry<ZaDbMLeaderRecomputePE>(),
    // The class a lights provider module derives from.
    zaEntModEntry<ZaAveModule>(),
    // The live drawings of the process, in the system registry.
    ZaEntModClassEntry{zaDbRegisterDatabaseCollection, zaDbUnregisterDatabaseCollection},
};
}  // namespace

// Either the class table and the field engine both come up, or the table is unwound and the
// exception goes on to the caller. The order matters: classes first, then the field engine, then
// the hooks, the reactive text module and the watchers, which can count on registered classes. A
// new step that needs an undo belongs in uninitApp as well.
void ZaDbEntitiesModule::initApp() {
  // Counts the entries whose start has returned. It is declared outside the try block so that the
  // handler can read how far the loop came.
  std::size_t done = 0;
  try {
    // The count rises only after init returns. If the entry at index 5 throws, done is still 5,
    // and the handler stops the entries 4, 3, 2, 1 and 0. The failed entry itself gets no uninit,
    // so an init that throws must clean up after itself.
    for (; done < std::size(kZaEntModClasses); ++done) kZaEntModClasses[done].init();
  } catch (...) {
    while (done-- > 0) kZaEntModClasses[done].uninit();
    // The bare throw passes on the same exception, with its type kept, once the started entries
    // are stopped.
    throw;
  }
  try {
    // Comes after the table because the field classes, such as ZaDbField and ZaFieldValue, are
    // registered there.
    zadbInitFieldEngine();
  } catch (...) {
    // The first loop has run to its end by now, so this rollback needs no count and walks the full
    // table backward.
    for (auto c = std::rbegin(kZaEntModClasses); c != std::rend(kZaEntModClasses); ++c) c->uninit();
    throw;
  }
  // ZaDmUtil belongs to the database code and gets arrowhead creation through this pointer, which
  // spares it a dependency on the dimension classes. The text coder and the table style hooks
  // below follow the same pattern.
  ZaDmUtil::setArrowHeadCreator(&zaDbCreateArrowHead);
  loadRTextModule();
  ZaDbDimStyleTableRecordImpl::setTextCoder(&ZaDbMTextImpl::correctMTextCoding);
  ZaDbTableStyleImpl::setCellStyleMapHooks(&ZaDbCellStyleMap::makeFor, &ZaDbCellStyleMap::stylesOf);
  ZaDbTableStyle::setTemplateHooks(&ZaDbTableTemplate::mergeIntoStyle, &ZaDbTableTemplate::isTemplate);
  ZaDbTableStyle::setGridPropertyHooks(&readGridProperty, &writeGridProperty);
  // The watcher classes have their entries in the table, so attaching has to wait until the table
  // has been started.
  ZaDbBreakDataWatcherPE::attach();
  ZaDbDimensionWatcherPE::attach();
  ZaDbLeaderWatcherPE::attach();
  ZaDbTableWatcherPE::attach();
  // Stores a way to make a pattern manager, not a manager: nothing is created until the holder of
  // the pointer calls it.
  zadbSetPatternManagerMaker(&ZaHatchPatternManagerImpl::makeForHost);
}

// The reactive text module, "RText.qx", which the drawing database loads
// at start: by its name from the host's static module map, else from its
// entry here. The reference taken keeps it while this module is loaded.
void ZaDbEntitiesModule::loadRTextModule() {
  // A null result is no error: start-up goes on, the flag is not set, and releaseRTextModule then
  // has nothing to give back.
  if (ZaRxModule* rtext = zarxLoadModuleInternal(ZaString(kRTextModuleName), zarxCreateModuleObject_For_RTextModule)) {
    // The release in releaseRTextModule pairs with exactly this addRef, and the flag records that
    // it is owed.
    rtext->addRef();
    m_rtextHeld = true;
  }
}

// Looks the module up by name again because only a flag is kept, not a pointer. A linker or a
// module that is already gone therefore leads to no call at all.
void ZaDbEntitiesModule::releaseRTextModule() {
  if (!m_rtextHeld) return;
  // Cleared before the lookup, so that a second call returns at the test above and the reference
  // is given back once at most, whatever the lookup finds.
  m_rtextHeld = false;
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  if (ZaRxModulePtr rtext = linker ? linker->getModule(ZaString(kRTextModuleName)) : ZaRxModulePtr()) rtext->release();
}

// Undoes initApp. What points into this module's code goes first, then the field engine, then the
// classes, so that no hook or watcher set here is left calling into a class that is already
// unregistered.
void ZaDbEntitiesModule::uninitApp() {
  releaseRTextModule();
  zadbSetPatternManagerMaker(nullptr);
  // The watchers are detached in the opposite order of attaching, while their classes are still
  // registered.
  ZaDbTableWatcherPE::detach();
  ZaDbLeaderWatcherPE::detach();
  ZaDbDimensionWatcherPE::detach();
  ZaDbBreakDataWatcherPE::detach();
  ZaDbDimStyleTableRecordImpl::setTextCoder(nullptr);
  ZaDbTableStyleImpl::setCellStyleMapHooks(nullptr, nullptr);
  ZaDbTableStyle::setTemplateHooks(nullptr, nullptr);
  ZaDbTableStyle::setGridPropertyHooks(nullptr, nullptr);
  ZaDmUtil::setArrowHeadCreator(nullptr);
  // Stops after the hooks are cleared and before the classes go, the mirror of its place in
  // initApp.
  zadbUninitFieldEngine();
  // The walk starts with the collection of live drawings, the last entry, and ends with ZaDbCurve,
  // the first. Entries that build on earlier ones, such as ZaDbOle2Frame on ZaDbFrame, are thus
  // gone before them.
  for (auto c = std::rbegin(kZaEntModClasses); c != std::rend(kZaEntModClasses); ++c) c->uninit();
}

void ZaDbEntitiesModule::AuditDatabase(ZaDbDatabase* db, ZaAuditInfo* info) { exAuditDatabase(db, info); }

// Turns a thrown ZaError into its result code, so the caller has one way to see such a failure.
// Exceptions of other types still pass through.
ZaResult ZaDbEntitiesModule::evaluateFields(ZaDbDatabase* db, int context) {
  // A damaged dictionary or field list stops the evaluation, not the plot
  // that asked for it: the fields keep their stored texts.
  try {
    return zadbEvaluateFields(db, context, nullptr, nullptr, ZaString(), 1, nullptr, nullptr, true);
  } catch (const ZaError& e) {
    return e.code();
  }
}

// Each call makes a new object and keeps no pointer to it, so the caller has to delete it.
ZaAuditInfo* ZaDbEntitiesModule::CreateAuditInfo() { return new ZaAuditInfo; }

// The result lands in points, the one argument the callee can change for the caller: the polyline
// id is const, and the matrix and the clip polygon arrive as copies.
ZaResult ZaDbEntitiesModule::GenerateClipBoundaryFromPline(const ZaDbObjectId& polyline, ZaGePoint2dArray& points,
                                                           ZaGeMatrix3d xform, ZaGePoint2dArray clipPolygon) {
  return zadbGenerateClipBoundaryFromPline(polyline, points, xform, clipPolygon);
}

// The new line belongs to no drawing yet. It is returned as the general object pointer, so a
// caller has to cast it to use the methods of ZaDbLine.
ZaRxObjectPtr ZaDbEntitiesModule::createDbLine(const ZaGePoint3d& start, const ZaGePoint3d& end) {
  // The attach flag makes the pointer take over the reference that the new object starts with.
  // Without it the pointer would add a second one, and the line would never be freed.
  return ZaRxObjectPtr(new ZaDbLine(start, end), kZaRxObjAttach);
}

// Passes the module's file name together with its creating function, as loadRTextModule does, but
// takes no extra reference on the result.
ZaRxModule* zarxLoadDbEntitiesModuleInternal() {
  return zarxLoadModuleInternal(L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule);
}
