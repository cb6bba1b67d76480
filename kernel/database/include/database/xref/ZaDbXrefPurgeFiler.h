// The filer of the purge after a reference load: a record that survives
// is filed through it, and each dependent record of the kind it looks for
// that the survivor hard-references is confirmed, so that the purge of
// that kind's table keeps it.
#pragma once

#include "database/filing/ZaIdFiler.h"
#include "database/symtab/ZaDbSymbolTable.h"

/// Confirms the dependent records of type `Record` (linetypes for layers,
/// text styles for linetypes) that a filed record hard-references. Other
/// references and values are dropped.
template <class Record>
class ZaDbXrefPurgeFiler : public ZaIdFiler {
 public:
  void wrHardPointerId(const ZaDbObjectId& id) override {
    if (id.isNull() || id.isErased()) return;
    ZaSmartPtr<Record> record = Record::cast(id.openObject(ZaDb::kForRead).get());
    if (!record || !record->isDependent() || record->isResolved()) return;
    record->upgradeOpen();
    record->recordImpl()->setFlagBit(ZaDbSymbolTableRecordImpl::kResolved, true);
  }
  void wrSoftPointerId(const ZaDbObjectId&) override {}
  void wrHardOwnershipId(const ZaDbObjectId&) override {}
  void wrSoftOwnershipId(const ZaDbObjectId&) override {}
};
