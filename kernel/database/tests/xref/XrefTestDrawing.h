// A drawing of the cross-reference tests: the system-variable runtime with
// block references registered, and helpers that open and add blocks.
#pragma once

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/testsupport/ZaDbSysVarTestSupport.h"

struct XrefTestDrawing : zatest_sysvar_support::SysVarRuntime {
  ScopedRxClass<ZaDbBlockReference> reference;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);

  template <class T>
  ZaSmartPtr<T> write(const ZaDbObjectId& id) {
    return T::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  }
  ZaDbObjectId addBlock(const wchar_t* name) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(ZaString(name));
    return write<ZaDbSymbolTable>(db->getBlockTableId())->add(block.get());
  }
};
