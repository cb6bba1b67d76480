// The block record: settings and the entity list.
#include "database/entity/ZaDbBlockTableRecord.h"

#include "runtime/text/ZaCharMapper.h"

#include <string>

#include <algorithm>
#include <cwchar>

#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "database/entity/ZaDbEntNext.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "database/draworder/ZaDbSortedEntitiesIterator.h"


// Keeps a block's settings, hands out its entities, tracks the references to it and works out the
// numbered names of anonymous blocks. Settings live on the implementation object and are reached
// after an access check. Appending an entity also maintains a mark for attribute definitions, so
// that question is answered later without walking the list. For names starting with a star,
// verifyNameWithIndex splits off a stem and getNameWithIndex puts the record's number behind it. A
// name read from DXF carries a correction mark from the first step to the second.
ZaRxClass* ZaDbBlockTableRecord::desc() { return g_zaDbRegistredDwgClasses[49]; }
ZaRxClass* ZaDbBlockTableRecord::isA() const { return g_zaDbRegistredDwgClasses[49]; }
// Tries the record's own class first and then passes the question up to the parent class; a null
// class gives null.
ZaRxObject* ZaDbBlockTableRecord::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, g_zaDbRegistredDwgClasses[49])) return found;
  return ZaDbSymbolTableRecord::queryX(c);
}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockTableRecord::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbBlockTableRecord>();
  // The pointer from queryX is attached, so the smart pointer takes over its reference instead of
  // adding one. A failed query ends as a null smart pointer.
  return ZaSmartPtr<ZaDbBlockTableRecord>(static_cast<ZaDbBlockTableRecord*>(object->queryX(desc())),
                                          kZaRxObjAttach);
}
ZaSmartPtr<ZaDbBlockTableRecord> ZaDbBlockTableRecord::createObject() {
  return ZaSmartPtr<ZaDbBlockTableRecord>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbBlockTableRecord::pseudoConstructor() {
  // Attaching takes over the reference the new object starts with; adding another would keep the
  // object alive for good.
  return ZaRxObjectPtr(new ZaDbBlockTableRecord, kZaRxObjAttach);
}
void ZaDbBlockTableRecord::rxInit() { rxInit(nullptr); }
void ZaDbBlockTableRecord::rxUninit() { zaDbDwgClassMap()->uninitEntry(49); }
void ZaDbBlockTableRecord::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(49, ZaDbSymbolTableRecord::desc(), &pseudoConstructor);
}

namespace zadb_blockrecord {
/// The classes that belong to another entity and never stand in a block's
/// list on their own: the block's markers, sequence ends, vertices, face
/// records and attributes.
bool isPartClass(const ZaRxClass* cls) {
  namespace L = ZaDbFileLiterals;
  // Climbs the parent chain, so a class derived from a vertex class counts as a part too.
  // Comparing names avoids needing the descriptors of those classes.
  for (; cls; cls = cls->myParent()) {
    const ZaString name = cls->name();
    for (const wchar_t* part : {L::kBlockBeginClassName, L::kBlockEndClassName, L::kSequenceEndClassName,
                                L::kVertexClassName, L::kFaceRecordClassName, L::kAttributeClassName})
      if (name == part) return true;
  }
  return false;
}
}  // namespace zadb_blockrecord

// Answers false as well while the entity base class has no descriptor yet.
bool ZaDbBlockTableRecordImpl::isValidSubentityClass(ZaRxClass* cls) const {
  return cls && ZaDbEntity::desc() && cls->isDerivedFrom(ZaDbEntity::desc()) && !zadb_blockrecord::isPartClass(cls);
}

ZaDbBlockTableRecord::ZaDbBlockTableRecord() : ZaDbSymbolTableRecord(new ZaDbBlockTableRecordImpl) {}

// The caller's flag is ignored: the base check runs with true for a block name whatever was
// passed.
int ZaDbBlockTableRecordImpl::verifyName(const ZaString& name, bool) const {
  return ZaDbSymbolTableRecordImpl::verifyName(name, true);
}
ZaGePoint3d ZaDbBlockTableRecord::origin() const {
  assertReadEnabled();
  return blockImpl()->m_origin;
}
void ZaDbBlockTableRecord::setOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled();
  blockImpl()->m_origin = origin;
}
bool ZaDbBlockTableRecord::explodable() const {
  assertReadEnabled();
  return blockImpl()->m_explodable;
}

void ZaDbBlockTableRecord::setExplodable(bool explodable) {
  assertWriteEnabled();
  blockImpl()->m_explodable = explodable;
}

std::uint8_t ZaDbBlockTableRecord::blockScaling() const {
  assertReadEnabled();
  return blockImpl()->m_blockScaling;
}
void ZaDbBlockTableRecord::setBlockScaling(std::uint8_t scaling) {
  assertWriteEnabled();
  blockImpl()->m_blockScaling = scaling;
}
ZaDb::UnitsValue ZaDbBlockTableRecord::blockInsertUnits() const {
  assertReadEnabled();
  return ZaDb::UnitsValue(blockImpl()->m_insertUnits);
}
void ZaDbBlockTableRecord::setBlockInsertUnits(ZaDb::UnitsValue units) {
  assertWriteEnabled();
  // Units are kept as a 16-bit number and turned back into the enum on reading.
  blockImpl()->m_insertUnits = std::int16_t(units);
}
bool ZaDbBlockTableRecord::hasPreviewIcon() const {
  assertReadEnabled();
  return !blockImpl()->m_preview.empty();
}
void ZaDbBlockTableRecord::getPreviewIcon(ZaBinaryData& icon) const {
  assertReadEnabled();
  const std::vector<std::uint8_t>& bytes = blockImpl()->m_preview;
  // The length is set before copying so that the target has room. For an empty preview this alone
  // empties the caller's array.
  icon.setLogicalLength(ZaBinaryData::size_type(bytes.size()));
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), icon.asArrayPtr());
}
void ZaDbBlockTableRecord::setPreviewIcon(const ZaBinaryData& icon) {
  assertWriteEnabled();
  // Replaces the whole preview; an empty icon therefore makes hasPreviewIcon answer false.
  blockImpl()->m_preview.assign(icon.begin(), icon.end());
}
bool ZaDbBlockTableRecord::hasAttributeDefinitions() const {
  assertReadEnabled();
  // Reads the mark that appending sets and does not search the list, so a layout's block can hold
  // definitions and still answer false.
  return blockImpl()->hasAttributes();
}

namespace zadb_blockrecord {
bool isAttributeDefinition(const ZaDbEntity* entity) {
  // The class is looked up by name on each call, and the answer is false when it is not
  // registered.
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  ZaRxClass* attdef = classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kAttributeDefinitionClassName).get()).get()
                              : nullptr;
  return entity && attdef && entity->isKindOf(attdef);
}
}  // namespace zadb_blockrecord

// The block records its own small undo record rather than a full copy of
// itself, after the append, so that a refused entity leaves none behind.
ZaDbObjectId ZaDbBlockTableRecord::appendZaDbEntity(ZaDbEntity* entity) {
  assertWriteEnabled(false, false);
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  // Taken before the append, so the undo record holds the state the block had without the new
  // entity.
  const bool hadAttributes = impl->hasAttributes();
  const ZaDbObjectId id = impl->append(entity);
  // Comes after the append: if that throws, neither this call nor the undo record below is
  // reached.
  assertWriteEnabled(false, true);
  if (ZaDbDwgFiler* undo = undoFiler()) {
    zaDbWrUndoClass(undo, desc());
    undo->wrInt16(1);
    undo->wrBool(hadAttributes);
  }
  // The new entity is not yet accounted for in the draw order, so the sort table is flagged for an
  // update.
  impl->setSortentsNeedUpdate(true);
  // A layout's own space never takes the mark: definitions placed there
  // prompt nothing when the layout is shown.
  if (!impl->hasAttributes() && impl->m_layoutId.isNull() && zadb_blockrecord::isAttributeDefinition(entity))
    impl->setHasAttributes(true);
  zadbNoteEntityAppended(database(), objectId(), id);
  return id;
}
// For an attached external reference the entities come from the model space of the referenced
// drawing. The same flags are passed on, so sorting uses that drawing's own table. A sorted
// request without a sort table falls back to list order.
ZaSmartPtr<ZaDbObjectIterator> ZaDbBlockTableRecord::newIterator(bool atBeginning, bool skipErased,
                                                                 bool sorted) const {
  assertReadEnabled();
  if (ZaDbDatabase* xref = blockImpl()->m_xrefDatabase.get()) {
    ZaSmartPtr<ZaDbObject> space = xref->modelSpaceId().safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(space.get());
    // The referenced drawing keeps its model space while it is attached.
    if (block && !block->blockImpl()->m_xrefDatabase) return block->newIterator(atBeginning, skipErased, sorted);
  }
  if (sorted)
    if (ZaSmartPtr<ZaDbSortentsTable> table = sortentsTableForRead())
      return ZaDbSortedEntitiesIterator::createObject(table.get(), this, atBeginning, skipErased);
  return blockImpl()->newIterator(atBeginning, skipErased);
}

void ZaDbBlockTableRecordImpl::clearContainer(ZaDbBlockTableRecord* record) {
  record->assertWriteEnabled();
  record->blockImpl()->clearEntityList();
}

// Answers from a set built over m_references, which spares a search of the list on each call. The
// set is rebuilt when the list's length or its last id has changed. An edit that leaves both as
// they were, such as swapping an id in the middle, keeps the old set in use.
bool ZaDbBlockTableRecordImpl::holdsReference(const ZaDbObjectId& refId) const {
  const auto& list = m_references;
  const ZaDbStub* last = list.empty() ? nullptr : static_cast<ZaDbStub*>(list.back());
  if (m_referenceIndexed != list.size() || m_referenceIndexedLast != last) {
    m_referenceIndex.clear();
    for (const ZaDbObjectId& id : list) m_referenceIndex.insert(static_cast<ZaDbStub*>(id));
    m_referenceIndexed = list.size();
    m_referenceIndexedLast = last;
  }
  if (m_referenceIndex.count(static_cast<ZaDbStub*>(refId))) return true;
  // An id of another drawing may stand for one of this drawing's: only the
  // full comparison finds it.
  if (refId.originalDatabase() == database()) return false;
  return std::find(list.begin(), list.end(), refId) != list.end();
}

// With `add` false this is a pure question and opens the record for reading; with `add` true it
// opens for writing and lists the reference if it is absent. An id already listed gives true at
// once, so no duplicate is added. A null id, a failed open or a record of another class gives
// false.
bool ZaDbBlockTableRecordImpl::verifyReferenceId(const ZaDbObjectId& recordId, const ZaDbObjectId& refId, bool add) {
  ZaSmartPtr<ZaDbObject> obj;
  if (recordId.isNull() || recordId.openObject(obj, add ? ZaDb::kForWrite : ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(obj.get());
  if (!record) return false;
  if (record->blockImpl()->holdsReference(refId)) return true;
  return add && addReferenceId(record->blockImpl(), refId);
}

void ZaDbBlockTableRecordImpl::loadAc15Content(ZaDbDwgFiler* filer) {
  // Hands the pending first entity to the filer as an owned reference; a null id means there is
  // nothing to pass on.
  if (!m_firstPending.isNull()) filer->addReference(m_firstPending, ZaDb::kSoftOwnershipRef);
}

ZaDbObjectId ZaDbBlockTableRecord::getLayoutId() const {
  assertReadEnabled();
  return blockImpl()->m_layoutId;
}

void ZaDbBlockTableRecord::setLayoutId(const ZaDbObjectId& layoutId) {
  assertWriteEnabled();
  blockImpl()->m_layoutId = layoutId;
}
bool ZaDbBlockTableRecord::isLayout() const {
  assertReadEnabled();
  return !blockImpl()->m_layoutId.isNull();
}



namespace zadb_blockrecord {
// A name shorter than the prefix never matches, since its head then falls short of the prefix
// length.
bool startsWithNoCase(const ZaString& name, const wchar_t* prefix) {
  ZaString head = name.left(int(std::wcslen(prefix)));
  return head.getLength() == int(std::wcslen(prefix)) && head.iCompare(prefix) == 0;
}
}  // namespace zadb_blockrecord

// Splits a name: `name` is cut to its stem and `output` gets the full spelling. False means the
// name needs correction. "*U12" gives stem "*U", output "*U12" and true. A bare "*" becomes "*U"
// in both. "*U" and "*ABC" have no digit in third place, so they pass only for the older format
// versions. Names without a star pass unchanged.
bool ZaDbBlockTableRecordImpl::verifyNameWithIndex(ZaString& name, ZaString& output, int version) {
  namespace L = ZaDbFileLiterals;
  output = name;
  if (name.isEmpty() || name.getAt(0) != L'*') return true;
  const bool old = version <= ZaDb::kDHL_1009;
  // The spaces are tested before the digit rule, which would otherwise judge them as ordinary
  // anonymous names. Their spelling depends on the format version.
  for (const wchar_t* space : {old ? L::kBlockPaperSpaceR12 : L::kBlockPaperSpace,
                               old ? L::kBlockModelSpaceR12 : L::kBlockModelSpace}) {
    if (!zadb_blockrecord::startsWithNoCase(name, space)) continue;
    name = name.left(int(std::wcslen(space)));
    return true;
  }
  if (output.getLength() == 1) {
    output += L'U';
    name += L'U';
  }
  // A digit at position 2 means a star, one kind letter and then the number.
  const int digit = name.findOneOf(L"0123456789");
  if (digit == 2) {
    name = name.left(2);
    return true;
  }
  return old;
}

// Item positions of a block table count the two spaces, record numbers do
// not; other tables number by position.
int ZaDbBlockTableRecordImpl::recordNumberIn(const ZaDbSymbolTableImpl* table, int position) {
  const auto* blocks = dynamic_cast<const ZaDbBlockTableImpl*>(table);
  return blocks && position >= 0 ? blocks->recordNumberAt(position) : position;
}

ZaString ZaDbBlockTableRecordImpl::keyInTable(const ZaString& name, const ZaDbSymbolTableImpl* table, int index) const {
  // Only a bare two-character stem is numbered: "*U" at record number 5 becomes "*U5", while "*U5"
  // is returned untouched.
  if (index < 0 || name.getLength() != 2 || name.getAt(0) != L'*') return name;
  // Records being read keep the names their file gives; the readers pair
  // blocks with their markers by those names.
  const ZaDbDatabase* db = database();
  if (db && ZaDbDatabaseImpl::getImpl(db)->isDatabaseLoading()) return name;
  ZaString output;
  getNameWithIndex(name, output, table, recordNumberIn(table, index));
  return output;
}

namespace zadb_blockrecord {
/// The table implementation of the block table that owns `record` (erased
/// owners included); null when the owner is no block table.
const ZaDbSymbolTableImpl* ownerTable(const ZaDbBlockTableRecordImpl* record, ZaSmartPtr<ZaDbObject>& holder) {
  // The caller's `holder` keeps the table open after the local pointer is gone; the returned raw
  // pointer is good only as long as `holder` lives.
  if (record->ownerId().isNull() || record->ownerId().openObject(holder, ZaDb::kForRead, true) != eOk) return nullptr;
  ZaSmartPtr<ZaDbBlockTable> table = ZaDbBlockTable::cast(holder.get());
  return table ? table->tableImpl() : nullptr;
}
}  // namespace zadb_blockrecord

// Appends the number to whatever it is given, so callers must pass a stem: "*U5" with 5 would
// become "*U55". `index` is a record number, not a table position, and -1 asks for a lookup by id.
// A null table stands for the owner's. The drawing's current model and paper space keep their
// plain names.
void ZaDbBlockTableRecordImpl::getNameWithIndex(const ZaString& name, ZaString& output,
                                                const ZaDbSymbolTableImpl* table, int index) const {
  output = name;
  ZaSmartPtr<ZaDbObject> holder;
  if (!table) table = zadb_blockrecord::ownerTable(this, holder);
  ZaDbDatabase* db = database();
  if (!table || (db && (objectId() == db->modelSpaceId() || objectId() == db->paperSpaceId()))) return;
  // Block tables number their records without the two spaces.
  if (index == -1) index = recordNumberIn(table, table->getIndexById(objectId()));
  // A record not found in the table still has -1 here and keeps the bare stem.
  if (index != -1) output = name + ZaString(std::to_wstring(index).c_str());
}

// Computes the name without changing the record. With index 9, "*U7" is cut to "*U" and becomes
// "*U9", and a bare "*U" becomes "*U9" as well. "*ABC" stays as it is, or becomes "*A9" when
// marked for correction.
ZaString ZaDbBlockTableRecordImpl::nameWithIndexAt(const ZaDbSymbolTableImpl* table, int index) const {
  if (m_name.isEmpty() || m_name.getAt(0) != L'*') return m_name;
  // Names in memory carry the current spelling of the space names.
  ZaString stored = m_name, full;
  // The length test lets bare stems through: verification rejects "*U" too, but such a name is
  // just waiting for its number.
  if (!verifyNameWithIndex(stored, full, ZaDb::kDHL_CURRENT) && stored.getLength() > 2) {
    // A whole name takes no index unless it is marked for correction.
    if (!m_needCorrection) return m_name;
    stored = stored.left(2);
  }
  ZaString key;
  getNameWithIndex(stored, key, table, index);
  return key;
}

void ZaDbBlockTableRecordImpl::adjustNameWithIndex(const ZaDbSymbolTableImpl* table, int index) {
  const ZaString key = nameWithIndexAt(table, index);
  // Writes only on a real change, so a name that is already right is left alone.
  if (key != m_name) setKeyName(key);
}

void ZaDbBlockTableRecordImpl::adjustNameWithIndex(ZaDbBlockTableRecord* record, const ZaDbSymbolTableImpl* table,
                                                   int index) {
  // The write check sits in this overload; the member version it calls makes none itself.
  record->assertWriteEnabled();
  record->blockImpl()->adjustNameWithIndex(table, index);
}

void ZaDbBlockTableRecord::setName(const ZaString& name) {
  namespace L = ZaDbFileLiterals;
  // Model space must match in full, paper space only by its beginning, because further paper
  // spaces carry a number after the name.
  const bool space = name.iCompare(L::kBlockModelSpace) == 0 ||
                     zadb_blockrecord::startsWithNoCase(name, L::kBlockPaperSpace);
  const bool anonymous = !name.isEmpty() && name.getAt(0) == L'*' && !space;
  // Runs first: if the base class throws on a refused name, the anonymous flag and the copy name
  // keep their old values.
  ZaDbSymbolTableRecord::setName(name);
  blockImpl()->setFlagBit(ZaDbBlockTableRecordImpl::kAnonymous, anonymous);
  // The copy name goes with the rename: copies and undo must not bring the
  // old name back.
  blockImpl()->m_keyName = name.isEmpty() ? name : ZaCharMapper::convertCIFcoding(name);
}

// Stores the name directly, without setName and so without its checks or the anonymous flag. The
// full spelling is kept, so "*" is stored as "*U". In a current-version file "*U" sets the
// correction mark and "*U12" clears it; nameWithIndexAt consults the mark later.
void ZaDbBlockTableRecord::setNameFromDXF(const ZaString& name, int version) {
  if (name.isEmpty()) throw ZaError(eEmptyRecordName);
  ZaDbBlockTableRecordImpl* impl = blockImpl();
  ZaString stored = name, full;
  impl->m_needCorrection = !ZaDbBlockTableRecordImpl::verifyNameWithIndex(stored, full, version);
  impl->m_name = impl->m_keyName = full;
}
