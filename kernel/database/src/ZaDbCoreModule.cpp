// The core module: start and stop of the drawing library's classes.
#include "ZaDbAnnotationScaleReactor.h"
#include "ZaDbAnnotativeObjectPE.h"
#include "ZaDbCoreModule.h"

#include "ZaDbBlockBegin.h"
#include "ZaDbBlockEnd.h"
#include "ZaDbBlockReference.h"
#include "ZaDbBlockReferenceContextPE.h"
#include "ZaDbBasePEsImpl.h"
#include "ZaDbSpatialFilter.h"
#include "ZaDbUCSTableRecord.h"
#include "ZaDbVXTableRecord.h"
#include "ZaDbViewTableRecord.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbLayerTableRecord.h"
#include "ZaDbLayout.h"
#include "ZaDbLayoutManager.h"
#include "ZaDbLayoutPaperPE.h"
#include "ZaRxEvent.h"
#include "ZaDbPlotSettingsValidator.h"
#include "ZaGiContextForDbDatabase.h"
#include "ZaDbLinetypeTableRecord.h"
#include "ZaDbSymbolTables.h"
#include "ZaDbSymUtil.h"
#include "ZaDbDimStyleTableRecord.h"
#include "ZaDbTextStyleTableRecord.h"
#include "ZaDbViewport.h"
#include "ZaDbViewportViewPE.h"
#include "ZaDbAbstractPlotData.h"
#include "ZaDbAbstractViewportDataForRecords.h"
#include "ZaDbScale.h"
#include "ZaDbVisualStyle.h"
#include "ZaDbMaterial.h"
#include "ZaDbSun.h"
#include "ZaDbMlineStyle.h"
#include "ZaDbMLeaderStyle.h"
#include "ZaDbFrameVariables.h"
#include "ZaDbTableStyle.h"
#include "ZaDbObjectContext.h"
#include "ZaDbObjectContextData.h"
#include "ZaDbObjectContextPE.h"
#include "ZaDbAnnotationScale.h"
#include "ZaDbAnnotationScaleCollection.h"
#include "ZaDbViewportTableRecord.h"
#include "ZaDbClassEntries.h"
#include "ZaDbCompoundObjectId.h"
#include "ZaDbEntityIntersectionPE.h"
#include "ZaDbEntityOverrule.h"
#include "ZaDbEvalVariant.h"
#include "ZaDbCloneFilers.h"
#include "ZaDbIdMapping.h"
#include "ZaDbObjectIteratorImpl.h"
#include "ZaDbParentTransformOfChildPE.h"

#include <iterator>

#include "runtime/rx/RxInit.h"
#include "ZaDbDatabase.h"
#include "ZaDbDatabasePE.h"
#include "ZaDbDictionary.h"
#include "ZaDbDictionaryVar.h"
#include "ZaDbDictionaryWithDefault.h"
#include "ZaDbXrecord.h"
#include "ZaDbDwgFiler.h"
#include "ZaDbDxfFiler.h"
#include "ZaDbFiler.h"
#include "ZaDbHostAppServices.h"
#include "ZaDbTransactionReactor.h"
#include "ZaDbUndoFiler.h"
#include "ZaDbObject.h"
#include "ZaDbObjectOverrule.h"
#include "ZaDbObjectReactor.h"
#include "ZaDbRootModule.h"
#include "ZaDbSysVarDict.h"
#include "ZaDbSummaryInfo.h"
#include "ZaGiFilteredContextForDbDatabase.h"
#include "ZaGsLayoutHelper.h"
#include "ZaResBuf.h"
#include "ZaXDataIterator.h"

// Supplies the factory zarxCreateModuleObject_For_ZaDbCoreModule, which the load function below
// hands to the module loader.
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
    entry<ZaDbFilter>(), entry<ZaDbSpatialFilter>(),
    entry<ZaDbViewport>(), entry<ZaDbScale>(),
    entry<ZaDbVisualStyle>(),
    entry<ZaDbMaterial>(),
    entry<ZaDbSun>(),
    entry<ZaDbMlineStyle>(),
    entry<ZaDbMLeaderStyle>(),
    entry<ZaDbTableStyle>(),
    entry<ZaDbRasterVariables>(), entry<ZaDbWipeoutVariables>(),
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
    entry<ZaDbHostAppServices>(), entry<ZaDbTransactionReactor>(), entry<ZaDbUndoFiler>(),
    entry<ZaDbDictionaryVar>(),
    entry<ZaDbDatabaseSummaryInfo>(),
    // The process's event source in the system registry.
    ClassEntry{zaDbRegisterEventSource, zaDbUnregisterEventSource},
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
  // The root services come first, because the registrations below build on them. The call stands
  // outside the try block, so a throw from it takes nothing back.
  zaDbRootInitialize();
  // Declared before the try block because the handler needs it: it holds the number of entries
  // whose init has returned, which is also the index of the entry being registered.
  std::size_t done = 0;
  try {
    // The count rises only after init has returned. If entry 5 throws, done is 5 and the handler
    // removes entries 4 down to 0, leaving the failed entry alone. The table order matters: a
    // class passes its parent's descriptor when it registers, as ZaDbBlockTableRecord does with
    // that of ZaDbObject, so a parent has to stand before its children. Protocol extensions come
    // after the classes they are attached to.
    for (; done < std::size(kClasses); ++done) kClasses[done].init();
  } catch (...) {
    while (done-- > 0) kClasses[done].uninit();
    // Comes after the loop, since the class removals still need the root services.
    zaDbRootUninitialize();
    // Rethrows the original exception, so the caller learns why the start failed.
    throw;
  }
  // This and the next step wait until the whole table is registered; the class of the annotation
  // scale reactor manager, for one, is an entry of it.
  zadbInitSysVarDict();
  zadbRegisterAnnotationScaleReactorMgr();
}

// Undoes initApp in reverse order. A step added to initApp needs its counterpart here, at the
// mirrored place.
void ZaDbCoreModule::uninitApp() {
  // The manager goes while its class is still registered; after unregisterAll its descriptor would
  // be gone.
  zadbUnregisterAnnotationScaleReactorMgr();
  zadbUninitSysVarDict();
  // Running backwards removes the protocol extensions at the end of the table while the classes
  // that carry them still exist, and derived classes before their parents.
  zadb::unregisterAll(kClasses);
  // Must follow the class removals, just as its counterpart runs before the registrations.
  zaDbRootUninitialize();
  // Runs last, when neither the classes of the table nor the root services are available any more,
  // so nothing it does may depend on them.
  preventDbSymUtilMemLeaks();
}

ZaRxModule* zarxLoadDbCoreModuleInternal() {
  // The name and the factory go to the loader together, so the module object is made by the
  // factory linked in here.
  return zarxLoadModuleInternal(L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule);
}

// Forwards to the runtime's own accessor, so both names give the same services.
ZaRxSystemServices* zaSystemServices() { return zarxSystemServices(); }

// Counts table entries, not just classes: the nine register and unregister pairs at the end, such
// as the event source, are included. The number is fixed at compile time and does not depend on
// whether the module has been started.
int zaDbCoreModuleClassCount() { return int(std::size(kClasses)); }

const ZaString& ZaDbLibraryInfo::getLibVersion() {
  // The text is built on the first call and kept in the member, so later calls return the same
  // string. The precision in the format pads the second number to two digits: 26 and 4 give 26.04.
  if (m_version.isEmpty()) m_version.format(L"%d.%2.2d", 26, 4);
  // The reference points into this object and stays valid only as long as the object does.
  return m_version;
}

ZaString ZaDbLibraryInfo::getCopyright() const {
  // Built anew for each call and returned by value, so the caller's copy is independent of this
  // object.
  return L"Copyright (C) Sarvon Consortium. All rights reserved.";
}

ZaDbLibraryInfo* zadbGetLibraryInfo() {
  // A function-local static is created on the first call and lives until the process ends. Callers
  // share this one object and must not delete it, and the version text it keeps is shared as well.
  static ZaDbLibraryInfo info;
  return &info;
}
