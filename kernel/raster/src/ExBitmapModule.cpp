/*
 * Renders drawings into bitmaps, hands the picture out as a raster image at the device's depth and
 * lists the devices' settings in property maps. The depth and background are set first, then
 * update renders, and rasterImage or the property descriptor that calls it returns the picture.
 * Above 24 bits update builds that picture itself, recovering alpha from two renderings if the
 * background is not opaque, and keeps it in m_image. At 24 bits the device is its own picture, and
 * at lower depths each request converts it to a palette.
 */
#include "raster/ExBitmapModule.h"

#include <algorithm>

#include "gi/vectorizer/GiRasterWrappers.h"
#include "raster/RasterProcessingServices.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace {
// Free functions, because ZaTypedPropDesc takes its getter and setter as template arguments; the
// Device parameter lets one pair serve both device classes.
template <class Device>
bool getSoftwareHLR(const Device& d) { return d.softwareHLR(); }
template <class Device>
void putSoftwareHLR(Device& d, bool v) { d.setSoftwareHLR(v); }
template <class Device>
bool getPrecision(const Device& d) { return d.precisionMode(); }
template <class Device>
void putPrecision(Device& d, bool v) { d.setPrecisionMode(v); }
std::int32_t getBits(const ExBitmapDevice& d) { return d.bitsPerPixel(); }
void putBits(ExBitmapDevice& d, std::int32_t v) { d.setBitsPerPixel(v); }

template <class Device>
using SoftwareHLRDesc = ZaTypedPropDesc<Device, bool, getSoftwareHLR<Device>, putSoftwareHLR<Device>>;
template <class Device>
using PrecisionDesc = ZaTypedPropDesc<Device, bool, getPrecision<Device>, putPrecision<Device>>;
using BitsDesc = ZaTypedPropDesc<ExBitmapDevice, std::int32_t, getBits, putBits>;

// The picture at the device's depth; a raster image put here is ignored.
class RasterImageDesc : public ZaRxPropDesc {
 public:
  // The argument is there because enter passes the property name to each descriptor it creates;
  // name() answers with its own constant.
  explicit RasterImageDesc(const wchar_t*) {}
  ZaString name() const override { return ZaString(L"RasterImage"); }
  ZaRxObjectPtr prop_get(const ZaRxObject* object) const override {
    ZaSmartPtr<ZaGiRasterImage> image = zaDevicePropsTarget<ExBitmapDevice>(const_cast<ZaRxObject*>(object)).rasterImage();
    return ZaRxObjectPtr(image.get());
  }
  // Null fails the cast too and raises the same exception, with an empty class name.
  void prop_put(ZaRxObject*, ZaRxObject* value) override {
    if (!dynamic_cast<ZaGiRasterImage*>(value))
      throw ZaError_NotThatKindOfClass(value && value->isA() ? value->isA()->name() : ZaString(),
                                       ZaString(L"ZaGiRasterImage"));
  }
};

template <class Desc>
void enter(ZaRxDictionary* map, const wchar_t* name) {
  ZaRxObjectPtr desc = ZaRxObjectImpl<Desc, ZaRxObject>::createObject(name);
  map->putAt(ZaString(name), desc.get());
}

// Blue, green, red, 0 quads of the sixteen-colour palette.
const std::uint8_t kSixteen[16][3] = {{0, 0, 0},     {0, 0, 128},   {0, 0, 255},   {255, 0, 255},
                                      {128, 128, 0}, {0, 128, 0},   {0, 255, 0},   {255, 255, 0},
                                      {128, 0, 0},   {128, 0, 128}, {255, 0, 0},   {192, 192, 192},
                                      {128, 128, 128}, {0, 128, 128}, {0, 255, 255}, {255, 255, 255}};

// Truncates rather than rounds: 0.5 gives 127.
std::uint8_t clampUnit(float v) { return std::uint8_t(255.0f * std::clamp(v, 0.0f, 1.0f)); }

// The alpha of one pixel from its pictures over black (k) and over white
// (onWhite), the background `b` put under what is not opaque.
ZaGiPixelBGRA32 unmix(const ZaGiPixelBGRA32& black, const std::uint8_t* onWhite, std::uint32_t b) {
  float k[3] = {black.blue() / 255.0f, black.green() / 255.0f, black.red() / 255.0f};
  float d[3];
  // A pixel of colour C and alpha a shows C*a over black and C*a + (1 - a) over white, so each
  // difference is 1 - a. Red 128 over black and 255, 127, 127 over white differ by 127/255 in each
  // channel, so a is about 0.5 and the colour divides back to full red.
  for (int i = 0; i < 3; ++i) d[i] = onWhite[i] / 255.0f - k[i];
  const float dMax = std::max({d[0], d[1], d[2]}), dMin = std::min({d[0], d[1], d[2]});
  float a = 1.0f;
  // A difference of 1 means nothing was drawn here. The colour is zeroed because dividing it by an
  // alpha of 0 is impossible.
  if (std::abs(dMax - 1.0f) <= 1e-10f) {
    a = 0.0f, k[0] = k[1] = k[2] = 0.0f;
  } else if (!(std::abs(dMin) <= 1e-10f)) {
    a = 1.0f - (d[0] + d[1] + d[2]) / 3.0f;
    if (a <= 1e-10f) a = 0.0f, k[0] = k[1] = k[2] = 0.0f;
    else for (float& c : k) c /= a;
  }
  const float m = 1.0f - a;
  // The background word holds red in its lowest byte and blue in bits 16 to 23, while k starts
  // with blue.
  k[0] += m * float((b >> 16) & 0xFF) / 255.0f;
  k[1] += m * float((b >> 8) & 0xFF) / 255.0f;
  k[2] += m * float(b & 0xFF) / 255.0f;
  a += m * float(b >> 24) / 255.0f;
  return ZaGiPixelBGRA32(clampUnit(k[2]), clampUnit(k[1]), clampUnit(k[0]), clampUnit(a));
}
}  // namespace

// The map is built on the first call and then shared by all devices of this class, so it must not
// hold anything that belongs to one device.
ZaRxDictionaryPtr ExBitmapDevice::propertiesInfo() const {
  static const ZaRxDictionaryPtr info = newPropertiesInfo();
  return info;
}

void ExBitmapDevice::generatePropMap(ZaRxDictionary* map) const {
  ZaCommonDeviceProps::generatePropMap(map);
  enter<RasterImageDesc>(map, L"RasterImage");
  enter<BitsDesc>(map, L"BitPerPixel");
  enter<SoftwareHLRDesc<ExBitmapDevice>>(map, L"EnableSoftwareHLR");
  enter<PrecisionDesc<ExBitmapDevice>>(map, L"PrecisionMode");
}

ZaRxDictionaryPtr ExBitmap2ScreenDevice::propertiesInfo() const {
  static const ZaRxDictionaryPtr info = newPropertiesInfo();
  return info;
}

void ExBitmap2ScreenDevice::generatePropMap(ZaRxDictionary* map) const {
  ZaCommonDeviceProps::generatePropMap(map);
  enter<SoftwareHLRDesc<ExBitmap2ScreenDevice>>(map, L"EnableSoftwareHLR");
  enter<PrecisionDesc<ExBitmap2ScreenDevice>>(map, L"PrecisionMode");
}

void ExBitmapDevice::update(ZaGsDCRect* updatedRect) {
  const std::uint32_t background = getBackgroundColor();
  // One rendering over an opaque background is enough, since every pixel then ends up opaque.
  const bool twoPasses = m_bitsPerPixel == 32 && (background >> 24) != 0xFF;
  if (twoPasses) setBackgroundColor(0xFF000000);
  ZaGsBitmapVectorizeDevice::update(updatedRect);
  // Up to 24 bits the base class's rendering is all that is needed; rasterImage works from it on
  // request.
  if (m_bitsPerPixel <= 24) return;
  const std::uint32_t w = pixelWidth(), h = pixelHeight();
  m_bgra.resize(std::size_t(w) * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t* p = pixelAt(x, y);
      m_bgra[std::size_t(y) * w + x] = ZaGiPixelBGRA32(p[2], p[1], p[0], 255);
    }
  if (twoPasses) {
    // The second rendering replaces what pixelAt returns, so the one over black survives only in
    // m_bgra, which must be filled before this point.
    setBackgroundColor(0xFFFFFFFF);
    ZaGsBitmapVectorizeDevice::update(updatedRect);
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        ZaGiPixelBGRA32& entry = m_bgra[std::size_t(y) * w + x];
        entry = unmix(entry, pixelAt(x, y), background);
      }
    // The caller's background comes back only after both renderings; unmix gets it from the local
    // copy meanwhile.
    setBackgroundColor(background);
  }
  m_header.setImage(w, h, m_bgra.empty() ? nullptr : m_bgra.data());
  ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImageBGRA32Holder::createObject(&m_header, TransparencyMode(2));
  // Above 24 bits rasterImage returns this object, so it shows the state of the last update and
  // not of later setting changes.
  m_image = image->changeImageSource(kFromBitmapDevice, nullptr);
}

namespace {
/// The palette of a picture below 24 bits as blue, green, red, 0 quads,
/// and the depth its indices pack into: the logical palette (up to 256
/// colours) above 4 bits, the sixteen colours from 2 to 4, black and
/// white below.
std::uint32_t pictureDepthAndPalette(const ZaGsBaseVectorizeDevice& device, std::uint32_t bitsPerPixel,
                                     std::vector<std::uint8_t>& palette) {
  // Depths from 5 to 23 all end up here, so a 16-bit device also gives an 8-bit paletted picture.
  if (bitsPerPixel > 4) {
    int count = 0;
    const std::uint32_t* colors = device.getLogicalPalette(count);
    for (int i = 0; i < std::min(count, 256); ++i)
      palette.insert(palette.end(), {std::uint8_t(colors[i] >> 16), std::uint8_t(colors[i] >> 8),
                                     std::uint8_t(colors[i]), 0});
    // A device without a logical palette still gets one black entry, so the description has a
    // colour to map to.
    if (palette.empty()) palette = {0, 0, 0, 0};
    return 8;
  }
  if (bitsPerPixel >= 2) {
    for (const auto& c : kSixteen) palette.insert(palette.end(), {c[0], c[1], c[2], 0});
    return 4;
  }
  palette = {0, 0, 0, 0, 255, 255, 255, 0};
  return 1;
}
}  // namespace

ZaSmartPtr<ZaGiRasterImage> ExBitmapDevice::rasterImage() const {
  if (m_bitsPerPixel > 24) return m_image;
  const ZaGiRasterImage& self = *this;
  // The device itself is returned, not a copy, so a later update changes the picture the caller
  // holds.
  if (m_bitsPerPixel == 24) return ZaSmartPtr<ZaGiRasterImage>(&self);
  // Depths between the packable ones take the next that holds the palette.
  ZaRasterImageImpl::Fields desc;
  desc.width = pixelWidth(), desc.height = pixelHeight(), desc.alignment = scanLinesAlignment();
  desc.depth = pictureDepthAndPalette(*this, m_bitsPerPixel, desc.palette);
  // Four bytes an entry: the sixteen colours make 64 bytes, hence 16.
  desc.numColors = std::uint32_t(desc.palette.size() / 4);
  // Matches the blue, green, red, 0 order in which the palette was filled.
  desc.format.setBGRA();
  ZaSmartPtr<ZaRasterImageImpl> description = ZaRxObjectImpl<ZaRasterImageImpl>::createObject(std::move(desc));
  description->setImageSource(kFromBitmapDevice);
  // Brightness and contrast of 50 and a fade of 0 leave the colours alone, so the only change is
  // mapping each pixel to the nearest palette entry. A 3-bit device, for example, gives 4-bit
  // indices into the sixteen colours.
  return self.convert(false, 50, 50, 0, 0, false, false, false, description.get(), false);
}

// This device has no picture or depth property; those belong to the one from
// createBitmapDeviceObject.
ZaRxObjectPtr BitmapModule::createDeviceObject() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ExBitmap2ScreenDevice, ZaGsDevice>::createObject().get());
}

ZaRxObjectPtr BitmapModule::createBitmapDeviceObject() {
  return ZaRxObjectPtr(ZaRxObjectImpl<ExBitmapDevice, ZaGsDevice>::createObject().get());
}

ZaSmartPtr<ZaGsView> BitmapModule::createViewObject() {
  return ZaRxObjectImpl<ExGsBitmapVectorizeView, ZaGsView>::createObject();
}

ZaRxModule* zarxCreateModuleObject_For_BitmapModule(const ZaString& moduleName) {
  return ZaRxStaticModule<BitmapModule>::createModule(moduleName);
}
