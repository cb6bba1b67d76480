// Dimension-variable sets between the database and dimension styles.
#include "database/sysvars/ZaDbDimVarExchange.h"

#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxDictionary.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"

// Takes the dimension variables straight from the database implementation in one assignment,
// without calling the getters.
void zaDbGetDimVars(const ZaDbDatabase* db, ZaDimensionInfo& target) { target = *ZaDbDatabaseImpl::getImpl(db); }

// Sets the variables one by one, so that each value goes through the database's own setter. If a
// setter throws, the variables before it stay changed.
void zaDbSetDimVars(ZaDbDatabase* db, const ZaDimensionInfo& source) {
#define ZA_DB_DIMVAR_SETALL(T, get, Set, imp, met, kind, F) db->set##Set(source.get());
  ZA_DB_DIMENSION_VARS(ZA_DB_DIMVAR_SETALL)
#undef ZA_DB_DIMVAR_SETALL
}

// A value still equal to the parent's counts as not overridden and gives way to the child's. With
// parent 2.5 and child 3.5, a current 2.5 becomes 3.5, while a current 5.0 stays 5.0.
void zaDbMergeChildDimVars(const ZaDimensionInfo& current, const ZaDimensionInfo& parent,
                           const ZaDimensionInfo& child, ZaDimensionInfo& result) {
#define ZA_DB_DIMVAR_MERGE(T, get, Set, imp, met, kind, F) \
  result.set##Set(current.get() == parent.get() ? child.get() : current.get());
  ZA_DB_DIMENSION_VARS(ZA_DB_DIMVAR_MERGE)
#undef ZA_DB_DIMVAR_MERGE
}

// Classes are compared by identity, so a class derived from a listed one gets no suffix. Null also
// stands for a null class or a missing class dictionary.
const wchar_t* zaDbDimStyleChildSuffix(const ZaRxClass* dimensionClass) {
  if (!dimensionClass) return nullptr;
  ZaRxDictionaryPtr classes = zarxClassDictionary();
  if (classes.isNull()) return nullptr;
  for (const auto& row : ZaDbFileLiterals::kDimStyleChildSuffixes)
    if (classes->getAt(row.className).get() == dimensionClass) return row.suffix;
  return nullptr;
}

namespace zadb_dimvarx {
// The live record of `name` in the table that owns `record`.
ZaDbObjectId siblingNamed(const ZaDbObject* record, const ZaString& name) {
  ZaSmartPtr<ZaDbObject> owner = record->ownerId().openObject();
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(owner.get());
  // A record whose owner is not a symbol table, or cannot be opened, is an error here and not a
  // null id.
  if (table.isNull()) throw ZaError(eNotThatKindOfClass);
  return table->getAt(name);
}

ZaSmartPtr<ZaDbSymbolTableRecord> recordOf(const ZaDbObjectId& id) {
  if (id.isNull()) return ZaSmartPtr<ZaDbSymbolTableRecord>();
  return ZaDbSymbolTableRecord::cast(id.openObject().get());
}
}  // namespace zadb_dimvarx

// The child is looked up by name in the parent's own table: the parent's name with the suffix of
// the dimension class added.
ZaDbObjectId zaDbDimStyleChildId(const ZaRxClass* dimensionClass, const ZaDbObjectId& parentId) {
  ZaSmartPtr<ZaDbSymbolTableRecord> parent = zadb_dimvarx::recordOf(parentId);
  const wchar_t* suffix = zaDbDimStyleChildSuffix(dimensionClass);
  if (parent.isNull() || !suffix) return ZaDbObjectId();
  return zadb_dimvarx::siblingNamed(parent.get(), parent->getName() + suffix);
}

ZaDbObjectId zaDbDimStyleParentId(const ZaDbObjectId& childId) {
  ZaSmartPtr<ZaDbSymbolTableRecord> child = zadb_dimvarx::recordOf(childId);
  if (child.isNull()) return ZaDbObjectId();
  const ZaString name = child->getName();
  const int dollar = name.find(L'$');
  // The parent's name is the part before the first "$": "Standard$0" has it at index 8 and gives
  // "Standard". No "$" at all, or one at the start, leaves no parent name, so the id is null.
  if (dollar <= 0) return ZaDbObjectId();
  return zadb_dimvarx::siblingNamed(child.get(), name.mid(0, dollar));
}
