// Fuzz target of the embedded images: the first byte chooses the input
// (a TIFF file whose single tile is taken, the data object's record or the
// definition's record through a DWG file or copy filer); the rest is the
// input. Reading ends or fails with an error; a tile that reads is written
// as a TIFF again and read back to the same bytes.
#include <cstdint>
#include <vector>

#include "database/embimage/AECIDbEmbeddedImageData.h"
#include "database/embimage/AECIDbEmbeddedRasterImage.h"
#include "database/testsupport/FuzzFlatIdFiler.h"
#include "database/object/ZaResBuf.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace zafuzz_embimage {

void classesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zafuzz_db::registerClasses<ZaDbObject, ZaResBuf, ZaDbFiler, ZaDbDwgFiler, ZaDbDxfFiler, ZaFlatFiler,
                               ZaDbRasterImageDef, AECIDbEmbeddedRasterImageDef, AECIDbEmbeddedImageData>();
    return true;
  }();
  (void)up;
}

void tiffTile(std::vector<std::uint8_t>& bytes) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaEmbeddedTiffTile tile;
  try {
    tile = zadbReadEmbeddedTiffTile(*stream);
  } catch (const ZaError&) {
    return;
  }
  ZaSmartPtr<AECIDbEmbeddedImageData> data(new AECIDbEmbeddedImageData, kZaRxObjAttach);
  data->setImageRawData(tile.bytes, tile.properties);
  ZaSmartPtr<ZaStreamBuf> file = data->getRasterImage();
  zafuzz::check(!file.isNull(), "a read tile gives no TIFF file");
  const ZaEmbeddedTiffTile again = zadbReadEmbeddedTiffTile(*file);
  zafuzz::check(again.bytes == tile.bytes && again.properties.width == tile.properties.width,
                "a written TIFF does not read back to its tile");
}

template <class T>
void record(std::vector<std::uint8_t>& bytes, ZaDb::FilerType type) {
  ZaSmartPtr<T> object(new T, kZaRxObjAttach);
  zafuzz_db::flatDwgIn(object.get(), bytes, type, ZaDb::kDHL_1027);
}

}  // namespace zafuzz_embimage

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zafuzz_embimage;
  if (size < 1) return 0;
  classesUp();
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  const ZaDb::FilerType type = (data[0] & 1) ? ZaDb::kCopyFiler : ZaDb::kFileFiler;
  switch ((data[0] / 2) % 3) {
    case 0: tiffTile(bytes); break;
    case 1: record<AECIDbEmbeddedImageData>(bytes, type); break;
    default: record<AECIDbEmbeddedRasterImageDef>(bytes, type); break;
  }
  return 0;
}
