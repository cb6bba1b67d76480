// Fuzz target of the W2D stream decoder: any bytes are walked to their end
// or to a W2dError, never further; the geometry goes to a counting sink,
// cut to its viewport.
#include <cstddef>
#include <cstdint>

#include "dwf/w2d/DwfViewportClip.h"
#include "dwf/w2d/DwfW2dReader.h"

namespace zafuzz_w2d_stream {

class CountingSink : public KV_DWF_IMPORT::W2dSink {
 public:
  // Shapes in a viewport are cut to it as the sheet loader cuts them.
  void polyline(const std::vector<KV_DWF_IMPORT::W2dPoint>& p, const KV_DWF_IMPORT::W2dRendition& s) override {
    n += p.size();
    if (s.viewport) n += KV_DWF_IMPORT::dwfClipChain(p, *s.viewport).size();
  }
  void polygon(const std::vector<std::vector<KV_DWF_IMPORT::W2dPoint>>& c, const KV_DWF_IMPORT::W2dRendition& s) override {
    n += c.size();
    if (s.viewport) n += KV_DWF_IMPORT::dwfClipArea(c, *s.viewport).size();
  }
  void triangles(const std::vector<KV_DWF_IMPORT::W2dPoint>& p, const KV_DWF_IMPORT::W2dRendition&) override { n += p.size(); }
  void ellipse(const KV_DWF_IMPORT::W2dPoint&, double, double, double, double, double,
               const KV_DWF_IMPORT::W2dRendition&) override { ++n; }
  void text(const KV_DWF_IMPORT::W2dPoint&, const std::wstring& t, const KV_DWF_IMPORT::W2dRendition&) override { n += t.size(); }
  // Every byte of an embedded picture is read, so a file that reaches past
  // the stream shows.
  void image(const KV_DWF_IMPORT::W2dImage& im) override {
    for (std::size_t i = 0; i < im.fileSize; ++i) n += im.file[i];
  }
  std::size_t n = 0;
};

}  // namespace zafuzz_w2d_stream

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz_w2d_stream::CountingSink sink;
  try {
    KV_DWF_IMPORT::decodeW2d(data, size, sink);
  } catch (const KV_DWF_IMPORT::W2dError&) {
  }
  return 0;
}
