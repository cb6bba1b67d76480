// Fuzz target of context data filing: the first two bytes choose the filer
// type and file version, the rest is read as a block reference's context
// data (common object data, class version, flags, scale entry, placement).
// A record that reads is written and read again. Seeds: short records of
// each filer kind.
#include <cstdint>
#include <vector>

#include "FuzzFlatIdFiler.h"
#include "ZaDbDatabase.h"
#include "ZaDbObjectContextData.h"
#include "ZaFlatMemStream.h"
#include "ZaFuzzSupport.h"
#include "ZaMemoryStream.h"
#include "ZaResBuf.h"

namespace {

void ctxFuzzClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbObjectContextData, ZaDbAnnotScaleObjectContextData, ZaDbBlkRefObjectContextData>();
    return true;
  }();
  (void)up;
}

constexpr ZaDb::FilerType kCtxFuzzTypes[] = {ZaDb::kFileFiler, ZaDb::kCopyFiler, ZaDb::kUndoFiler};
constexpr ZaDb::DwgVersion kCtxFuzzVersions[] = {ZaDb::kDHL_1021, ZaDb::kDHL_1024, ZaDb::kDHL_1032};

ZaSmartPtr<ZaDbBlkRefObjectContextData> ctxFuzzRead(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type,
                                                    ZaDb::DwgVersion version) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zafuzz_db::FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  ZaSmartPtr<ZaDbBlkRefObjectContextData> data(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
  try {
    data->dwgIn(&filer);
  } catch (const ZaError&) {
    return {};
  }
  return data;
}

std::vector<std::uint8_t> ctxFuzzWrite(const ZaDbObjectContextData* data, ZaDb::FilerType type,
                                       ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(1024);
  zafuzz_db::FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  data->dwgOut(&filer);
  std::vector<std::uint8_t> out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  ctxFuzzClassesUp();
  const ZaDb::FilerType type = kCtxFuzzTypes[data[0] % std::size(kCtxFuzzTypes)];
  const ZaDb::DwgVersion version = kCtxFuzzVersions[data[1] % std::size(kCtxFuzzVersions)];
  std::vector<std::uint8_t> bytes(data + 2, data + size);
  ZaSmartPtr<ZaDbBlkRefObjectContextData> read = ctxFuzzRead(bytes, type, version);
  if (!read || type == ZaDb::kFileFiler) return 0;
  std::vector<std::uint8_t> again = ctxFuzzWrite(read.get(), type, version);
  zafuzz::check(ctxFuzzRead(again, type, version) != nullptr, "a written record does not read back");
  return 0;
}
