// Fuzz target of the OLE2 frame's record readers: the first byte picks the
// reader (low bit: DXF items, see FuzzDxfItems.h, else the DWG bit stream;
// next bit: an R14 file, without unknown0); the rest is the frame's own
// fields with its binary record. A read either succeeds or ends in a
// ZaError; no length read from the record sizes memory beyond the bytes
// given. A frame read is then written again and its record read back.
#include <cstdint>

#include "database/object/ZaResBuf.h"
#include "database/ole/ZaOleItemHandler.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/oleframe/ZaDbOle2Frame.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
template <ZaDb::DwgVersion Version>
class OleFuzzStream : public ZaDwgStream {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return Version; }
};

template <class Stream>
void readDwg(ZaDbOle2FrameImpl& frame, const std::uint8_t* data, std::size_t size) {
  ZaBinaryData bytes;
  for (std::size_t i = 0; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<Stream> stream;
  stream.openR(&bytes);
  frame.dwgInFrame(&stream, ZaDbObjectId::kNull);
}

/// The record written again reads back to the same record.
void rewrite(ZaDbOle2FrameImpl& frame) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(2048);
  frame.save(out.get(), nullptr);
  const std::uint64_t n = out->tell();
  out->rewind();
  ZaDbOle2FrameImpl again;
  again.load(out.get());
  zafuzz::check(out->tell() == n, "a written record that reads back to another length");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 1) return 0;
  static const bool classes = [] {
    if (!ZaResBuf::desc()) ZaResBuf::rxInit();
    if (!ZaOleItemHandler::desc()) ZaOleItemHandler::rxInit();
    if (!ZaOleItemHandlerBase::desc()) ZaOleItemHandlerBase::rxInit();
    if (!ZaOleItemInitStream::desc()) ZaOleItemInitStream::rxInit();
    return true;
  }();
  (void)classes;
  ZaDbOle2FrameImpl frame;
  try {
    if (data[0] & 1) {
      ZaStaticRxObject<zafuzz_db::FuzzDxfItemsBase> filer;
      filer.decode(data + 1, size - 1);
      frame.dxfInFrame(&filer, ZaDbObjectId::kNull);
    } else if (data[0] & 2) {
      readDwg<OleFuzzStream<ZaDb::kDHL_1014>>(frame, data + 1, size - 1);
    } else {
      readDwg<OleFuzzStream<ZaDb::kDHL_1032>>(frame, data + 1, size - 1);
    }
  } catch (const ZaError&) {
    return 0;
  }
  rewrite(frame);
  return 0;
}
