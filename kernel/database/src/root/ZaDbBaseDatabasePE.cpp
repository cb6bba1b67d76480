/*
 * Supplies the default behavior of the database extension that lets other code work with a
 * database as a plain ZaRxObject. ZaDbBaseDatabasePE answers what an id alone can tell or what has
 * a neutral value. ZaBaseDatabasePEImpl fills in the rest, where a default may throw
 * eNotImplementedYet, return that code, or give an empty result. Callers must be ready for all
 * three. A few defaults are built from other methods, so overriding those changes them as well.
 */
#include "database/root/ZaDbBaseDatabasePE.h"

#include "database/root/ZaDbBasePEs.h"
#include "database/root/ZaDbStub.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiDefaultContext.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseDatabasePE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseDatabasePEImpl, ZaDbBaseDatabasePE)

namespace {
// Marked noreturn so that functions with a return value can end in this call without a return
// statement.
[[noreturn]] void notImplemented() { throw ZaError(eNotImplementedYet); }
// The same index that ZaCmColorBaseImpl::isNone() tests for.
constexpr std::int16_t kColorIndexNone = 257;
}  // namespace

// ---- ZaDbBaseDatabasePE defaults --------------------------------------------

bool ZaDbBaseDatabasePE::isContextDependentLayers(ZaRxObject*) const { return false; }
// Drops the context, which suits a database whose layers do not depend on it, as
// isContextDependentLayers() reports by default.
ZaRxIteratorPtr ZaDbBaseDatabasePE::layers(ZaRxObject* db, ZaGiDefaultContext*) const { return layers(db); }
void ZaDbBaseDatabasePE::loadXrefs(ZaRxObject*) {}

// Works only where findLayoutNamed() is overridden, because the ZaBaseDatabasePEImpl version
// throws. Whatever id it yields goes straight to openObject().
ZaRxObjectPtr ZaDbBaseDatabasePE::getLayout(ZaRxObject* db, const ZaString& name) {
  return openObject(findLayoutNamed(db, name));
}

// This getter and the next two accept a null id and answer with a default handle or a null
// pointer.
ZaDbHandle ZaDbBaseDatabasePE::getHandle(ZaDbStub* id) { return id ? id->handle() : ZaDbHandle(); }
ZaRxObject* ZaDbBaseDatabasePE::getDatabase(ZaDbStub* id) { return id ? id->database() : nullptr; }
ZaDbStub* ZaDbBaseDatabasePE::getOwner(ZaDbStub* id) { return id ? id->owner() : nullptr; }
int ZaDbBaseDatabasePE::getDatabasePartialViewingMode(ZaRxObject*) const { return 0; }

// The color is set on every call, so the caller's variable need not be initialized.
int ZaDbBaseDatabasePE::getObscuredLtype(ZaRxObject*, std::int16_t& obscuredColor) const {
  obscuredColor = kColorIndexNone;
  return 0;
}

// ---- ZaBaseDatabasePEImpl defaults ------------------------------------------

void ZaBaseDatabasePEImpl::startTransaction(ZaRxObject*) { notImplemented(); }
void ZaBaseDatabasePEImpl::abortTransaction(ZaRxObject*) { notImplemented(); }
// These three report the missing feature through the return code, while starting or aborting a
// transaction throws.
ZaResult ZaBaseDatabasePEImpl::startUndoRecord(ZaRxObject*) { return eNotImplementedYet; }
ZaResult ZaBaseDatabasePEImpl::evaluateFields(ZaRxObject*, int) { return eNotImplementedYet; }
ZaResult ZaBaseDatabasePEImpl::undo(ZaRxObject*) { return eNotImplementedYet; }

// The output arrays are left untouched, since the exception comes before anything is written.
void ZaBaseDatabasePEImpl::putNamedViewInfo(ZaRxObject*, ZaDbStub*, ZaArray<ZaString>&, ZaArray<ZaGePoint3d>&,
                                            ZaGsDevice*) {
  notImplemented();
}

ZaRxObjectPtr ZaBaseDatabasePEImpl::createTextIterator(ZaRxObject*, const wchar_t*, int, bool,
                                                       const ZaGiTextStyle*) const {
  notImplemented();
}

ZaSmartPtr<ZaGsDevice> ZaBaseDatabasePEImpl::setupLayoutView(ZaGsDevice*, ZaGiDefaultContext*, ZaDbStub*) {
  notImplemented();
}

void ZaBaseDatabasePEImpl::setupPalette(ZaGsDevice*, ZaGiDefaultContext*, ZaDbStub*, std::uint32_t) {
  notImplemented();
}

ZaDbStub* ZaBaseDatabasePEImpl::getNextViewForActiveLayout(ZaGiDefaultContext*, ZaDbStub*) { notImplemented(); }

void ZaBaseDatabasePEImpl::applyLayoutSettings(ZaGsDCRect&, ZaGsDevice*, ZaRxObject*, std::uint32_t,
                                               std::uint32_t) {
  notImplemented();
}

void ZaBaseDatabasePEImpl::zoomToExtents(const ZaGsDCRectDouble&, ZaGsDevice*, ZaRxObject*, ZaGeBoundBlock3d&,
                                         std::uint32_t, ZaDbStub*) {
  notImplemented();
}

void ZaBaseDatabasePEImpl::loadPlotstyleTableForActiveLayout(ZaGiDefaultContext*, ZaRxObject*) { notImplemented(); }
// An empty pointer, not an iterator that is already done, so callers must test it before use.
ZaRxIteratorPtr ZaBaseDatabasePEImpl::layers(ZaRxObject*) const { return {}; }
ZaRxIteratorPtr ZaBaseDatabasePEImpl::visualStyles(ZaRxObject*) const { return {}; }

// Searches the iterator from visualStyles() in order and returns the id of the first style whose
// name matches. Null means that nothing matched or that there is no iterator, which is the default
// case. An override of visualStyles() needs one of getId() too, because the default getId() throws
// on the first match.
ZaDbStub* ZaBaseDatabasePEImpl::getVisualStyleId(ZaRxObject* db, const ZaString& name) const {
  ZaRxIteratorPtr it = visualStyles(db);
  if (!it) return nullptr;
  for (; !it->done(); it->next()) {
    ZaRxObjectPtr style = it->object();
    // An entry that yields no object is passed over and does not end the search.
    if (!style) continue;
    // Since this can throw, a single style without the extension ends the whole search, even if a
    // later one would match.
    ZaSmartPtr<ZaDbBaseVisualStylePE> pe(style.get());  // throws for a style without the extension
    if (pe->name(style) == name) return getId(style);
  }
  return nullptr;
}

void ZaBaseDatabasePEImpl::setCurrentLayoutId(ZaRxObject*, ZaDbStub*) { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::findLayoutNamed(ZaRxObject*, const ZaString&) { notImplemented(); }
ZaTimeStamp ZaBaseDatabasePEImpl::getCreationTime(ZaRxObject*) { notImplemented(); }
ZaTimeStamp ZaBaseDatabasePEImpl::getUpdateTime(ZaRxObject*) { notImplemented(); }
// Both GUID getters return an empty string, unlike the two time getters above them, which throw.
ZaString ZaBaseDatabasePEImpl::getFingerPrintGuid(ZaRxObject*) { return {}; }
ZaString ZaBaseDatabasePEImpl::getVersionGuid(ZaRxObject*) { return {}; }
int ZaBaseDatabasePEImpl::getUnits(ZaRxObject*) { notImplemented(); }
// An empty pointer is the answer here, so test it before formatting.
ZaSmartPtr<ZaUnitsFormatter> ZaBaseDatabasePEImpl::baseFormatter(ZaRxObject*) { return {}; }
int ZaBaseDatabasePEImpl::getMeasurement(ZaRxObject*) { notImplemented(); }
// Despite the ZaResult return type, this and getTextStyleById() throw, so checking the code alone
// does not catch the default.
ZaResult ZaBaseDatabasePEImpl::getLineTypeById(ZaRxObject*, ZaDbStub*, ZaGiLinetype&) { notImplemented(); }
ZaResult ZaBaseDatabasePEImpl::getTextStyleById(ZaRxObject*, ZaDbStub*, ZaGiTextStyle&) { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::getId(const ZaRxObject*) const { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::getObject(ZaRxObject*, std::uint64_t) { notImplemented(); }
int ZaBaseDatabasePEImpl::getCodePage(ZaRxObject*) { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::getModelBlockId(ZaRxObject*) { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::getPaperBlockId(ZaRxObject*) { notImplemented(); }
ZaDbStub* ZaBaseDatabasePEImpl::xrefBlockId(ZaRxObject*) { notImplemented(); }
void ZaBaseDatabasePEImpl::setMultiThreadedRender(ZaRxObject*, bool) { notImplemented(); }
// Reading is treated as exclusive unless an override says otherwise.
bool ZaBaseDatabasePEImpl::isExclusiveReadingEnabled(ZaRxObject*) { return true; }
bool ZaBaseDatabasePEImpl::isAProxy(ZaRxObject*) { notImplemented(); }

// Opens through the one-argument form and then upgrades if writing is asked for. A null object is
// returned as it is, for reading and writing alike. A refused upgrade becomes an eNotApplicable
// exception, so a caller never gets a read-only object in place of a writable one.
ZaRxObjectPtr ZaBaseDatabasePEImpl::openObject(ZaDbStub* id, bool forWrite) {
  ZaRxObjectPtr object = openObject(id);
  if (!forWrite || !object) return object;
  if (!upgradeOpen(object)) throw ZaError(eNotApplicable);  // the holder drops the reference
  return object;
}

// Refuses by default, so openObject() with forWrite set throws for any object it finds until this
// is overridden.
bool ZaBaseDatabasePEImpl::upgradeOpen(ZaRxObject*) { return false; }
// Nothing to undo, as the default upgradeOpen() never grants write access.
void ZaBaseDatabasePEImpl::downgradeOpen(ZaRxObject*) {}
bool ZaBaseDatabasePEImpl::getAnnoScaleSet(ZaDbStub*, ZaGiAnnoScaleSet&) { notImplemented(); }
ZaRxObjectPtr ZaBaseDatabasePEImpl::getCurrentLongTransation(const ZaRxObject*) const { return {}; }

ZaRxObjectPtr ZaBaseDatabasePEImpl::addDatabaseUnloadReactor(ZaRxObject*, ZaRxObject*,
                                                             DatabaseUnloadReactor*) const {
  notImplemented();
}

// Throws like the matching add method, so an override of one needs an override of the other.
void ZaBaseDatabasePEImpl::removeDatabaseUnloadReactor(ZaRxObject*, ZaRxObject*) const { notImplemented(); }

// The id passed by reference keeps its value, so callers must check the result before using it.
ZaResult ZaBaseDatabasePEImpl::faceConversionHelper(ZaDbStub*&, ZaRxObject*, const ZaRxObject*,
                                                    const ZaGiMaterialTraitsData&, const ZaGiMapper&,
                                                    const ZaCmEntityColor&) {
  return eNotImplementedYet;
}

ZaRxObjectPtr ZaBaseDatabasePEImpl::getGeoData(ZaRxObject*, ZaGsDevice*, ZaGsView*) const { return {}; }

// Falls back to the ordinary context of the database; the second object is ignored, so nothing is
// filtered.
ZaSmartPtr<ZaGiDefaultContext> ZaBaseDatabasePEImpl::createFilteredGiContextForExport(ZaRxObject* db,
                                                                                       ZaRxObject*) const {
  return createGiContext(db);
}

ZaDbStub* ZaBaseDatabasePEImpl::getViewportTable(ZaRxObject*) const { notImplemented(); }
