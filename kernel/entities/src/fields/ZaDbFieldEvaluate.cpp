// Batch evaluation of a drawing's fields: collecting them from the field
// list, from objects' field dictionaries or a given list, children first,
// with the reactors told around the batch; and the two code parsers of
// view labels.
#include <algorithm>
#include <regex>
#include <set>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/filing/ZaIdFiler.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbFieldList.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "runtime/rx/ZaError.h"

namespace L = ZaDbFileLiterals;

namespace zafield_evaluate {
using Ids = ZaArray<ZaDbObjectId>;

// Gathers field ids, puts them in order and evaluates them as one batch; two independent parsers
// of field code text follow at the end. zadbEvaluateFields() drives the batch: it takes ids from
// the caller, from objects' field dictionaries or from the database and its xrefs, adds child
// fields on request, sorts by ownership, filters by evaluator, then evaluates between the begin
// and end reactor calls. The collectors append to one id list without checking that entries are
// fields; the later steps skip those that are not.
template <class T>
ZaSmartPtr<T> castOrThrow(const ZaSmartPtr<ZaDbObject>& object) {
  ZaSmartPtr<T> typed = T::cast(object.get());
  // A null object passes through as null, leaving the caller to decide; only a live object of
  // another class throws.
  if (object && !typed) throw ZaError_NotThatKindOfClass(object->isA(), T::desc());
  return typed;
}

void collectFieldsFromDatabase(ZaDbDatabase* db, Ids& list) {
  // Drawings of R12 and older have no named-objects dictionary, so no list.
  if (db->getNamedObjectsDictionaryId().isNull()) return;
  auto nod = castOrThrow<ZaDbDictionary>(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForRead));
  const ZaDbObjectId listId = nod->getAt(L::kFieldListKey);
  if (listId.isNull()) return;
  auto fields = castOrThrow<ZaDbFieldList>(listId.openObject(ZaDb::kForRead));
  if (!fields) return;
  for (int i = 0; i < fields->fieldCount(); ++i) {
    const ZaDbObjectId id = fields->getFieldAt(i);
    if (!id.isNull() && !id.isEffectivelyErased()) list.append(id);
  }
}

/// Collects the hard references an object writes.
class RefFiler : public ZaIdFiler {
 public:
  // The known set belongs to the caller and must outlive the filer; ids merged into it between
  // passes are then skipped by take().
  RefFiler(ZaDbDatabase* db, const std::set<ZaDbObjectId>* known) : m_db(db), m_known(known) {}
  void addRef() override {}
  void release() override {}
  ZaDbDatabase* database() const override { return m_db; }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { take(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { take(id); }
  void wrSoftOwnershipId(const ZaDbObjectId&) override {}
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  std::set<ZaDbObjectId> found;

 private:
  void take(const ZaDbObjectId& id) {
    if (!id.isValid() || m_known->count(id)) return;
    ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
    // Attribute definitions are left out, while an id that does not open is still kept.
    if (object && object->isKindOf(ZaDbAttributeDefinition::desc())) return;
    found.insert(id);
  }
  ZaDbDatabase* m_db;
  const std::set<ZaDbObjectId>* m_known;
};

void collectOwnedObjects(ZaDbDatabase* db, std::set<ZaDbObjectId>& set) {
  RefFiler filer(db, &set);
  std::set<ZaDbObjectId> visitedBlocks;
  // Each pass adds what the last one found; a set of ids only grows.
  for (int pass = 0; pass < 1000; ++pass) {
    // If A refers to B and B to C, pass one finds B, pass two finds C, and pass three finds
    // nothing and returns. Earlier objects are written again in later passes, but the filer drops
    // their known references.
    for (const ZaDbObjectId& id : std::vector<ZaDbObjectId>(set.begin(), set.end())) {
      ZaSmartPtr<ZaDbObject> object = id.openObject(ZaDb::kForRead);
      if (!object) continue;
      object->dwgOut(&filer);
      if (ZaSmartPtr<ZaDbBlockReference> ref = ZaDbBlockReference::cast(object.get())) {
        const ZaDbObjectId block = ref->blockTableRecord();
        // Without visitedBlocks a block would be written again for further references to it and in
        // later passes. The record's own id is not added here, only what it refers to.
        if (block.isValid() && visitedBlocks.insert(block).second) block.safeOpenObject()->dwgOut(&filer);
      }
    }
    if (filer.found.empty()) return;
    set.insert(filer.found.begin(), filer.found.end());
    filer.found.clear();
  }
}

void addChildrenRecursive(Ids& list, std::set<ZaDbObjectId>& seen) {
  Ids children;
  // Looks at one level: for P holding C holding G, [P] collects C, the call below turns [C] into
  // [C, G], and the list ends as [P, C, G]. The caller must put the starting ids in seen, or a
  // field that holds itself would be listed twice.
  for (unsigned i = 0; i < list.length(); ++i) {
    ZaDbFieldPtr field = ZaDbField::cast(list[i].openObject(ZaDb::kForRead).get());
    if (!field) continue;
    for (int c = 0; c < field->childCount(); ++c) {
      ZaDbFieldPtr child = field->getChild(unsigned(c), ZaDb::kForRead);
      // A child met before (a field that holds itself) is not walked again.
      if (child && seen.insert(child->objectId()).second) children.append(child->objectId());
    }
  }
  if (children.isEmpty()) return;
  addChildrenRecursive(children, seen);
  list.append(children);
}

/// Whether `b` lies on `a`'s chain of owners; a chain that comes back to
/// an owner met before answers false.
bool ownSort(const ZaDbObjectId& a, const ZaDbObjectId& b) {
  // With G owned by C and C by P, asking for G and P climbs to C, then P, and answers true; the
  // reverse answers false. As a sort rule, true places the owned field ahead of its owner.
  ZaSmartPtr<ZaDbObject> current = a.openObject(ZaDb::kForRead);
  if (!current) return false;
  std::set<ZaDbObjectId> visited{a};
  for (;;) {
    const ZaDbObjectId owner = current->ownerId();
    if (owner.isNull() || !visited.insert(owner).second) return false;
    current = owner.openObject(ZaDb::kForRead);
    if (!current) return false;
    if (owner == b) return true;
  }
}

bool evaluatorFilter(const ZaString& evaluatorId, const ZaDbObjectId& id) {
  ZaDbFieldPtr field = ZaDbField::cast(id.openObject(ZaDb::kForRead).get());
  // True means drop, as erase_if expects: ids that are not fields go as well as those of another
  // evaluator.
  return !field || field->evaluatorId().iCompare(evaluatorId) != 0;
}

void collectFromObjects(const Ids& objectIds, bool recursive, ZaDbDatabase* db, Ids& list) {
  std::set<ZaDbObjectId> set(objectIds.begin(), objectIds.end());
  if (recursive && db) collectOwnedObjects(db, set);
  for (const ZaDbObjectId& id : set) {
    ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForRead);
    const ZaDbObjectId dictId = object->getFieldDictionary();
    if (dictId.isNull()) continue;
    auto dict = castOrThrow<ZaDbDictionary>(dictId.openObject(ZaDb::kForRead));
    if (!dict) continue;
    for (auto it = dict->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) list.append(it->objectId());
  }
}

void collectFromDatabase(ZaDbDatabase* db, Ids& list) {
  collectFieldsFromDatabase(db, list);
  if (db->getBlockTableId().isNull()) return;
  auto table = castOrThrow<ZaDbBlockTable>(db->getBlockTableId().openObject(ZaDb::kForRead));
  if (!table) return;
  for (auto it = table->newIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbObject> record = it->getRecordId().openObject(ZaDb::kForRead);
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(record.get());
    if (!block) continue;
    if (ZaDbDatabase* xref = block->xrefDatabase(false); xref && xref != db) collectFieldsFromDatabase(xref, list);
  }
}

template <class F>
void tellReactors(F&& tell) {
  ZaSmartPtr<ZaFdFieldEngine> engine = zadbGetFieldEngine();
  auto* impl = dynamic_cast<ZaFdFieldEngineImpl*>(engine.get());
  if (!impl) return;
  // Reactors may add or remove one another while being told. The copy keeps the loop valid, and
  // the contains() test skips one removed meanwhile; one added meanwhile is not told in this
  // round.
  const ZaArray<ZaFdFieldReactor*> snapshot = impl->reactors();
  for (ZaFdFieldReactor* reactor : snapshot)
    if (impl->reactors().contains(reactor)) tell(reactor);
}
}  // namespace zafield_evaluate

ZaResult zadbEvaluateFields(ZaDbDatabase* db, int context, const ZaArray<ZaDbObjectId>* objectIds,
                            const ZaArray<ZaDbObjectId>* fieldIds, const ZaString& evaluatorId, int flags, int* found,
                            int* evaluated, bool countTextFields) {
  using namespace zafield_evaluate;
  const bool recursive = (flags & 1) != 0;
  Ids list;
  // An explicit field list wins over objects, and objects over the whole database, so a null db is
  // refused only when neither list is given. That refusal returns before the reactors are told or
  // the counters reset.
  if (fieldIds) list = *fieldIds;
  else if (objectIds) collectFromObjects(*objectIds, recursive, db, list);
  else if (!db) return eInvalidInput;
  else collectFromDatabase(db, list);
  if (recursive) {
    std::set<ZaDbObjectId> seen(list.begin(), list.end());
    addChildrenRecursive(list, seen);
  }
  std::vector<ZaDbObjectId> order(list.begin(), list.end());
  std::stable_sort(order.begin(), order.end(), ownSort);
  // Filtering after the expansion lets a matching child stay even if its parent is dropped.
  if (!evaluatorId.isEmpty())
    std::erase_if(order, [&](const ZaDbObjectId& id) { return evaluatorFilter(evaluatorId, id); });
  tellReactors([&](ZaFdFieldReactor* r) { r->beginEvaluateFields(context, db); });
  if (found) *found = 0;
  if (evaluated) *evaluated = 0;
  for (const ZaDbObjectId& id : order) {
    ZaSmartPtr<ZaDbObject> object;
    if (id.openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaDbFieldPtr field = ZaDbField::cast(object.get());
    if (!field) continue;
    if (!countTextFields && field->isTextField()) field->evaluate(context, db);
    else field->evaluate(context, db, found, evaluated);
  }
  tellReactors([&](ZaFdFieldReactor* r) { r->endEvaluateFields(context, db); });
  return eOk;
}

void zafdGetSubStrings(const ZaString& text, ZaArray<ZaString>& pieces) {
  const std::wstring t = text.c_str();
  std::size_t from = 0;
  // For ab%<\A>%cd the cuts fall at 2, 8 and 10, giving ab, %<\A>% and cd. The pieces joined give
  // the text again, and empty ones are not added. Nesting is not matched: an inner start cuts the
  // outer code as well.
  auto cut = [&](std::size_t at) {
    if (at > from) pieces.append(ZaString(t.substr(from, at - from).c_str()));
    from = at;
  };
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != L'%') continue;
    if (i + 1 < t.size() && t[i + 1] == L'<') cut(i);
    else if (i > 0 && t[i - 1] == L'>') cut(i + 1);
  }
  cut(t.size());
}

bool zafdGetAcVarData(const ZaString& code, ZaString& name, ZaString& format) {
  // For %<\AcVar.17.0 Scale \f "%.2f">% the name group takes Scale with its trailing blank,
  // trimmed below, and the rest starts at the backslash.
  static const std::wregex kName(LR"re(%<\\AcVar\.?\d*\.?\d*\s*([^\\>]+)(.*))re");
  static const std::wregex kFormat(LR"re(\s*\\f\s*"(((\\")|([^"]))*)".*)re");
  // The matcher recurses per character: codes past any a view label
  // writes are refused instead of risking the stack.
  if (code.getLength() > 1024) return false;
  const std::wstring text = code.c_str();
  std::wsmatch m;
  if (!std::regex_match(text, m, kName)) return false;
  std::wstring n = m[1].str();
  while (!n.empty() && std::iswspace(n.back())) n.pop_back();
  name = ZaString(n.c_str());
  const std::wstring rest = m[2].str();
  std::wsmatch f;
  // Without a \f part the format keeps the caller's value, while the result is still true.
  if (std::regex_match(rest, f, kFormat)) format = ZaString(f[1].str().c_str());
  return true;
}
