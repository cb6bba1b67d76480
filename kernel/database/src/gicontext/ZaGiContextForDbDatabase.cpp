// The drawing context of a drawing database.
#include "database/gicontext/ZaGiContextForDbDatabase.h"

#include <cmath>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "database/root/ZaBaseDatabaseBy.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "gi/section/GiSectionGeometryManager.h"
#include "gi/vectorizer/GiContextualColors.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbFrameVariables.h"
#include "database/objects/ZaDbMaterial.h"
#include "database/gicontext/ZaDbPlotStyleServices.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "runtime/rx/ZaError.h"
#include "runtime/rx/RxInit.h"

// Answers what a renderer asks of its context out of one drawing database. The database pointer
// sits in m_holder, a reactor that clears it when a watched database goes. System variables are
// read through header() and host(), and with no database attached each query gives a fixed default
// or null. Plot styles need loadPlotStyleTable first, since the lookups use the table and the
// services it stores. Several options are bits of the shared switch word.
ZA_CONS_DEFINE_MEMBERS(ZaGiContextForDbDatabase, ZaGiDefaultContext)

ZaGiContextForDbDatabase::ZaGiContextForDbDatabase() = default;
// Runs setDatabase so that the holder, a member of this object, is taken off the database's
// reactor list before it is destroyed; otherwise the database would later notify freed memory.
ZaGiContextForDbDatabase::~ZaGiContextForDbDatabase() { setDatabase(nullptr, true); }

// Clearing the pointer makes later queries fall back to their defaults and keeps setDatabase from
// calling removeReactor on a database that is gone.
void ZaGiContextForDbDatabase::DatabaseHolder::goodbye(const ZaDbDatabase*) { m_db = nullptr; }

// Swaps the database and the watch together. The old holder is removed under the old switch value,
// so the switch may change only at the end. With `watch` false nothing clears the pointer when the
// database dies, so the caller must then detach it in time.
void ZaGiContextForDbDatabase::setDatabase(ZaDbDatabase* db, bool watch) {
  if (hasSwitch(kWatchDatabase) && m_holder.m_db) ZaDbDatabaseImpl::getImpl(m_holder.m_db)->removeReactor(&m_holder);
  m_holder.m_db = db;
  if (db && watch) ZaDbDatabaseImpl::getImpl(db)->addReactor(&m_holder);
  setSwitch(kWatchDatabase, watch);
}

ZaRxObject* ZaGiContextForDbDatabase::database() const { return m_holder.m_db; }

// Null without a database, which is why the readers below test it and supply their own default.
const ZaDbDatabaseImpl* ZaGiContextForDbDatabase::header() const {
  return m_holder.m_db ? ZaDbDatabaseImpl::getImpl(m_holder.m_db) : nullptr;
}

// Null without a database, and also when its application services are of another kind, so a null
// here doesn't prove that the database is missing.
ZaDbHostAppServices* ZaGiContextForDbDatabase::host() const {
  return m_holder.m_db ? dynamic_cast<ZaDbHostAppServices*>(m_holder.m_db->appServices()) : nullptr;
}

// Opens the drawable in whichever database owns the id. A null id, an id without owner or a failed
// open gives null; an object of a foreign database that is no drawable throws eNotThatKindOfClass.
ZaSmartPtr<ZaGiDrawable> ZaGiContextForDbDatabase::openDrawable(ZaDbStub* drawableId) {
  ZaRxObject* owner = drawableId ? baseDatabaseBy(drawableId) : nullptr;
  if (!owner) return {};
  // The context's own objects are opened directly for reading; those of another owner go through
  // that owner's protocol extension.
  if (owner == m_holder.m_db) {
    ZaSmartPtr<ZaDbObject> object;
    if (ZaDbObjectId(drawableId).openObject(object, ZaDb::kForRead) != eOk) return {};
    return ZaSmartPtr<ZaGiDrawable>(object.get());
  }
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(owner);
  if (!pe) return {};
  ZaRxObjectPtr object = pe->openObject(drawableId);
  if (!object) return {};
  ZaSmartPtr<ZaGiDrawable> drawable = ZaGiDrawable::cast(object.get());
  if (!drawable) throw ZaError(eNotThatKindOfClass);
  return drawable;
}

ZaDbStub* ZaGiContextForDbDatabase::getStubByID(std::uint64_t persistentId) const {
  if (!m_holder.m_db) return nullptr;
  return m_holder.m_db->getZaDbObjectId(ZaDbHandle(persistentId), false, 0);
}

// A null pDb means the context's own database. A pDb of another class gives null and does not fall
// back to the own one.
ZaDbDatabase* ZaGiContextForDbDatabase::databaseOf(ZaRxObject* pDb) const {
  return pDb ? ZaDbDatabase::cast(pDb).get() : m_holder.m_db;
}

ZaDbStub* ZaGiContextForDbDatabase::getStubByMatName(ZaRxObject* pDb, const ZaString& matName) const {
  ZaDbDatabase* db = databaseOf(pDb);
  if (!db) return nullptr;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(db->getMaterialDictionaryId(false).openObject().get());
  return dict ? static_cast<ZaDbStub*>(dict->getAt(matName)) : nullptr;
}

// Opens the object to check its class, so a handle that belongs to something other than a material
// gives null. Handle 0 is refused before any lookup.
ZaDbStub* ZaGiContextForDbDatabase::getStubByMaterialId(ZaRxObject* pDb, std::uint64_t materialId) const {
  ZaDbDatabase* db = materialId ? databaseOf(pDb) : nullptr;
  ZaDbObjectId id = db ? db->getZaDbObjectId(ZaDbHandle(materialId), false, 0) : ZaDbObjectId();
  if (id.isNull()) return nullptr;
  return ZaDbMaterial::cast(id.openObject().get()) ? static_cast<ZaDbStub*>(id) : nullptr;
}

std::uint32_t ZaGiContextForDbDatabase::circleZoomPercent(ZaDbStub* viewportId) const {
  ZaSmartPtr<ZaDbObject> object = viewportId ? ZaDbObjectId(viewportId).openObject() : ZaSmartPtr<ZaDbObject>();
  if (!object) return 100;
  auto* pe = dynamic_cast<ZaDbAbstractViewportData*>(object->queryX(ZaDbAbstractViewportData::desc()));
  // Takes over the reference that queryX handed out, so it is released on return.
  ZaRxObjectPtr keep(pe, kZaRxObjAttach);
  // An object without the view protocol keeps the standard resolution
  // rather than failing every curve the view draws.
  return pe ? std::uint16_t(pe->circleSides(object.get())) : 100u;
}

// Gives 0 only when the raster variables exist and say draft. A missing database, dictionary or
// entry counts as 1.
std::uint32_t ZaGiContextForDbDatabase::imageQuality() const {
  ZaDbDatabase* db = m_holder.m_db;
  ZaSmartPtr<ZaDbDictionary> nod =
      db ? ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject().get()) : ZaSmartPtr<ZaDbDictionary>();
  if (!nod) return 1;
  ZaSmartPtr<ZaDbRasterVariables> vars =
      ZaDbRasterVariables::cast(nod->getAt(ZaDbFileLiterals::FrameVariables::kRasterKey).openObject().get());
  return vars && vars->imageQuality() == ZaDbRasterVariables::kImageQualityDraft ? 0u : 1u;
}

// Walks from the text style table to the standard record. If a link is missing, textStyle keeps
// what the caller put in it, so the caller should pass in a usable style.
void ZaGiContextForDbDatabase::getDefaultTextStyle(ZaGiTextStyle& textStyle) {
  ZaDbDatabase* db = m_holder.m_db;
  ZaSmartPtr<ZaDbSymbolTable> table =
      db ? ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject().get()) : ZaSmartPtr<ZaDbSymbolTable>();
  ZaSmartPtr<ZaDbTextStyleTableRecord> standard =
      table ? ZaDbTextStyleTableRecord::cast(table->getAt(ZaDbFileLiterals::kTextStyleStandard).openObject().get())
            : ZaSmartPtr<ZaDbTextStyleTableRecord>();
  if (standard) textStyle = standard->textStyle();
}

ZaDb::LineWeight ZaGiContextForDbDatabase::defaultLineWeight() const {
  ZaDbHostAppServices* h = host();
  return h ? h->getLWDEFAULT() : ZaDb::LineWeight(0);
}

double ZaGiContextForDbDatabase::commonLinetypeScale() const { return header() ? header()->getLTSCALE() : 1.0; }
bool ZaGiContextForDbDatabase::fillTtf() const { return host() ? host()->getTEXTFILL() : true; }
std::uint32_t ZaGiContextForDbDatabase::numberOfIsolines() const {
  // The cast to 16 bits brings the value into 0 to 65535 before it widens.
  return header() ? std::uint16_t(header()->getISOLINES()) : 4u;
}
bool ZaGiContextForDbDatabase::fillMode() const { return header() ? bool(header()->getFILLMODE()) : true; }
bool ZaGiContextForDbDatabase::quickTextMode() const { return header() ? bool(header()->getQTEXTMODE()) : false; }
std::uint32_t ZaGiContextForDbDatabase::textQuality() const {
  return header() ? std::uint16_t(header()->getTEXTQLTY()) : 50u;
}
std::uint32_t ZaGiContextForDbDatabase::imageSelectionBehavior() const {
  return host() ? std::uint32_t(host()->getIMAGEHLT()) : 0u;
}

// Picks the variable for the fade type; negative values count as no fading, so -50 gives 0 and 50
// gives 50. An unlisted type also gives 0. There is no upper limit here.
std::uint32_t ZaGiContextForDbDatabase::fadingIntensityPercentage(FadingType fadingType) const {
  ZaDbHostAppServices* h = host();
  if (!h) return 0;
  int value = 0;
  if (fadingType == kLockedLayerFade) value = h->getLAYLOCKFADECTL();
  if (fadingType == kXrefFade) value = h->getXDWGFADECTL();
  if (fadingType == kRefEditFade) value = h->getXFADECTL();
  return value < 0 ? 0u : std::uint32_t(value);
}

ZaGiContext::CoordinatesSystem ZaGiContextForDbDatabase::customViewportGeometryCS(CoordinatesSystem cs) const {
  // The compatibility switch overrides whatever system the caller proposes.
  return hasSwitch(kViewportGeomCSCompatibility) ? kWorldCoordinates : cs;
}

// 0 means no table is loaded. With a table, a nonzero PSTYLEMODE or a missing database gives 1,
// and a zero PSTYLEMODE gives 2.
std::uint32_t ZaGiContextForDbDatabase::plotStyleType() const {
  if (!m_plotStyleTable) return 0;
  return !header() || header()->getPSTYLEMODE() ? 1u : 2u;
}

void ZaGiContextForDbDatabase::loadPlotStyleTable(ZaStreamBuf* stream) {
  ZaDbPlotStyleServices* services = zadbPlotStyleServices();
  // Without the services the table loaded earlier stays in use.
  if (!services) return;
  m_plotStyleTable = services->readPlotStyleTable(stream);
  // Stored along with the table: the lookups test only the table before they call through this
  // pointer.
  m_plotStyleServices = services;
}

// The style's lineweight is its one-based place in the table's list: 0 and
// below stay as the negative place (-1: the object's own lineweight), a
// place beyond the list is the object's own too.
bool ZaGiContextForDbDatabase::convertPlotStyle(bool found, ZaPsPlotStyleData& data) const {
  if (!found) return false;
  // For example 3 becomes place 2, the third entry of the list, while 0 becomes -1 and never
  // reaches the list.
  const double place = std::trunc(data.m_lineweight) - 1.0;
  double lineweight = -1.0;
  if (place < 0.0)
    lineweight = place;
  else if (!m_plotStyleServices->lineweightAt(m_plotStyleTable.get(), std::uint32_t(place), lineweight))
    lineweight = -1.0;
  data.m_lineweight = lineweight;
  return true;
}

// Looks up by pen in a color-dependent table only. Pens count from one and table entries from
// zero, so pen 1 reads entry 0. Any failure gives the default style.
void ZaGiContextForDbDatabase::plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const {
  const ZaRxObject* table = m_plotStyleTable.get();
  // A local copy takes the lookup, so a failed one can't leave the caller's data half filled.
  ZaPsPlotStyleData data;
  if (table && m_plotStyleServices->isColorDependentTable(table) &&
      convertPlotStyle(m_plotStyleServices->plotStyleData(table, int(penNumber) - 1, data), data)) {
    plotStyleData = data;
    return;
  }
  plotStyleData = ZaPsPlotStyleData::kDefault;
}

namespace zagi_ctx_plotstyle {
// The name a plot style name object is filed under; empty when the
// drawing has no such entry (the dictionary is not made for the asking).
ZaString plotStyleName(ZaDbDatabase* db, ZaDbStub* id) {
  const ZaDbObjectId dictionaryId = db ? db->getPlotStyleNameDictionaryId(false) : ZaDbObjectId();
  ZaSmartPtr<ZaDbObject> object;
  if (!id || dictionaryId.isNull() || dictionaryId.openObject(object, ZaDb::kForRead) != eOk) return ZaString();
  ZaSmartPtr<ZaDbDictionary> dictionary = ZaDbDictionary::cast(object.get());
  return dictionary ? dictionary->nameAt(ZaDbObjectId(id)) : ZaString();
}
}  // namespace zagi_ctx_plotstyle

void ZaGiContextForDbDatabase::plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& plotStyleData) const {
  const ZaRxObject* table = m_plotStyleTable.get();
  // The name stays empty without a table, so the one test for an empty name below also guards the
  // use of the services.
  const ZaString name = table ? zagi_ctx_plotstyle::plotStyleName(getDatabase(), psNameId) : ZaString();
  ZaPsPlotStyleData data;
  if (!name.isEmpty() && convertPlotStyle(m_plotStyleServices->plotStyleData(table, name, data), data)) {
    plotStyleData = data;
    return;
  }
  plotStyleData = ZaPsPlotStyleData::kDefault;
}

// Null when there is no linker or the loaded module doesn't offer this interface; callers must
// test the result.
ZaDbPlotStyleServices* zadbPlotStyleServices() {
  ZaRxDynamicLinker* linker = zarxDynamicLinker();
  ZaRxModulePtr module = linker ? linker->loadModule(ZaDbFileLiterals::kPlotStyleServicesModule, true) : ZaRxModulePtr();
  return dynamic_cast<ZaDbPlotStyleServices*>(module.get());
}

// Bit 2 follows DISPSILH. Bit 1 is added only on top of it, when silhouettes are forced or a plot
// is made, so the results are 0, 2 or 3; forcing alone turns nothing on.
std::uint32_t ZaGiContextForDbDatabase::displaySilhouettes() const {
  if (!header()) return 0;
  std::uint32_t bits = header()->getDISPSILH() ? 2u : 0u;
  if (hasSwitch(kForceSilhouettes) || isPlotGeneration()) bits |= (bits & 2u) ? 1u : 0u;
  return bits;
}

// With the selection effect off, or without a host, the base class decides.
bool ZaGiContextForDbDatabase::selectionStyle(std::uint32_t nStyle, ZaGiSelectionStyle& style) const {
  ZaDbHostAppServices* h = host();
  if (!h || h->getSELECTIONEFFECT() == 0) return ZaGiContext::selectionStyle(nStyle, style);
  style.setForColorMasking();
  const std::int16_t index = h->getSELECTIONEFFECTCOLOR();
  // Color index 0 keeps the colors that setForColorMasking has chosen.
  if (index == 0) return true;
  ZaCmEntityColor color;
  color.setColorIndex(index);
  for (ZaGiSelectionStyle::StyleEntry& entry : style.m_entries)
    for (ZaGiSelectionStyle::ElementStyle* e : {static_cast<ZaGiSelectionStyle::ElementStyle*>(&entry.m_edgeStyle),
                                                static_cast<ZaGiSelectionStyle::ElementStyle*>(&entry.m_faceStyle)})
      if (e->isColorMaskingEnabled()) e->m_color = color;
  return true;
}

ZaSmartPtr<ZaGiSectionGeometryManager> ZaGiContextForDbDatabase::getSectionGeometryManager() {
  // Created by name: the implementation cuts through the section entity,
  // which lives above this library.
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(::zarxClassDictionary()->getAt(kZaGiSectionGeometryManagerImplName).get());
  // An unregistered class is no error here: the caller gets null and has to do without sections.
  if (!cls) return ZaSmartPtr<ZaGiSectionGeometryManager>();
  return ZaGiSectionGeometryManager::cast(cls->create().get());
}

std::uint32_t ZaGiContextForDbDatabase::antiAliasingMode() const {
  // Only the lowest bit counts, so 1 and 3 give 1 while 2 gives 0.
  return host() ? std::uint32_t(host()->getLINESMOOTHING() & 1) : 0u;
}

bool ZaGiContextForDbDatabase::xrefPropertiesOverride() const {
  return header() && header()->getXREFOVERRIDE() > 0;
}

// The mode is kept in two switch bits. Neither bit, or both at once, reads as off.
ZaGiDefaultContext::SolidHatchAsPolygonMode ZaGiContextForDbDatabase::hatchAsPolygon() const {
  const std::uint32_t bits = m_switches & (kHatchAsPolygon1 | kHatchAsPolygon2);
  if (bits == kHatchAsPolygon1) return kHatchAsPolygonOn;
  if (bits == kHatchAsPolygon2) return kHatchAsPolygonMode2;
  return kHatchAsPolygonOff;
}

void ZaGiContextForDbDatabase::setHatchAsPolygon(SolidHatchAsPolygonMode mode) {
  // Both bits are cleared first, so a change of mode can't leave the two set together; the off
  // mode needs nothing more.
  m_switches &= ~std::uint32_t(kHatchAsPolygon1 | kHatchAsPolygon2);
  if (mode == kHatchAsPolygonOn) m_switches |= kHatchAsPolygon1;
  if (mode == kHatchAsPolygonMode2) m_switches |= kHatchAsPolygon2;
}

void ZaGiContextForDbDatabase::fillGsClientViewInfo(ZaDbStub* viewportId, ZaGsView& view) {
  view.setViewportObjectId(viewportId);
  if (!isContextualColorsManagementEnabled()) return;
  ZaSmartPtr<ZaRxClass> cls = ZaRxClass::cast(zarxClassDictionary()->getAt(L"ZaGiContextualColorsImpl").get());
  // Unlike the section manager, a missing class throws here, because the feature was switched on.
  if (!cls) throw ZaError(eNotInitializedYet);
  // Owns the new object while `colors` points into it, so it must live until the view has been
  // given the colors.
  ZaRxObjectPtr made = cls->create();
  auto* colors = dynamic_cast<ZaGiContextualColorsImpl*>(made.get());
  if (!colors) throw ZaError(eNotThatKindOfClass);
  view.setContextualColors(colors);
}

void ZaGiContextForDbDatabase::updateContextualColors(ZaGsView* view) {
  ZaGiContextualColorsImpl* colors = view ? dynamic_cast<ZaGiContextualColorsImpl*>(view->contextualColors()) : nullptr;
  if (!colors) return;
  // The order of the tests is the priority: the viewport flag gives 1, render mode 0 gives 0,
  // perspective gives 3, and the rest 2. A flagged perspective view is thus type 1.
  std::int32_t type = 2;
  if (view->clientViewportFlags() & 2u) type = 1;
  else if (view->renderMode() == 0) type = 0;
  else if (view->isPerspective()) type = 3;
  // An unchanged type returns early, so colors already in place aren't reset on each update.
  if (colors->visualType() == type) return;
  // Set before the fill, which asks for the defaults of the current type.
  colors->setVisualType(type);
  fillContextualColors(*colors);
}

void ZaGiContextForDbDatabase::fillContextualColors(ZaGiContextualColorsImpl& colors) { colors.setDefaultForType(); }
