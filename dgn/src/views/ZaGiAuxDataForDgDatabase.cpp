// The auxiliary drawing data of DGN databases and its level overrides.
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Carries the settings that drawing code needs beside the geometry: view flags packed into bit
// words, the path of reference attachments with their transparency and palette correction, and
// level overrides. The data hangs either on sub-entity traits or on the database, and the combined
// getter and setter prefer the traits by the same test. Flags are taken over from a view or given
// as raw words, and single bits are read and written through one pair of methods. Copying,
// assigning and cloning share assignFrom.
ZA_CONS_DEFINE_MEMBERS(ZaGiLayerOverridesForDgDatabase, ZaGiLayerOverrides)
ZA_CONS_DEFINE_MEMBERS(ZaGiAuxDataForDgDatabase, ZaGiAuxiliaryData)

namespace {
// The bits of the two view-flag words that have accessors.
constexpr std::uint32_t kFlags1WithAccessor = ~((1u << 7) | (1u << 8) | (1u << 15) | (1u << 21) | (1u << 22));
constexpr std::uint32_t kFlags2WithAccessor = 0x003E7F7Bu;
constexpr std::uint8_t kConstructionOnly = 1;
}  // namespace

// ----- Level overrides -----
ZaDbStub* ZaGiLayerOverridesForDgDatabase::getLayerOverride(ZaDbStub* levelId) const {
  // A level without an entry gives null, which tells the caller that nothing replaces it.
  auto found = m_overrides.find(ZaDgElementId(levelId));
  return found == m_overrides.end() ? nullptr : found->second.stub();
}

void ZaGiLayerOverridesForDgDatabase::setOverride(const ZaDgElementId& levelId, const ZaDgElementId& replacement) {
  // A second call for the same level overwrites the earlier replacement.
  m_overrides[levelId] = replacement;
}

void ZaGiLayerOverridesForDgDatabase::removeOverride(const ZaDgElementId& levelId) { m_overrides.erase(levelId); }

// ----- The data -----
ZaGiAuxDataForDgDatabase::ZaGiAuxDataForDgDatabase(const ZaGiAuxDataForDgDatabase& other) : ZaGiAuxiliaryData() {
  assignFrom(other);
}

ZaGiAuxDataForDgDatabase& ZaGiAuxDataForDgDatabase::operator=(const ZaGiAuxDataForDgDatabase& other) {
  // assignFrom empties the palette and the path before it reads the source, so assigning an object
  // to itself without this test would lose both.
  if (this != &other) assignFrom(other);
  return *this;
}

ZaGiAuxDataForDgDatabase::~ZaGiAuxDataForDgDatabase() { m_nonDbroXRef = nullptr; }

void ZaGiAuxDataForDgDatabase::assignFrom(const ZaGiAuxDataForDgDatabase& other) {
  m_palette.reset();
  m_path.clear();
  m_flags1 = other.m_flags1;
  m_flags2 = other.m_flags2;
  m_drawing = other.m_drawing;
  m_refAlpha = other.m_refAlpha;
  m_refFile = other.m_refFile;
  // The three values are copied into a new array, so a later palette correction on one object does
  // not reach the other.
  if (other.m_palette) m_palette = std::make_unique<std::array<double, 3>>(*other.m_palette);
  m_database = other.m_database;
  m_nonDbroXRef = other.m_nonDbroXRef;
  m_annotationScale = other.m_annotationScale;
  m_path = other.m_path;
}

// Null traits, and traits that are not for sub-entities, give a null pointer.
ZaGiAuxDataForDgDatabasePtr ZaGiAuxDataForDgDatabase::getAuxData(const ZaGiDrawableTraits* traits) {
  const auto* sub = dynamic_cast<const ZaGiSubEntityTraits*>(traits);
  return sub ? ZaGiAuxDataForDgDatabase::cast(sub->auxData().get()) : ZaGiAuxDataForDgDatabasePtr();
}

ZaGiAuxDataForDgDatabasePtr ZaGiAuxDataForDgDatabase::getAuxData(const ZaDgDatabase* database) {
  // TODO-INTEGRATION: waits for the parent databases of reference
  // attachments: until they exist every database is its own top level.
  return database ? ZaGiAuxDataForDgDatabase::cast(database->dbImpl()->m_auxData.get())
                  : ZaGiAuxDataForDgDatabasePtr();
}

ZaGiAuxDataForDgDatabasePtr ZaGiAuxDataForDgDatabase::getAuxData(const ZaGiDrawableTraits* traits,
                                                                const ZaDgDatabase* database) {
  // The kind of traits decides, not whether they hold data: sub-entity traits without any give
  // null, and the database is not asked as a substitute.
  if (dynamic_cast<const ZaGiSubEntityTraits*>(traits)) return getAuxData(traits);
  return getAuxData(database);
}

void ZaGiAuxDataForDgDatabase::setAuxData(ZaDgDatabase* database, const ZaGiAuxDataForDgDatabasePtr& data) {
  // Null data empties the database's slot, while a null database makes the call do nothing.
  if (database) database->dbImpl()->m_auxData = ZaSmartPtr<ZaRxObject>(data.get());
}

void ZaGiAuxDataForDgDatabase::setAuxData(ZaGiDrawableTraits* traits, ZaDgDatabase* database,
                                          const ZaGiAuxDataForDgDatabasePtr& data) {
  // Uses the same test as the combined getter, so data stored with a given pair of arguments is
  // found again with that pair.
  if (auto* sub = dynamic_cast<ZaGiSubEntityTraits*>(traits)) {
    sub->setAuxData(ZaSmartPtr<ZaGiAuxiliaryData>(data.get()));
    return;
  }
  setAuxData(database, data);
}

ZaGiAuxDataForDgDatabasePtr ZaGiAuxDataForDgDatabase::createObject(ZaDgDatabase* database) {
  if (!desc()) throw ZaError(eNotInitializedYet);
  ZaGiAuxDataForDgDatabasePtr made = cast(desc()->create().get());
  made->m_database = database;
  return made;
}

// Creates the object through its class descriptor, so it throws while the class is unregistered,
// and then fills it with assignFrom.
ZaRxObjectPtr ZaGiAuxDataForDgDatabase::clone() const {
  if (!desc()) throw ZaError(eNotInitializedYet);
  ZaGiAuxDataForDgDatabasePtr made = cast(desc()->create().get());
  made->assignFrom(*this);
  return ZaRxObjectPtr(made.get());
}

void ZaGiAuxDataForDgDatabase::copyFrom(const ZaRxObject* other) {
  // The cast also gives null for a null argument, so that case ends in the same exception, with no
  // source class to name.
  const auto* data = dynamic_cast<const ZaGiAuxDataForDgDatabase*>(other);
  if (!data) throw ZaError_NotThatKindOfClass(other ? other->isA() : nullptr, desc());
  if (data != this) assignFrom(*data);
}

bool ZaGiAuxDataForDgDatabase::getBit(int word, int bit, bool inverted) const {
  // Word 1 and word 2 select the view flags, and any other number selects the drawing bits.
  const std::uint32_t value = word == 1 ? m_flags1 : word == 2 ? m_flags2 : m_drawing;
  // An inverted flag is on while its bit is clear: a stored 0 reads as true with `inverted` set
  // and as false without it.
  return (((value >> bit) & 1u) != 0) != inverted;
}

void ZaGiAuxDataForDgDatabase::setBit(int word, int bit, bool inverted, bool on) {
  const std::uint32_t mask = 1u << bit;
  // Mirrors getBit, so reading with the same arguments returns `on`. Turning on an inverted flag
  // therefore clears its bit.
  const bool stored = on != inverted;
  if (word == 1) m_flags1 = stored ? m_flags1 | mask : m_flags1 & ~mask;
  else if (word == 2) m_flags2 = stored ? m_flags2 | mask : m_flags2 & ~mask;
  else m_drawing = std::uint8_t(stored ? m_drawing | mask : m_drawing & ~mask);
}

void ZaGiAuxDataForDgDatabase::initViewFlags(const ZaDgView* view) {
  if (!view) return;
  // The view's words have the same bits with the same inversions.
  const ZaDgViewData& d = view->rec().data();
  // Takes from the view just the bits inside the mask and keeps the others. Bit 7 of the first
  // word lies outside it, so it stays as it was even when the view has it set.
  m_flags1 = (m_flags1 & ~kFlags1WithAccessor) | (d.viewFlags & kFlags1WithAccessor);
  m_flags2 = (m_flags2 & ~kFlags2WithAccessor) | (d.viewFlags2 & kFlags2WithAccessor);
  // This setting is held with the drawing bits and not in the two words, so the merge above does
  // not cover it.
  setShowConstructionOnlyFlag(view->rec().getConstructionOnly());
}

// Replaces both words whole, with no mask, unlike the overload that takes a view.
void ZaGiAuxDataForDgDatabase::initViewFlags(std::uint32_t flags1, std::uint32_t flags2) {
  m_flags1 = flags1;
  m_flags2 = flags2;
  // Clears the construction-only bit, which the two words cannot supply, and leaves the other
  // drawing bits alone.
  m_drawing = std::uint8_t(m_drawing & ~kConstructionOnly);
}

void ZaGiAuxDataForDgDatabase::setXRefTransparency(std::uint32_t transparency) {
  // The low byte counts as alpha only when the top byte is 2: 0x02000080 gives 128, while
  // 0x01000080 gives 255.
  m_refAlpha = transparency >> 24 == 2 ? std::uint8_t(transparency & 0xFFu) : 255;
}

void ZaGiAuxDataForDgDatabase::setXRefPaletteCorrection(double value, double saturation, double hue) {
  // The array is allocated on the first correction and reused afterwards, so a null pointer means
  // that none was set.
  if (!m_palette) m_palette = std::make_unique<std::array<double, 3>>();
  *m_palette = {value, saturation, hue};
}

ZaGiAuxDataXRefInfoItem ZaGiAuxDataForDgDatabase::getXRefPathItem(std::uint32_t index) const {
  // An index past the end gives a default item, so callers need not check the length first.
  return index < m_path.size() ? m_path[index] : ZaGiAuxDataXRefInfoItem();
}

void ZaGiAuxDataForDgDatabase::addXRefInfo(ZaDgElement* attachment, bool selfReference) {
  // TODO-INTEGRATION: waits for the reference attachment class: until it
  // is registered no element is one and the path stays as it is.
  ZaRxObjectPtr found = zarxClassDictionary()->getAt(L"ZaDgReferenceAttachmentHeader");
  const auto* attachmentClass = dynamic_cast<const ZaRxClass*>(found.get());
  if (!attachment || !attachmentClass || !attachment->isKindOf(attachmentClass)) return;
  ZaGiAuxDataXRefInfoItem item;
  item.m_id = attachment->elementId();
  item.setSelfReferenceFlag(selfReference);
  m_path.push_back(item);
  // The item has already been added, so a size of 1 means that this is the first attachment of the
  // path. Later ones do not replace the remembered element.
  if (!attachment->impl()->isDBRO() && m_path.size() == 1) m_nonDbroXRef = attachment;
}

ZaSmartPtr<ZaGiLayerOverrides> ZaGiAuxDataForDgDatabase::getLevelOverrides() const {
  return ZaSmartPtr<ZaGiLayerOverrides>(m_levelOverrides.get());
}

// The held overrides are dropped first, so a null argument simply clears them. An object of
// another class throws and also leaves none set.
void ZaGiAuxDataForDgDatabase::setLevelOverrides(const ZaSmartPtr<ZaGiLayerOverrides>& overrides) {
  m_levelOverrides = ZaSmartPtr<ZaGiLayerOverridesForDgDatabase>();
  if (overrides.isNull()) return;
  m_levelOverrides = ZaGiLayerOverridesForDgDatabase::cast(overrides.get());
  if (m_levelOverrides.isNull())
    throw ZaError_NotThatKindOfClass(overrides->isA(), ZaGiLayerOverridesForDgDatabase::desc());
}

// createObject and clone throw until this has run, since they need the class descriptor.
void zadgInitDrawingClasses() {
  ZaGiContextForDgDatabase::rxInit();
  ZaGiLayerOverridesForDgDatabase::rxInit();
  ZaGiAuxDataForDgDatabase::rxInit();
}

// Unregisters in the reverse of the order used for registering.
void zadgUninitDrawingClasses() {
  ZaGiAuxDataForDgDatabase::rxUninit();
  ZaGiLayerOverridesForDgDatabase::rxUninit();
  ZaGiContextForDgDatabase::rxUninit();
}
