// The model element and its record: the model header read from its chunk,
// the units and the conversion between them, the element lists and the
// view groups and named views that show the model.
#include "dgn/models/ZaDgModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

// Implements the model element over its CDGModel record, which holds the header fields, units and
// element lists. loadModelHeader fills the record from a chunk: fixed fields by offset, then the
// string linkages that carry the names. The public getters mostly pick bits or members out of that
// record. After loading, bindViewsAfterLoading uses the entry id to collect the view groups and
// named views that belong to the model, so the id must be set and the view tables filled before it
// runs.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgModel, ZaDgElement, 0xFFFF, 0xFF, (&zadgNewObjectWithImpl<ZaDgModel, CDGModel>))

CDGModel* zadgModelImpl(const ZaDgElement* element) {
  // The kind is checked before the cast, so null and elements of other kinds give null instead of
  // a wrong record.
  return element && element->isKindOf(ZaDgModel::desc()) ? static_cast<CDGModel*>(element->impl()) : nullptr;
}

ZaDgModelPtr zadgModelByEntryId(ZaDgDatabase* database, std::int32_t entryId) {
  // A negative entry id or a null database leaves the table null and ends in a null model. The
  // check comes before the cast to unsigned, which would turn -1 into a huge index.
  ZaDgModelTablePtr table = database && entryId >= 0 ? database->getModelTable() : ZaDgModelTablePtr();
  if (table.isNull()) return ZaDgModelPtr();
  return ZaDgModel::cast(table->getAt(std::uint32_t(entryId)).openObject(ZaDg::kForWrite).get());
}

namespace {
constexpr std::uint32_t kNameId = 1, kDescriptionId = 2, kMasterNameId = 19, kSubNameId = 20;
constexpr std::uint32_t kFlag3d = 0x1, kFlagDrawing = 0x400;

// The cast is unchecked and relies on the registration above, which pairs ZaDgModel with CDGModel.
CDGModel& rec(const ZaDgModel* model) { return *static_cast<CDGModel*>(model->impl()); }

// Takes the base from bits 0 to 2 and the system from bits 3 to 5, so 17 gives base 1 and system
// 2. The ratio is not in this word and must be read separately.
void readUnitWord(ZaDgRecordReader& in, Dgn8::MeasureUnit& unit) {
  std::uint32_t word = in.rdUInt32();
  unit.base = std::int32_t(word & 7);
  unit.system = std::int32_t((word >> 3) & 7);
}

/// Meters in one unit; a unit with a zero or non-finite ratio counts as a meter.
double metersPer(const Dgn8::MeasureUnit& unit) {
  // A foot stored as 10000 over 3048 gives 0.3048. A zero numerator gives infinity or NaN and
  // falls back to 1.0, as does a negative ratio, so conversions do not divide by zero through a
  // bad unit.
  double m = unit.denominator / unit.numerator;
  return std::isfinite(m) && m > 0.0 ? m : 1.0;
}
}  // namespace

ZaString ZaDgModel::getName() const { return impl()->getStringLinkage(kNameId); }
void ZaDgModel::setName(const ZaString& name) { impl()->setStringLinkage(kNameId, name); }
ZaString ZaDgModel::getDescription() const { return impl()->getStringLinkage(kDescriptionId); }
ZaDgModel::ZaDgUnitsAccuracy ZaDgModel::getWorkingUnitAccuracy() const {
  // Bits 2 and 3 select the kind of accuracy and bits 6 to 13 its value. Kind 0 maps values 1 to 8
  // to themselves, and kinds 2 and 3 map them to 17 to 24. Anything unmatched gives 0.
  const std::uint32_t word = rec(this).m_formatWord, kind = (word >> 2) & 3, value = (word >> 6) & 0xFF;
  if (kind == 0) return value >= 1 && value <= 8 ? ZaDgUnitsAccuracy(value) : ZaDgUnitsAccuracy(0);
  if (kind >= 2) return value >= 1 && value <= 8 ? ZaDgUnitsAccuracy(16 + value) : ZaDgUnitsAccuracy(0);
  // Kind 1 stores a denominator less one, so the values are 1, 3, 7 and so on. A format word of
  // 452 has kind 1 and value 7, which is index 2 and gives 11.
  static const std::uint32_t fractions[8] = {1, 3, 7, 15, 31, 63, 127, 255};
  for (std::uint32_t i = 0; i < 8; ++i)
    if (value == fractions[i]) return ZaDgUnitsAccuracy(9 + i);
  return ZaDgUnitsAccuracy(0);
}
ZaDgModel::ZaDgAngleFormat ZaDgModel::getAngleFormat() const {
  return ZaDgAngleFormat((rec(this).m_formatWord >> 14) & 7);
}
ZaDgModel::ZaDgAngleAccuracy ZaDgModel::getAngleAccuracy() const {
  return ZaDgAngleAccuracy((rec(this).m_formatWord >> 17) & 0xF);
}
ZaDgModel::Type ZaDgModel::getType() const {
  // The drawing flag wins over the stored type, so m_modelType counts only while that flag is
  // clear.
  return (rec(this).m_modelFlags & kFlagDrawing) ? kDrawingModel : Type(rec(this).m_modelType);
}
bool ZaDgModel::getModelIs3dFlag() const { return (rec(this).m_modelFlags & kFlag3d) != 0; }
void ZaDgModel::setModelIs3dFlag(bool is3d) {
  std::uint32_t& flags = rec(this).m_modelFlags;
  flags = is3d ? (flags | kFlag3d) : (flags & ~kFlag3d);
}
std::uint32_t ZaDgModel::getEntryId() const { return rec(this).m_entryId; }
Dgn8::MeasureUnit ZaDgModel::getMasterUnit() const { return rec(this).m_masterUnit; }
Dgn8::MeasureUnit ZaDgModel::getSubUnit() const { return rec(this).m_subUnit; }
Dgn8::MeasureUnit ZaDgModel::getStorageUnit() const { return rec(this).m_storageUnit; }

namespace {
// Copies a stored unit into its public form. A base other than meter becomes none, and a system
// other than English or metric becomes custom, so callers see only known values.
ZaDgModel::UnitDescription describe(const Dgn8::MeasureUnit& stored) {
  ZaDgModel::UnitDescription unit;
  unit.m_base = stored.base == ZaDgModel::kMeter ? ZaDgModel::kMeter : ZaDgModel::kNone;
  const bool named = stored.system == ZaDgModel::kEnglish || stored.system == ZaDgModel::kMetric;
  unit.m_system = named ? ZaDgModel::UnitSystem(stored.system) : ZaDgModel::kCustom;
  unit.m_numerator = stored.numerator;
  unit.m_denominator = stored.denominator;
  unit.m_name = stored.name;
  return unit;
}

// NaN fails both comparisons, and the lower bound keeps out zero and values so small that the
// ratio would be meaningless.
bool isUnitFactor(double v) { return v >= 0 && v > 1e-20; }
}  // namespace

void ZaDgModel::getMasterUnit(UnitDescription& unit) const { unit = describe(rec(this).m_masterUnit); }
void ZaDgModel::getSubUnit(UnitDescription& unit) const { unit = describe(rec(this).m_subUnit); }
void ZaDgModel::setMasterUnit(const UnitDescription& unit) { setUnit(rec(this).m_masterUnit, kWuMasterUnit, unit); }
void ZaDgModel::setSubUnit(const UnitDescription& unit) { setUnit(rec(this).m_subUnit, kWuSubUnit, unit); }

// Coordinates held in the unit being changed go to units of resolution
// first and come back in the new unit.
void ZaDgModel::setUnit(Dgn8::MeasureUnit& stored, WorkingUnit unitKind, const UnitDescription& unit) {
  // Both factors are checked before anything is touched, so a rejected unit leaves the model as it
  // was.
  if (!isUnitFactor(unit.m_numerator) || !isUnitFactor(unit.m_denominator)) throw ZaError(eInvalidInput);
  assertWriteEnabled(true, true);
  // The question is asked before the unit changes and the answer kept, because the first switch
  // below alters what getWorkingUnit returns.
  const bool switching = getWorkingUnit() == unitKind;
  if (switching) setWorkingUnit(kWuUnitOfResolution);
  stored.base = unit.m_base == kMeter ? kMeter : kNone;
  stored.system = unit.m_system == kEnglish || unit.m_system == kMetric ? unit.m_system : kCustom;
  stored.numerator = unit.m_numerator;
  stored.denominator = unit.m_denominator;
  stored.name = unit.m_name;
  if (switching) setWorkingUnit(unitKind);
}
double ZaDgModel::getUorPerStorage() const { return rec(this).m_uorPerStorage; }
ZaGePoint3d ZaDgModel::getGlobalOrigin() const { return rec(this).m_globalOrigin; }
ZaDgModel::WorkingUnit ZaDgModel::getWorkingUnit() const { return rec(this).GetWorkingUnit(); }
ZaResult ZaDgModel::setWorkingUnit(WorkingUnit unit) { return rec(this).SetWorkingUnit(unit); }
double ZaDgModel::getMeasuresConversion(WorkingUnit from, WorkingUnit to) const {
  return rec(this).getMeasuresConversion(from, to);
}
const ZaArray<ZaDgElementId>& ZaDgModel::graphicElementIds() const { return rec(this).m_graphicIds; }
const ZaArray<ZaDgElementId>& ZaDgModel::controlElementIds() const { return rec(this).m_controlIds; }
ZaDgElementIteratorPtr ZaDgModel::createGraphicsElementsIterator(bool atBeginning, bool skipErased) const {
  // The iterator is given the address of the model's own list, not a copy of it; the three below
  // do the same.
  return ZaDgElementIteratorImpl::create(&rec(this).m_graphicIds, atBeginning, skipErased);
}
ZaDgElementIteratorPtr ZaDgModel::createControlElementsIterator(bool atBeginning, bool skipErased) const {
  return ZaDgElementIteratorImpl::create(&rec(this).m_controlIds, atBeginning, skipErased);
}
ZaDgElementIteratorPtr ZaDgModel::createViewGroupsIterator(bool atBeginning, bool skipErased) const {
  return ZaDgElementIteratorImpl::create(&rec(this).m_viewGroupIds, atBeginning, skipErased);
}
ZaDgElementIteratorPtr ZaDgModel::createNamedViewsIterator(bool atBeginning, bool skipErased) const {
  return ZaDgElementIteratorImpl::create(&rec(this).m_namedViewIds, atBeginning, skipErased);
}

// Adds a view group quietly: null ids and duplicates are ignored. With check set, so are elements
// that are not view groups and groups of another model; without it the id is taken as it is.
void CDGModel::addViewGroup(const ZaDgElementId& id, bool check) {
  if (id.isNull() || m_viewGroupIds.contains(id)) return;
  if (check) {
    ZaDgViewGroupPtr group = ZaDgViewGroup::cast(id.openObject(ZaDg::kForRead).get());
    if (group.isNull() || group->getModelEntryId() != std::int32_t(m_entryId)) return;
  }
  m_viewGroupIds.append(id);
}

// Stricter than addViewGroup: a wrong kind of element or a view of another model throws. The
// duplicate test comes last, so an id already in the list is still checked.
void CDGModel::addNamedView(const ZaDgElementId& id) {
  if (id.isNull()) return;
  ZaDgElementPtr element = id.safeOpenObject(ZaDg::kForRead);
  ZaDgViewPtr view = ZaDgView::cast(element.get());
  if (view.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgView::desc());
  if (view->getModelEntryId() != std::int32_t(m_entryId)) throw ZaError(eInvalidInput);
  if (!m_namedViewIds.contains(id)) m_namedViewIds.append(id);
}

void CDGModel::bindViewsAfterLoading() {
  // A model in a database uses the database of its id; otherwise its own database pointer is used.
  // With neither there is nothing to bind.
  ZaDgDatabase* db = zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
  if (!db) return;
  const std::int32_t entryId = std::int32_t(m_entryId);
  ZaDgViewGroupTablePtr groups = zadgViewGroupTable(db);
  for (ZaDgElementIteratorPtr it = groups->createIterator(); !it->done(); it->step()) addViewGroup(it->item(), true);
  ZaDgNamedViewTablePtr named = zadgNamedViewTable(db);
  for (ZaDgElementIteratorPtr it = named->createIterator(); !it->done(); it->step()) {
    ZaDgViewPtr view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead).get());
    // Views of other models must be filtered out here, since addNamedView would throw on the first
    // one and end the loop.
    if (!view.isNull() && view->getModelEntryId() == entryId) addNamedView(it->item());
  }
}

ZaResult CDGModel::LoadModelHeaderInformation(ZaDgChunk* chunk) {
  if (!chunk) return eInvalidInput;
  return loadModelHeader(chunk->getRawData(), chunk->getRawDataSize());
}

ZaResult CDGModel::loadModelHeader(const std::uint8_t* bytes, std::uint32_t size) {
  constexpr std::uint32_t kEnd = kHeaderElementOffset + kHeaderElementSize;
  // Demanding the whole header element up front lets the fixed-offset reads below go without
  // checks of their own.
  if (!bytes || size < kEnd) return eInvalidInput;
  ZaDgRecordReader in(bytes, size);
  m_chunkCount = in.rdInt32();
  in.seek(kHeaderElementOffset + 8);
  // The declarators are evaluated from left to right, so the first word read is the word count and
  // the second the attribute offset. Swapping the names would swap the values.
  std::uint32_t wordsToFollow = in.rdUInt32(), attributeOffset = in.rdUInt32();
  in.seek(kHeaderElementOffset + 20);
  m_modelHandle = in.rdUInt64();
  in.seek(kHeaderElementOffset + 38);
  m_modelType = in.rdInt16();
  in.seek(kHeaderElementOffset + 56);
  m_formatWord = in.rdUInt32();
  in.seek(kHeaderElementOffset + 68);
  // From here the reads run on without seeking, so their order is the layout: three unit words
  // with the flags after the first, then the master and sub ratios.
  readUnitWord(in, m_storageUnit);
  m_modelFlags = in.rdUInt32();
  readUnitWord(in, m_masterUnit);
  readUnitWord(in, m_subUnit);
  m_masterUnit.numerator = in.rdDouble();
  m_masterUnit.denominator = in.rdDouble();
  m_subUnit.numerator = in.rdDouble();
  m_subUnit.denominator = in.rdDouble();
  // Reading into named variables fixes the order. Reads placed directly in the call to set could
  // run in any order and mix up the coordinates.
  double x = in.rdDouble(), y = in.rdDouble(), z = in.rdDouble();
  m_globalOrigin.set(x, y, z);
  in.seek(kHeaderElementOffset + 228);
  // The storage unit's ratio is stored here, after the resolution, and not beside the master and
  // sub ratios.
  m_uorPerStorage = in.rdDouble();
  m_storageUnit.numerator = in.rdDouble();
  m_storageUnit.denominator = in.rdDouble();
  in.seek(kHeaderElementOffset + 436);
  m_globalLineScale = in.rdDouble();
  m_masterUnit.name = m_subUnit.name = m_storageUnit.name = ZaString();
  // The current name and description are saved before the linkages are read, so they can be put
  // back if the chunk carries none.
  ZaString name = getStringLinkage(kNameId), description = getStringLinkage(kDescriptionId);
  // The linkage area: from the attribute offset to the end the word count
  // gives, bounded by the chunk.
  std::uint64_t start = kHeaderElementOffset + 4ull + 2ull * attributeOffset;
  // Offsets and counts are in 16-bit words. With 300 words to follow and an attribute offset of
  // 250, the area starts 504 bytes into the element and is 100 bytes long. The comparison keeps
  // the unsigned subtraction from wrapping, and the 64-bit sums cannot overflow.
  std::uint64_t length = wordsToFollow > attributeOffset ? 2ull * (wordsToFollow - attributeOffset) : 0;
  // An area that starts past the chunk counts as empty, and one that runs over its end is cut
  // there.
  if (start > size) length = 0;
  else if (start + length > size) length = size - start;
  linkages().readData(length ? bytes + start : nullptr, std::uint32_t(length));
  // A name from the chunk wins; the saved one returns only when the chunk's is empty. The
  // description follows the same rule.
  if (getStringLinkage(kNameId).isEmpty()) setStringLinkage(kNameId, name);
  if (getStringLinkage(kDescriptionId).isEmpty()) setStringLinkage(kDescriptionId, description);
  // Unit names live in string linkages, so they can be filled only after linkages().readData. The
  // storage unit has no such linkage here and keeps an empty name.
  m_masterUnit.name = getStringLinkage(kMasterNameId);
  m_subUnit.name = getStringLinkage(kSubNameId);
  setRangeModifiedFlag(false);
  return eOk;
}

// Gives the factor that turns a length in one unit into the other, going through meters. With
// millimeter storage, 100 units of resolution per millimeter and a meter as master unit, master to
// resolution is 1 / 0.00001 = 100000.
double CDGModel::getMeasuresConversion(ZaDgModel::WorkingUnit from, ZaDgModel::WorkingUnit to) const {
  auto meters = [this](ZaDgModel::WorkingUnit unit) {
    double storage = metersPer(m_storageUnit);
    switch (unit) {
      case ZaDgModel::kWuUnitOfResolution:
        // A resolution that is zero, negative or not finite counts as one unit per storage unit.
        return m_uorPerStorage > 0.0 && std::isfinite(m_uorPerStorage) ? storage / m_uorPerStorage : storage;
      case ZaDgModel::kWuStorageUnit:
        return storage;
      case ZaDgModel::kWuMasterUnit:
        return metersPer(m_masterUnit);
      case ZaDgModel::kWuSubUnit:
        return metersPer(m_subUnit);
      default:
        // A working unit outside the four cases is treated as a meter.
        return 1.0;
    }
  };
  return meters(from) / meters(to);
}

ZaResult CDGModel::SetWorkingUnit(ZaDgModel::WorkingUnit unit) {
  if (unit == m_workingUnit) return eOk;
  // TODO-INTEGRATION: waits for the scaling of element records: the
  // elements of the model keep their stored coordinates until their
  // classes scale by the factor of getMeasuresConversion.
  m_switchingToMaster = unit == ZaDgModel::kWuMasterUnit;
  m_workingUnit = unit;
  m_switchingToMaster = false;
  return eOk;
}

// Takes the entry id from a block name of the form # and six hex digits, so "#00000A" gives 10.
// Any other name leaves the id unchanged.
void CDGModel::setModelEntryId(const ZaString& blockName) {
  std::wstring name(blockName.c_str());
  if (name.size() != 7 || name[0] != L'#') return;
  // Each digit is checked first because wcstoul would stop silently at a bad one and return a
  // partial number.
  for (std::size_t i = 1; i < 7; ++i)
    if (!std::iswxdigit(name[i])) return;
  m_entryId = std::uint32_t(std::wcstoul(name.c_str() + 1, nullptr, 16));
}

ZaString CDGModel::getModelBlockName() const {
  wchar_t text[16];
  // Pads to at least six digits, so 10 gives "#00000a". A 32-bit id needs at most eight digits,
  // which fits the buffer with the # and the terminator.
  std::swprintf(text, 16, L"#%06lx", static_cast<unsigned long>(m_entryId));
  return ZaString(text);
}
