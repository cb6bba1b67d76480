// The preview a save stores with a drawing: the one it holds, made anew
// through the host's bitmap device when the host has one.
#include <cstring>

#include "runtime/color/ColorMapping.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxVariant.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "runtime/rx/ZaError.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaGsLayoutHelper.h"

namespace zadbio_thumbnail {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::size_t kHeaderDataSize = 80;

void put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(value >> (8 * i));
}

/// The device's property dictionary; null when it has none.
ZaRxDictionary* propertiesOf(ZaGsDevice& device, ZaRxObjectPtr& holder) {
  holder = device.properties();
  return dynamic_cast<ZaRxDictionary*>(holder.get());
}

/// The bitmap without file header of `image`: the information header, the
/// palette and the rows as the image gives them, each padded to four bytes.
std::vector<std::uint8_t> dibOf(const ZaGiRasterImage& image) {
  const std::uint32_t height = image.pixelHeight(), given = image.scanLineSize();
  const std::uint64_t line = (std::uint64_t(given) + 3) / 4 * 4;
  const std::uint32_t pal = image.paletteDataSize();
  std::vector<std::uint8_t> dib(std::size_t(kInfoHeaderSize + pal + line * height), 0);
  put32(&dib[0], kInfoHeaderSize);
  put32(&dib[4], image.pixelWidth());
  put32(&dib[8], height);
  dib[12] = 1;
  dib[14] = std::uint8_t(image.colorDepth()), dib[15] = std::uint8_t(image.colorDepth() >> 8);
  if (pal) image.paletteData(&dib[kInfoHeaderSize]);
  if (height == 0) return dib;
  std::uint8_t* rows = &dib[kInfoHeaderSize + pal];
  if (line == given) {
    image.scanLines(rows, 0, height);
    return dib;
  }
  std::vector<std::uint8_t> tight(std::size_t(given) * height);
  image.scanLines(tight.data(), 0, height);
  for (std::uint32_t y = 0; y < height; ++y) std::memcpy(rows + line * y, &tight[std::size_t(given) * y], given);
  return dib;
}

/// The image the device renders of the active layout of `db` at
/// `width` x `height`, 8 bits per pixel on white; null without one.
ZaSmartPtr<ZaGiRasterImage> render(ZaDbDatabase* db, ZaGsDevice* device, std::uint32_t width, std::uint32_t height) {
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  if (!context) throw ZaError(eNotInitializedYet);
  context->setDatabase(db, true);
  ZaSmartPtr<ZaGsDevice> helper(ZaDbGsManager::setupActiveLayoutViews(device, context.get()).get());
  if (!helper) return {};
  context->setPaletteBackground(kWhite);
  helper->setBackgroundColor(kWhite);
  helper->setLogicalPalette(zacmZevuPalette(kWhite), 256);
  helper->onSize(ZaGsDCRect{0, std::int64_t(height), std::int64_t(width), 0});
  ZaRxObjectPtr holder;
  if (ZaRxDictionary* properties = propertiesOf(*helper, holder))
    properties->putAt(L"BitPerPixel", ZaRxVariantValue(std::uint32_t(8)).get());
  helper->update();
  ZaRxDictionary* properties = propertiesOf(*helper, holder);
  if (!properties || !properties->has(L"RasterImage")) return {};
  ZaRxObjectPtr value = properties->getAt(L"RasterImage");
  if (!value) return {};
  ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImage::cast(value.get());
  if (!image) throw ZaError_NotThatKindOfClass(value->isA(), ZaGiRasterImage::desc());
  return image;
}

}  // namespace zadbio_thumbnail

ZaThumbnailImage* zadbGetThumbnailImage(ZaDbDatabase* db) {
  using namespace zadbio_thumbnail;
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  ZaThumbnailImage& thumbnail = impl->thumbnail();
  const bool held = thumbnail.hasBmp() || thumbnail.hasWmf() || thumbnail.hasPng();
  if (held && impl->retainOriginalThumbnailBitmap()) return &thumbnail;
  ZaDbBaseHostAppServices* host = impl->appServices();
  auto* drawingHost = dynamic_cast<ZaDbHostAppServices*>(host);
  std::uint32_t width = 0, height = 0;
  if (drawingHost) drawingHost->getThumbSize(width, height);
  ZaSmartPtr<ZaGsDevice> device;
  if (host) device = host->gsBitmapDevice(nullptr, db, ZaDbHostAppServices::kThumbnailDeviceFlag);
  // Without a device the preview held stays whole: nothing replaces it.
  if (!device) return &thumbnail;
  ZaSmartPtr<ZaGiRasterImage> image = render(db, device.get(), width, height);
  if (!image) return &thumbnail;
  thumbnail.bmp = dibOf(*image);
  thumbnail.png.clear();
  thumbnail.header.assign(kHeaderDataSize, 0);
  return &thumbnail;
}
