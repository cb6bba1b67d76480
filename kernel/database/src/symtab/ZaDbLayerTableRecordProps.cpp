// The layer record's colour, references with their drawing defaults, plot
// style name, transparency, description, renaming and erase rules.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_layerprops {
namespace L = ZaDbFileLiterals;

// Keeps a layer's properties partly in fields of its implementation object and partly in extended
// data chains keyed by an application name. The getters for linetype, material and plot style id
// fill a null reference from the drawing and may keep the result, under read access alone.
// Transparency and description use the chain helpers here: find or start the application's chain,
// find or append the item, then write the chain back. The transparency field is only a cache of
// its chain, so setXData drops it.
ZaSmartPtr<ZaResBuf> appItem(const wchar_t* app) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(app);
  return head;
}

/// The record's data of `app`, or a new chain of the application item with
/// the application registered in the drawing.
ZaSmartPtr<ZaResBuf> dataOrNew(const ZaDbLayerTableRecord* record, const wchar_t* app) {
  // An existing chain comes back whole, so its other items survive when a setter writes it back.
  // Only a missing chain needs the drawing, where the name is registered, so the setters rule out
  // a null database first.
  ZaSmartPtr<ZaResBuf> chain = record->xData(app);
  if (chain) return chain;
  record->database()->addRegApp(app);
  return appItem(app);
}

/// The `nth` (from 0) item of `code` after the application item, or null.
ZaSmartPtr<ZaResBuf> nthItem(const ZaSmartPtr<ZaResBuf>& chain, int code, int nth) {
  // The walk starts behind the application item, so that one never matches. The count drops only
  // on items of the right code: with nth 1, the first match lowers it to 0 and the second is
  // returned.
  for (ZaSmartPtr<ZaResBuf> rb = chain ? chain->next() : chain; rb; rb = rb->next())
    if (rb->restype() == code && nth-- == 0) return rb;
  return {};
}

ZaSmartPtr<ZaResBuf> append(const ZaSmartPtr<ZaResBuf>& chain, int code) {
  return chain->last()->setNext(ZaResBuf::newRb(code).get());
}

/// The default entry of the drawing's plot style name dictionary, when the
/// dictionary is there.
ZaDbObjectId defaultPlotStyle(ZaDbDatabase* db) {
  const ZaDbObjectId dictId = db->getPlotStyleNameDictionaryId(false);
  if (dictId.isNull()) return {};
  ZaSmartPtr<ZaDbObject> opened = dictId.openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionaryWithDefault> dict = ZaDbDictionaryWithDefault::cast(opened.get());
  return dict ? dict->defaultId() : ZaDbObjectId();
}
}  // namespace zadb_layerprops

int ZaDbLayerTableRecordImpl::getLayerColorIndex(bool negateWhenOff) const {
  const int index = m_color.colorIndex();
  // The sign carries the off state: index 7 on a layer that is off gives -7 when asked for, and 7
  // otherwise.
  return negateWhenOff && m_off ? -index : index;
}

// Throws for a colour that a layer may not hold. Methods 0xC0, 0xC1, 0xC4 and 0xC7 are refused
// outright, 0xC3 needs an index from 1 to 255, and other methods pass unchecked.
void ZaDbLayerTableRecordImpl::checkCmColor(const ZaCmColor& color) {
  switch (std::uint8_t(color.colorMethod())) {
    case 0xC3: {
      const int index = color.colorIndex();
      if (index < 1 || index > 255) throw ZaError(eInvalidInput);
      return;
    }
    case 0xC0:
    case 0xC1:
    case 0xC4:
    case 0xC7: throw ZaError(eInvalidInput);
    default: return;
  }
}

void ZaDbLayerTableRecordImpl::setName(ZaDbSymbolTableRecord* record, const ZaString& name) {
  ZaDbDatabase* db = database();
  const ZaString zero(ZaDbFileLiterals::kLayerZero);
  // Only the record that the drawing itself finds under the layer zero name is held to it. A
  // record without a database or an object id may still be renamed, and so may one that merely
  // shares the name.
  if (db && name != zero && m_name == zero && !objectId().isNull() && db->layerIdOf(zero) == objectId())
    throw ZaError(eInvalidInput);
  ZaDbSymbolTableRecordImpl::setName(record, name);
}

bool ZaDbLayerTableRecord::isInUse() const {
  assertReadEnabled();
  return layerImpl()->m_inUse;
}

void ZaDbLayerTableRecord::setColor(const ZaCmColor& color) {
  // Checked before write access is asserted, so a refused colour leaves the record untouched.
  ZaDbLayerTableRecordImpl::checkCmColor(color);
  assertWriteEnabled();
  layerImpl()->m_color = color;
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideColor);
}

std::int16_t ZaDbLayerTableRecord::colorIndex() const {
  assertReadEnabled();
  return layerImpl()->m_color.colorIndex();
}

void ZaDbLayerTableRecord::setColorIndex(std::int16_t index) {
  // The same range that checkCmColor enforces for indexed colours: 0 and 256 are both refused.
  if (index < 1 || index > 255) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  layerImpl()->m_color.setColorIndex(index);
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideColor);
}

ZaDbObjectId ZaDbLayerTableRecord::linetypeObjectId() const {
  assertReadEnabled();
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  ZaDbDatabase* db = database();
  // A null linetype means continuous. The id is stored on first read, so later reads skip the
  // lookup; without a drawing the result stays null.
  if (impl->m_linetypeId.isNull() && db) impl->m_linetypeId = ZaDbDatabaseImpl::getImpl(db)->dbIds().linetypeContinuous;
  return impl->m_linetypeId;
}

void ZaDbLayerTableRecord::setLinetypeObjectId(const ZaDbObjectId& id) {
  assertWriteEnabled();
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  impl->m_linetypeId = id;
  // A layer not yet in a drawing belongs to the linetype's.
  if (!impl->database() && !id.isNull()) impl->setDatabase(id.database());
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverrideLinetype);
}

ZaDbObjectId ZaDbLayerTableRecord::materialId() const {
  assertReadEnabled();
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  ZaDbDatabase* db = database();
  // The drawing's own global material when it has one: reading a layer
  // makes no materials.
  if (impl->m_materialId.isNull() && db) {
    const ZaDbObjectId global = ZaDbDatabaseImpl::getImpl(db)->dbIds().materialGlobal;
    // While the global material is erased the field stays null, so the next read tries again.
    if (!global.isErased()) impl->m_materialId = global;
  }
  return impl->m_materialId;
}

void ZaDbLayerTableRecord::setMaterialId(const ZaDbObjectId& material) {
  assertWriteEnabled();
  layerImpl()->m_materialId = material;
}

ZaDbObjectId ZaDbLayerTableRecord::plotStyleNameId() const {
  assertReadEnabled();
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  ZaDbDatabase* db = database();
  if (!impl->m_plotStyleId.isNull() || !db) return impl->m_plotStyleId;
  const ZaDbObjectId fallback = zadb_layerprops::defaultPlotStyle(db);
  // A default that belongs to another drawing is returned but not stored in this record.
  if (fallback.database() == db) impl->m_plotStyleId = fallback;
  return fallback;
}

ZaString ZaDbLayerTableRecord::plotStyleName() const {
  assertReadEnabled();
  return zadbPlotStyleName(database(), layerImpl()->m_plotStyleId, colorIndex());
}

ZaResult ZaDbLayerTableRecord::setPlotStyleName(const ZaString& name) {
  ZaDbObjectId id;
  const ZaResult result = zadbPlotStyleNameId(database(), name, id);
  // An unknown name is not fatal: the id left by the lookup is still stored, and eKeyNotFound goes
  // back to the caller. Other errors leave the record unchanged.
  if (result != eOk && result != eKeyNotFound) return result;
  assertWriteEnabled();
  layerImpl()->m_plotStyleId = id;
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverridePlotStyleName);
  return result;
}

void ZaDbLayerTableRecord::setPlotStyleName(const ZaDbObjectId& plotStyle) {
  assertWriteEnabled();
  layerImpl()->m_plotStyleId = plotStyle;
  zadbRecordXRefLayerOverride(this, ZaXRefLayerPropertyOverride::kOverridePlotStyleName);
}

ZaCmTransparency ZaDbLayerTableRecord::transparency() const {
  assertReadEnabled();
  ZaDbLayerTableRecordImpl* impl = layerImpl();
  // The chain is searched only when the cache is empty. A layer without the item caches the
  // default value, so that search is not repeated either.
  if (impl->m_transparency) return *impl->m_transparency;
  ZaCmTransparency result;
  ZaSmartPtr<ZaResBuf> chain = xData(zadb_layerprops::L::kTransparencyXDataApp);
  if (ZaSmartPtr<ZaResBuf> item = zadb_layerprops::nthItem(chain, 1071, 0))
    result.serializeIn(std::uint32_t(item->getInt32()));
  impl->m_transparency = result;
  return result;
}

ZaResult ZaDbLayerTableRecord::setTransparency(const ZaCmTransparency& transparency) {
  if (!database()) return eNoDatabase;
  assertWriteEnabled();
  ZaSmartPtr<ZaResBuf> chain = zadb_layerprops::dataOrNew(this, zadb_layerprops::L::kTransparencyXDataApp);
  ZaSmartPtr<ZaResBuf> item = zadb_layerprops::nthItem(chain, 1071, 0);
  if (!item) item = zadb_layerprops::append(chain, 1071);
  item->setInt32(std::int32_t(transparency.serializeOut()));
  // The base class method is called on purpose, since this class's own setXData would only empty
  // the cache that the next line fills.
  ZaDbSymbolTableRecord::setXData(chain.get());
  layerImpl()->m_transparency = transparency;
  return eOk;
}

ZaString ZaDbLayerTableRecord::description() const {
  assertReadEnabled();
  ZaSmartPtr<ZaResBuf> chain = xData(zadb_layerprops::L::kLayerDescriptionXDataApp);
  // The description is the second string item, so index 1 is asked for; a chain with fewer strings
  // reads as an empty description.
  ZaSmartPtr<ZaResBuf> item = zadb_layerprops::nthItem(chain, 1000, 1);
  return item ? item->getString() : ZaString();
}

void ZaDbLayerTableRecord::setDescription(const ZaString& description) {
  assertWriteEnabled();
  const wchar_t* app = zadb_layerprops::L::kLayerDescriptionXDataApp;
  if (!database() && !hasXData(app)) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaResBuf> chain = zadb_layerprops::dataOrNew(this, app);
  // The first string slot must exist before the second can be the description. On a new chain both
  // are appended, and the first is left without a value set here.
  if (!zadb_layerprops::nthItem(chain, 1000, 0)) zadb_layerprops::append(chain, 1000);
  ZaSmartPtr<ZaResBuf> second = zadb_layerprops::nthItem(chain, 1000, 1);
  if (!second) second = zadb_layerprops::append(chain, 1000);
  second->setString(description);
  setXData(chain.get());
}

void ZaDbLayerTableRecord::setXData(const ZaResBuf* chain) {
  ZaDbSymbolTableRecord::setXData(chain);
  // The new chain may hold another transparency, so the next read has to decode it again.
  layerImpl()->m_transparency.reset();
}

ZaResult ZaDbLayerTableRecord::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // Refuses to erase layer zero, with or without a drawing, and the drawing's current layer.
  // Unerasing passes straight to the base class.
  if (erasing && (getName() == ZaString(ZaDbFileLiterals::kLayerZero) ||
                  (db && objectId() == ZaDbDatabaseImpl::getImpl(db)->getCLAYER())))
    return eCannotBeErasedByCaller;
  return ZaDbSymbolTableRecord::subErase(erasing);
}
