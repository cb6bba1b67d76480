// The layer table's own audit (layer "0" exists and comes first) and its
// list of layers not reconciled.
#include "database/root/ZaAuditInfo.h"
#include "database/root/ZaDbAuditReporter.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "runtime/rx/ZaError.h"

namespace zadb_layeraudit {
struct Context : ZaDbAuditReporter {
  // The same table that the reporter base receives as the audited object, kept under its own type
  // so that the fix can add a record to it.
  ZaDbLayerTable* table;
};

/// A new layer "0" with the drawing's default plot style.
void makeLayerZero(Context& c) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::createObject();
  layer->setName(ZaDbFileLiterals::kLayerZero);
  c.table->add(layer.get());
  ZaDbDatabase* db = c.table->database();
  ZaSmartPtr<ZaDbObject> dict = db->getPlotStyleNameDictionaryId(true).openObject(ZaDb::kForRead);
  // The style goes straight into the record's data. When the dictionary does not open or has no
  // default entry type, the layer keeps the plot style it was created with.
  if (ZaSmartPtr<ZaDbDictionaryWithDefault> styles = ZaDbDictionaryWithDefault::cast(dict.get()))
    layer->layerImpl()->m_plotStyleId = styles->defaultId();
}

/// Each live layer in table order, with whether it is reconciled; stops
/// when `visit` answers false. Layers that do not open are passed over.
template <class Visit>
void walkReconciled(const ZaDbLayerTable* table, Visit visit) {
  for (auto it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(it->getRecord(ZaDb::kForRead).get());
    if (layer && !visit(it->getRecordId(), layer->isReconciled())) return;
  }
}
}  // namespace zadb_layeraudit

void ZaDbLayerTableImpl::audit(ZaAuditInfo* info) {
  ZaDbSymbolTableImpl::audit(info);
  // The base audit runs even without an info; the layer checks need one to report to, and also the
  // table object and its database.
  if (!info) return;
  auto* table = dynamic_cast<ZaDbLayerTable*>(getObject());
  ZaDbDatabase* db = database();
  if (!table || !db) return;
  const bool fix = info->fixErrors();
  zadb_layeraudit::Context c{{table, info, db->appServices()}, table};
  if (getRecordAt(ZaDbFileLiterals::kLayerZero, false).isNull()) {
    c.report(c.text(522), c.text(563), c.text(581));
    if (fix) zadb_layeraudit::makeLayerZero(c);
  }
  // Looked up again because the fix above may just have added the layer, which then has its
  // position checked too. When layer "0" is missing and nothing is fixed, the id stays null and
  // the order check is skipped.
  const ZaDbObjectId zero = getRecordAt(ZaDbFileLiterals::kLayerZero, false);
  // A non-null id means the table holds at least one record, so items()[0] exists.
  if (!zero.isNull() && items()[0].getVal() != zero) {
    c.report(c.text(523, getIndexById(zero)), c.text(552, 0), c.text(569, 0));
    if (fix) makeRecordFirst(zero);
  }
  c.close(fix);
}

bool ZaDbLayerTable::hasUnreconciledLayers() const {
  assertReadEnabled();
  bool found = false;
  zadb_layeraudit::walkReconciled(this, [&](const ZaDbObjectId&, bool reconciled) {
    // The walk must stop at the first unreconciled layer, since a later reconciled one would set
    // `found` back to false.
    found = !reconciled;
    return !found;
  });
  return found;
}

ZaResult ZaDbLayerTable::getUnreconciledLayers(ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  ids.clear();
  zadb_layeraudit::walkReconciled(this, [&](const ZaDbObjectId& id, bool reconciled) {
    // A layer that has no reconciled xrecord counts as not reconciled and is listed too.
    if (!reconciled) ids.append(id);
    return true;
  });
  return eOk;
}
