// Fuzz target of the structured-storage library and the OLE item analysis:
// any bytes open as a compound document or give a result code; every storage
// and stream of one that opens lists, reads and seeks within what its
// entries claim; opened read-write, changed and written out, it opens again;
// and an OLE item handler given the bytes ends with a documented error.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/ole/ZaOleSsItemHandler.h"
#include "database/storage/ZaStructuredStorage.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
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

// Opened read-write: every small stream opened moves to regular sectors, a
// new stream is written, and the write-out must give a document that opens.
void rewrite(const std::uint8_t* data, std::size_t size) {
  ZaMemoryStreamPtr memory = ZaMemoryStream::createNew(2048);
  if (size) memory->putBytes(data, std::uint32_t(size));
  SsrwInputSource* source = zaOleSsStreamSource(memory.get());
  SsrwRootStorage* root = nullptr;
  if (openStructuredStorageInSource(source, STG_RW, &root) != SSTG_OK) {
    std::free(source);
    return;
  }
  SsrwStorage* top = nullptr;
  getStorageFromRoot(root, &top);
  walk(top, 0);
  std::uint32_t n = std::uint32_t(std::min<std::size_t>(size, 5000));
  flushStream(top, L"fuzz", data, &n);
  if (closeStructuredStorage(&root) != SSTG_OK) return;
  source = zaOleSsStreamSource(memory.get());
  zafuzz::check(openStructuredStorageInSource(source, STG_READ, &root) == SSTG_OK, "a written document does not open");
  getStorageFromRoot(root, &top);
  walk(top, 0);
  closeStructuredStorage(&root);
}

void analyse(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  ZaSmartPtr<ZaOleSsItemHandlerImpl> handler(ZaRxObjectImpl<ZaOleSsItemHandlerImpl>::createObject().detach(), kZaRxObjAttach);
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(const_cast<std::uint8_t*>(data), size);
  try {
    handler->setCompoundDocument(std::uint32_t(size), stream.get());
  } catch (const ZaError& e) {
    zafuzz::expectCode(e, {eEndOfFile, eInvalidIndex});
  }
  zafuzz::check(handler->getCompoundDocumentDataSize() == size || size == 0, "the item's bytes were not kept");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(size + 1, 0);
  if (size) std::memcpy(bytes.data(), data, size);
  void* buffer = bytes.data();
  SsrwRootStorage* root = nullptr;
  analyse(data, size);
  if (openStructuredStorageInBuf(&buffer, size, STG_READ, &root) != SSTG_OK) return 0;
  SsrwStorage* top = nullptr;
  if (getStorageFromRoot(root, &top) == SSTG_OK) walk(top, 0);
  for (int set = 1; set <= 2; ++set) {
    std::uint32_t type = 0;
    void* value = nullptr;
    if (getDocumentProperty(root, set, 2, &type, &value) == SSTG_OK) freeDocumentProperty(&value);
  }
  zafuzz::check(closeStructuredStorage(&root) == SSTG_OK && root == nullptr, "close failed");
  zafuzz::runtimeUp();
  rewrite(data, size);
  return 0;
}
