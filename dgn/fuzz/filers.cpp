// Fuzz target of the stream filers: each byte of a small program picks a
// read (strings with sizes taken from the data, checked doubles, points of
// the conversion filers); the rest is the stream. Reads may fail only with
// eEndOfFile, and a size read from the data never sizes memory beyond it.
#include <cstdint>

#include "dgn/fileio/ZaDgFiler.h"
#include "dgn/module/ZaDgnModule.h"
#include "runtime/io/ZaMemoryStream.h"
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

void step(ZaDgFiler* f, std::uint8_t op) {
  bool flag = false;
  switch (op % 10) {
    case 0: f->rdUnicodeString(f->rdInt32()); break;
    case 1: f->rdAnsiString(f->rdInt32()); break;
    case 2: f->rdUnicodeString(-1); break;
    case 3: f->rdAnsiString(-1); break;
    case 4: f->rdDouble(flag); break;
    case 5: f->rdPoint3d(flag); break;
    case 6: f->rdPoint2d(); break;
    case 7: f->rdVector3d(); break;
    case 8: f->rdQuaternion(); break;
    default: f->rdDbHandle(); break;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size < 2 || size > (1u << 20)) return 0;
  std::uint32_t ops = std::uint32_t(data[0] % 16) + 1;
  if (size < 1 + ops) return 0;
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  std::uint32_t rest = std::uint32_t(size - 1 - ops);
  if (rest) stream->putBytes(data + 1 + ops, rest);
  for (int kind = 0; kind < 3; ++kind) {
    stream->seek(0, ZaDb::kSeekFromStart);
    ZaDgFilerPtr filer = kind == 0   ? ZaDgFileFiler::createObject(stream.get(), nullptr)
                         : kind == 1 ? ZaDg2dTo3dFiler::createObject(stream.get())
                                     : ZaDg3dTo2dFiler::createObject(stream.get());
    try {
      for (std::uint32_t i = 0; i < ops; ++i) step(filer.get(), data[1 + i]);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eEndOfFile});
    }
  }
  return 0;
}
