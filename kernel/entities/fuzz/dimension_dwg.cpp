// Fuzz target of the DWG file readers of dimensions, dimension styles and
// feature control frames: the first byte picks the file version, the
// second the record; the rest is the record as the DWG bit stream of a
// file carries it (references inline). A read either succeeds or ends in a
// ZaError.
#include "dimension_dwg.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_dimension_dwg;
  zafuzz::runtimeUp();
  classesUp();
  if (size < 2) return 0;
  ZaBinaryData bytes;
  for (std::size_t i = 2; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<StreamBase> stream;
  stream.version = kVersions[data[0] % kVersionCount];
  stream.openR(&bytes);
  ZaSmartPtr<ZaDbObject> record = newRecord(data[1]);
  try {
    record->dwgInFields(&stream);
  } catch (const ZaError&) {
  }
  return 0;
}
