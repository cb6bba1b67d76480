// Layouts that cannot be exported leave the export's layout list: unknown
// names and layouts that show nothing.
#include <set>

#include "app/CVXCadCommon.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/layout/ZaDbLayout.h"
#include "database/viewport/ZaDbViewport.h"
#include "runtime/rx/ZaError.h"

namespace zaapp_layout_check {

template <class T>
ZaSmartPtr<T> openRead(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

bool emptyBlock(const ZaDbObjectId& blockId, std::set<ZaDbObjectId>& visiting);

/// Whether an entity shows something on the page.
bool showsSomething(const ZaDbEntity& e, std::set<ZaDbObjectId>& visiting) {
  if (auto* ref = dynamic_cast<const ZaDbBlockReference*>(&e)) {
    auto block = openRead<ZaDbBlockTableRecord>(ref->blockTableRecord());
    if (!block || block->xrefStatus() == 4 || block->xrefStatus() == 5) return false;
    return !emptyBlock(ref->blockTableRecord(), visiting);
  }
  if (dynamic_cast<const ZaDbViewport*>(&e)) {
    auto dict = openRead<ZaDbDictionary>(e.extensionDictionary());
    return dict && dict->numEntries() > 0;
  }
  return true;
}

bool emptyBlock(const ZaDbObjectId& blockId, std::set<ZaDbObjectId>& visiting) {
  auto block = openRead<ZaDbBlockTableRecord>(blockId);
  // A block that refers to itself through its references adds nothing more.
  if (!block || !visiting.insert(blockId).second) return true;
  bool empty = true;
  for (auto it = block->newIterator(); empty && !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> e = it->entity()) empty = !showsSomething(*e, visiting);
  visiting.erase(blockId);
  return empty;
}

ZaSmartPtr<ZaDbLayout> layoutNamed(ZaDbDatabase* database, const std::wstring& name) {
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(database);
  if (!pe) return ZaSmartPtr<ZaDbLayout>();
  try {
    ZaRxObjectPtr object = pe->getLayout(database, ZaString(name.c_str()));
    return ZaSmartPtr<ZaDbLayout>(dynamic_cast<ZaDbLayout*>(object.get()));
  } catch (const ZaError&) {
    return ZaSmartPtr<ZaDbLayout>();
  }
}

}  // namespace zaapp_layout_check

bool IsEmptyLayout(const ZaDbObjectId& blockId) {
  std::set<ZaDbObjectId> visiting;
  return zaapp_layout_check::emptyBlock(blockId, visiting);
}

void CVXPdfExport::eraseLayoutRecord(const std::wstring& name) {
  for (auto it = layoutMap.begin(); it != layoutMap.end(); ++it)
    if (it->second.name == name) return void(layoutMap.erase(it));
}

bool CVXPdfExport::layoutIsValid(ZaDbDatabase* database, const std::wstring& name) {
  ZaSmartPtr<ZaDbLayout> layout = zaapp_layout_check::layoutNamed(database, name);
  ZaDbObjectId block = layout ? layout->getBlockTableRecordId() : ZaDbObjectId();
  // A drawing without layouts shows its model space under the model's name.
  for (const auto& [tab, record] : layoutMap)
    if (!layout && record.isModel && record.name == name) block = database->modelSpaceId();
  // The view the layout shows as it stands, not its drawn extents: a
  // layout of one horizontal line (or of construction lines) has a size.
  double width = 0.0, height = 0.0;
  if (block.isNull() || !zaAppLayoutViewSize(database, name, width, height)) return false;
  return width > 0.0 && height > 0.0 && !IsEmptyLayout(block);
}

void CVXPdfExport::removeInvalidLayouts(ZaAppPdfExportParams& params, ZaDbDatabase* database) {
  if (!database) return;
  std::vector<std::wstring> kept;
  for (const std::wstring& name : params.layouts) {
    if (layoutIsValid(database, name)) kept.push_back(name);
    else eraseLayoutRecord(name);
  }
  params.layouts = std::move(kept);
}
