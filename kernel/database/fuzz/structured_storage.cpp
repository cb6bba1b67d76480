// Fuzz target of the structured-storage reader: any bytes open as a compound
// document or give a result code, and every storage and stream of one that
// opens lists, reads and seeks within what its entries claim.
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/storage/ZaStructuredStorage.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void walk(SsrwStorage* storage, int depth) {
  StgInfo* info = nullptr;
  int count = 0;
  if (depth > 32 || getChildrenInfo(storage, &info, &count) != SSTG_OK) return;
  std::uint32_t counted = 0;
  zafuzz::check(countChildren(storage, &counted) == SSTG_OK && counted == std::uint32_t(count), "child count differs from the list");
  for (int i = 0; i < count; ++i) {
    if (info[i].type == 0) {
      SsrwStorage* child = nullptr;
      if (openStorage(storage, info[i].name, &child) != SSTG_OK) continue;
      walk(child, depth + 1);
      closeStorage(&child);
      continue;
    }
    SsrwStream* s = nullptr;
    if (openStream(storage, info[i].name, &s) != SSTG_OK) continue;
    std::uint8_t buffer[1000];
    std::uint32_t n = 0;
    std::uint64_t total = 0;
    do {
      n = sizeof buffer;
      if (streamRead(s, buffer, &n) != SSTG_OK) break;
      total += n;
    } while (n != 0);
    // Two entries of one name may differ: the size is the opened one's.
    StgInfo* own = nullptr;
    zafuzz::check(getStreamInfo(s, &own) == SSTG_OK && total <= own->size, "read more than the stream holds");
    freeInfo(&own, 1);
    streamSeek(s, -3, 2);
    std::uint32_t word = 0;
    readLEdword(s, &word);
    closeStream(&s);
  }
  freeInfo(&info, count);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(size + 1, 0);
  if (size) std::memcpy(bytes.data(), data, size);
  void* buffer = bytes.data();
  SsrwRootStorage* root = nullptr;
  if (openStructuredStorageInBuf(&buffer, size, STG_READ, &root) != SSTG_OK) return 0;
  SsrwStorage* top = nullptr;
  if (getStorageFromRoot(root, &top) == SSTG_OK) walk(top, 0);
  zafuzz::check(closeStructuredStorage(&root) == SSTG_OK && root == nullptr, "close failed");
  return 0;
}
