// Start-up and shutdown of the DGN module: registration of the DGN classes
// group by group, the services in the system registry and the handler
// tables of linkages and XAttributes.
#include "dgn/module/ZaDgnModule.h"

#include "database/root/ZaDbRootModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseReactor.h"
#include "dgn/database/ZaDgDatabasePE.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgNonModelCollection.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/database/ZaDgIdMapping.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "dgn/linkage/ZaDgCellLinkages.h"
#include "dgn/linkage/ZaDgDataLinkages.h"
#include "dgn/linkage/ZaDgLineStyleModificationLinkage.h"
#include "dgn/linkage/ZaDgSheetLinkages.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "dgn/linkage/ZaDgRecordLinkages.h"
#include "dgn/linkage/ZaDgTextLinkages.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/database/ZaDgTable.h"
#include "dgn/database/ZaDgTextStyleTable.h"
#include "dgn/elements/ZaDgElementClassGroups.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/elements/ZaDgElementXDataPE.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/cells/ZaDgCellKinds.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/elements/curves/ZaDgCurveElementPE.h"
#include "dgn/elements/text/ZaDgTextMirrorControlPE.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/fileio/ZaDgFiler.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "dgn/fonts/ZaDgFontClasses.h"
#include "dgn/fonts/ZaDgFontTable.h"
#include "dgn/fonts/ZaRscFont.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/module/ZaDgServices.h"
#include "dgn/linkage/ZaDgDisplayAttributeLinkages.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/views/ZaDgDisplayStyleViewPE.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgFixedXAttributes.h"
#include "dgn/xattributes/ZaDgTrueColorXAttribute.h"
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"
#include "dgn/views/ZaDgLineStyleScaleReactors.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/xattributes/ZaDgTextStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Brings the DGN classes, services and handler tables to life and takes them down again. The
// constructor publishes the class map and the two factories that the module object owns; initApp
// then registers classes in dependency order, places service objects in the system registry and
// installs the handlers. uninitApp begins with fonts, file classes and handlers, and leaves the
// element base classes and the underlying libraries until the end. Order is the main rule here: a
// descriptor must exist before it is used, and registry objects and handlers go before the classes
// they rest on.
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaDgnModule)

ZaDgnModule::ZaDgnModule() {
  // These pointers lead to members of this object, so the published tables are usable only while
  // the module object lives.
  zaDgnSetClassMap(&m_classMap);
  zadgPublishLinkageFactory(&m_linkageFactory);
  zadgPublishXAttributeFactory(&m_xAttributeFactory);
}

ZaDgnModule::~ZaDgnModule() {
  // The pointers are withdrawn in the destructor body because the members themselves are destroyed
  // right after it, and a pointer left behind would dangle.
  zaDgnSetClassMap(nullptr);
  zadgPublishLinkageFactory(nullptr);
  zadgPublishXAttributeFactory(nullptr);
}

void ZaDgnModule::initApp() {
  // The database root and the drawing library come first, since the DGN classes are built on them;
  // uninitApp releases them last, in reverse.
  zaDbRootInitialize();
  zagiInitialize();
  // R1, then the editor object under both of its keys.
  ZaDgHostAppServices::rxInit();
  // Base before derived: ZaDgEditor derives from ZaDgRxEvent, ZaDgRxEventImpl from ZaDgEditor, and
  // ZaDgEditorImpl from ZaDgRxEventImpl. A new class in this chain belongs at its own level.
  ZaDgRxEvent::rxInit();
  ZaDgEditor::rxInit();
  ZaDgRxEventImpl::rxInit();
  ZaDgEditorImpl::rxInit();
  ZaDgRxEventReactor::rxInit();
  // The descriptor is used in the next statement to create the editor, so a failed registration
  // stops start-up here with an error and not with a null access.
  if (!ZaDgEditorImpl::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDgEditorImpl> editor = ZaDgEditorImpl::desc()->create();
  zarxSysRegistry()->putAt(kZaDgEditorKey, editor.get());
  // One object serves both keys, so reactors added through the event key and those added through
  // the editor key share a single list. zaDgRxEvent looks under this second key.
  zarxSysRegistry()->putAt(kZaDgRxEventKey, editor.get());
  // R2 and its service.
  ZaDgExtraElementCustomizationServices::rxInit();
  // Needs the class registered just above; without its descriptor the call throws
  // eNotInitializedYet.
  ZaDgExtraElementCustomizationServices::registerExtraElementCustomizationServices();
  // R3.
  ZaDgElement::rxInit();
  // Follows ZaDgElement, and both stand ahead of the groups of element classes on either side of
  // the design file header.
  ZaDgGraphicsElement::rxInit();
  zadgInitElementClassesBeforeHeader();
  ZaDgDesignFileHeader::rxInit();
  zadgInitElementClassesAfterHeader();
  // R4 and the long-transaction manager.
  ZaDgApLongTransactionManager::rxInit();
  // The manager class is defined without a creator, so its descriptor cannot make an object; the
  // implementation is created directly through the object template.
  ZaSmartPtr<ZaDgApLongTransactionManager> manager =
      ZaRxObjectImpl<ZaDgApLongTransactionManagerImpl, ZaDgApLongTransactionManager>::createObject();
  zarxSysRegistry()->putAt(kZaDgLongTransactionKey, manager.get());
  // R14.
  ZaDgTableRecord::rxInit();
  // Particular record classes follow ZaDgTableRecord, and further down the particular tables
  // follow ZaDgTable. A class added here must come after the one it derives from.
  ZaDgLevelMaskIndexTableRecord::rxInit();
  ZaDgLevelTableRecord::rxInit();
  ZaDgFontTableRecord::rxInit();
  ZaDgTextStyleTableRecord::rxInit();
  zadgInitLineStyleRecordClass();
  ZaDgDictionaryTableRecord::rxInit();
  ZaDgRegAppTableRecord::rxInit();
  ZaDgDictionary::rxInit();
  // Comes after ZaDgDictionary and the plain text style record; shutdown removes it before both.
  ZaDgTextStyleTableRecordEx::rxInit();
  ZaDgTable::rxInit();
  ZaDgLevelMaskIndexTable::rxInit();
  ZaDgLevelTable::rxInit();
  ZaDgFontTable::rxInit();
  ZaDgTextStyleTable::rxInit();
  zadgInitLineStyleTableClass();
  ZaDgDictionaryTable::rxInit();
  ZaDgRegAppTable::rxInit();
  zadgInitViewClasses();
  zadgInitLevelMaskClasses();
  zadgInitCellKindClasses();
  zadgInitDisplayStyleTableClass();
  zadgInitDisplayStyleRecordClass();
  zadgInitOleFrameClasses();
  // R17.
  ZaDgProxyElement::rxInit();
  ZaDgProxyGraphicsElement::rxInit();
  ZaDgComplexProxyElement::rxInit();
  ZaDgComplexProxyGraphicsElement::rxInit();
  // The model class has to be known before models can be read or accepted: CDGModelsList creates
  // them through this descriptor and checks child classes against it.
  ZaDgModel::rxInit();
  zadgInitViewTableClasses();
  ZaDgModelTable::rxInit();
  zadgInitSharedCellDefinitionTableClass();
  ZaDgNonModelElementCollection::rxInit();
  // Must stay ahead of attachKernelExtensions below, which uses the database descriptor without
  // testing it.
  ZaDgDatabase::rxInit();
  ZaDgDatabaseReactor::rxInit();
  ZaDgElementReactor::rxInit();
  ZaDgModelReactor::rxInit();
  ZaDgChangeLineStyleScaleDatabaseReactor::rxInit();
  ZaDgChangeLineStyleScaleModelReactor::rxInit();
  ZaDgSummaryInformation::rxInit();
  ZaDgDocumentSummaryInformation::rxInit();
  ZaDgPropertyValue::rxInit();
  zadgInitDrawingClasses();
  // R19.
  ZaDgElementIterator::rxInit();
  ZaDgDictionaryIterator::rxInit();
  // Runs in the middle of the list, as soon as the database class is there, and is undone by
  // detachExtensions before that class goes.
  attachKernelExtensions();
  // R21.
  ZaDgTextMirrorControlPE::rxInit();
  zadgInitCurveElementPEClasses();
  ZaDgFontTablePE::rxInit();
  zadgInitDisplayStyleViewPE();
  ZaDgElementXDataPE::rxInit();
  // R22 (the compound storage of V8 files, the XAttribute set), R23, the
  // linkage classes with their readers (a linkage of an id without one
  // stays a proxy), R24, the XAttribute classes.
  ZaDgFilerController::rxInit();
  // Follows the general controller. The same pattern holds below for chunks and blocks, where the
  // general class is registered before its particular kinds.
  ZaDgn8FileController::rxInit();
  ZaDgFiler::rxInit();
  ZaDgOle2Storage::rxInit();
  ZaDgOle2Stream::rxInit();
  ZaDgChunk::rxInit();
  ZaDgBaseChunk::rxInit();
  ZaDgZipChunk::rxInit();
  ZaDgElementChunk::rxInit();
  ZaDgXAttributeChunk::rxInit();
  ZaDgBlock::rxInit();
  ZaDgBaseBlock::rxInit();
  ZaDgElementBlock::rxInit();
  ZaDgXAttributeBlock::rxInit();
  ZaDgModelBlock::rxInit();
  ZaDgFile::rxInit();
  ZaDgXAttributeSet::rxInit();
  // The general linkage class comes first, then the particular ones. The sheet reading relies on
  // it at run time, as it casts what a model returns to this type.
  ZaDgAttributeLinkage::rxInit();
  ZaDgStringLinkage::rxInit();
  ZaDgThicknessLinkage::rxInit();
  ZaDgSheetModelLinkage::rxInit();
  ZaDgSheetAnnotationScaleLinkage::rxInit();
  ZaDgSheetModelExtensionLinkage::rxInit();
  ZaDgLineStyleModificationLinkage::rxInit();
  ZaDgMaterialLinkage::rxInit();
  ZaDgOleLinkage::rxInit();
  ZaDgProxyLinkage::rxInit();
  ZaDgDependencyLinkage::rxInit();
  ZaDgDepLinkageElementId::rxInit();
  ZaDgBrepLinkage::rxInit();
  ZaDgElementVersionLinkage::rxInit();
  ZaDgSeedPointsLinkage::rxInit();
  ZaDgAssocRegionLinkage::rxInit();
  ZaDgDBLinkage::rxInit();
  ZaDgByteArrayLinkage::rxInit();
  ZaDgDoubleArrayLinkage::rxInit();
  ZaDgBitMaskLinkage::rxInit();
  ZaDgTextWhiteSpaceLinkage::rxInit();
  ZaDgTextIndentationLinkage::rxInit();
  ZaDgFilterMemberLinkage::rxInit();
  zadgInitDisplayAttributeLinkageClasses();
  ZaDgReferenceAttachPathLinkage::rxInit();
  ZaDgBoundaryClipLinkage::rxInit();
  zadgInitDisplayStyleLinkageClass();
  ZaDgInfiniteLineLinkage::rxInit();
  ZaDgXmlLinkage::rxInit();
  ZaDgTextAnnotationLinkage::rxInit();
  ZaDgSharedCellFlagsLinkage::rxInit();
  // Placed after the linkage classes, so the readers it installs refer to classes that are already
  // registered. A new linkage class with a reader belongs above this call.
  setLinkageHandlers();
  // The XAttribute classes repeat the scheme: general class first, then the particular ones, and
  // the handlers last.
  ZaDgXAttribute::rxInit();
  ZaDgProxyXAttribute::rxInit();
  zadgInitXmlXAttributeBaseClasses();
  zadgInitTrueColorXAttributeClass();
  ZaDgAnnotationCellXAttribute::rxInit();
  ZaDgAcsXAttribute::rxInit();
  ZaDgTemplateHeaderXAttribute::rxInit();
  ZaDgTemplateIdXAttribute::rxInit();
  ZaDgDefaultTextStyleXAttribute::rxInit();
  zadgInitDisplayStyleXAttributeClasses();
  ZaDgExtendedElementTypeXAttribute::rxInit();
  ZaDgTextStyleDataXAttribute::rxInit();
  zadgInitStringXAttributeClasses();
  ZaDgKMLPlacemarkXAttribute::rxInit();
  // Installed once the XAttribute classes above exist; uninitApp removes these handlers before it
  // takes the same classes down.
  zadgSetFixedXAttributeHandlers();
  // R34.
  ZaRscFont::rxInit();
  ZaDgIdMapping::rxInit();
  // The font classes are the last group to be registered and, once the loaded fonts have been
  // dropped, the first to be removed.
  zadgInitFontClasses();
}

void ZaDgnModule::uninitApp() {
  // The fonts are dropped first, while their classes are still registered; the class removals just
  // below would otherwise leave font objects without their class.
  removeRscFonts();
  zadgUninitFontClasses();
  ZaDgIdMapping::rxUninit();
  ZaRscFont::rxUninit();
  // The separate reader module is unloaded before the file, block and chunk classes below are
  // removed, so it is not left running on classes that are gone. The linker may be absent, hence
  // the test.
  if (ZaRxDynamicLinker* linker = zarxDynamicLinker()) linker->unloadModule(L"VN_Dgn7IO");
  // The file classes go down from the particular to the general: file, blocks, chunks, storage,
  // filer and controllers, the reverse of their registration.
  ZaDgFile::rxUninit();
  ZaDgModelBlock::rxUninit();
  ZaDgXAttributeBlock::rxUninit();
  ZaDgElementBlock::rxUninit();
  ZaDgBaseBlock::rxUninit();
  ZaDgBlock::rxUninit();
  ZaDgXAttributeChunk::rxUninit();
  ZaDgElementChunk::rxUninit();
  ZaDgZipChunk::rxUninit();
  ZaDgBaseChunk::rxUninit();
  ZaDgChunk::rxUninit();
  ZaDgOle2Stream::rxUninit();
  ZaDgOle2Storage::rxUninit();
  ZaDgFiler::rxUninit();
  ZaDgn8FileController::rxUninit();
  ZaDgFilerController::rxUninit();
  // The handlers must go before the XAttribute classes; in between, a lookup could still hand out
  // a reader for a removed class.
  zadgRemoveFixedXAttributeHandlers();
  ZaDgKMLPlacemarkXAttribute::rxUninit();
  zadgUninitStringXAttributeClasses();
  ZaDgTextStyleDataXAttribute::rxUninit();
  ZaDgExtendedElementTypeXAttribute::rxUninit();
  zadgUninitDisplayStyleXAttributeClasses();
  ZaDgDefaultTextStyleXAttribute::rxUninit();
  ZaDgTemplateIdXAttribute::rxUninit();
  ZaDgTemplateHeaderXAttribute::rxUninit();
  ZaDgAcsXAttribute::rxUninit();
  ZaDgAnnotationCellXAttribute::rxUninit();
  zadgUninitTrueColorXAttributeClass();
  zadgUninitXmlXAttributeBaseClasses();
  ZaDgXAttribute::rxUninit();
  ZaDgProxyXAttribute::rxUninit();
  // The same rule for linkages: the readers are taken out first, and then the classes they create.
  removeLinkageHandlers();
  zadgUninitDisplayAttributeLinkageClasses();
  ZaDgSharedCellFlagsLinkage::rxUninit();
  ZaDgTextAnnotationLinkage::rxUninit();
  ZaDgXmlLinkage::rxUninit();
  ZaDgInfiniteLineLinkage::rxUninit();
  ZaDgBoundaryClipLinkage::rxUninit();
  ZaDgReferenceAttachPathLinkage::rxUninit();
  ZaDgFilterMemberLinkage::rxUninit();
  ZaDgTextIndentationLinkage::rxUninit();
  ZaDgTextWhiteSpaceLinkage::rxUninit();
  ZaDgBitMaskLinkage::rxUninit();
  ZaDgDoubleArrayLinkage::rxUninit();
  ZaDgByteArrayLinkage::rxUninit();
  ZaDgDBLinkage::rxUninit();
  ZaDgAssocRegionLinkage::rxUninit();
  ZaDgSeedPointsLinkage::rxUninit();
  ZaDgElementVersionLinkage::rxUninit();
  ZaDgBrepLinkage::rxUninit();
  ZaDgDepLinkageElementId::rxUninit();
  ZaDgDependencyLinkage::rxUninit();
  ZaDgProxyLinkage::rxUninit();
  ZaDgOleLinkage::rxUninit();
  ZaDgMaterialLinkage::rxUninit();
  ZaDgLineStyleModificationLinkage::rxUninit();
  ZaDgSheetModelExtensionLinkage::rxUninit();
  ZaDgSheetAnnotationScaleLinkage::rxUninit();
  ZaDgSheetModelLinkage::rxUninit();
  ZaDgThicknessLinkage::rxUninit();
  ZaDgStringLinkage::rxUninit();
  // The general linkage class goes after the particular ones, which were registered on top of it.
  ZaDgAttributeLinkage::rxUninit();
  ZaDgXAttributeSet::rxUninit();
  // Has to run while ZaDgDatabase is still registered, because it reaches the extension through
  // that class's descriptor. The class itself is removed further down.
  detachExtensions();
  zadgUninitDisplayStyleViewPE();
  ZaDgFontTablePE::rxUninit();
  ZaDgElementXDataPE::rxUninit();
  zadgUninitCurveElementPEClasses();
  ZaDgTextMirrorControlPE::rxUninit();
  // Both keys hold the same editor object, so both must be cleared before its class is removed.
  // From here on zaDgRxEvent finds nothing and zadgRxEventImpl returns null.
  zarxSysRegistry()->remove(kZaDgRxEventKey);
  zarxSysRegistry()->remove(kZaDgEditorKey);
  ZaDgRxEvent::rxUninit();
  ZaDgEditor::rxUninit();
  ZaDgRxEventImpl::rxUninit();
  ZaDgEditorImpl::rxUninit();
  ZaDgRxEventReactor::rxUninit();
  ZaDgDictionaryIterator::rxUninit();
  ZaDgElementIterator::rxUninit();
  ZaDgProxyElement::rxUninit();
  ZaDgProxyGraphicsElement::rxUninit();
  ZaDgComplexProxyElement::rxUninit();
  ZaDgComplexProxyGraphicsElement::rxUninit();
  ZaDgDatabase::rxUninit();
  ZaDgNonModelElementCollection::rxUninit();
  zadgUninitSharedCellDefinitionTableClass();
  // The table is removed before ZaDgModel, the reverse of start-up, so the table class never
  // outlives the model class that it creates and checks against.
  ZaDgModelTable::rxUninit();
  zadgUninitViewTableClasses();
  ZaDgModel::rxUninit();
  ZaDgChangeLineStyleScaleModelReactor::rxUninit();
  ZaDgChangeLineStyleScaleDatabaseReactor::rxUninit();
  ZaDgModelReactor::rxUninit();
  ZaDgDatabaseReactor::rxUninit();
  ZaDgSummaryInformation::rxUninit();
  ZaDgDocumentSummaryInformation::rxUninit();
  ZaDgPropertyValue::rxUninit();
  zadgUninitDrawingClasses();
  ZaDgElementReactor::rxUninit();
  // The registry lets go of the manager before the manager's class is removed.
  zarxSysRegistry()->remove(kZaDgLongTransactionKey);
  ZaDgApLongTransactionManager::rxUninit();
  zadgUninitOleFrameClasses();
  zadgUninitDisplayStyleRecordClass();
  zadgUninitDisplayStyleTableClass();
  zadgUninitCellKindClasses();
  zadgUninitLevelMaskClasses();
  zadgUninitViewClasses();
  ZaDgRegAppTable::rxUninit();
  ZaDgDictionaryTable::rxUninit();
  zadgUninitLineStyleClasses();
  ZaDgTextStyleTable::rxUninit();
  ZaDgFontTable::rxUninit();
  ZaDgLevelTable::rxUninit();
  // The general table class follows the particular tables, and ZaDgTableRecord below follows the
  // particular records in the same way.
  ZaDgTable::rxUninit();
  ZaDgTextStyleTableRecordEx::rxUninit();
  ZaDgDictionary::rxUninit();
  ZaDgRegAppTableRecord::rxUninit();
  ZaDgDictionaryTableRecord::rxUninit();
  ZaDgTextStyleTableRecord::rxUninit();
  ZaDgFontTableRecord::rxUninit();
  ZaDgLevelTableRecord::rxUninit();
  ZaDgTableRecord::rxUninit();
  // The element groups go in reverse: those registered after the header, the header, those before
  // it, and finally the two base classes.
  zadgUninitElementClassesAfterHeader();
  ZaDgDesignFileHeader::rxUninit();
  zadgUninitElementClassesBeforeHeader();
  ZaDgGraphicsElement::rxUninit();
  ZaDgElement::rxUninit();
  ZaDgHostAppServices::rxUninit();
  // The service leaves the registry while its class still exists. After this, getClass returns
  // null and setupExtraElementClass does nothing.
  ZaDgExtraElementCustomizationServices::unregisterExtraElementCustomizationServices();
  ZaDgExtraElementCustomizationServices::rxUninit();
  zagiUninitialize();
  zaDbRootUninitialize();
}

void ZaDgnModule::removeRscFonts() { zadgRemoveRscFonts(); }

// The drawing kernel's generic protocols on the DGN classes that exist.
void ZaDgnModule::attachKernelExtensions() {
  // Attaches to the class, not to one database, so the drawing kernel can query a DGN database
  // through the protocol it uses for databases in general.
  ZaDgDatabase::desc()->addX(ZaDbBaseDatabasePE::desc(), zadgDatabasePE());
}

// Names the same protocol descriptor as attachKernelExtensions; the two calls must change
// together.
void ZaDgnModule::detachExtensions() { ZaDgDatabase::desc()->delX(ZaDbBaseDatabasePE::desc()); }
