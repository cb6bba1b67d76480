// Fuzz target of symbol table and record filing: the first three bytes
// choose the record class, the filer type and the file version, the rest
// is read as that object's record. Reading ends or fails with an error;
// a record that reads from an in-memory filer is written and read again.
#include <cstdint>
#include <vector>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "database/entity/ZaDbObjectIteratorImpl.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/symtab/ZaDbUCSTableRecord.h"
#include "database/symtab/ZaDbVXTableRecord.h"
#include "database/symtab/ZaDbViewTableRecord.h"
#include "database/symtab/ZaDbViewportTableRecord.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_symtab {

using FuzzSymbolFiler = zafuzz_db::FuzzFlatIdFiler;

// The list must cover the classes makeObject can create as well as the base and filer classes they
// rest on, so a new case there needs its class added here. The initialiser of the static runs on
// the first call alone, so later inputs in the same process pay just for a check.
void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
        ZaDbEntity, ZaDbObjectIterator, ZaDbSymbolTable, ZaDbSymbolTableRecord, ZaDbBlockTableRecord,
        ZaDbLayerTableRecord, ZaDbLinetypeTableRecord, ZaDbTextStyleTableRecord, ZaDbRegAppTableRecord,
        ZaDbLayerTable, ZaDbUCSTableRecord, ZaDbVXTableRecord, ZaDbAbstractViewTableRecord, ZaDbViewTableRecord, ZaDbViewportTableRecord>();
    return true;
  }();
  (void)up;
}

// The position in this array is what the second input byte selects, modulo the length: 7 gives 7 %
// 6 = 1, the copy filer. Reordering or adding entries changes what stored inputs mean.
constexpr ZaDb::FilerType kFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler,
                                          ZaDb::kPageFiler, ZaDb::kDeepCloneFiler, ZaDb::kWblockCloneFiler};
// Chosen by the third input byte in the same way: 9 gives 9 % 7 = 2, kDHL_1015.
constexpr ZaDb::DwgVersion kFuzzVersions[] = {ZaDb::kDHL_1012, ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800,
                                              ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

// The whole byte range is accepted, since the remainder picks the class: 14 gives 4, a block
// record. Remainder 5 has no case of its own and reaches the default, the layer table, which is
// the one table among the records.
ZaSmartPtr<ZaDbObject> makeObject(std::uint8_t kind) {
  switch (kind % 10) {
    case 0: return ZaSmartPtr<ZaDbObject>(new ZaDbLayerTableRecord, kZaRxObjAttach);
    case 1: return ZaSmartPtr<ZaDbObject>(new ZaDbLinetypeTableRecord, kZaRxObjAttach);
    case 2: return ZaSmartPtr<ZaDbObject>(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    case 3: return ZaSmartPtr<ZaDbObject>(new ZaDbRegAppTableRecord, kZaRxObjAttach);
    case 4: return ZaSmartPtr<ZaDbObject>(new ZaDbBlockTableRecord, kZaRxObjAttach);
    case 6: return ZaSmartPtr<ZaDbObject>(new ZaDbUCSTableRecord, kZaRxObjAttach);
    case 7: return ZaSmartPtr<ZaDbObject>(new ZaDbVXTableRecord, kZaRxObjAttach);
    case 8: return ZaSmartPtr<ZaDbObject>(new ZaDbViewTableRecord, kZaRxObjAttach);
    case 9: return ZaSmartPtr<ZaDbObject>(new ZaDbViewportTableRecord, kZaRxObjAttach);
    default: return ZaSmartPtr<ZaDbObject>(new ZaDbLayerTable, kZaRxObjAttach);
  }
}

/// Reads `bytes` into a new object of `kind`; null when the reading failed.
ZaSmartPtr<ZaDbObject> readObject(std::vector<std::uint8_t>& bytes, std::uint8_t kind, ZaDb::FilerType type,
                                  ZaDb::DwgVersion version) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  // Declared after the stream, the filer is destroyed before the local pointer lets go of the
  // stream it reads from.
  FuzzSymbolFiler filer;
  // Type and version are set before dwgIn, because they decide which layout the object expects.
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  ZaSmartPtr<ZaDbObject> object = makeObject(kind);
  try {
    object->dwgIn(&filer);
  } catch (const ZaError&) {
    // ZaError is the accepted way for bad bytes to end; another exception type is not caught and
    // leaves the fuzz target.
    return {};
  }
  return object;
}

// Nothing is caught here, so an error thrown while writing an object that has just been read
// leaves the fuzz target and counts as a finding.
std::vector<std::uint8_t> writeObject(const ZaDbObject* object, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  FuzzSymbolFiler filer;
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  object->dwgOut(&filer);
  std::vector<std::uint8_t> out(std::size_t(stream->length()));
  // Writing leaves the position behind the last byte, so it goes back to the start before the
  // bytes are copied out.
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

}  // namespace zafuzz_symtab

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_symtab;
  // Exactly three bytes are enough: the record is then empty and the reader meets the end of its
  // data at once.
  if (size < 3) return 0;
  classesUp();
  const std::uint8_t kind = data[0];
  ZaDb::FilerType type = kFuzzTypes[data[1] % std::size(kFuzzTypes)];
  ZaDb::DwgVersion version = kFuzzVersions[data[2] % std::size(kFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 3, data + size);
  ZaSmartPtr<ZaDbObject> object = readObject(bytes, kind, type, version);
  // Input read through the file filer stops here, so the write and second read run for the other
  // five types.
  if (!object || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = writeObject(object.get(), type, version);
  // Kind, type and version must be those of the first read, or the bytes would be taken for
  // another layout.
  ZaSmartPtr<ZaDbObject> back = readObject(again, kind, type, version);
  // The check asks just that the second read succeeds; the two objects' values are not compared.
  zafuzz::check(back != nullptr, "a written record does not read back");
  return 0;
}
