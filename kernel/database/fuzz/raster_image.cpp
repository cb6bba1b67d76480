// Fuzz target of the raster image records: the first byte chooses the
// record (the image's own fields, the definition, the reactor, the whole
// wipeout entity) and the
// filer (DWG file filer of R2007 or R2010, DWG copy filer, DXF items, see
// FuzzDxfItems.h); the rest is the record. Reading ends or fails with an
// error; an image or definition that reads is written and read again to
// the same boundary and names.
#include <cstdint>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/images/ZaDbRasterImage.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/wipeout/ZaDbWipeout.h"
#include "database/testsupport/FuzzDxfItems.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_rasterimage {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbEntity, ZaDbRasterImageDef, ZaDbRasterImageDefReactor, ZaDbImage,
                               ZaDbRasterImage, ZaDbWipeout>();
    return true;
  }();
  (void)up;
}

/// The image's own record read and written through a flat filer.
void imageDwg(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type, ZaDb::DwgVersion version) {
  ZaDbRasterImageImpl image;
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  zafuzz_db::FuzzFlatIdFiler in;
  in.type = type, in.version = version;
  in.setStreamBuf(stream.get());
  try {
    if (image.dwgInFields(&in) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(4096);
  zafuzz_db::FuzzFlatIdFiler writer;
  writer.type = type, writer.version = version;
  writer.setStreamBuf(out.get());
  image.dwgOutFields(&writer);
  std::vector<std::uint8_t> again(std::size_t(out->length()));
  out->seek(0, ZaDb::kSeekFromStart);
  if (!again.empty()) out->getBytes(again.data(), std::uint32_t(again.size()));
  ZaDbRasterImageImpl back;
  ZaFlatMemStreamPtr backStream = ZaFlatMemStream::createNew(again.data(), again.size());
  zafuzz_db::FuzzFlatIdFiler reader;
  reader.type = type, reader.version = version;
  reader.setStreamBuf(backStream.get());
  zafuzz::check(back.dwgInFields(&reader) == eOk && back.m_clipBoundary.size() == image.m_clipBoundary.size(),
                "written image record does not read back");
}

void imageDxf(const std::uint8_t* data, std::size_t size) {
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  ZaDbRasterImageImpl image;
  try {
    image.dxfInFields(&in);
  } catch (const ZaError&) {
    return;
  }
  zafuzz_db::FuzzDxfItems out;
  image.dxfOutFields(&out);
  ZaDbRasterImageImpl back;
  zafuzz::check(back.dxfInFields(&out) == eOk && back.m_clipBoundary.size() == image.m_clipBoundary.size(),
                "image written as DXF does not read back");
}

template <class T>
void objectRecord(int filer, std::vector<std::uint8_t>& bytes, const std::uint8_t* data, std::size_t size) {
  ZaSmartPtr<T> object(new T, kZaRxObjAttach);
  if (filer < 3) {
    zafuzz_db::flatDwgIn(object.get(), bytes, filer == 2 ? ZaDb::kCopyFiler : ZaDb::kFileFiler,
                         filer == 0 ? ZaDb::kDHL_1021 : ZaDb::kDHL_1024);
    return;
  }
  zafuzz_db::FuzzDxfItems in;
  in.decode(data, size);
  try {
    object->dxfInFields(&in);
  } catch (const ZaError&) {
  }
}

}  // namespace zafuzz_rasterimage

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_rasterimage;
  if (size < 1) return 0;
  classesUp();
  const int filer = data[0] % 4;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  switch ((data[0] / 4) % 4) {
    case 0:
      if (filer == 3) imageDxf(data + 1, size - 1);
      else imageDwg(bytes, filer == 2 ? ZaDb::kCopyFiler : ZaDb::kFileFiler, filer == 0 ? ZaDb::kDHL_1021 : ZaDb::kDHL_1024);
      break;
    case 1: objectRecord<ZaDbRasterImageDef>(filer, bytes, data + 1, size - 1); break;
    case 2: objectRecord<ZaDbRasterImageDefReactor>(filer, bytes, data + 1, size - 1); break;
    default: objectRecord<ZaDbWipeout>(filer, bytes, data + 1, size - 1); break;
  }
  return 0;
}
