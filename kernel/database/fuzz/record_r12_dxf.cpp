// Fuzz target of the R12 DXF readers of table records: the first byte picks
// the record class, the rest is the record's items (see FuzzDxfItems.h).
// A read either succeeds or ends in a ZaError; a record read is written in
// R12 form and must read back.
#include <cstdint>

#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_r12records {

void classesUp() {
  // The fuzzer calls the entry point many times in one process. The initializer of a
  // function-local static runs only on the first call, so the runtime start and the class
  // registration happen once and later inputs skip them.
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaDbEntity,
                               ZaDbObjectIterator, ZaDbSymbolTable, ZaDbSymbolTableRecord, ZaDbLayerTableRecord,
                               ZaDbLinetypeTableRecord, ZaDbTextStyleTableRecord, ZaDbRegAppTableRecord,
                               ZaDbUCSTableRecord, ZaDbAbstractViewTableRecord, ZaDbViewTableRecord,
                               ZaDbViewportTableRecord, ZaDbDimStyleTableRecord>();
    return true;
  }();
  (void)up;
}

// The class depends on the byte alone, so a second call with the same byte gives an empty record
// of the same class, which the read-back relies on. For example, byte 9 gives 9 % 7 = 2, a text
// style record.
ZaSmartPtr<ZaDbObject> makeRecord(std::uint8_t kind) {
  switch (kind % 7) {
    case 0: return ZaSmartPtr<ZaDbObject>(new ZaDbLayerTableRecord, kZaRxObjAttach);
    case 1: return ZaSmartPtr<ZaDbObject>(new ZaDbLinetypeTableRecord, kZaRxObjAttach);
    case 2: return ZaSmartPtr<ZaDbObject>(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    case 3: return ZaSmartPtr<ZaDbObject>(new ZaDbRegAppTableRecord, kZaRxObjAttach);
    case 4: return ZaSmartPtr<ZaDbObject>(new ZaDbUCSTableRecord, kZaRxObjAttach);
    case 5: return ZaSmartPtr<ZaDbObject>(new ZaDbDimStyleTableRecord, kZaRxObjAttach);
    case 6: return ZaSmartPtr<ZaDbObject>(new ZaDbViewportTableRecord, kZaRxObjAttach);
    default: return ZaSmartPtr<ZaDbObject>(new ZaDbViewTableRecord, kZaRxObjAttach);
  }
}

}  // namespace zafuzz_r12records

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_r12records;
  // Without a first byte there is no class to pick, and size - 1 below would wrap around to a huge
  // length.
  if (size < 1) return 0;
  classesUp();
  zafuzz_db::FuzzDxfItems in;
  in.decode(data + 1, size - 1);
  ZaSmartPtr<ZaDbObject> record = makeRecord(data[0]);
  // Arbitrary items may be refused, so a ZaError ends the run quietly. Other exception types are
  // not caught and stop the fuzzer.
  try {
    record->dxfInFields_R12(&in);
  } catch (const ZaError&) {
    return 0;
  }
  // From here on nothing is caught: a ZaError from the write or the second read is a failure too.
  zafuzz_db::FuzzDxfItems out;
  record->dxfOutFields_R12(&out);
  ZaSmartPtr<ZaDbObject> back = makeRecord(data[0]);
  // The items just written serve directly as input. Only the status is checked, field values are
  // not compared.
  zafuzz::check(back->dxfInFields_R12(&out) == eOk, "a record written in R12 form does not read back");
  return 0;
}
