// The import run: set-up from the properties, the guarded part (tables,
// units, model space, layouts) and the wind-down that every way out of
// the run goes through.
#include "DgnImporter.h"
#include "DgnImportServices.h"
#include "runtime/rx/RxInit.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "../elements/DgnSharedCells.h"
#include "runtime/rx/ZaError.h"

namespace KV_DGN_IMPORT {
namespace dgnimporter {

/// Attaches the element import extensions for the time of a run and pops
/// the context record however the run ends.
class RunScope {
 public:
  explicit RunScope(DgnImportContext* context) {
    setImportPEToElements();
    pushImportContext(context);
  }
  // Undoes the constructor in reverse order, also while an exception leaves the run.
  ~RunScope() {
    popImportContext();
    removeImportPEFromElements();
  }
  // A copy would pop the context and detach the extensions a second time.
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

// Null for an empty pointer as well as for an object of another type, so one test covers both. The
// result is borrowed: the smart pointer passed in still owns the object.
template <class T>
T* objectOf(const ZaRxObjectPtr& p) {
  return p.isNull() ? nullptr : dynamic_cast<T*>(p.get());
}

}  // namespace dgnimporter

DgnImporter::DgnImporter() : m_properties(newDgnProperties()) {}

// Hands out the importer's own property object, not a copy, so what a caller sets here is what the
// next import reads.
ZaSmartPtr<ZaRxDictionary> DgnImporter::properties() { return ZaSmartPtr<ZaRxDictionary>(m_properties.get()); }

// Asks the module for a fresh importer. Nothing of this importer's properties is handed over, so
// the caller has to set them again.
ZaSmartPtr<ZaDgnImport> DgnImporter::clone() {
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(L"KV_DgnImport", false);
  auto* importModule = dynamic_cast<ZaDgnImportModule*>(module.get());
  if (!importModule) throw ZaError(eNotThatKindOfClass);
  ZaSmartPtr<ZaRxObject> made = importModule->create();
  auto* importer = dynamic_cast<ZaDgnImport*>(made.get());
  if (!importer) throw ZaError(eNotThatKindOfClass);
  return ZaSmartPtr<ZaDgnImport>(importer);
}

// Returns 0 when the import is done, 1 without host services or after a ZaError in the run, and 3
// when there is no DGN database to import. Other exceptions reach the caller. The context is
// rebuilt from the properties each time, so nothing but the continuous line style is carried over
// from an earlier run.
std::int32_t DgnImporter::import() {
  DgnProperties& p = *m_properties;
  auto* services = dgnimporter::objectOf<ZaDbHostAppServices>(p.services);
  if (!services) return 1;
  auto* givenDatabase = dgnimporter::objectOf<ZaDbDatabase>(p.database);
  ZaSmartPtr<ZaDgHostAppServices> dgnServices(dgnimporter::objectOf<ZaDgHostAppServices>(p.dgnServices));
  if (dgnServices.isNull())
    dgnServices = ZaSmartPtr<ZaDgHostAppServices>(
        ZaRxObjectImpl<ZaExDgnImportHostAppServices, ZaDgHostAppServices>::createObject().get());
  ZaSmartPtr<ZaDgDatabase> given(dgnimporter::objectOf<ZaDgDatabase>(p.dgnDatabase));
  // These settings are made only when the file is still to be read; a database handed in by the
  // caller is already loaded.
  if (given.isNull()) {
    if (p.symbolResources.length()) dgnServices->setMS_SYMBRSRC(p.symbolResources);
    if (!p.dgnFastFont.isEmpty()) dgnServices->setFAST_FONT(p.dgnFastFont);
    dgnServices->setMS_REF_NEWLEVELDISPLAY(p.showNewXRefLevels);
  }
  dgnServices->setMtMode(p.enableMtLoading ? 1 : 0);
  // The census is offered read-only elsewhere, hence the cast. A nested import clears it too.
  const_cast<DgnImportCensus&>(lastImportCensus()).clear();
  // A nested import takes the enclosing run's continuous line style.
  const DgnImportContext* outer = currentImportContext();
  // Read before the context is replaced on the next line, which would lose the id.
  const ZaDbObjectId continuous = outer ? outer->continuousLineStyle : m_context.continuousLineStyle;
  m_context = DgnImportContext();
  m_context.continuousLineStyle = continuous;
  m_context.properties = &p;
  m_context.convertColorIndexToTrueColor = p.convertColorIndicesToTrueColors;
  m_context.modes.textAsMText = p.importTextsAsMTexts;
  m_context.modes.emptyDataFieldsToSpaces = p.convertEmptyDataFieldsToSpaces;
  m_context.modes.underlineDataFields = p.underlineTextDataFields;
  m_context.modes.cropXRefExtraClipByExtents = p.cropXRefExtraClipByExtents;
  m_context.modes.viewportImportMode = p.viewportImportMode;
  m_context.modes.supportPriorityFor2dElements = p.supportPriorityFor2dElements;
  m_context.modes.showNewXRefLevels = p.showNewXRefLevels;
  if (outer) {
    // A nested import starts from the enclosing run's colours and view.
    m_context.palette = outer->palette;
    m_context.viewFlags = outer->viewFlags;
  }
  // Pushed only now, because until here currentImportContext() has to give the enclosing run. The
  // scope stands outside the try block, so the context is still in place while the handler reports
  // the error.
  dgnimporter::RunScope scope(&m_context);
  try {
    return run(services, dgnServices.get(), given.get(), givenDatabase);
  } catch (const ZaError& e) {
    services->warning(e);
    return 1;
  }
}

// The order of the steps matters: the models are chosen first, then the tables that elements refer
// to, then the blocks and spaces, and the clean-up comes last.
std::int32_t DgnImporter::run(ZaDbHostAppServices* services, ZaDgHostAppServices* dgnServices, ZaDgDatabase* given,
                              ZaDbDatabase* givenDatabase) {
  DgnProperties& p = *m_properties;
  ZaSmartPtr<ZaDgDatabase> dgn(given);
  if (dgn.isNull()) {
    // A file that cannot be read (missing, refused) gives no database.
    try {
      ZaRxObjectPtr read = dgnServices->readFile(p.dgnPath, 0x20, false);
      dgn = ZaSmartPtr<ZaDgDatabase>(dgnimporter::objectOf<ZaDgDatabase>(read));
    } catch (const ZaError& e) {
      services->warning(e);
    }
    // Reached after a failed read and also when the object read is not a DGN database.
    if (dgn.isNull()) return 3;
  }
  ZaSmartPtr<ZaDbDatabase> database(givenDatabase);
  const bool newDatabase = database.isNull();
  if (newDatabase) database = services->createDatabase(false, ZaDb::kEnglish);
  m_context.dgnDatabase = dgn.get();
  m_context.database = database.get();
  ZaDgnImportContext::setPalette(dgn.get());
  // Drawing objects made from here on take handles above the DGN seed.
  database->getZaDbObjectId(dgn->getHandseed(), true);
  if (newDatabase) {
    // Follows the raising of the handle seed, so that the objects made here do not take handles
    // that copyTextStyles and addNamedView try to keep from the DGN file.
    database->initialize(ZaDb::kEnglish);
    if (p.useNamedPlotStylesMode) zaDbSetPSTYLEMODE(database.get(), false);
  }
  m_context.importInvisible = !p.dontImportInvisibleElements;
  m_context.levelMasks.clear();
  m_context.levelMaskApplied.clear();
  // Gives m_sourceModel, from which the text sizes, the drawing units and the shared cell blocks
  // below take their scale.
  chooseModels(dgn.get());
  copyRegApps(dgn.get(), database.get());
  copyTextStyles(dgn.get(), database.get(), newDatabase);
  copyLineStyles(dgn.get(), database.get());
  copyLayers(dgn.get(), database.get(), m_context, m_levelMaskMap);
  copyDisplayStyles(dgn.get(), database.get());
  if (newDatabase) setActiveUnits(m_sourceModel.get(), database.get());
  // The shared cell definitions become blocks in the units of the model
  // that model space takes.
  m_context.toDrawing = toMasterUnits(m_sourceModel.get());
  copySharedCellBlocks(dgn.get(), database.get());
  // Put back so that the steps up to the next space do not work in the source model's units.
  m_context.toDrawing = ZaGeMatrix3d::kIdentity;
  if (newDatabase) copyDatabaseDefaults(dgn.get(), database.get(), m_context);
  database->setLWDISPLAY(true);
  database->setXCLIPFRAME(0);
  if (m_fillModelSpace) {
    // Comes before the model-space copy because it may settle the view index whose level mask that
    // copy uses.
    copyViewports(dgn.get(), database.get(), m_sourceModel.get());
    copyModelSpace(m_sourceModel.get(), database.get());
  }
  database->startTransaction();
  try {
    // When model space is filled and sheets are not wanted, copyLayouts would find nothing to do.
    if (!m_fillModelSpace || p.importPaperSpaceModels) copyLayouts(dgn.get(), database.get(), newDatabase);
  } catch (...) {
    // The transaction is ended on this path too, and the exception then goes on to the handler in
    // import.
    database->endTransaction();
    throw;
  }
  database->endTransaction();
  copyNamedViews(dgn.get(), database.get());
  // Comes after all the spaces and named views, since only then is it known which layers and
  // styles are in use.
  removeUnusedResources(database.get());
  // A drawing made by this run reaches the caller through the properties. This line is passed only
  // on success, so a failed run leaves the property as it was.
  if (p.database.get() != database.get()) p.database = ZaRxObjectPtr(database.get());
  return 0;
}

}  // namespace KV_DGN_IMPORT
