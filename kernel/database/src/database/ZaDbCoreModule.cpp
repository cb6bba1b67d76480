// The core module: start and stop of the drawing library's classes.
#include "database/annotation/ZaDbAnnotationScaleReactor.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/database/ZaDbCoreModule.h"

#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockReferenceContextPE.h"
#include "database/database/ZaDbBasePEsImpl.h"
#include "database/entity/ZaDbSpatialFilter.h"
#include "database/draworder/ZaDbSortentsTable.h"
#include "database/layerfilters/ZaLyLayerFilterManager.h"
#include "database/indexes/ZaDbLayerFilter.h"
#include "database/editor/ZaDbUnitsFormatter.h"
#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/editor/ZaDbCommandContext.h"
#include "database/selection/ZaDbParametrizedSFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/indexes/ZaDbBlockIterator.h"
#include "database/indexes/ZaDbIndex.h"
#include "database/indexes/ZaDbSpatialIndex.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutManager.h"
#include "database/layout/ZaDbLayoutPaperPE.h"
#include "database/root/ZaRxEvent.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/viewport/ZaDbViewport.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/layout/ZaDbAbstractPlotData.h"
#include "database/viewport/ZaDbAbstractViewportDataForRecords.h"
#include "database/annotation/ZaDbScale.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/objects/ZaDbSun.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/geodata/ZaDbGeoCoordinateSystem.h"
#include "database/geodata/ZaDbGeoData.h"
#include "database/geodata/ZaDbGeoDataPE.h"
#include "database/geodata/ZaDbGeoDataMarker.h"
#include "database/objects/ZaDbTableStyle.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "filing/ZaDbClassEntries.h"
#include "database/entity/ZaDbCompoundObjectId.h"
#include "database/entity/ZaDbEntityIntersectionPE.h"
#include "database/entity/ZaDbEntityOverrule.h"
#include "database/sysvars/ZaDbEvalVariant.h"
#include "database/filing/ZaDbCloneFilers.h"
#include "database/filing/ZaDbXlateFilerImpl.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/xref/ZaDbXrefGraph.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/entity/ZaDbParentTransformOfChildPE.h"
#include "database/longtx/ZaApLongTransactionManager.h"
#include "database/paging/ZaDbPageController.h"

#include <iterator>

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabasePE.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaDbFiler.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/undo/ZaDbTransactionReactor.h"
#include "database/undo/ZaDbUndoFiler.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectOverrule.h"
#include "database/object/ZaDbObjectReactor.h"
#include "database/root/ZaDbRootModule.h"
#include "database/sysvars/ZaDbSysVarDict.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "database/database/ZaTraceStorage.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/gicontext/ZaGiFilteredContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/object/ZaResBuf.h"
#include "database/object/ZaXDataIterator.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDbCoreModule)

namespace {
using zadb::ClassEntry;
using zadb::entry;

// The classes of the module in registration order; removal runs backwards.
// The DXF filer base registers beside the DWG filer it stands with.
constexpr ClassEntry kClasses[] = {
    entry<ZaDbObject>(),       entry<ZaDbFiler>(),          entry<ZaDbDwgFiler>(),
    entry<ZaDbDxfFiler>(),     entry<ZaDbDatabase>(),       entry<ZaDbDatabaseReactor>(),
    entry<ZaXDataIterator>(),  entry<ZaResBuf>(),
    // Dictionaries and extended records.
    entry<ZaDbDictionary>(), entry<ZaDbDictionaryWithDefault>(), entry<ZaDbPlaceHolder>(), entry<ZaDbXrecord>(),
    entry<ZaDbAnnotationScaleReactorMgr>(),
    // Object notices and overrules.
    entry<ZaDbObjectReactor>(), entry<ZaDbEvalWatcherPE>(), entry<ZaDbObjectOverrule>(),
    entry<ZaDbPropertiesOverrule>(),
    // Entities, their containers and iterators.
    entry<ZaDbEntity>(), entry<ZaDbEntityWithGrDataPE>(), entry<ZaDbObjectIterator>(),
    entry<ZaDbAnnotativeObjectPE>(), entry<ZaDbPaperOrientationPE>(),
    entry<ZaDbSequenceEnd>(), entry<ZaDbBlockBegin>(), entry<ZaDbBlockEnd>(), entry<ZaDbBlockReference>(),
    entry<ZaDbFilter>(), entry<ZaDbSpatialFilter>(), entry<ZaDbSortentsTable>(), entry<ZaDbUnitsFormatter>(),
    entry<ZaDbCommandContext>(), entry<ZaDbUserIO>(), entry<ZaEdSSetTracker>(),
    entry<ZaDbSelectionSet>(), entry<ZaDbSelectionSetIterator>(),
    entry<ZaDbSelectionFilter>(), entry<ZaDbParametrizedSFilter>(),
    entry<ZaDbIndex>(), entry<ZaDbLayerIndex>(), entry<ZaDbIdBuffer>(), entry<ZaDbSpatialIndex>(), entry<ZaDbLayerFilter>(),
    entry<ZaDbBlockIterator>(), entry<ZaDbFilteredBlockIterator>(),
    entry<ZaDbLayerStateManager>(), entry<ZaDbLayerStateManagerReactor>(),
    entry<ZaDbViewport>(), entry<ZaDbScale>(),
    entry<ZaDbVisualStyle>(),
    entry<ZaDbMaterial>(),
    entry<ZaDbSun>(),
    entry<ZaDbMlineStyle>(),
    entry<ZaDbMLeaderStyle>(),
    entry<ZaDbTableStyle>(),
    // The drawing's geographic data.
    entry<ZaDbGeoData>(),
    // The geographic drawables of layout views and the map extension.
    entry<ZaDbGeoDataMarker>(), entry<ZaDbGeoDataChunks>(), entry<ZaDbGeoDataProvidersString>(),
    entry<ZaDbGeoDataChunksPE>(), entry<ZaDbGeoDataPE>(),
    // Coordinate systems, which the geographic module's extensions answer.
    entry<ZaDbGeoCoordinateSystemCategory>(), entry<ZaDbGeoCoordinateSystem>(),
    entry<ZaDbGeoVerticalCoordinateSystem>(), entry<ZaDbGeoCompoundCoordinateSystem>(),
    entry<ZaDbGeoCoordinateSystemTransformer>(), entry<ZaDbGeoCoordinateSystemCategoryPE>(),
    entry<ZaDbGeoCoordinateSystemPE>(), entry<ZaDbGeoVerticalCoordinateSystemPE>(),
    entry<ZaDbGeoCompoundCoordinateSystemPE>(), entry<ZaDbGeoCoordinateSystemTransformerPE>(),
    // Object contexts.
    entry<ZaDbObjectContextManager>(), entry<ZaDbObjectContextCollection>(),
    entry<ZaDbObjectContextCollectionIterator>(), entry<ZaDbObjectContext>(), entry<ZaDbAnnotationScale>(),
    entry<ZaDbAnnotationScaleView>(), entry<ZaDbAnnotationScaleCollection>(),
    entry<ZaDbAnnotationScaleViewCollection>(), entry<ZaDbAnnotationScaleCollectionIterator>(),
    entry<ZaDbObjectContextData>(), entry<ZaDbAnnotScaleObjectContextData>(), entry<ZaDbBlkRefObjectContextData>(),
    // Symbol tables and their records.
    entry<ZaDbSymbolTable>(), entry<ZaDbSymbolTableRecord>(), entry<ZaDbSymbolTableIterator>(),
    entry<ZaDbLinetypeTableIterator>(),
    entry<ZaDbBlockTableRecord>(), entry<ZaDbLayerTableRecord>(), entry<ZaDbLinetypeTableRecord>(),
    entry<ZaDbTextStyleTableRecord>(), entry<ZaDbRegAppTableRecord>(), entry<ZaDbBlockTable>(),
    entry<ZaDbLayerTable>(), entry<ZaDbLinetypeTable>(), entry<ZaDbTextStyleTable>(), entry<ZaDbRegAppTable>(),
    entry<ZaDbAbstractViewTableRecord>(),
    entry<ZaDbViewportTableRecord>(), entry<ZaDbViewportTable>(), entry<ZaDbDimStyleTableRecord>(),
    entry<ZaDbDimStyleTable>(),
    entry<ZaDbUCSTableRecord>(), entry<ZaDbUCSTable>(),
    entry<ZaDbVXTableRecord>(), entry<ZaDbVXTable>(), entry<ZaDbAbstractViewTable>(),
    entry<ZaDbViewTableRecord>(), entry<ZaDbViewTable>(),
    // Page setups and layouts.
    entry<ZaDbPlotSettings>(), entry<ZaDbLayout>(), entry<ZaDbPlotSettingsValidator>(),
    entry<ZaDbPlotSettingsValidatorPE>(), entry<ZaGiContextForDbDatabase>(),
    entry<ZaDbLayoutManagerReactor>(), entry<ZaDbLayoutManager>(),
    entry<ZaDbLayoutPaperPE>(),
    entry<ZaDbIdMapping>(), entry<ZaDbIdMappingImpl>(), entry<ZaDbDeepCloneFiler>(), entry<ZaDbWblockCloneFiler>(),
    entry<ZaDbXlateFilerImpl>(),
    // The graphs of referenced drawings.
    entry<ZaDbGraphNode>(), entry<ZaDbObjectIdGraphNode>(), entry<ZaDbXrefGraphNode>(),
    // Layout helpers.
    entry<ZaGsLayoutHelper>(), entry<ZaGsPaperLayoutHelper>(), entry<ZaGsModelLayoutHelper>(),
    entry<ZaGiFilteredContextForDbDatabase>(),
    // Entity overrules and extensions.
    entry<ZaDbTransformOverrule>(), entry<ZaDbVisibilityOverrule>(), entry<ZaDbGeometryOverrule>(),
    entry<ZaDbGripOverrule>(), entry<ZaDbSubentityOverrule>(), entry<ZaDbOsnapOverrule>(),
    entry<ZaDbHighlightOverrule>(), entry<ZaDbGripPointsPE>(), entry<ZaDbParentTransformOfChildPE>(),
    entry<ZaDbMultiModesGripPE>(), entry<ZaDbDgnLSModifiersPE>(), entry<ZaDbEntityIntersectionPE>(),
    entry<ZaDbEvalVariant>(), entry<ZaDbCompoundObjectId>(), entry<ZaDbCompoundObjectIdImpl>(),
    entry<ZaDbImpBlockRefPathObjectId>(),
    entry<ZaDbHostAppServices>(), entry<ZaDbPageController>(), entry<ZaDbTransactionReactor>(),
    entry<ZaDbUndoFiler>(),
    entry<ZaDbDictionaryVar>(),
    entry<ZaDbDatabaseSummaryInfo>(),
    entry<ZaFileDependencyInfo>(), entry<ZaFileDependencyManager>(), entry<ZaTraceStorage>(),
    // Layer filters and their manager.
    ClassEntry{zaLyRegisterLayerFilters, zaLyUnregisterLayerFilters},
    // The process's event source in the system registry.
    ClassEntry{zaDbRegisterEventSource, zaDbUnregisterEventSource},
    // Long transactions and their manager in the system registry.
    ClassEntry{zaDbRegisterLongTransactions, zaDbUnregisterLongTransactions},
    // The database's protocol extension, on the database class.
    ClassEntry{zaDbRegisterDatabasePE, zaDbUnregisterDatabasePE},
    // The object-context protocol, on the object class.
    ClassEntry{zaDbRegisterObjectContextPE, zaDbUnregisterObjectContextPE},
    // Per-scale placements of block references.
    ClassEntry{zaDbRegisterBlockReferenceContextPE, zaDbUnregisterBlockReferenceContextPE},
    // The view protocol of viewports, on the viewport class.
    ClassEntry{zaDbRegisterViewportViewPE, zaDbUnregisterViewportViewPE},
    // The plot-data protocol of page setups and viewports.
    ClassEntry{zaDbRegisterPlotDataPE, zaDbUnregisterPlotDataPE},
    // The raster image loader of drawing contexts.
    ClassEntry{zaDbRegisterRasterImageLoader, zaDbUnregisterRasterImageLoader},
    // The view protocol of view and tiled viewport records.
    ClassEntry{zaDbRegisterViewRecordViewPE, zaDbUnregisterViewRecordViewPE},
    // The base extensions through which generic code reads records.
    ClassEntry{zaDbRegisterBasePEs, zaDbUnregisterBasePEs},
};
}  // namespace

// A failing registration takes back the classes registered before it and
// the root services, so that a later start can succeed; then it rethrows.
void ZaDbCoreModule::initApp() {
  // The root services come up before the first row, so each init can count on them. The call
  // stands outside the try because no class is registered yet: if it throws, there is no row to
  // take back.
  zaDbRootInitialize();
  // Counts the rows whose init has returned, and lives outside the try so that the handler can
  // read it. If the init of row 5 throws, the increment has not run and done is still 5; the
  // handler then calls uninit for rows 4, 3, 2, 1 and 0. Row 5 itself gets no uninit, so an init
  // that throws must leave nothing behind. If row 0 throws, the handler's loop body does not run
  // at all.
  std::size_t done = 0;
  try {
    // Rows run strictly in table order, so a row that needs another class must stand below it. The
    // row that puts the view protocol on viewports, for example, comes after the entry of
    // ZaDbViewport, and the database's extension after the entry of ZaDbDatabase. Keep to this
    // when adding a row; the handler and the normal stop then remove the dependent row first.
    for (; done < std::size(kClasses); ++done) kClasses[done].init();
  } catch (...) {
    while (done-- > 0) kClasses[done].uninit();
    // Comes after the loop, so that each uninit above still runs with the root services up, as in
    // a normal stop.
    zaDbRootUninitialize();
    // Passes on the same exception object, so the caller sees the original error. The two steps
    // below are not reached on this path, which is why the handler has nothing of theirs to undo.
    throw;
  }
  // Reached only when the whole table is registered, since a failure above leaves through the
  // rethrow. Code run from here on may therefore use any class of the table.
  zadbInitSysVarDict();
  // The class of this manager was registered by its own row in the table, so it is known by now.
  // Being the last step up, it is the first one down in uninitApp.
  zadbRegisterAnnotationScaleReactorMgr();
}

// Expects an initApp that returned normally. It keeps no count of how far the start got and takes
// down everything, whereas a start that failed among the rows has already cleaned up in its own
// handler.
void ZaDbCoreModule::uninitApp() {
  // Goes first, while the system variable dictionary, the classes and the root services are all
  // still there for it.
  zadbUnregisterAnnotationScaleReactorMgr();
  zadbUninitSysVarDict();
  // The table that drove the start also drives the removal, so a row added to kClasses needs no
  // second list here. The whole table is passed, unlike in the handler of initApp, which stops at
  // the rows that were done.
  zadb::unregisterAll(kClasses);
  // Must follow the removal of the classes, the same order as on the failure path of initApp.
  zaDbRootUninitialize();
  // Has no counterpart in initApp. By this point both the classes and the root services are gone,
  // so whatever it runs must not depend on either.
  preventDbSymUtilMemLeaks();
}

// Hands the loader the module's name together with the function that creates the module object,
// and returns the loader's result unchanged. The creating function carries the class name given to
// the module entry macro at the top, so the two have to be kept in step when the class is renamed.
ZaRxModule* zarxLoadDbCoreModuleInternal() {
  return zarxLoadModuleInternal(L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule);
}

// Forwards on each call and stores nothing, so the answer is whatever the runtime holds at that
// moment.
ZaRxSystemServices* zaSystemServices() { return zarxSystemServices(); }

// Counts table rows, not classes: a row with its own register function, such as the one for the
// layer filters, adds 1 however much it registers. The number is fixed when the code is built and
// is the same before initApp and after uninitApp.
int zaDbCoreModuleClassCount() { return int(std::size(kClasses)); }

// Builds the text on the first call and keeps it in m_version; later calls find it filled and
// return the same string. The result is a reference into this object, so it is valid only as long
// as the object lives.
const ZaString& ZaDbLibraryInfo::getLibVersion() {
  // The precision in %2.2d pads the second number with a zero, so 26 and 4 give 26.04 and not
  // 26.4; a 12 in its place would give 26.12.
  if (m_version.isEmpty()) m_version.format(L"%d.%2.2d", 26, 4);
  return m_version;
}

// Returns a string by value, which the caller may keep or change freely, unlike the reference that
// getLibVersion gives out.
ZaString ZaDbLibraryInfo::getCopyright() const {
  return L"Copyright (C) Sarvon Consortium. All rights reserved.";
}

ZaDbLibraryInfo* zadbGetLibraryInfo() {
  // Constructed on the first call and kept until the process ends, so each caller gets the same
  // address and a version string formatted once serves them all. The caller must not delete it.
  static ZaDbLibraryInfo info;
  return &info;
}
