// Fuzz target of the clipper's polygon text form: any bytes are read as a
// polygon (with and without hole flags), which is then clipped with itself
// into triangle strips and into a polygon that is written back; reading
// must stay bounded by the bytes given.
#include <cstdint>
#include <cstdio>

#include "runtime/testsupport/ZaFuzzSupport.h"
#include "geometry/clip/ZaGePolygonClipper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int holes = 0; holes < 2; ++holes) {
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (!f) return 0;
    gpc_polygon p{0, nullptr, nullptr}, r{0, nullptr, nullptr};
    gpc_read_polygon(f, holes, &p);
    std::fclose(f);
    zafuzz::check(p.num_contours >= 0, "negative contour count");
    std::size_t vertices = 0;
    for (int c = 0; c < p.num_contours; ++c) vertices += std::size_t(p.contour[c].num_vertices);
    zafuzz::check(vertices * 2 <= size + 2, "more vertices than the bytes can hold");
    if (vertices < 2000) {
      gpc_tristrip strips{0, nullptr};
      gpc_tristrip_clip(holes ? GPC_CLIP_DIFF : GPC_CLIP_INT, &p, &p, &strips);
      gpc_free_tristrip(&strips);
      gpc_polygon_clip(holes ? GPC_CLIP_XOR : GPC_CLIP_UNION, &p, &p, &r);
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    gpc_write_polygon(sink, holes, &r);
    if (sink) std::fclose(sink);
    gpc_free_polygon(&r);
    gpc_free_polygon(&p);
  }
  return 0;
}
