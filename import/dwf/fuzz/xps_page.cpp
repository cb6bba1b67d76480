// Fuzz target of the DWFx page decoder: the page's XML, its canvases,
// path data, glyph runs and image brushes (every picture part it names
// reads as a few bytes); only a W2dError or a DwfToolkitError may stop it.
#include <cstddef>
#include <cstdint>

#include "dwf/package/DwfToolkitError.h"
#include "dwf/xps/DwfXpsPage.h"

namespace zafuzz_xps_page {

class NullSink : public KV_DWF_IMPORT::W2dSink {
 public:
  void polyline(const std::vector<KV_DWF_IMPORT::W2dPoint>&, const KV_DWF_IMPORT::W2dRendition&) override {}
  void polygon(const std::vector<std::vector<KV_DWF_IMPORT::W2dPoint>>&, const KV_DWF_IMPORT::W2dRendition&) override {}
  void triangles(const std::vector<KV_DWF_IMPORT::W2dPoint>&, const KV_DWF_IMPORT::W2dRendition&) override {}
  void ellipse(const KV_DWF_IMPORT::W2dPoint&, double, double, double, double, double,
               const KV_DWF_IMPORT::W2dRendition&) override {}
  void text(const KV_DWF_IMPORT::W2dPoint&, const std::wstring&, const KV_DWF_IMPORT::W2dRendition&) override {}
  void image(const KV_DWF_IMPORT::W2dImage& image) override {
    if (!image.file || image.fileSize != 3) __builtin_trap();
  }
};

}  // namespace zafuzz_xps_page

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz_xps_page::NullSink sink;
  const KV_DWF_IMPORT::XpsPartReader parts = [](const std::string&) { return std::vector<std::uint8_t>{1, 2, 3}; };
  try {
    KV_DWF_IMPORT::decodeXpsPage(std::string(reinterpret_cast<const char*>(data), size), sink, parts);
  } catch (const KV_DWF_IMPORT::W2dError&) {
  } catch (const KV_DWF_IMPORT::DwfToolkitError&) {
  }
  return 0;
}
