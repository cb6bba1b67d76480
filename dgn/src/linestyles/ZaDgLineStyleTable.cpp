// The line style table: the built-in styles, the lookups by entry id and
// by name, adding records, the line styles of symbol resources, and the
// database's table.
#include "dgn/linestyles/ZaDgLineStyleTable.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/rx/ZaError.h"

// Supplies a database with its line styles: built-in patterns made in memory, records of the
// table, and styles registered from symbol resources. initializeDefaults must run before built-ins
// can be found; it makes them, halves them if the host setting calls for it, then makes the wide
// variants. Lookup by entry id tries the sources in turn, while getLineStyleForNonZeroLineWeight
// prefers a wide variant. The table owns the stubs it creates and frees them in its destructor.
// zadgLineStyleTable fills the database's slot on demand, and zadgFileLineStyleTable puts a loaded
// table there.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLineStyleTable, ZaDgTable, 96, 7,
                             (&zadgNewObjectWithImpl<ZaDgLineStyleTable, ZaDgLineStyleTableImpl>))

namespace {
constexpr std::uint32_t kLineStyleTableSubtype = 7;
// The dash lengths of the built-in patterns, multiples of a base length
// of 0.01235905234968991; every dash carries five base lengths as its
// shape scale.
constexpr double kDashShapeScale = 0.06179526174844955;
// In the dash lists a positive length is drawn, a negative one is a gap and zero is a dot. kGap is
// two base lengths.
constexpr double kDot = 0.0;
constexpr double kGap = -0.024718104699379823;

// patternLength is the sum of the dash lengths without their signs: Dash Dot has 4 + 2 + 0 + 2 = 8
// base lengths, about 0.0989.
struct BuiltIn {
  const wchar_t* name;
  std::uint32_t entryId;
  double patternLength;
  std::initializer_list<double> dashes;
};

// Entries 0 to 7 sit at the index equal to their entry id, which getByEntryId relies on; By Level
// and By Cell follow with ids of their own. The caller must pass an index below kBuiltInCount.
const BuiltIn& builtIn(std::uint32_t index) {
  static const BuiltIn kBuiltIns[ZaDgLineStyleTableImpl::kBuiltInCount] = {
      {L"Solid", 0, 0.0, {}},
      {L"Dotted", 1, 0.03707715704906973, {kDot, -0.03707715704906973}},
      {L"Dashed", 2, 0.06179526174844955, {0.03707715704906973, kGap}},
      {L"Long Dash", 3, 0.08651336644782937, {0.06179526174844955, kGap}},
      {L"Dash Dot", 4, 0.09887241879751929, {0.049436209398759645, kGap, kDot, kGap}},
      {L"Medium Dash", 5, 0.04325668322391468, {0.018538578524534863, kGap}},
      {L"Dash Dot Dot", 6, 0.11741099732205415, {kDot, kGap, 0.04325668322391468, kGap, kDot, kGap}},
      {L"Long Dash Short Dash", 7, 0.1235905234968991, {0.055615735573604594, kGap, 0.018538578524534863, kGap}},
      {L"By Level", ZaDgLineStyleTableImpl::kByLevel, 0.0, {}},
      {L"By Cell", ZaDgLineStyleTableImpl::kByCell, 0.0, {}},
  };
  return kBuiltIns[index];
}

// The wide-line forms of styles 1, 4 and 6: the dots are 0.005 long and
// the other lengths multiples of the base factor b (1, or 0.5 when the host
// does not double the internal scale); the gaps are the built-ins' gap.
struct WideStyle {
  std::uint32_t entryId;
  double patternLength;
  std::initializer_list<double> dashes;  // 0 stands for the dot
};
constexpr double kWideDot = 0.005;
const WideStyle kWideStyles[3] = {
    {1, 0.042077157049069724, {0.0, -0.03707715704906973}},
    {4, 0.1038724187975193, {0.049436209398759645, kGap, 0.0, kGap}},
    {6, 0.12741099732205416, {0.0, kGap, 0.04325668322391468, kGap, 0.0, kGap}},
};

// The slot in m_wideStyles, in the order of kWideStyles, or -1 for a style without a wide form.
int wideIndex(std::uint32_t entryId) { return entryId == 1 ? 0 : entryId == 4 ? 1 : entryId == 6 ? 2 : -1; }

bool isDashPattern(std::uint32_t index) { return index >= 1 && index <= 7; }

bool residentId(const ZaDgElementId& id) { return !id.isNull() && id.database() && !id.getHandle().isNull(); }

// Lets a record go from a stub the table made: the record forgets the
// stub, the stub's reference is released, and the stub is freed.
void dropStub(ZaDgStubFactory& factory, ZaDbStub* stub, bool tableReference) {
  if (!stub) return;
  ZaRxObject* held = stub->object();
  // This extra reference keeps the record alive while its stub is cleared and freed; the last
  // release below gives it up.
  if (held) held->addRef();
  if (ZaSmartPtr<ZaDgElement> element = ZaDgElement::cast(held); !element.isNull())
    element->impl()->setElementId(ZaDgElementId());
  stub->setObject(nullptr);
  factory.freeStub(stub);
  // Matches the addRef at the end of makeBuiltIn and in makeWideLineStyles. addRscLineStyle takes
  // no such reference, so the destructor passes false for its stubs.
  if (held && tableReference) held->release();
  if (held) held->release();
}
}  // namespace

// ----- The table record -----
ZaDgLineStyleTableImpl::ZaDgLineStyleTableImpl() {
  // The table's own field block is one zero word.
  m_header.header().level = kLineStyleTableSubtype;
}

ZaDgLineStyleTableImpl::~ZaDgLineStyleTableImpl() {
  for (ZaDbStub*& stub : m_builtIns) dropStub(m_factory, std::exchange(stub, nullptr), true);
  for (ZaDbStub*& stub : m_wideStyles) dropStub(m_factory, std::exchange(stub, nullptr), true);
  // These ids may refer to the stubs freed next, so they go first.
  m_rscLineStyleIds.clear();
  for (ZaDbStub* stub : m_createdStubs) dropStub(m_factory, stub, false);
  m_createdStubs.clear();
}

ZaRxObject* ZaDgLineStyleTableImpl::tableDatabase() const {
  return residentId(elementId()) ? elementId().database() : ownDatabase();
}

ZaDgElementId ZaDgLineStyleTableImpl::builtInId(std::uint32_t index) const {
  return index < kBuiltInCount && m_builtIns[index] ? ZaDgElementId(m_builtIns[index]) : ZaDgElementId();
}

void ZaDgLineStyleTableImpl::makeBuiltIn(std::uint32_t index) {
  const BuiltIn& style = builtIn(index);
  ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::createObject();
  // The handle is the negated index: -3 for Long Dash, 0 for Solid. The wide variants go on from
  // -kBuiltInCount, so the two sets do not overlap.
  ZaDbStub* stub = m_factory.createStub(tableDatabase(), ZaDbHandle(-int(index)));
  static_cast<ZaDgStub*>(stub)->bindObject(record.get());
  m_builtIns[index] = stub;
  ZaDgLineStyleTableRecordImpl& rec = record->rec();
  rec.setEntryId(style.entryId);
  if (isDashPattern(index)) {
    rec.setCached(true);
    rec.setPatternLength(style.patternLength);
    for (double length : style.dashes) {
      ZaGiLinetypeDash dash;
      dash.length = length;
      dash.shapeScale = kDashShapeScale;
      rec.dashes().append(dash);
    }
    rec.setHasExtentsFlag(false);
  }
  rec.setName(ZaString(style.name));
  record->addRef();
}

// The variants share entry id and name with their built-ins, and getByEntryId returns the built-in
// for those ids. wideLineStyleId is the way to reach the variants.
void ZaDgLineStyleTableImpl::makeWideLineStyles(double base) {
  for (std::uint32_t k = 0; k < 3; ++k) {
    const WideStyle& style = kWideStyles[k];
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::createObject();
    ZaDbStub* stub = m_factory.createStub(tableDatabase(), ZaDbHandle(-int(kBuiltInCount + k)));
    static_cast<ZaDgStub*>(stub)->bindObject(record.get());
    m_wideStyles[k] = stub;
    ZaDgLineStyleTableRecordImpl& rec = record->rec();
    rec.setEntryId(style.entryId);
    rec.setCached(true);
    rec.setPatternLength(base * style.patternLength);
    for (double length : style.dashes) {
      ZaGiLinetypeDash dash;
      // With base 0.5 a gap of -0.0247 becomes -0.0124, while a dot is 0.005 long at either base.
      dash.length = length == 0.0 ? kWideDot : base * length;
      dash.shapeScale = base * kDashShapeScale;
      rec.dashes().append(dash);
    }
    rec.setHasExtentsFlag(false);
    // The entry id doubles as the built-in index here, which holds for 1, 4 and 6.
    rec.setName(ZaString(builtIn(style.entryId).name));
    record->addRef();
  }
}

void ZaDgLineStyleTableImpl::initializeDefaults() {
  // A filled slot 0 marks the set as made, so a second call neither replaces the stubs nor halves
  // the lengths again.
  if (m_builtIns[0]) return;
  ZaDgDatabasePtr database = ZaDgDatabase::cast(tableDatabase());
  ZaDgHostAppServices* host = database.isNull() ? nullptr : database->appServices();
  for (std::uint32_t index : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 0u, 8u, 9u}) makeBuiltIn(index);
  // Without a host the styles keep their full size. Halving takes the pattern length of Dashed
  // from 0.0618 to 0.0309; the wide variants get the factor as they are made and need no scaling
  // afterwards.
  const bool halved = host && !host->getDG_DOUBLE_INTERNAL_LINESTYLE_SCALE();
  if (halved) scaleDefaultLineStyles(0.5);
  makeWideLineStyles(halved ? 0.5 : 1.0);
}

ZaDgElementId ZaDgLineStyleTableImpl::wideLineStyleId(std::uint32_t entryId) const {
  const int k = wideIndex(entryId);
  return k >= 0 && m_wideStyles[std::size_t(k)] ? ZaDgElementId(m_wideStyles[std::size_t(k)]) : ZaDgElementId();
}

ZaDgElementId ZaDgLineStyleTableImpl::getByEntryId(std::uint32_t entryId, bool getErased) const {
  if (entryId <= 7) return builtInId(entryId);
  if (entryId == kByLevel) return builtInId(kByLevelIndex);
  // Table records come before resource styles, and both come before the built-in By Cell.
  ZaDgElementId id = EUniqueNameTable::getByEntryId(entryId, getErased);
  if (id.isNull()) id = getRscLineStyleByEntryId(entryId);
  if (!id.isNull()) return id;
  // An unknown id from 0x80000000 up gives null, but a lower one such as 500 gives Solid. A
  // non-null result therefore does not prove that the entry exists.
  if (entryId >= 0x80000000u) return ZaDgElementId();
  return builtInId(entryId == kByCell ? std::uint32_t(kByCellIndex) : 0u);
}

ZaDgElementId ZaDgLineStyleTableImpl::getByName(const ZaString& name, bool getErased) const {
  const ZaDgElementId id = EUniqueNameTable::getByName(name, getErased);
  if (!id.isNull()) return id;
  // The range leaves out By Level and By Cell, so the built-ins are not found under those names.
  // Resource styles are not searched here either; getRscLineStyleByName does that.
  for (std::uint32_t index = 0; index <= 7; ++index) {
    if (!m_builtIns[index]) continue;
    ZaDgElementPtr element = builtInId(index).openObject(ZaDg::kForRead, true);
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::cast(element.get());
    if (!record.isNull() && record->getName() == name) return builtInId(index);
  }
  return ZaDgElementId();
}

void ZaDgLineStyleTableImpl::add(ZaDgElement* record) {
  if (!record) return;
  ETable::add(record);
  ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::cast(record);
  if (!style.isNull()) registerTableRecord(style->getName(), style->getEntryId(), record->elementId());
}

ZaDgElementId ZaDgLineStyleTableImpl::getLineStyleForNonZeroLineWeight(std::uint32_t entryId) const {
  const ZaDgElementId wide = wideLineStyleId(entryId);
  return wide.isNull() ? getByEntryId(entryId, false) : wide;
}

// Multiplies the current values, so repeated calls compound: 0.5 applied twice leaves a quarter of
// each length.
void ZaDgLineStyleTableImpl::scaleDefaultLineStyle(ZaDgLineStyleTableRecord* record, double factor) {
  if (!record) return;
  ZaDgLineStyleTableRecordImpl& rec = record->rec();
  rec.setPatternLength(rec.patternLength() * factor);
  rec.resetCached();
  for (ZaGiLinetypeDash& dash : rec.dashes()) {
    dash.length *= factor;
    dash.shapeScale *= factor;
  }
}

void ZaDgLineStyleTableImpl::scaleDefaultLineStyles(double factor) {
  for (std::uint32_t index = 1; index <= 7; ++index) {
    if (!m_builtIns[index]) continue;
    ZaDgElementPtr element = builtInId(index).openObject(ZaDg::kForRead);
    if (element.isNull()) continue;
    ZaDgLineStyleTableRecordPtr record = ZaDgLineStyleTableRecord::cast(element.get());
    if (record.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLineStyleTableRecord::desc());
    scaleDefaultLineStyle(record.get(), factor);
  }
}

// Dots are scaled too, unlike in makeWideLineStyles: a factor of 2 turns 0.005 into 0.01.
void ZaDgLineStyleTableImpl::scaleWideLineStyles(double factor) {
  for (ZaDbStub* stub : m_wideStyles) {
    if (!stub) continue;
    ZaDgElementPtr element = ZaDgElementId(stub).openObject(ZaDg::kForRead);
    scaleDefaultLineStyle(ZaDgLineStyleTableRecord::cast(element.get()).get(), factor);
  }
}

void ZaDgLineStyleTableImpl::addRscLineStyle(ZaDgLineStyleTableRecordPtr& record) {
  if (record.isNull()) return;
  if (ZaDgElementImpl* impl = record->impl()) {
    if (residentId(impl->elementId())) throw ZaError(eAlreadyInDb);
    impl->setOwnDatabase(tableDatabase());
  }
  if (record->isDBRO()) {
    m_rscLineStyleIds.append(record->elementId());
    return;
  }
  // A record without an id gets a stub with no database and a null handle, listed in
  // m_createdStubs so that the destructor frees it. A record that already has an id returned
  // above, and its stub is not the table's to free.
  ZaDbStub* stub = m_factory.createStub(nullptr, ZaDbHandle());
  static_cast<ZaDgStub*>(stub)->bindObject(record.get());
  m_createdStubs.append(stub);
  m_rscLineStyleIds.append(ZaDgElementId(stub));
}

// A non-null name selects the search by name and entryId is then ignored; a null name searches by
// entry id. The earliest registered match wins, and erased records are passed over.
ZaDgElementId ZaDgLineStyleTableImpl::rscLookup(const ZaString* name, std::uint32_t entryId) const {
  for (const ZaDgElementId& id : m_rscLineStyleIds) {
    if (id.isErased()) continue;
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    ZaSmartPtr<ZaDgTableRecord> record = ZaDgTableRecord::cast(element.get());
    if (record.isNull()) continue;
    const ZaDgTableRecordImpl* impl = static_cast<const ZaDgTableRecordImpl*>(record->impl());
    if (name ? record->getName() == *name : impl->getEntryId() == entryId) return id;
  }
  return ZaDgElementId();
}

ZaDgElementId ZaDgLineStyleTableImpl::getRscLineStyleByName(const ZaString& name) const { return rscLookup(&name, 0); }

ZaDgElementId ZaDgLineStyleTableImpl::getRscLineStyleByEntryId(std::uint32_t entryId) const {
  return rscLookup(nullptr, entryId);
}

// ----- The public table -----
void ZaDgLineStyleTable::add(const ZaDgTableRecordPtr& record, bool) {
  assertWriteEnabled(false, true);
  ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::cast(record.get());
  if (style.isNull())
    throw ZaError_NotThatKindOfClass(record.isNull() ? nullptr : record->isA(), ZaDgLineStyleTableRecord::desc());
  const ZaString name = style->getName();
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  const ZaDgElementId oldId = getAt(name, true);
  if (!oldId.isNull() && !oldId.isErased()) throw ZaError(eDuplicateRecordName);
  // An erased record of the same name is revived and no new entry is made. The new style takes its
  // place through swapIdWith or handOverTo and keeps the old entry id, which is read before the
  // exchange. The table already holds that place, so rec().add is not called.
  if (!oldId.isNull()) {
    ZaDgLineStyleTableRecordPtr old = ZaDgLineStyleTableRecord::cast(oldId.openObject(ZaDg::kForWrite, true).get());
    if (old.isNull()) throw ZaError(eInvalidInput);
    old->erase(false);
    const std::uint32_t entryId = old->getEntryId();
    if (style->isDBRO()) old->swapIdWith(style->elementId());
    else old->handOverTo(style.get());
    style->rec().setEntryId(entryId);
    return;
  }
  const std::uint32_t entryId =
      rec().getFirstFreeIndex(ZaDgLineStyleTableImpl::kFirstRecordEntryId, ZaDgLineStyleTableImpl::kByCell, true);
  // kByCell is the search limit and belongs to the By Cell style, so getting it back means that no
  // entry id is left.
  if (entryId == ZaDgLineStyleTableImpl::kByCell) throw ZaError(eOutOfMemory);
  // Must come before rec().add, which registers the entry id it finds in the record.
  style->rec().setEntryId(entryId);
  rec().add(style.get());
}

// TODO-INTEGRATION: waits for the line style map of the symbol resource
// files: until it exists the resources name no line styles.
std::uint32_t ZaDgLineStyleTable::getRscLineStyleCount() const { return 0; }

ZaSmartPtr<ZaDgTableRecord> ZaDgLineStyleTable::getRscLineStyle(std::uint32_t) const {
  return ZaSmartPtr<ZaDgTableRecord>();
}

ZaSmartPtr<ZaDgTableRecord> ZaDgLineStyleTable::getRscLineStyle(const ZaString& name) const {
  const ZaDgElementId id = rec().getRscLineStyleByName(name);
  return id.isNull() ? ZaSmartPtr<ZaDgTableRecord>() : ZaDgTableRecord::cast(id.openObject(ZaDg::kForWrite).get());
}

// ----- The database's table -----
ZaDgLineStyleTablePtr zadgLineStyleTable(ZaDgDatabase* database) {
  if (!database) return ZaDgLineStyleTablePtr();
  ZaSmartPtr<ZaDgTable>& slot = database->dbImpl()->m_lineStyleTable;
  if (slot.isNull()) {
    if (!ZaDgLineStyleTable::desc()) throw ZaError(eNotInitializedYet);
    // A file without a line style table gets one of the database's own,
    // with no element id.
    ZaDgLineStyleTablePtr made = ZaDgLineStyleTable::cast(ZaDgLineStyleTable::desc()->create().get());
    // The database must be set before the defaults are made, because tableDatabase() falls back on
    // it for a table without an element id. The slot is filled last, so an exception leaves it
    // empty and a later call starts afresh.
    made->impl()->setOwnDatabase(database);
    made->rec().initializeDefaults();
    slot = made;
  }
  return ZaDgLineStyleTable::cast(slot.get());
}

ZaDgLineStyleTablePtr ZaDgDatabase::getLineStyleTable(ZaDg::OpenMode mode) const {
  ZaDgLineStyleTablePtr table = zadgLineStyleTable(const_cast<ZaDgDatabase*>(this));
  // A table without an element id cannot be opened through one, so it is returned as it is and
  // mode has no effect.
  if (table.isNull() || table->elementId().isNull()) return table;
  return ZaDgLineStyleTable::cast(table->elementId().openObject(mode).get());
}

bool zadgFileLineStyleTable(ZaDgDatabase* database, ZaDgElement* element) {
  ZaDgLineStyleTablePtr table = ZaDgLineStyleTable::cast(element);
  if (!database || table.isNull()) return false;
  // A later table of the file replaces an earlier one.
  ZaSmartPtr<ZaDgTable>& slot = database->dbImpl()->m_lineStyleTable;
  // The records were registered as they were added, before their fields
  // were read: names and entry ids are known now.
  table->rec().resetCache();
  // Built-in stubs belong to one table, so a loaded table needs its own set even when the slot
  // already holds a table with defaults.
  table->rec().initializeDefaults();
  slot = table;
  ETable::registerDatabaseCopy(table.get());
  return true;
}

ZaDgElementId zadgLineStyleIdByEntryId(ZaDgDatabase* database, std::uint32_t entryId) {
  ZaDgLineStyleTablePtr table = zadgLineStyleTable(database);
  // Asks the table in the slot directly, with no open by id, and shares the fallback to Solid in
  // getByEntryId.
  return table.isNull() ? ZaDgElementId() : table->rec().getByEntryId(entryId, false);
}

void zadgInitLineStyleRecordClass() { ZaDgLineStyleTableRecord::rxInit(); }

void zadgInitLineStyleTableClass() { ZaDgLineStyleTable::rxInit(); }

void zadgUninitLineStyleClasses() {
  ZaDgLineStyleTable::rxUninit();
  ZaDgLineStyleTableRecord::rxUninit();
}
