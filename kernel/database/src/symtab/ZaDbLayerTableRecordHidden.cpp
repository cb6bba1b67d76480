// Hidden layers: a layer is hidden while its name begins with "*".
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layer_hidden {
bool hasMark(const ZaString& name) { return !name.isEmpty() && name[0] == L'*'; }
}  // namespace zadb_layer_hidden

bool ZaDbLayerTableRecord::isHidden() const { return zadb_layer_hidden::hasMark(getName()); }

// The mark is not a name character: the rest of the name passes the name
// check, and the marked name is stored through the table's re-keying.
void ZaDbLayerTableRecord::setIsHidden(bool hidden) {
  assertWriteEnabled();
  const ZaString name = getName();
  if (hidden == zadb_layer_hidden::hasMark(name)) return;
  const ZaString bare = hidden ? name : name.mid(1);
  if (recordImpl()->verifyName(bare, false) != -1) throw ZaError(eInvalidSymbolTableName);
  recordImpl()->setName(this, hidden ? ZaString(L"*") + bare : bare);
}

bool ZaDbLayerTableRecord::isHidden(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> opened = id.safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(opened.get());
  return layer && layer->isHidden();
}
