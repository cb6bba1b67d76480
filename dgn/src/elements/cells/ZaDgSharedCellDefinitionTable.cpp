// The shared cell definition table: its name index, kept lazily, and the
// unit scale of the definitions it lists.
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/models/ZaDgModel.h"
#include "runtime/rx/ZaError.h"

// Keeps a database's shared cell definitions findable by name and rescales them when their unit
// changes. The table object forwards its calls to a CDGSharedCellList, which holds the
// definitions, a name index and the current scale. The index is rebuilt from the list on the first
// lookup or rename after it goes out of date, and additions enter it directly. The database
// creates its table on first request, which needs the table's class to be registered.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgSharedCellDefinitionTable, ZaDgElement, 0xFFFF, 0xFF,
                             (&zadgNewObjectWithImpl<ZaDgSharedCellDefinitionTable, CDGSharedCellList>))

namespace {
// An id that does not open as a definition gives an empty name, which the index leaves out.
std::wstring scTableDefinitionName(const ZaDgElementId& id) {
  auto def = ZaDgSharedCellDefinition::cast(id.openObject(ZaDg::kForRead).get());
  return def.isNull() ? std::wstring() : std::wstring(def->getName().c_str());
}

// A definition scaled as a unit change scales it: its origin and every
// child, about the coordinate origin.
void scTableScaleDefinition(const ZaDgElementId& id, double factor) {
  auto def = ZaDgSharedCellDefinition::cast(id.openObject(ZaDg::kForWrite).get());
  if (def.isNull()) return;
  const ZaGeMatrix3d m = ZaGeMatrix3d::scaling(factor);
  // With a factor of 0.001 an origin at (2000, 0, 0) moves to (2, 0, 0), and the children shrink
  // by the same matrix, so they keep their place relative to it.
  def->definition()->m_origin = m * def->definition()->m_origin;
  for (const ZaDgElementId& child : def->children()) {
    ZaDgElementPtr element = child.openObject(ZaDg::kForWrite);
    // A child that cannot move (a proxy) keeps its bytes as read.
    if (!element.isNull()) zadgTransformElement(element.get(), m);
  }
}
}  // namespace

// Answers false until the definition class is registered, as there is no descriptor to compare
// with.
bool CDGSharedCellList::isValidChildClass(ZaRxClass* cls) const {
  return cls && ZaDgSharedCellDefinition::desc() && cls->isDerivedFrom(ZaDgSharedCellDefinition::desc());
}

void CDGSharedCellList::indexName(const std::wstring& name, const ZaDgElementId& id) {
  if (name.empty()) return;
  auto found = m_nameIndex.find(name);
  // The earlier definition keeps its name while it lives.
  if (found != m_nameIndex.end() && !found->second.isErased()) return;
  m_nameIndex[name] = id;
}

void CDGSharedCellList::add(ZaDgElement* element) {
  if (!element) return;
  // The base class takes the element in before its id is read for the index.
  ZaDgNonDBROCollection::add(element);
  auto def = ZaDgSharedCellDefinition::cast(element);
  if (!def.isNull()) indexName(def->getName().c_str(), element->elementId());
}

void CDGSharedCellList::updateNameIdMap() const {
  if (!m_indexOutOfDate) return;
  m_nameIndex.clear();
  for (ZaDgElementIteratorPtr it = ids().createIterator(true, true); !it->done(); it->step()) {
    const std::wstring name = scTableDefinitionName(it->item());
    // emplace leaves an existing entry alone, so of two definitions with one name the first in the
    // list is found, the same rule as in indexName.
    if (!name.empty()) m_nameIndex.emplace(name, it->item());
  }
  m_indexOutOfDate = false;
}

ZaDgElementId CDGSharedCellList::getByName(const ZaString& name, bool getErased) const {
  updateNameIdMap();
  auto found = m_nameIndex.find(name.c_str());
  if (found == m_nameIndex.end()) return ZaDgElementId();
  // Erasing a definition does not remove its entry, so the state is checked at each lookup. A
  // rebuild skips erased definitions, so getErased can find only those whose entry is still in the
  // index.
  if (!getErased && found->second.isErased()) return ZaDgElementId();
  return found->second;
}

void CDGSharedCellList::registerTableRecordNameChange(const ZaString& oldName, const ZaString& newName,
                                                      const ZaDgElementId& id) {
  updateNameIdMap();
  auto found = m_nameIndex.find(oldName.c_str());
  if (found != m_nameIndex.end()) {
    // The id is copied out first because erasing the entry invalidates the iterator.
    const ZaDgElementId kept = found->second;
    m_nameIndex.erase(found);
    if (!newName.isEmpty()) m_nameIndex[newName.c_str()] = kept;
    return;
  }
  // A definition without a name had no entry to move, so its first name is entered with the id
  // passed in.
  if (oldName.isEmpty() && !newName.isEmpty()) m_nameIndex[newName.c_str()] = id;
}

// Records the scale without touching geometry. The negated test also turns away NaN.
ZaResult CDGSharedCellList::SetScale(double scale) {
  if (!(scale > 0.0)) return eInvalidInput;
  m_scale = scale;
  return eOk;
}

ZaResult CDGSharedCellList::Scale(double factor, bool scaleElements) {
  if (scaleElements)
    for (ZaDgElementIteratorPtr it = ids().createIterator(true, true); !it->done(); it->step())
      scTableScaleDefinition(it->item(), factor);
  m_scale *= factor;
  return eOk;
}

// Brings the definitions back to scale 1: at a scale of 0.001 they are multiplied by 1000.
ZaResult CDGSharedCellList::SetResolutionUnit() {
  if (m_scale == 1.0) return eOk;
  if (!(m_scale > 0.0)) return eInvalidInput;
  const ZaResult result = Scale(1.0 / m_scale, true);
  // Set exactly, since the product in Scale may be off by rounding and the equality test above
  // would then rescale again on the next call.
  m_scale = 1.0;
  return result;
}

ZaResult CDGSharedCellList::SetModelUnit(const ZaDgElement* model) {
  ZaSmartPtr<ZaDgModel> typed = ZaDgModel::cast(model);
  const double resolution = typed.isNull() ? 0.0 : typed->getUorPerStorage();
  if (!(resolution > 0.0)) return eInvalidInput;
  // With 1000 units per storage unit the target is 0.001; definitions at scale 1 are multiplied by
  // 0.001, those already at 0.001 are left alone.
  const double target = 1.0 / resolution;
  if (m_scale == target) return eOk;
  const ZaResult result = Scale(target / m_scale, true);
  m_scale = target;
  return result;
}

void CDGSharedCellList::initDataAfterFileLoading(bool rebuild) {
  if (!rebuild && !m_indexOutOfDate) return;
  // Marking the index stale is what makes updateNameIdMap do a full rebuild; otherwise it returns
  // at once.
  m_indexOutOfDate = true;
  updateNameIdMap();
}

void ZaDgSharedCellDefinitionTable::add(ZaDgElement* definition) {
  assertWriteEnabled(true, true);
  list()->add(definition);
}

ZaDgElementIteratorPtr ZaDgSharedCellDefinitionTable::createIterator(bool atBeginning, bool skipDeleted) const {
  return list()->createIterator(atBeginning, skipDeleted);
}

ZaDgElementId ZaDgSharedCellDefinitionTable::getAt(const ZaString& name, bool getErased) const {
  return list()->getByName(name, getErased);
}

bool ZaDgSharedCellDefinitionTable::has(const ZaDgElementId& id) const { return list()->has(id); }

ZaDgSharedCellDefinitionTablePtr ZaDgDatabase::getSharedCellDefinitionTable() const {
  // The const is cast away because the first request may create the table and store it in the
  // database.
  return zadgSharedCellDefinitionTable(const_cast<ZaDgDatabase*>(this));
}

ZaDgSharedCellDefinitionTablePtr zadgSharedCellDefinitionTable(ZaDgDatabase* database) {
  if (!database) return ZaDgSharedCellDefinitionTablePtr();
  // A reference to the database's own slot, so the table created below is stored there and later
  // calls return the same one.
  ZaSmartPtr<ZaDgElement>& slot = database->dbImpl()->m_sharedCellDefinitionTable;
  if (slot.isNull()) {
    if (!ZaDgSharedCellDefinitionTable::desc()) throw ZaError(eNotInitializedYet);
    // The table is the database's own and gets no element id.
    slot = ZaDgSharedCellDefinitionTable::cast(
        zadgNewObjectWithImpl<ZaDgSharedCellDefinitionTable, CDGSharedCellList>().get());
    // The cast holds because the table was created just above with a CDGSharedCellList as its
    // record.
    static_cast<CDGSharedCellList*>(slot->impl())->setOwnDatabase(database);
  }
  return ZaDgSharedCellDefinitionTable::cast(slot.get());
}

// False means the element was not a definition, or there was no database, and nothing was filed.
// It adds to the list directly, without the write check of the table's own add.
bool zadgFileSharedCellDefinition(ZaDgDatabase* database, ZaDgElement* element) {
  if (!database || ZaDgSharedCellDefinition::cast(element).isNull()) return false;
  zadgSharedCellDefinitionTable(database)->list()->add(element);
  return true;
}

void zadgInitSharedCellDefinitionTableClass() { ZaDgSharedCellDefinitionTable::rxInit(); }

void zadgUninitSharedCellDefinitionTableClass() { ZaDgSharedCellDefinitionTable::rxUninit(); }
