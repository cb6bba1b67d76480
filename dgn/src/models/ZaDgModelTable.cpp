// The model table and the models list record of the design-file index.
#include "dgn/models/ZaDgModelTable.h"

#include <cwctype>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/rx/ZaError.h"

// Keeps the models of a design file in order, finds them by name or number, and reads the stored
// models list into new model objects. ZaDgModelTable is the outer face: it checks write access and
// hands the work to CDGModelsList. Loading runs from LoadTable to dgnInFields, which collects the
// models in m_loaded. Adding goes through ZaDgModelTable::add, which needs the list to have a
// database, because the new model's number is drawn from a counter kept there.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgModelTable, ZaDgElement, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgModelTable, CDGModelsList>))

namespace {
bool sameNameIgnoringCase(const ZaString& a, const ZaString& b) {
  if (a.getLength() != b.getLength()) return false;
  // The folding goes unit by unit through towlower, so which letters match depends on the current
  // C locale.
  for (int i = 0; i < a.getLength(); ++i)
    if (std::towlower(wint_t(a.getAt(i))) != std::towlower(wint_t(b.getAt(i)))) return false;
  return true;
}

// `bytes` bytes of UTF-16 text; an odd last byte is passed over.
ZaString readUnicode(ZaDgRecordReader& in, std::uint32_t bytes) {
  // Checked before any unit is read, so a length running past the record data throws instead of
  // giving a partial text.
  if (bytes > in.remaining()) throw ZaError(eEndOfFile);
  ZaString text;
  for (std::uint32_t i = 0; i + 1 < bytes; i += 2) {
    wchar_t unit = wchar_t(in.rdUInt16());
    // Zero units are dropped wherever they stand and do not end the text, so padding or a
    // terminator never enters the name.
    if (unit) text += unit;
  }
  if (bytes % 2) in.rdUInt8();
  return text;
}
}  // namespace

bool CDGModelsList::isValidChildClass(ZaRxClass* cls) const {
  // Before ZaDgModel is registered its descriptor is null and no class is accepted.
  return cls && ZaDgModel::desc() && cls->isDerivedFrom(ZaDgModel::desc());
}

ZaDgElementId CDGModelsList::getByName(const ZaString& name) const {
  // An empty name finds nothing, even if some model has no name.
  if (name.isEmpty()) return ZaDgElementId();
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) {
    ZaDgModelPtr model = ZaDgModel::cast(it->item().openObject(ZaDg::kForRead).get());
    if (!model.isNull() && sameNameIgnoringCase(model->getName(), name)) return it->item();
  }
  return ZaDgElementId();
}

ZaDgElementId CDGModelsList::getByEntryId(std::uint32_t entryId) const {
  // The second argument skips erased entries, so the number of an erased model is not found here.
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) {
    ZaDgModelPtr model = ZaDgModel::cast(it->item().openObject(ZaDg::kForRead).get());
    if (!model.isNull() && model->getEntryId() == entryId) return it->item();
  }
  return ZaDgElementId();
}

std::uint32_t CDGModelsList::GetCount() const {
  std::uint32_t n = 0;
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) ++n;
  return n;
}

std::uint32_t CDGModelsList::getHighestModelId() const {
  std::uint32_t highest = 0;
  // Walks the raw id list instead of the iterator that skips erased entries, so an erased model
  // that can still be opened counts towards the highest number.
  for (const ZaDgElementId& id : ids()) {
    ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead, true).get());
    if (!model.isNull() && model->getEntryId() > highest) highest = model->getEntryId();
  }
  return highest;
}

// Null or empty chunks come back as a result code, whereas data that ends too early throws
// eEndOfFile out of dgnInFields. Callers must handle both.
ZaResult CDGModelsList::LoadTable(ZaDgChunk* chunk) {
  if (!chunk) return eInvalidInput;
  const ZaDgChunk* stored = chunk;
  if (stored->getRawDataSize() == 0) return eInvalidInput;
  ZaDgRecordReader in(stored->getRawData(), stored->getRawDataSize());
  return dgnInFields(in);
}

ZaResult CDGModelsList::dgnInFields(ZaDgRecordReader& in) {
  in.rdUInt32();
  in.rdUInt32();
  // The list opens with four 32-bit words, and the third is the record count.
  const std::uint32_t count = in.rdUInt32();
  in.rdUInt32();
  // Every record takes its 32-byte head at least: a count past the bytes
  // left ends there.
  if (std::uint64_t(count) * 32 > in.remaining()) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t start = in.tell();
    const std::int16_t type = in.rdInt16();
    const std::uint16_t flags = in.rdUInt16();
    const std::uint32_t entryId = in.rdUInt32();
    in.rdDouble();
    // This size decides where the next record begins, whatever the strings took. With start 16,
    // size 60, a 10-byte name and no description, reading stops at 16 + 32 + 10 = 58 and the
    // reader then moves to 76. The target is capped at the end of the data.
    const std::uint16_t recordSize = in.rdUInt16();
    const std::uint16_t nameBytes = in.rdUInt16();
    const std::uint16_t descriptionBytes = in.rdUInt16();
    in.rdUInt16();
    in.rdUInt16();
    in.rdUInt16();
    in.rdUInt32();
    ZaString name = readUnicode(in, nameBytes);
    // The description is not kept, but it must be read to move the reader past it.
    readUnicode(in, descriptionBytes);
    if (!ZaDgModel::desc()) throw ZaError(eNotInitializedYet);
    ZaDgModelPtr model = ZaDgModel::cast(ZaDgModel::desc()->create().get());
    if (model->impl()->isDBRO()) throw ZaError(eAlreadyInDb);
    model->impl()->setOwnDatabase(collectionDatabase());
    CDGModel* record = zadgModelImpl(model.get());
    record->m_modelType = type;
    record->m_entryId = entryId;
    model->setModelIs3dFlag((flags & 1) != 0);
    model->setName(name);
    // The models gather here in file order; this loop does not touch the id list.
    m_loaded.push_back(model);
    // A record is found again by its size; a size short of the head
    // leaves the reader where the head ended.
    if (recordSize >= 32 && in.tell() != start + recordSize) in.seek(std::min<std::uint32_t>(start + recordSize, in.size()));
  }
  return eOk;
}

// Shared gate of the three moves. It runs before the list is changed, so a refused move leaves the
// order as it was.
ZaResult CDGModelsList::checkMove(const ZaDgElementId& id, bool failOnErased) const {
  if (id.isNull()) return eNullObjectId;
  // Both choices refuse an erased model; failOnErased only selects which error is returned.
  if (id.isErased()) return failOnErased ? eWasErased : eInvalidOwnerObject;
  ZaSmartPtr<ZaDgElement> model = id.openObject(ZaDg::kForWrite);
  if (model.isNull()) return eInvalidOwnerObject;
  // The models of a table without an id of its own are told by the list.
  const bool listed = ids().contains(id);
  // A table with an id accepts a model by its owner; a table without one falls back on the list
  // itself.
  if (!elementId().isNull() ? !(model->ownerId() == elementId()) : !listed) return eInvalidOwnerObject;
  return eOk;
}

ZaResult CDGModelsList::moveToStart(const ZaDgElementId& id, bool failOnErased) {
  if (ZaResult r = checkMove(id, failOnErased); r != eOk) return r;
  ids().remove(id);
  ids().insertAt(0, id);
  return eOk;
}

ZaResult CDGModelsList::moveToEnd(const ZaDgElementId& id, bool failOnErased) {
  if (ZaResult r = checkMove(id, failOnErased); r != eOk) return r;
  ids().remove(id);
  ids().append(id);
  return eOk;
}

ZaResult CDGModelsList::moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool failOnErased) {
  if (ZaResult r = checkMove(id, failOnErased); r != eOk) return r;
  // Tested against the length before removal, so the last valid index is length - 1.
  if (index >= ids().length()) return eInvalidIndex;
  ids().remove(id);
  // The list is now one shorter. Moving A to index 2 in A, B, C leaves B, C; index 2 equals the
  // length, so A is appended and the order becomes B, C, A.
  if (index < ids().length()) ids().insertAt(index, id);
  else ids().append(id);
  return eOk;
}

ZaResult ZaDgModelTable::moveToStart(const ZaDgElementId& id, bool failOnErased) {
  assertWriteEnabled(true, true);
  return list()->moveToStart(id, failOnErased);
}

ZaResult ZaDgModelTable::moveToEnd(const ZaDgElementId& id, bool failOnErased) {
  assertWriteEnabled(true, true);
  return list()->moveToEnd(id, failOnErased);
}

ZaResult ZaDgModelTable::moveToIndex(std::uint32_t index, const ZaDgElementId& id, bool failOnErased) {
  assertWriteEnabled(true, true);
  return list()->moveToIndex(index, id, failOnErased);
}

std::uint32_t ZaDgModelTable::getItemCount(bool skipErased) const {
  std::uint32_t n = 0;
  // skipErased must go to both the creation and each step, or the walk would treat the first entry
  // and the later ones differently.
  for (ZaDgElementIteratorPtr it = list()->createIterator(true, skipErased); !it->done(); it->step(true, skipErased)) ++n;
  return n;
}

ZaDgDatabase* CDGModelsList::listDatabase() const { return zadgDatabaseOf(collectionDatabase()); }

std::uint32_t CDGModelsList::generateModelIndex() {
  ZaDgDatabase* database = listDatabase();
  if (!database) throw ZaError(eNotInDatabase);
  ZaDgDatabaseImpl* db = database->dbImpl();
  auto highest = std::uint32_t(db->getHighestModelId());
  // The stored counter is trusted unless a model in the list already bears that number. With a
  // counter of 3 and models 1, 3 and 7, the list's highest, 7, is taken and 8 is returned; with a
  // counter of 5 and no model 5, the result is 6.
  if (!getByEntryId(highest).isNull()) highest = getHighestModelId();
  ++highest;
  db->setHighestModelId(std::int32_t(highest));
  return highest;
}

void ZaDgModelTable::add(const ZaDgModelPtr& model, bool createViewGroup) {
  if (model.isNull()) throw ZaError(eNullObjectPointer);
  assertWriteEnabled(false, true);
  list()->add(model.get());
  CDGModel* record = zadgModelImpl(model.get());
  // Read after the list has taken the model, so that the record holds the handle the model has as
  // a member of the table.
  record->m_modelHandle = std::uint64_t(model->elementId().getHandle());
  record->m_entryId = list()->generateModelIndex();
  model->impl()->setOwnerId(elementId());
  ZaDgDatabase* database = list()->listDatabase();
  // Comes last, so the view group is made for a model that already has its number and owner.
  if (createViewGroup && database) zadgViewGroupTable(database)->createViewGroupForModel(model.get());
}
