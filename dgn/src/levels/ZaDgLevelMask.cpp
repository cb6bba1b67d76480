// Level masks: the stored record, which level table a mask covers, the
// queries by entry id, level and name, and the setters that keep the bit
// array and the linkage cells.
#include "dgn/levels/ZaDgLevelMask.h"

#include <algorithm>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/rx/ZaError.h"

// Keeps which levels are shown, in two forms: a bit array indexed by level entry id, and linkage
// cells indexed by a mask index that the index table assigns to each level name. Queries prefer
// the cells while m_useLinkage is set and otherwise, or when the cells give no answer, turn to the
// bits. Setters build the cells on first use if they can, enter new names in the index table, and
// fall back to the bits on an error. Changed cells reach the element's linkages when it is
// written. An attachment decides whether level names and ids come from another file's level table
// or the database's own.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLevelMask, ZaDgElement, 99, 0,
                             (&zadgNewObjectWithImpl<ZaDgLevelMask, ZaDgLevelMaskImpl>))

namespace {
constexpr std::uint32_t kAttachmentType = 100;
constexpr std::uint32_t kMaskGroupType = 107;
constexpr std::uint16_t kAllVisible = 0xFFFF;

// Rounds up to whole 16-bit words: 0 bits need 0 words, 17 need 2 and 64 need 4. The sum is made
// in 64 bits because a count near the 32-bit limit would wrap.
std::uint64_t bitWordsFor(std::uint32_t bitCount) { return (std::uint64_t(bitCount) + 15) >> 4; }

// A null id or an element that cannot be opened gives null, but an element of another class
// throws. Callers that must not fail on that need their own catch, as setWithFallback has.
ZaDgLevelTableRecordPtr openLevel(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead);
  if (element.isNull()) return ZaDgLevelTableRecordPtr();
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(element.get());
  if (level.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
  return level;
}

// Every live level of a table, opened for read.
template <typename Fn>
void forEachLevel(const ZaDgLevelTable* levels, Fn fn) {
  if (!levels) return;
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step())
    if (ZaDgLevelTableRecordPtr level = openLevel(it->item()); !level.isNull()) fn(*level);
}

// An element that cannot be opened gives 0, which equals neither type constant, so callers need no
// separate null test.
std::uint32_t typeOf(const ZaDgElementId& id) {
  ZaDgElementPtr element = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead, true);
  return element.isNull() ? 0 : element->getElementType();
}

// The level table of the file an attachment shows, as the database keeps
// it for that attachment; null until that file's levels were read.
ZaDgLevelTablePtr attachedLevelTable(const ZaDgDatabase* database, const ZaDgElementId& attachment) {
  return database ? database->dbImpl()->getLevelTableForxRef(attachment) : ZaDgLevelTablePtr();
}
}  // namespace

// One list for the whole process, shared by all masks of all databases. It is not part of the
// stored record.
ZaArray<ZaDgElementId> ZaDgLevelMaskImpl::m_frozenLevels;

bool ZaDgLevelMaskImpl::isLevelFrozen(const ZaDgElementId& levelId) {
  for (const ZaDgElementId& id : m_frozenLevels)
    if (id == levelId) return true;
  return false;
}

// Without the check an id can enter the list twice. deleteFrozenLevel removes one entry per call,
// so such a level stays frozen after a single delete.
void ZaDgLevelMaskImpl::addFrozenLevel(const ZaDgElementId& levelId, bool check) {
  if (!check || !isLevelFrozen(levelId)) m_frozenLevels.append(levelId);
}

void ZaDgLevelMaskImpl::deleteFrozenLevel(const ZaDgElementId& levelId) {
  for (std::uint32_t i = 0; i < m_frozenLevels.length(); ++i)
    if (m_frozenLevels[i] == levelId) {
      // Removal shifts the later entries, so the loop must not go on with the old index.
      m_frozenLevels.removeAt(i);
      return;
    }
}

void ZaDgLevelMaskImpl::deleteAllFrozenLevels() { m_frozenLevels.clear(); }

// ----- The record -----
ZaDgLevelMaskImpl::ZaDgLevelMaskImpl() {
  // Four words of 16 bits cover entry ids 1 to 64, all visible at first.
  m_bits.resize(4, kAllVisible);
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 99;
  head.level = 0;
  head.flags = std::uint16_t((head.flags & ~Dgn8::kHdrDisplayHeader) | Dgn8::kHdrNonModel | Dgn8::kHdrComplexComponent);
}

// The fields are read in the order dgnOutFields writes them; a change to one method needs the same
// change in the other.
ZaResult ZaDgLevelMaskImpl::dgnInFields(ZaDgRecordReader& in) {
  m_value1 = in.rdInt16();
  m_value2 = in.rdInt32();
  m_viewIndex = in.rdUInt16();
  m_refHandle = in.rdUInt64();
  m_bitCount = in.rdUInt32();
  // The words lie inside the record: a count beyond it is a cut record.
  const std::uint64_t words = bitWordsFor(m_bitCount);
  // 64 bits need 4 words, so at least 8 bytes must remain. The test stands before the resize, so
  // that a damaged count cannot ask for a huge array.
  if (words > in.remaining() / 2) throw ZaError(eEndOfFile);
  m_bits.resize(0);
  m_bits.resize(std::uint32_t(words), kAllVisible);
  for (std::uint32_t i = 0; i < words; ++i) m_bits[i] = in.rdUInt16();
  // Some masks store more words than their bit count covers; the fixed part
  // ends where the header says, and the surplus is kept as it stands.
  const std::uint32_t end = std::min(2u * std::uint32_t(m_header.header().attributeOffset) + 4, in.size());
  m_surplus.resize(end > in.tell() ? end - in.tell() : 0);
  if (m_surplus.length()) in.rdBytes(m_surplus.asArrayPtr(), m_surplus.length());
  return eOk;
}

void ZaDgLevelMaskImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt16(m_value1);
  out.wrInt32(m_value2);
  out.wrUInt16(m_viewIndex);
  out.wrUInt64(m_refHandle);
  out.wrUInt32(m_bitCount);
  const std::uint64_t words = bitWordsFor(m_bitCount);
  // The number of words follows the bit count, not the array length, so a reader finds as many as
  // the count promises. Words the array lacks go out as all visible.
  for (std::uint32_t i = 0; i < words; ++i) out.wrUInt16(i < m_bits.length() ? m_bits[i] : kAllVisible);
  if (m_surplus.length()) out.wrBytes(m_surplus.getPtr(), m_surplus.length());
}

ZaResult ZaDgLevelMaskImpl::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  const ZaResult r = CDGElementGeneral::dgnInLinkages(in, elementStart);
  // The cells are taken from the linkages the base class has just read, so this cannot run
  // earlier.
  if (r == eOk) readAttributes();
  return r;
}

void ZaDgLevelMaskImpl::dgnOutLinkages(ZaDgRecordWriter& out) const {
  // The cells go back into the element's own linkages before they are
  // written.
  if (m_linkageChanged) const_cast<ZaDgLevelMaskImpl*>(this)->writeAttributes();
  CDGElementGeneral::dgnOutLinkages(out);
}

// Cells are used only when they were read without error; otherwise the mask works from its bit
// array.
ZaResult ZaDgLevelMaskImpl::readAttributes() {
  const ZaResult r = m_linkage.readLinkageData(linkages());
  m_useLinkage = r == eOk;
  return r;
}

void ZaDgLevelMaskImpl::writeAttributes() { m_linkage.writeLinkageData(linkages()); }

// ----- Database, tables, attachment -----
ZaDgDatabase* ZaDgLevelMaskImpl::maskDatabase() const {
  // A mask already in a database answers through its element id, one not yet added through the
  // database it was given. The result can be null, so callers test it.
  return zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
}

ZaDgLevelMaskIndexTablePtr ZaDgLevelMaskImpl::indexTable(ZaDg::OpenMode mode) const {
  return zadgLevelMaskIndexTable(maskDatabase(), mode);
}

ZaDgElementId ZaDgLevelMaskImpl::attachmentId(bool ownerOnly) const {
  // A stored handle wins over the owner. Without one, or with ownerOnly, the owner counts only if
  // it is itself an attachment; otherwise the result is null and the mask covers the database's
  // own levels.
  if (!ownerOnly && m_refHandle != 0) {
    ZaDgDatabase* database = maskDatabase();
    return database ? database->getElementId(ZaDbHandle(m_refHandle)) : ZaDgElementId();
  }
  const ZaDgElementId owner = ownerId();
  return typeOf(owner) == kAttachmentType ? owner : ZaDgElementId();
}

ZaDgElementId ZaDgLevelMaskImpl::publicAttachmentId() const {
  if (!isDBRO() || m_refHandle == 0) return attachmentId(true);
  const ZaDgElementId owner = ownerId();
  // A mask without an owner, or owned by a mask group, reports no attachment here although it
  // stores a handle. attachmentId(false) would still resolve that handle for internal use.
  if (owner.isNull() || typeOf(owner) == kMaskGroupType) return ZaDgElementId();
  return attachmentId(false);
}

ZaDgLevelTablePtr ZaDgLevelMaskImpl::levelTable(bool ownerOnly, bool& attachedMissing) const {
  attachedMissing = false;
  const ZaDgElementId attachment = attachmentId(ownerOnly);
  if (!attachment.isNull()) {
    ZaDgLevelTablePtr attached = attachedLevelTable(maskDatabase(), attachment);
    // The flag tells two null results apart: an attachment whose levels are not at hand, and a
    // mask with no database. levelTableOrOwn uses it to turn to the database's own table in the
    // first case.
    attachedMissing = attached.isNull();
    return attached;
  }
  ZaDgDatabase* database = maskDatabase();
  return database ? database->getLevelTable() : ZaDgLevelTablePtr();
}

ZaDgLevelTablePtr ZaDgLevelMaskImpl::levelTableOrOwn(bool ownerOnly) const {
  bool attachedMissing = false;
  ZaDgLevelTablePtr levels = levelTable(ownerOnly, attachedMissing);
  if (!attachedMissing) return levels;
  ZaDgDatabase* database = maskDatabase();
  return database ? database->getLevelTable() : ZaDgLevelTablePtr();
}

// ----- Queries -----
bool ZaDgLevelMaskImpl::getLevelIsVisible(std::uint32_t entryId, bool h) const {
  // Outside the bits the caller chooses: with h set an uncovered level is hidden, without it
  // visible. Id 0 is handled here too, so the subtraction below cannot wrap.
  if (entryId == 0 || entryId > m_bitCount) return !h;
  const std::uint32_t bit = entryId - 1;
  // Entry id 18 is bit 17, found in word 1 at position 1. The shift binds tighter than the mask,
  // so one bit is left.
  return (m_bits.getAt(bit >> 4) >> (bit & 15) & 1) != 0;
}

int ZaDgLevelMaskImpl::cellStatus(std::uint32_t m) const {
  // Mask indices count from 1. With a highest index of 5, index 5 can be answered and 6 is
  // undefined. Zero is tested first, because m - 1 would wrap.
  if (m == 0 || m - 1 >= m_linkage.m_highestIndex || !m_linkage.hasWord(m) || m_linkage.isAbsent(m))
    return ZaDgLevelMask::kLevelUndefined;
  return m_linkage.isVisible(m) ? ZaDgLevelMask::kLevelVisible : ZaDgLevelMask::kLevelHidden;
}

bool ZaDgLevelMaskImpl::getLevelIsVisibleFromLinkageData(const ZaString& name, bool& found, bool h) const {
  found = true;
  ZaDgLevelMaskIndexTablePtr table = maskDatabase() ? indexTable() : ZaDgLevelMaskIndexTablePtr();
  // Clearing found is how this method sends its callers back to the bit array; the returned value
  // then carries no meaning.
  if (table.isNull()) {
    found = false;
    return false;
  }
  const std::uint32_t m = table->getLevelMaskIndex(name);
  if (m == 0) {
    // A level the index table does not know: hidden when asked to hide
    // what the mask does not cover.
    found = h;
    return false;
  }
  const int status = cellStatus(m);
  found = status != ZaDgLevelMask::kLevelUndefined;
  return status == ZaDgLevelMask::kLevelVisible;
}

bool ZaDgLevelMaskImpl::getLevelIsVisibleBase(std::uint32_t entryId) const {
  if (!m_useLinkage) return getLevelIsVisible(entryId, false);
  bool attachedMissing = false;
  ZaDgLevelTablePtr levels = maskDatabase() ? levelTable(false, attachedMissing) : ZaDgLevelTablePtr();
  // Without a level table or a matching level the answer is hidden at once, and the bits are not
  // consulted. They are read when the cells are undefined or a lookup throws.
  if (levels.isNull()) return false;
  bool found = false, visible = false;
  try {
    ZaDgLevelTableRecordPtr level = openLevel(levels->getAt(entryId));
    if (level.isNull()) return false;
    visible = getLevelIsVisibleFromLinkageData(level->getName(), found, false);
  } catch (const ZaError&) {
    found = false;
  }
  return found ? visible : getLevelIsVisible(entryId, false);
}

// The caller supplies the name, so no level table has to be opened, unlike in the overload that
// has just the entry id.
bool ZaDgLevelMaskImpl::getLevelIsVisibleBase(std::uint32_t entryId, const ZaString& name, bool h) const {
  if (!m_useLinkage) return getLevelIsVisible(entryId, h);
  bool found = false, visible = false;
  try {
    visible = getLevelIsVisibleFromLinkageData(name, found, h);
  } catch (const ZaError&) {
    found = false;
  }
  return found ? visible : getLevelIsVisible(entryId, false);
}

int ZaDgLevelMaskImpl::getLevelVisibleStatus(const ZaDgElementId& levelId, bool h) const {
  if (levelId.isNull()) return ZaDgLevelMask::kLevelUndefined;
  ZaDgLevelTableRecordPtr level = openLevel(levelId);
  if (level.isNull()) return ZaDgLevelMask::kLevelUndefined;
  ZaDgLevelMaskIndexTablePtr table = m_useLinkage && maskDatabase() ? indexTable() : ZaDgLevelMaskIndexTablePtr();
  if (!table.isNull()) {
    // A visible or hidden cell settles the question; an undefined one goes on to the rename test
    // and then to the bits.
    if (const int status = cellStatus(table->getLevelMaskIndex(level->getName()))) return status;
    // A level renamed after the mask last changed is one the mask cannot
    // know by its name.
    if (h && level->hasLevelNameLastModificationTime() &&
        double(level->getLevelNameLastModificationTime().packedValue()) > getLastModifiedTime() / 1000.0)
      return ZaDgLevelMask::kLevelHidden;
  }
  const std::uint32_t entryId = level->getEntryId();
  // Ids up to the bit count are answered by the array below. Beyond it h decides, except for id
  // 64.
  if (entryId > m_bitCount) {
    if (entryId != 64) return h ? ZaDgLevelMask::kLevelHidden : ZaDgLevelMask::kLevelVisible;
    // The default level beyond the bits follows its own flags.
    if (level->getIsFrozenFlag() || !level->getIsDisplayedFlag()) return ZaDgLevelMask::kLevelHidden;
    return ZaDgLevelMask::kLevelVisible;
  }
  return getLevelIsVisible(entryId, h) ? ZaDgLevelMask::kLevelVisible : ZaDgLevelMask::kLevelHidden;
}

int ZaDgLevelMaskImpl::getLevelVisibleStatus(const ZaString& name, bool h) const {
  ZaDgLevelMaskIndexTablePtr table = m_useLinkage && maskDatabase() ? indexTable() : ZaDgLevelMaskIndexTablePtr();
  if (!table.isNull()) {
    const std::uint32_t m = table->getLevelMaskIndex(name);
    // A name the index table lacks is hidden at once when h is set. Without h it counts as
    // undefined and is looked up in a level table for its entry id.
    const int status = m ? cellStatus(m) : (h ? ZaDgLevelMask::kLevelHidden : ZaDgLevelMask::kLevelUndefined);
    if (status != ZaDgLevelMask::kLevelUndefined) return status;
  }
  // Only an owning attachment counts here, not a stored handle. If that attachment's levels are
  // not at hand, the database's own table is searched for the name.
  ZaDgLevelTablePtr levels = maskDatabase() ? levelTableOrOwn(true) : ZaDgLevelTablePtr();
  ZaDgLevelTableRecordPtr level = levels.isNull() ? ZaDgLevelTableRecordPtr() : openLevel(levels->getAt(name));
  if (level.isNull()) return ZaDgLevelMask::kLevelUndefined;
  return getLevelIsVisible(level->getEntryId(), h) ? ZaDgLevelMask::kLevelVisible : ZaDgLevelMask::kLevelHidden;
}

bool ZaDgLevelMaskImpl::getLevelStatus(std::uint32_t index, ZaString& name, int& status) const {
  status = ZaDgLevelMask::kLevelUndefined;
  // The index has two meanings. With a highest index of 3, the values 0 to 2 read mask indices 1
  // to 3; a value of 3 or more is taken as an entry id in the bit array, and the name comes back
  // empty.
  if (m_useLinkage && index < m_linkage.m_highestIndex) {
    // Mask index index + 1, by its name in the index table.
    ZaDgLevelMaskIndexTablePtr table = maskDatabase() ? indexTable() : ZaDgLevelMaskIndexTablePtr();
    if (table.isNull() || !table->getLevelNameByMaskIndex(index + 1, name)) return false;
    const std::uint32_t m = index + 1;
    // A cell that is absent still returns true: the name is known, and the status stays undefined.
    if (m_linkage.hasWord(m) && !m_linkage.isAbsent(m))
      status = m_linkage.isVisible(m) ? ZaDgLevelMask::kLevelVisible : ZaDgLevelMask::kLevelHidden;
    return true;
  }
  // Entry id index, counted from 1, in the bit array.
  name = ZaString();
  if (index == 0 || index - 1 >= m_bitCount) return false;
  status = getLevelIsVisible(index, false) ? ZaDgLevelMask::kLevelVisible : ZaDgLevelMask::kLevelHidden;
  return true;
}

// ----- Setters -----
void ZaDgLevelMaskImpl::setLevelIsVisible(std::uint32_t entryId, bool visible) {
  if (entryId == 0) return;
  const std::uint32_t bit = entryId - 1;
  // Entry id 70 is bit 69 in word 4, so the array grows to 5 words. New words start as all
  // visible, which leaves the ids passed over shown. The limit keeps a wild id from claiming a
  // huge array.
  if ((bit >> 4) >= m_bits.length()) {
    if ((bit >> 4) >= kMaxBitWords) throw ZaError(eInvalidInput);
    m_bits.resize((bit >> 4) + 1, kAllVisible);
  }
  if (m_bitCount < entryId) m_bitCount = entryId;
  // The reference is taken after the resize, which may move the storage. Entry id 70 changes
  // position 69 & 15 = 5 of its word, and the other bits stay.
  std::uint16_t& w = m_bits[bit >> 4];
  w = visible ? std::uint16_t(w | (1u << (bit & 15))) : std::uint16_t(w & ~(1u << (bit & 15)));
}

void ZaDgLevelMaskImpl::setLevelIsVisibleFromLinkageData(const ZaString& name, bool visible) {
  if (!maskDatabase()) return;
  ZaDgLevelMaskIndexTablePtr table = indexTable();
  if (table.isNull()) throw ZaError(eInvalidInput);
  std::uint32_t m = table->getLevelMaskIndex(name);
  if (m == 0) {
    // A name new to the index table is entered first and then looked up again for its index. If it
    // still has none, for instance because the table could not be opened for write, the exception
    // lets setWithFallback use the bits.
    addNameToIndexMaskTable(name);
    m = table->getLevelMaskIndex(name);
    if (m == 0) throw ZaError(eInvalidInput);
  }
  if (!m_linkage.hasWord(m)) {
    // A word holds eight cells, so mask index 9 needs (8 >> 3) + 1 = 2 words.
    m_linkage.growWords(((m - 1) >> 3) + 1);
    m_linkage.m_wordCount = m_linkage.m_words.length();
  }
  if (m_linkage.m_highestIndex < m) m_linkage.m_highestIndex = m;
  m_linkage.setCell(m, visible);
  // Without this flag dgnOutLinkages would write the old linkages and the change would be lost.
  m_linkageChanged = true;
}

void ZaDgLevelMaskImpl::addIndexRecord(ZaDgLevelMaskIndexTable& table, const ZaString& name) {
  const std::uint32_t next = table.getMaxEntryId();
  // Mask indices are bounded by what the cells can hold; a maximum read
  // from a file cannot make them wrap to 0.
  if (next >= DgLevelMaskLinkageData::kMaxWords * 8) throw ZaError(eInvalidInput);
  ZaDgLevelMaskIndexTableRecordPtr record = ZaDgLevelMaskIndexTableRecord::createObject();
  record->setName(name);
  // Indices run on from the highest in use, so a new name cannot take over the cell of an existing
  // one.
  record->setEntryId(next + 1);
  table.add(record);
}

void ZaDgLevelMaskImpl::addNameToIndexMaskTable(const ZaString& name) {
  if (!maskDatabase()) return;
  ZaDgLevelMaskIndexTablePtr table = indexTable(ZaDg::kForWrite);
  if (table.isNull()) return;
  addIndexRecord(*table, name);
  const std::uint32_t m = table->getLevelMaskIndex(name);
  if (m == 0) return;
  // This makes room just for the cells before m: index 9 raises the highest index to 8 and the
  // words to 1. The cell itself comes with setLevelIsVisibleFromLinkageData.
  if (m_linkage.m_highestIndex < m - 1) m_linkage.m_highestIndex = m - 1;
  const std::uint32_t w = (m - 1) >> 3;
  if (w > m_linkage.m_wordCount) {
    m_linkage.growWords(w);
    m_linkage.m_wordCount = w;
  }
}

void ZaDgLevelMaskImpl::addMissingNames(const ZaDgLevelTable* levels) {
  ZaDgLevelMaskIndexTablePtr table = indexTable(ZaDg::kForWrite);
  if (table.isNull()) return;
  forEachLevel(levels, [&](const ZaDgLevelTableRecord& level) {
    const ZaString name = level.getName();
    // Names already listed keep their index, since stored cells depend on it. The test also lets
    // two level tables be added in turn without entering a shared name twice.
    if (!name.isEmpty() && table->getAt(name).isNull()) addIndexRecord(*table, name);
  });
}

void ZaDgLevelMaskImpl::updateLinkageData(const ZaString& name) {
  ZaDgLevelMaskIndexTablePtr table = maskDatabase() ? indexTable() : ZaDgLevelMaskIndexTablePtr();
  if (table.isNull()) return;
  if (table->getAt(name).isNull()) addMissingNames(levelTableOrOwn(false).get());
  const std::uint32_t n = table->getMaxEntryId();
  // The cells are only ever extended here; a mask that already reaches n - 1 is left as it is.
  if (n == 0 || m_linkage.m_highestIndex >= n - 1) return;
  m_linkage.m_highestIndex = n - 1;
  // With n = 10 the highest index becomes 9 and (9 + 7) / 8 = 2 words are needed.
  const std::uint32_t words = (n - 1 + 7) / 8;
  m_linkage.growWords(words);
  // Filling starts at the old word count, so words that already hold cells keep their values.
  for (std::uint32_t i = m_linkage.m_wordCount; i < m_linkage.m_words.length(); ++i)
    m_linkage.m_words[i] = DgLevelMaskLinkageData::kFreshWord;
  if (m_linkage.m_wordCount < words) m_linkage.m_wordCount = words;
  m_linkageChanged = true;
}

void ZaDgLevelMaskImpl::prepareLinkageData() {
  ZaDgDatabase* database = maskDatabase();
  ZaDgLevelMaskIndexTablePtr table = database ? indexTable() : ZaDgLevelMaskIndexTablePtr();
  if (table.isNull()) return;
  ZaDgLevelTablePtr attached;
  if (table->getMaxEntryId() == 0) {
    // An empty index table is filled only for a mask of an attachment
    // whose levels are at hand.
    const ZaDgElementId attachment = attachmentId(false);
    attached = attachment.isNull() ? ZaDgLevelTablePtr() : attachedLevelTable(database, attachment);
    if (attached.isNull()) return;
  }
  // The index table was found through this database, so the pointer cannot be null at this point.
  ZaDgLevelTablePtr own = database->getLevelTable();
  // All names must be in the index table before its maximum is read, because that maximum sets the
  // size of the cell array. A null attached table adds nothing.
  addMissingNames(own.get());
  addMissingNames(attached.get());
  m_linkage.m_value1 = 1;
  m_linkage.m_value2 = 2;
  m_linkage.m_value3 = 2;
  const std::uint32_t n = table->getMaxEntryId();
  const std::uint32_t words = n == 0 ? 0 : (n - 1 + 7) / 8;
  if (words > DgLevelMaskLinkageData::kMaxWords) throw ZaError(eInvalidInput);
  m_linkage.m_highestIndex = n == 0 ? 0 : n - 1;
  m_linkage.m_words.resize(0);
  m_linkage.m_words.resize(words, DgLevelMaskLinkageData::kFreshWord);
  m_linkage.m_wordCount = words;
  m_useLinkage = true;
  m_linkageChanged = true;
  ZaDgLevelTablePtr levels = levelTableOrOwn(false);
  // The fresh cells take each level's own display flag, so switching to cells starts from what the
  // level table shows. The visibility passed to a setter is applied afterwards.
  forEachLevel(levels.get(), [&](const ZaDgLevelTableRecord& level) {
    setLevelIsVisibleFromLinkageData(level.getName(), level.getIsDisplayedFlag());
  });
}

// Runs the cell update and, if it throws a ZaError, records the visibility in the bit array. Other
// exceptions pass through.
template <typename Fn>
void ZaDgLevelMaskImpl::setWithFallback(std::uint32_t entryId, bool visible, Fn fn) {
  try {
    fn();
  } catch (const ZaError&) {
    setLevelIsVisible(entryId, visible);
  }
}

void ZaDgLevelMaskImpl::setLevelIsVisibleBase(std::uint32_t entryId, bool visible) {
  setWithFallback(entryId, visible, [&] {
    if (!m_useLinkage) prepareLinkageData();
    // This leaves just the lambda. The bit array below is still set when no cells could be
    // prepared.
    if (!m_useLinkage) return;
    bool attachedMissing = false;
    ZaDgLevelTablePtr levels = levelTable(false, attachedMissing);
    ZaDgLevelTableRecordPtr level = levels.isNull() ? ZaDgLevelTableRecordPtr() : openLevel(levels->getAt(entryId));
    if (level.isNull()) return;
    // The cells are brought up to the size of the index table before one is set, so that the words
    // in between hold fresh values.
    updateLinkageData(level->getName());
    setLevelIsVisibleFromLinkageData(level->getName(), visible);
  });
  // The bits are set even when the cells took the change, so both forms agree for this level.
  setLevelIsVisible(entryId, visible);
  if (m_refHandle == 0) markViewUpdated();
}

void ZaDgLevelMaskImpl::setLevelIsVisibleBase(std::uint32_t entryId, const ZaString& name, bool visible) {
  // The first use tries to build the cells. If that does not succeed, the bits take the value and
  // the method ends; otherwise the bits are written only when the cell update throws.
  if (!m_useLinkage) setWithFallback(entryId, visible, [&] { prepareLinkageData(); });
  if (!m_useLinkage) {
    setLevelIsVisible(entryId, visible);
    return;
  }
  setWithFallback(entryId, visible, [&] {
    updateLinkageData(name);
    setLevelIsVisibleFromLinkageData(name, visible);
  });
}

void ZaDgLevelMaskImpl::markViewUpdated() const {
  // The first view above the mask learns that its mask changed.
  for (ZaDgElementId id = ownerId(); !id.isNull();) {
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    if (element.isNull()) return;
    const ZaDgElementId up = element->ownerId();
    if (up.isNull()) return;
    if (auto* view = dynamic_cast<CDGView*>(element->impl())) {
      view->setLevelMaskUpdatedFlag(true);
      return;
    }
    id = up;
  }
}

// ----- The public element -----
void ZaDgLevelMask::setViewIndex(std::uint16_t index) {
  assertWriteEnabled();
  // Views are numbered 0 to 7.
  if (index > 7) throw ZaError(eInvalidInput);
  rec().setIndexOfView(index);
}

void ZaDgLevelMask::setReferenceAttachHandleId(std::uint64_t handle) {
  assertWriteEnabled();
  rec().setReferenceAttachId(handle);
}

void ZaDgLevelMask::setReferenceAttachId(const ZaDgElementId& id) {
  assertWriteEnabled();
  // A null id is stored as handle 0, which attachmentId reads as no stored attachment, so the
  // owner decides.
  rec().setReferenceAttachId(id.isNull() ? 0 : std::uint64_t(id.getHandle()));
}

bool ZaDgLevelMask::getLevelStatus(std::uint32_t index, ZaString& name, ZaDgLevelStatus& status) const {
  int value = kLevelUndefined;
  const bool found = rec().getLevelStatus(index, name, value);
  // The record reports a plain int. The status is handed over even when the result is false, and
  // is undefined then.
  status = ZaDgLevelStatus(value);
  return found;
}

void ZaDgLevelMask::setLevelIsVisible(std::uint32_t entryId, bool visible) {
  assertWriteEnabled();
  rec().setLevelIsVisibleBase(entryId, visible);
}

void ZaDgLevelMask::setLevelIsVisible(std::uint32_t entryId, const ZaString& name, bool visible) {
  assertWriteEnabled();
  rec().setLevelIsVisibleBase(entryId, name, visible);
}

void zadgInitLevelMaskClasses() {
  ZaDgLevelMask::rxInit();
  ZaDgReferenceAttachmentLevelMaskGroup::rxInit();
}

void zadgUninitLevelMaskClasses() {
  // The list is static and outlives the databases, so it is emptied here; otherwise ids of closed
  // databases would remain in it.
  ZaDgLevelMaskImpl::deleteAllFrozenLevels();
  ZaDgReferenceAttachmentLevelMaskGroup::rxUninit();
  ZaDgLevelMask::rxUninit();
  ZaDgLevelMaskIndexTable::rxUninit();
  ZaDgLevelMaskIndexTableRecord::rxUninit();
}
