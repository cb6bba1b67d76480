// Fuzz target of the dictionary variable's DWG record: the first byte
// chooses the filer type, the rest is read as the object's record. Reading
// ends or fails with an error; a record read from an in-memory filer is
// written and read again to the same schema and text.
#include <cstdint>
#include <vector>

#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/database/ZaDbDatabase.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/io/ZaMemoryStream.h"
#include "database/object/ZaResBuf.h"

namespace zafuzz_dictvar {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbDictionaryVar>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};

ZaSmartPtr<ZaDbDictionaryVar> readVar(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zafuzz_db::FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = ZaDb::kDHL_1032;
  filer.setStreamBuf(stream.get());
  ZaSmartPtr<ZaDbDictionaryVar> var(new ZaDbDictionaryVar, kZaRxObjAttach);
  try {
    var->dwgIn(&filer);
  } catch (const ZaError&) {
    return {};
  }
  return var;
}

std::vector<std::uint8_t> writeVar(const ZaDbDictionaryVar* var, ZaDb::FilerType type) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  zafuzz_db::FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = ZaDb::kDHL_1032;
  filer.setStreamBuf(stream.get());
  var->dwgOut(&filer);
  std::vector<std::uint8_t> out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

}  // namespace zafuzz_dictvar

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_dictvar;
  if (size < 1) return 0;
  classesUp();
  const ZaDb::FilerType type = kFuzzTypes[data[0] % std::size(kFuzzTypes)];
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  ZaSmartPtr<ZaDbDictionaryVar> var = readVar(bytes, type);
  if (!var || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = writeVar(var.get(), type);
  ZaSmartPtr<ZaDbDictionaryVar> back = readVar(again, type);
  zafuzz::check(back != nullptr && back->value() == var->value() && back->getSchema() == var->getSchema(),
                "a written dictionary variable does not read back");
  return 0;
}
