// Benchmark of the software bitmap device: renders the active layout of
// each given drawing at 3000 x 2000 pixels and prints the seconds of the
// render (the read apart), the share of pixels drawn and the peak memory.
//
//     usage: za_bitmap_bench DRAWING...
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/CVXCadCommon.h"
#include "runtime/color/ColorMapping.h"
#include "app/ExDgnHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "runtime/db/DbLib.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zaapp_bitmap_bench {
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a run cannot distort the figure.
double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The share of pixels that differ from white.
double drawnShare(const ZaGsDevice& device) {
  // A device that is no raster image, or one without scan lines, gives a share of 0.0 instead of
  // an error.
  const auto* image = dynamic_cast<const ZaGiRasterImage*>(&device);
  if (!image || !image->scanLines()) return 0.0;
  std::size_t drawn = 0;
  for (std::uint32_t y = 0; y < image->pixelHeight(); ++y)
    for (std::uint32_t x = 0; x < image->pixelWidth(); ++x) {
      // Rows lie scanLineSize() bytes apart, which need not equal three times the width, so the
      // offset is built from it: pixel x = 5 of row y = 2 starts at 2 * scanLineSize() + 15.
      const std::uint8_t* p = image->scanLines() + std::size_t(y) * image->scanLineSize() + 3 * x;
      // Adds 1 when at least one of the three bytes is not 255, so the order of the colour
      // channels does not matter.
      drawn += p[0] != 255 || p[1] != 255 || p[2] != 255;
    }
  return double(drawn) / (double(image->pixelWidth()) * image->pixelHeight());
}

// Gives 0 on success and 1 when a needed object is missing; a ZaError passes through to main,
// which reports it.
int render(CVXPdfExport& services, const char* path) {
  const Clock::time_point read = Clock::now();
  ZaSmartPtr<ZaDbDatabase> db = services.readFile(ZaString(path));
  const double readSeconds = secondsSince(read);
  ZaSmartPtr<ZaGsDevice> device = services.gsBitmapDevice(nullptr, db.get(), 0);
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db.get());
  if (!device || !context || !pe) return std::fprintf(stderr, "%s: no bitmap device\n", path), 1;
  context->setDatabase(db.get(), true);
  // The clock starts after the read and the making of the device, but setting up the views still
  // counts as rendering.
  const Clock::time_point start = Clock::now();
  ZaSmartPtr<ZaGsDevice> helper = pe->setupActiveLayoutViews(device.get(), context.get());
  // The background must stay white: drawnShare() takes every pixel of another colour as drawn.
  helper->setBackgroundColor(0xFFFFFF);
  helper->setLogicalPalette(zacmZevuPalette(0xFFFFFF), 256);
  helper->onSize(ZaGsDCRect{0, 2000, 3000, 0});
  helper->update();
  const double renderSeconds = secondsSince(start);
  // The peak belongs to the whole process, so with several drawings it never falls from one row to
  // the next.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s\tread %.3f s\trender 3000x2000 %.3f s\tdrawn %.4f\tpeak %ld KiB\n", path, readSeconds,
              renderSeconds, drawnShare(*device), usage.ru_maxrss);
  return 0;
}
}  // namespace zaapp_bitmap_bench

int main(int argc, char** argv) {
  zarxInitStaticModuleMap(zaAppStaticModuleMap());
  CVXPdfExport services;
  zaInitialize(&services);
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    try {
      // Or-ing the results lets the remaining drawings run after a failure while the exit code
      // still ends as 1.
      status |= zaapp_bitmap_bench::render(services, argv[i]);
    } catch (const ZaError& error) {
      std::fprintf(stderr, "%s: %s\n", argv[i], (const char*)error.description());
      status = 1;
    }
  }
  zaUninitialize();
  return status;
}
