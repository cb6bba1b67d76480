// Fuzz target of the V8 block tree: any bytes read as a compound file into
// blocks and chunks (zip chunks inflated, XAttribute chunks parsed) or give
// an error of the compound storage; chunks are numbered and found by id.
#include <cstdint>

#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/module/ZaDgnModule.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

std::uint32_t chunkCount(ZaDgBlock* block, int depth) {
  zafuzz::check(depth < 64, "block tree deeper than its storage tree can be");
  std::uint32_t n = block->getSubChunkCount();
  for (std::uint32_t i = 0; i < block->getSubBlockCount(); ++i) n += chunkCount(block->getSubBlockByIndex(i).get(), depth + 1);
  return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
  if (size) buf->putBytes(data, std::uint32_t(size));
  ZaSmartPtr<ZaDgFile> file;
  try {
    file = ZaDgFile::createFromStream(buf.get(), false, true);
  } catch (const ZaError&) {
    return 0;
  }
  if (file.isNull()) return 0;
  std::uint32_t n = chunkCount(file.get(), 0);
  for (std::uint32_t id = 1; id <= n; ++id) zafuzz::check(file->getChunkById(id) != nullptr, "a numbered chunk is missing");
  zafuzz::check(file->getChunkById(n + 1) == nullptr, "a chunk past the count");
  file->getElementsCount();
  return 0;
}
