// The dialogue of "bmpout" and "bmpoutbg" and the render behind it: what to
// export, depth, size, plot generation, background and file, then the
// active layout drawn by the host's bitmap device and saved by the raster
// services.
#include "raster/export/RasterExportCmd.h"

#include <cmath>

#include "database/gicontext/ZaGiDefaultContext.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbBasePEs.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "runtime/color/ZaCmColorBase.h"
#include "runtime/ed/EdException.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"
#include "runtime/rx/ZaError.h"

namespace KV_RASTER_EXPORT {
namespace rasterexport {

// Runs an image export from the first question to the saved file. The command's execute gathers
// the database, bitmap device and raster services, has ask fill an Answers, takes the background
// word from getBackgroundColor, and asks for a path with the filter built from the raster
// services' types. Only with a path does render set up the layout on the device, frame it, draw it
// and read the picture back for saving. One rectangle runs through render, frame and fitToExtents
// by reference, so a width changed while framing becomes the size of the picture.
enum What { kActiveView = 0, kExtents = 1, kFitToExtents = 2 };

/// The answers of the dialogue, used as given.
struct Answers {
  int what = kActiveView;
  int bitsPerPixel = 24;
  int width = 2000;
  int height = 2000;
  bool plotGeneration = false;
};

// The questions come in a fixed order, one per field. The keyword list must stay in the order of
// What, since the returned index is stored and later compared with its values.
Answers ask(ZaEdUserIO& io) {
  Answers a;
  a.what = io.requestKeyword(ZaString(L"What to export? [ActiveView/Extents/FitToExtents]"),
                             ZaString(L"ActiveView Extents FitToExtents"), 0, 0, nullptr);
  a.bitsPerPixel = io.requestInt(ZaString(L"BitPerPixel <24>:"), 0, 24, ZaString(), nullptr);
  a.width = io.requestInt(ZaString(L"Bitmap width <2000>:"), 0, 2000, ZaString(), nullptr);
  a.height = io.requestInt(ZaString(L"Bitmap height <2000>:"), 0, 2000, ZaString(), nullptr);
  // OFF is index 0 and ON index 1, so any index but 0 turns plot generation on.
  a.plotGeneration = io.requestKeyword(ZaString(L"PlotGeneration [OFF/ON] "), ZaString(L"OFF ON"), 1, 0, nullptr) != 0;
  return a;
}

/// The drawing's file name without its extension: cut at the last "." of
/// the whole path when it stands past the first character.
ZaString defaultName(const ZaString& path) {
  const int dot = path.reverseFind(L'.');
  return dot > 0 ? path.left(dot) : path;
}

}  // namespace rasterexport

// Builds "description|*.ext|" pairs closed by one more bar. defaultExt is written only when a png
// type is met; otherwise the caller's value stays.
ZaString zaRasterExportFilter(const ZaRxRasterServices& raster, ZaString& defaultExt) {
  ZaString filter;
  const ZaUInt32Array types = raster.getRasterImageTypes();
  for (std::uint32_t i = 0; i < types.length(); ++i) {
    ZaString description;
    ZaString extension = raster.mapTypeToExtension(types[i], &description);
    // A type without an extension can give no file pattern, so it gets no entry.
    if (extension.isEmpty()) continue;
    extension.makeLower();
    // The dot goes because the pattern adds its own: ".PNG" becomes "png" and then "*.png".
    extension.remove(L'.');
    if (extension == ZaString(L"png")) defaultExt = extension;
    // A type without a description gets one from its extension: "png" gives "PNG (*.png)", and the
    // whole entry reads "PNG (*.png)|*.png|".
    if (description.isEmpty()) {
      ZaString upper = extension;
      upper.makeUpper();
      description = upper + ZaString(L" (*.") + extension + ZaString(L")");
    }
    filter += description + ZaString(L"|*.") + extension + ZaString(L"|");
  }
  if (filter.isEmpty()) filter = ZaString(L"Windows Bitmap Files (*.bmp)|*.bmp|");
  return filter + ZaString(L"|");
}

namespace rasterexport {

ZaSmartPtr<ZaRxRasterServices> rasterServices() {
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(ZaString(L"RxRasterServices"), false);
  ZaSmartPtr<ZaRxRasterServices> raster = ZaRxRasterServices::cast(module.get());
  // A module that did not load and one of another class both end here; the error carries a null
  // class for the first.
  if (!raster) throw ZaError_NotThatKindOfClass(module ? module->isA() : nullptr, ZaRxRasterServices::desc());
  return raster;
}

// The returned reference points into the object held by holder, so the caller must keep holder
// alive, and not refill it, while using the reference.
ZaRxDictionary& propertiesOf(ZaGsDevice& device, ZaRxObjectPtr& holder) {
  holder = device.properties();
  auto* properties = dynamic_cast<ZaRxDictionary*>(holder.get());
  if (!properties) throw ZaError_NotThatKindOfClass(holder ? holder->isA() : nullptr, ZaRxDictionary::desc());
  return *properties;
}

ZaGsDCRectDouble asDouble(const ZaGsDCRect& r) {
  return ZaGsDCRectDouble{double(r.m_minX), double(r.m_minY), double(r.m_maxX), double(r.m_maxY)};
}

/// FitToExtents: the rectangle keeps its height and takes the width the
/// layout's extents ask for; the view shows those extents without margin.
void fitToExtents(ZaDbBaseDatabasePE& pe, ZaRxObject* db, ZaGsDevice& device, ZaGsDCRect& rect) {
  ZaRxObjectPtr layout = pe.openObject(pe.currentLayoutId(db));
  ZaSmartPtr<ZaDbBaseLayoutPE> layoutPE = ZaDbBaseLayoutPE::cast(layout.get());
  if (!layoutPE) throw ZaError_NotThatKindOfClass(layout ? layout->isA() : nullptr, ZaDbBaseLayoutPE::desc());
  device.onSize(rect);
  ZaGeExtents3d extents(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  layoutPE->getGeomExtents(layout.get(), extents);
  const ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  // The rectangle is {0, height, width, 0}, so m_minY holds the picture's height. Extents 30 wide
  // and 20 high at height 2000 give 30 / 20 * 2000 = 3000.
  const double width = (hi.x - lo.x) / (hi.y - lo.y) * double(rect.m_minY);
  // Flat extents give no width to take: the answered one stays.
  if (std::isfinite(width) && std::fabs(width) < 2147483648.0) rect.m_maxX = std::int64_t(width);
  ZaGeBoundBlock3d box(lo, hi);
  pe.zoomToExtents(asDouble(rect), &device, db, box, 4, nullptr);
}

// The active view needs no step here and keeps the view as the layout set-up left it. kExtents
// zooms with an empty box and leaves the rectangle alone; only kFitToExtents may change its width.
void frame(int what, ZaDbBaseDatabasePE& pe, ZaRxObject* db, ZaGsDevice& device, ZaGsDCRect& rect) {
  if (what == kExtents) {
    ZaGeBoundBlock3d none;
    pe.zoomToExtents(asDouble(rect), &device, db, none, 0, nullptr);
  } else if (what == kFitToExtents) {
    fitToExtents(pe, db, device, rect);
  }
}

/// Renders the active layout as the answers say and returns the picture.
ZaSmartPtr<ZaGiRasterImage> render(ZaDbBaseDatabasePE& pe, ZaRxObject* db, ZaSmartPtr<ZaGsDevice> device,
                                   const Answers& a, std::uint32_t background) {
  // The bottom edge comes first: y runs down on the device, so m_minY is the height and m_maxY is
  // 0.
  ZaGsDCRect rect{0, a.height, a.width, 0};
  ZaSmartPtr<ZaGiDefaultContext> context = pe.createGiContext(db);
  ZaSmartPtr<ZaGsDevice> laidOut = pe.setupActiveLayoutViews(device.get(), context.get());
  // From here on the layout's device, when one is returned, stands in for the bitmap device, and
  // properties, size and update all go to it.
  if (laidOut) device = laidOut;
  frame(a.what, pe, db, *device, rect);
  ZaRxObjectPtr holder;
  // The depth must be set before RasterImage is read below, because the device hands out its
  // picture at the depth this property holds.
  propertiesOf(*device, holder).putAt(ZaString(L"BitPerPixel"), ZaRxVariantValue(std::uint32_t(a.bitsPerPixel)).get());
  context->setPlotGeneration(a.plotGeneration);
  pe.setupPalette(device.get(), context.get(), nullptr, background);
  // Sizing waits until after framing, since FitToExtents may have changed the width in rect.
  device->onSize(rect);
  device->update(nullptr);
  ZaRxObjectPtr value = propertiesOf(*device, holder).getAt(ZaString(L"RasterImage"));
  ZaSmartPtr<ZaGiRasterImage> image = ZaGiRasterImage::cast(value.get());
  if (!image) throw ZaError_NotThatKindOfClass(value ? value->isA() : nullptr, ZaGiRasterImage::desc());
  return image;
}

}  // namespace rasterexport

// The module removes its commands by this group and the global name, so a change here must be made
// there too.
ZaString _bmpout_cmd::groupName() const { return ZaString(L"EXPORTS"); }
ZaString _bmpout_cmd::globalName() const { return ZaString(L"bmpout"); }
// Zero carries no flag byte, which leaves the choice of background to the palette set-up.
std::uint32_t _bmpout_cmd::getBackgroundColor(ZaEdUserIO&) const { return 0; }

void _bmpout_cmd::execute(ZaEdCommandContext* context) {
  using namespace rasterexport;
  ZaRxObject* db = context->commandDatabase();
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db);
  if (!db || !pe) throw ZaError(eNoDatabase);
  ZaEdUserIO& io = *context->commandUserIO();
  ZaDbBaseHostAppServices* host = pe->appServices(db);
  // The device and the raster services are obtained before the first question, so a host lacking
  // either fails before the user has answered anything.
  ZaSmartPtr<ZaGsDevice> device = host ? host->gsBitmapDevice(nullptr, nullptr, 0) : ZaSmartPtr<ZaGsDevice>();
  if (!device) throw ZaError(eNotApplicable);
  ZaSmartPtr<ZaRxRasterServices> raster = rasterServices();
  const Answers answers = ask(io);
  const std::uint32_t background = getBackgroundColor(io);
  ZaString defaultExt;
  const ZaString filter = zaRasterExportFilter(*raster, defaultExt);
  const ZaString path = io.getFilePath(ZaString(L"Enter file name to save image:"), 3, ZaString(L"Save image"),
                                       defaultExt, defaultName(pe->getFilename(db)), filter, ZaString(), nullptr);
  // An empty path ends the command before anything is rendered.
  if (path.isEmpty()) return;
  ZaSmartPtr<ZaGiRasterImage> image = render(*pe, db, device, answers, background);
  raster->saveRasterImage(image.get(), path, nullptr);
}

ZaString _bmpoutbg_cmd::groupName() const { return ZaString(L"EXPORTS"); }
ZaString _bmpoutbg_cmd::globalName() const { return ZaString(L"bmpoutbg"); }

// An empty answer takes the white the prompt offers. It carries the flag
// byte: a word without it asks the palette set-up for the layout's own
// background, which is black in model space.
std::uint32_t _bmpoutbg_cmd::getBackgroundColor(ZaEdUserIO& io) const {
  constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
  // An empty answer can arrive as a null colour or as an exception; both give white.
  try {
    ZaSharedPtr<ZaCmColorBase> color = io.getCmColor(ZaString(L"Specify background color <255, 255, 255>:"),
                                                     int(0x80000000u), nullptr, ZaString(), nullptr);
    if (color.isNull()) return kWhite;
    // Red sits in the low byte, blue in the third: 255, 128, 0 gives 0xFF0080FF.
    return 0xFF000000u + std::uint32_t(color->blue()) * 65536u + std::uint32_t(color->green()) * 256u + color->red();
  } catch (const ZaEdEmptyInput&) {
    return kWhite;
  }
}

}  // namespace KV_RASTER_EXPORT
