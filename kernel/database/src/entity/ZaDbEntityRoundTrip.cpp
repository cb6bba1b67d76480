// Entity properties that older DWG versions have no place for (the
// lineweight before R2000, true and book colours before R2004, materials
// and shadows before R2007, visual styles before R2010): kept as round-trip
// entries in the extended data of "ACAD" by a save and put back by the
// next load, which also turns "ASC_BOUNDS" lists into persistent reactors.
// Also the move back from a per-scale layer and the extended data an
// exploded piece takes over.
#include <functional>
#include <vector>

#include "database/database/ZaDbDatabaseConvert.h"
#include "database/object/ZaCmColor.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/annotation/ZaDbAnnotativeObjectPE.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/objects/ZaDbColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/annotation/ZaDbObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/annotation/ZaDbObjectContextPE.h"
#include "runtime/rx/ZaError.h"
#include "database/object/ZaResBuf.h"

namespace zadb_entity_rt {

namespace L = ZaDbFileLiterals::EntityRoundTrip;
using Rb = ZaSmartPtr<ZaResBuf>;

/// The per-application limit of the extended data written without checks.
constexpr std::uint16_t kImplBlockLimit = 32768;
// Both words have an empty low byte, which takes the nearest colour index. They differ only in the
// 0x4000 bit, the one kFlagsNamed tests at load.
constexpr std::uint16_t kFlagsNoColorObject = 0x9200;
constexpr std::uint16_t kFlagsColorObject = 0xD200;
constexpr std::uint16_t kFlagsNamed = 0x4000;
// Added to the lineweight index on save and taken off on load: index 5 is stored as 133.
constexpr int kLineWeightBias = 128;

Rb text(int code, const ZaString& value) {
  Rb rb = ZaResBuf::newRb(code);
  rb->setString(value);
  return rb;
}

Rb int16(int code, int value) {
  Rb rb = ZaResBuf::newRb(code);
  // Flag words above 32767 wrap to negative here: 0x9207 (37383) is held as -28153. takeTrueColor
  // casts back through an unsigned 16-bit value before it tests bits.
  rb->setInt16(std::int16_t(value));
  return rb;
}

Rb handle(const ZaDbObjectId& id) {
  Rb rb = ZaResBuf::newRb(1005);
  // The reference is kept as a handle, which composeRoundTrip and takeBounds look up again in the
  // database of the loaded object.
  rb->setHandle(id.getHandle());
  return rb;
}

/// The items linked in their order; returns the first.
Rb linked(std::initializer_list<Rb> items) {
  Rb head, last;
  for (const Rb& item : items) {
    // An empty `last` marks the first item, so a null item in the middle would restart the chain
    // and lose its beginning. Pass no null items.
    if (last) last->setNext(item.get());
    else head = item;
    last = item;
  }
  return head;
}

/// One entry: the tag, its values, and whether it is stored without the
/// object's checks.
struct Entry {
  const wchar_t* tag;
  Rb values;
  // Set for the lineweight entry only.
  bool implLevel;
};

bool materialByLayer(const ZaDbEntityImpl& r, ZaDbDatabase* db) {
  // A null id counts as ByLayer only while the material flags are 0, the pair that setMaterial
  // leaves for a null id.
  if (r.m_materialId.isNull()) return r.materialFlags() == 0;
  return r.m_materialId == db->byLayerMaterialId();
}

// Gives an empty string when the id is null, does not open or is no colour object. The load takes
// an empty key as having no book colour.
ZaString colorKey(const ZaDbObjectId& colorId) {
  ZaSmartPtr<ZaDbObject> opened;
  if (colorId.isNull() || colorId.openObject(opened, ZaDb::kForRead) != eOk) return ZaString();
  ZaDbColor* color = ZaDbColor::cast(opened.get());
  return color ? color->cmColor().getDictionaryKey() : ZaString();
}

Rb trueColorValues(const ZaDbEntityImpl& r) {
  const ZaCmEntityColor& c = r.m_color;
  // The index nearest to the true colour is stored along with it, so that the load can tell
  // whether the entity still has the colour it was saved with. Nearest index 30 gives 0x921E
  // without a colour object and 0xD21E with one.
  const int nearest = ZaCmEntityColor::lookUpACI(c.red(), c.green(), c.blue());
  const int flags = nearest | (r.m_colorId.isNull() ? kFlagsNoColorObject : kFlagsColorObject);
  Rb word = ZaResBuf::newRb(1071);
  word->setInt32(std::int32_t(c.color()));
  const ZaString key = r.m_colorId.isNull() ? ZaString(L::kNoColorName) : colorKey(r.m_colorId);
  return linked({int16(1070, flags), word, text(1000, key)});
}

void addStyleEntries(std::vector<Entry>& out, const ZaDbEntityImpl& r, ZaDb::DwgVersion version) {
  // kDHL_1021 itself still needs these entries. The tags stand in the order of m_visualStyleIds,
  // and composeRoundTrip repeats the same order; change both together.
  if (version > ZaDb::kDHL_1021) return;
  const wchar_t* tags[3] = {L::kVisualStyle, L::kFaceStyle, L::kEdgeStyle};
  for (int i = 0; i < 3; ++i)
    if (!r.m_visualStyleIds[i].isNull()) out.push_back({tags[i], handle(r.m_visualStyleIds[i]), false});
}

/// The entries `version` needs, in writing order.
std::vector<Entry> entriesFor(const ZaDbEntityImpl& r, ZaDbDatabase* db, ZaDb::DwgVersion version) {
  std::vector<Entry> out;
  // The version limits are nested: a save to kDHL_1015 leaves out only the lineweight, one to
  // kDHL_1800 also the true colour, and one to kDHL_1021 can write just the style entries. Values
  // that equal the default, such as a ByLayer lineweight or no shadow bits, give no entry.
  if (version <= ZaDb::kDHL_1014 && r.m_lineWeightIndex != ZaDbEntityImpl::kLineWeightByLayerIndex)
    out.push_back({L::kLineWeight, int16(1070, r.m_lineWeightIndex + kLineWeightBias), true});
  if (version <= ZaDb::kDHL_1015 && r.m_color.colorMethod() == ZaCmEntityColor::kByColor)
    out.push_back({L::kTrueColor, trueColorValues(r), false});
  if (version <= ZaDb::kDHL_1800 && !materialByLayer(r, db))
    out.push_back({L::kMaterial, handle(r.m_materialId), false});
  const int shadows = r.m_entityFlags & (ZaDbEntityImpl::kNoReceiveShadows | ZaDbEntityImpl::kNoCastShadows);
  if (version <= ZaDb::kDHL_1800 && shadows != 0) out.push_back({L::kShadowFlags, int16(1070, shadows), false});
  addStyleEntries(out, r, version);
  return out;
}

/// Puts the entry right after the application item of the "ACAD" data.
void storeEntry(ZaDbObject* object, ZaDbEntityImpl* r, const Entry& entry) {
  Rb head = r->xData(ZaDbFileLiterals::kRegAppAcad, false);
  if (!head) head = text(1001, ZaDbFileLiterals::kRegAppAcad);
  Rb tag = text(1000, entry.tag);
  tag->setNext(entry.values.get());
  // The old remainder must be held before head is linked to the new tag, or it would be lost. As
  // each entry goes in front of the earlier ones, the chain ends up in reverse writing order: a
  // lineweight stored first follows a true colour stored second.
  Rb rest = head->next();
  head->setNext(tag.get());
  tag->last()->setNext(rest.get());
  if (entry.implLevel) r->setXData(head.get(), false, kImplBlockLimit, false, false);
  else object->setXData(head.get());
}

bool saveRoundTrip(ZaDbDatabase* db) { return zadbSaveRoundTrip(db); }

void warn(ZaDbObject* object, ZaResult code) {
  ZaDbDatabase* db = object->database();
  // Without a database or host services the warning is dropped silently.
  if (auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr)
    host->warning(code, object->objectId());
}

bool isText(const Rb& rb, int code, const wchar_t* value) {
  // A null item is simply no match, and the group code is tested before the string is read.
  return rb && rb->restype() == code && rb->getString() == value;
}

/// The first item after `head` of group 1000 and text `tag`, with the
/// item before it; false when there is none.
bool findSection(const Rb& head, const wchar_t* tag, Rb& found, Rb& previous) {
  // The search starts behind the application item, so `previous` is never null on success and the
  // callers can unlink the section through it. On failure both outputs stay untouched.
  for (Rb prev = head, rb = head->next(); rb; prev = rb, rb = rb->next())
    if (isText(rb, 1000, tag)) {
      found = rb;
      previous = prev;
      return true;
    }
  return false;
}

/// The work on one "ACAD" chain of a load.
struct Composer {
  ZaDbObject* object;
  ZaDbEntityImpl* r;
  Rb head;
  // composeRoundTrip writes the chain back only when this is set.
  bool rewrite = false;

  /// A tag with one value of `code`: applied and removed, or reported.
  void takeValue(const wchar_t* tag, int code, const std::function<void(const Rb&)>& apply) {
    Rb found, previous;
    if (!findSection(head, tag, found, previous)) return;
    Rb value = found->next();
    // A tag whose value is missing or of the wrong code is reported and stays in the chain.
    if (!value || value->restype() != code) return warn(object, eInvalidResBuf);
    rewrite = true;
    apply(value);
    // Drops the tag and its value together: A, tag, value, B becomes A, B.
    previous->setNext(value->next().get());
  }

  // A chain with the hatch tag keeps its bounds lists; takeBounds does not touch them.
  bool holdsHatch() const {
    for (Rb rb = head->next(); rb; rb = rb->next())
      if (isText(rb, 1000, L::kHatch)) return true;
    return false;
  }

  void takeBounds();
  void takeTrueColor();
  void takeBookColor(const ZaString& key, std::uint32_t word);
};

void Composer::takeBounds() {
  ZaDbDatabase* db = object->database();
  Rb found, previous;
  // Takes one list after another. Every pass unlinks its tag before it reads the handles, so the
  // loop ends even when a list is cut short.
  while (!holdsHatch() && findSection(head, L::kBounds, found, previous)) {
    // Steps over the tag and the item behind it, to the first item of the list proper.
    Rb rb = found->next() ? found->next()->next() : Rb();
    previous->setNext(rb.get());
    if (!rb) continue;
    rewrite = true;
    // Only handles that resolve in this database become reactors; other items are passed over. A
    // list with no closing item runs to the end of the chain.
    for (; rb && !isText(rb, 1002, L::kBoundsClose); rb = rb->next()) {
      if (rb->restype() != 1005 || !db) continue;
      const ZaDbObjectId id = db->getZaDbObjectId(rb->getHandle());
      if (!id.isNull()) r->persistentReactors().append(id);
    }
    // The closing item goes too, and whatever follows it is joined to the item before the tag.
    if (rb) rb = rb->next();
    previous->setNext(rb.get());
  }
}

void Composer::takeBookColor(const ZaString& key, std::uint32_t word) {
  ZaDbDatabase* db = object->database();
  // takeTrueColor catches this and turns it into a warning, so the load goes on.
  if (!db) throw ZaError(eNoDatabase);
  ZaSmartPtr<ZaDbObject> opened = db->getColorDictionaryId(true).openObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(opened.get());
  if (dict) r->m_colorId = dict->getAt(key);
  // An entry that already has this key is used as it is; a new one is made only when the key is
  // not in the dictionary.
  if (!r->m_colorId.isNull()) return;
  ZaCmColor color;
  color.setColor(word);
  color.setNamesFromDictionaryKey(key);
  // A key that yields no colour name adds nothing to the dictionary, and the entity is left with
  // just its colour value.
  if (color.colorName().isEmpty() || !dict) return;
  ZaSmartPtr<ZaDbColor> made(new ZaDbColor, kZaRxObjAttach);
  made->setColor(color);
  dict->upgradeOpen();
  r->m_colorId = dict->setAt(key, made.get());
}

void Composer::takeTrueColor() {
  Rb found, previous;
  if (!findSection(head, L::kTrueColor, found, previous)) return;
  rewrite = true;
  // Follows the last item accepted as part of the section. If a later one is missing or wrong, the
  // removal below ends here: of tag, 1070, 1005 the first two go and the 1005 stays.
  Rb last = found;
  try {
    Rb flags = found->next();
    if (!flags || flags->restype() != 1070) throw ZaError(eInvalidResBuf);
    last = flags;
    Rb word = flags->next();
    if (!word || word->restype() != 1071) throw ZaError(eInvalidResBuf);
    last = word;
    ZaString key;
    // The name is optional; without it the section ends at the colour word.
    if (word->next() && word->next()->restype() == 1000) key = (last = word->next())->getString();
    const int bits = std::uint16_t(flags->getInt16());
    // The true colour returns only if the entity still has the index written with it. A stored
    // 0x921E fits index 30; if the entity now has index 1, the newer colour wins and the entry is
    // just removed.
    if ((bits & 0xFF) == r->m_color.colorIndex()) {
      if ((bits & kFlagsNamed) && !key.isEmpty()) takeBookColor(key, std::uint32_t(word->getInt32()));
      r->m_color.setColor(std::uint32_t(word->getInt32()));
    }
  } catch (const ZaError& e) {
    warn(object, e.code());
  }
  // Also reached after a warning, so a damaged section is not met again at the next load.
  previous->setNext(last->next().get());
}

void takeColorObject(ZaDbEntityImpl* r) {
  ZaSmartPtr<ZaDbObject> opened;
  // With no colour object, or one that does not open, the entity keeps the colour it was read
  // with.
  if (r->m_colorId.isNull() || r->m_colorId.openObject(opened, ZaDb::kForRead) != eOk) return;
  if (ZaDbColor* color = ZaDbColor::cast(opened.get())) r->m_color = color->entityColor();
}

}  // namespace zadb_entity_rt

void ZaDbEntityImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  using namespace zadb_entity_rt;
  const ZaDbStub* stub = objectId();
  // Read before the base class runs, so the test below sees the flag as it was on entry. An object
  // already reached gets no second set of entries.
  const bool reached = stub && stub->hasFlag(ZaDbStub::kStubSaveReached);
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  ZaDbDatabase* db = object->database();
  if (reached || saveType != ZaDb::kDwg || version <= ZaDb::kDHL_1009 || !db || !saveRoundTrip(db)) return;
  for (const Entry& entry : entriesFor(*this, db, version)) storeEntry(object, this, entry);
  setFlag(kModifiedGraphics, false);
}

void ZaDbEntityImpl::composeRoundTrip(ZaDbObject* object) {
  using namespace zadb_entity_rt;
  // Comes before the early return, because entities without extended data can have a colour object
  // too. It also settles the colour index that takeTrueColor compares.
  takeColorObject(this);
  Rb head = xDataHolder() ? xData(ZaDbFileLiterals::kRegAppAcad, false) : Rb();
  if (!head) return;
  Composer c{object, this, head};
  // Takes the bias off again: 133 gives index 5.
  c.takeValue(L::kLineWeight, 1070, [this](const Rb& v) { m_lineWeightIndex = std::uint8_t(v->getInt16() - kLineWeightBias); });
  c.takeBounds();
  c.takeTrueColor();
  ZaDbEntity* entity = ZaDbEntity::cast(object);
  c.takeValue(L::kMaterial, 1005, [&](const Rb& v) {
    if (entity) entity->setMaterial(object->database()->getZaDbObjectId(v->getHandle()), false);
  });
  c.takeValue(L::kShadowFlags, 1070, [this](const Rb& v) {
    // Replaces the two shadow bits and leaves the other entity flags alone.
    m_entityFlags = std::uint8_t((m_entityFlags & ~0x03) | (v->getInt16() & 0x03));
  });
  const wchar_t* tags[3] = {L::kVisualStyle, L::kFaceStyle, L::kEdgeStyle};
  for (int i = 0; i < 3; ++i)
    c.takeValue(tags[i], 1005, [&](const Rb& v) {
      if (entity)
        entity->setVisualStyle(object->database()->getZaDbObjectId(v->getHandle()), ZaDbEntity::VisualStyleType(i), false);
    });
  // Stores the chain without the sections taken out, under the same limit that storeEntry uses for
  // the lineweight.
  if (c.rewrite) setXData(head.get(), false, kImplBlockLimit, false, false);
}

// ----- Per-scale layers and exploded pieces -----

namespace zadb_entity_rt {

ZaDbObjectContextPE* contextPE(const ZaDbObject* object) {
  return zadbObjectContextPE(object);
}

bool isDecompositionLayer(const ZaDbObjectId& layerId) {
  ZaSmartPtr<ZaDbObject> layer;
  // The last argument lets an erased layer open as well; keepPlainLayer depends on the same to
  // bring one back.
  if (layerId.openObject(layer, ZaDb::kForWrite, true) != eOk) return false;
  return !ZaDbSystemInternals::getImpl(layer.get())->xData(ZaDbFileLiterals::kAnnotativeDecompositionApp, false).isNull();
}

/// A layer that stands for no scale comes back into the drawing, or the
/// entity goes to layer "0" when it is no layer.
void keepPlainLayer(ZaDbEntityImpl* r, ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> layer;
  if (r->m_layerId.openObject(layer, ZaDb::kForWrite, true) == eOk && ZaDbLayerTableRecord::cast(layer.get())) {
    if (layer->isErased()) layer->erase(false);
    return;
  }
  // With no database there is no layer "0" to look up, and the layer id stays as it was.
  if (db) r->m_layerId = db->layerIdOf(ZaDbFileLiterals::kLayerZero);
}

/// The scale's data made through the protocol, without its addContext.
void addScaleData(ZaDbObject* object, ZaDbEntityImpl* r, ZaDbObjectContextPE* pe, const ZaDbAnnotationScale& scale) {
  ZaDbObjectContextDataManager* manager = r->contextDataManager();
  if (!manager) return;
  ZaDbContextDataSubManager* store = manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
  if (!store) {
    store = new ZaDbContextDataSubManager(ZaDbFileLiterals::kAnnotationScalesCollection);
    manager->addSubManager(store);
  }
  ZaSmartPtr<ZaDbObjectContextData> made = pe->createContextData(object, scale, scale);
  if (!made) return;
  // The first scale an entity gets becomes its default. The count has to be read before the new
  // data is added.
  if (store->getDataCount() == 0) made->setIsDefault(true);
  store->addContextData(made.get());
}

void markAnnotative(ZaDbObject* object, bool value) {
  ZaRxClass* annotativeClass = ZaDbAnnotativeObjectPE::desc();
  ZaRxObjectPtr ext(annotativeClass ? object->queryX(annotativeClass) : nullptr, kZaRxObjAttach);
  // Does nothing when the object has no annotative extension.
  if (auto* pe = dynamic_cast<ZaDbAnnotativeObjectPE*>(ext.get())) pe->setAnnotative(object, value);
}

}  // namespace zadb_entity_rt

// Acts only on a layer that carries the decomposition data. The entity gains the layer's scale,
// unless it has it already, and then moves to the source layer. useContextPE chooses between the
// protocol's own addContext and addScaleData, which builds the data directly.
void ZaDbEntityImpl::restoreAnnotativeLayer(ZaDbObject* object, bool useContextPE) {
  using namespace zadb_entity_rt;
  if (m_layerId.isNull() || !isDecompositionLayer(m_layerId)) return;
  ZaDbObjectId sourceLayer;
  ZaSmartPtr<ZaDbAnnotationScale> scale = zadbGetAnnotationScaleFromLayer(m_layerId, &sourceLayer);
  if (!scale) return keepPlainLayer(this, object->database());
  ZaDbObjectContextPE* pe = contextPE(object);
  if (pe && !pe->hasContext(object, *scale)) {
    if (useContextPE) pe->addContext(object, *scale);
    else addScaleData(object, this, pe, *scale);
    markAnnotative(object, true);
  }
  // The move happens even when the object has no context protocol and no scale could be added.
  m_layerId = sourceLayer;
}

void ZaDbEntityImpl::copyXDataDuringExplode(ZaDbEntity* piece, const ZaResBuf* xdata) {
  piece->setXData(xdata);
  ZaSmartPtr<ZaResBuf> chain = piece->xData(ZaDbFileLiterals::kAnnotativeApp);
  // Counts from the application item as the first, so the two values tested below are the fourth
  // and fifth items.
  ZaSmartPtr<ZaResBuf> fourth = chain && chain->next() && chain->next()->next() ? chain->next()->next()->next()
                                                                                : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> fifth = fourth ? fourth->next() : ZaSmartPtr<ZaResBuf>();
  // A chain that is shorter or has other group codes stays in the piece just as it was copied.
  if (!fifth || fourth->restype() != 1070 || fifth->restype() != 1070) return;
  fifth->setInt16(0);
  piece->setXData(chain.get());
}
