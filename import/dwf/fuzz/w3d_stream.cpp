// Fuzz target of the W3D decoder: the header, the inflation under its
// bound, the opcode walk and the shells' edgebreaker faces; only a
// W3dError may stop it.
#include <cstddef>
#include <cstdint>

#include "dwf/w3d/DwfW3dReader.h"

namespace zafuzz_w3d_stream {

class NullSink : public KV_DWF_IMPORT::W3dSink {
 public:
  void openSegment(const std::string&) override {}
  void closeSegment() override {}
  void includeSegment(const std::string&) override {}
  void modellingMatrix(const std::array<double, 16>&) override {}
  void colourRgb(std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t) override {}
  void visibility(std::uint32_t, std::uint32_t) override {}
  void line(const KV_DWF_IMPORT::W3dPoint&, const KV_DWF_IMPORT::W3dPoint&) override {}
  void circle(bool, const KV_DWF_IMPORT::W3dPoint&, const KV_DWF_IMPORT::W3dPoint&, const KV_DWF_IMPORT::W3dPoint&) override {}
  void ellipse(bool, const KV_DWF_IMPORT::W3dPoint&, const KV_DWF_IMPORT::W3dPoint&, const KV_DWF_IMPORT::W3dPoint&,
               double, double) override {}
  void nurbsCurve(int, const std::vector<KV_DWF_IMPORT::W3dPoint>&, const std::vector<double>&,
                  const std::vector<double>&) override {}
  // Faces name only the shell's own points.
  void shell(const std::vector<KV_DWF_IMPORT::W3dPoint>& points,
             const std::vector<KV_DWF_IMPORT::W3dTriangle>& faces) override {
    for (const auto& t : faces)
      for (std::int32_t v : t)
        if (v < 0 || std::size_t(v) >= points.size()) __builtin_trap();
  }
};

}  // namespace zafuzz_w3d_stream

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz_w3d_stream::NullSink sink;
  try {
    KV_DWF_IMPORT::decodeW3d(data, size, sink);
  } catch (const KV_DWF_IMPORT::W3dError&) {
  }
  return 0;
}
