// Fuzz target of the DWG readers of geometry records: the first byte picks
// the file version, the second the record (the tagged optional curve, the
// matrix, a line, the hatch edges); the rest is the record as the DWG bit stream of a file
// carries it.
#include <cstdint>

#include "entities/hatch/ZaDbGeEdgesDwgIO.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "entities/common/ZaGeDwgIO.h"
#include "geometry/arcs/ZaGeEllipArc2d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeCurve3d.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class GeFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

void geFuzzRead(std::uint8_t which, ZaDbDwgFiler* f) {
  switch (which % 6) {
    case 0: {
      ZaSharedPtr<ZaGeCurve3d> curve;
      ZaGeDwgIO::loadGeCurve3d(f, curve);
      break;
    }
    case 1: {
      ZaGeMatrix3d m;
      ZaGeDwgIO::inFields(f, m);
      break;
    }
    case 2: {
      ZaGeLine3d line;
      ZaGeDwgIO::inFields(f, line);
      break;
    }
    case 3: {
      ZaGeLineSeg2d segment;
      ZaDbGeEdgesDwgIO::inFields(f, segment);
      break;
    }
    case 4: {
      ZaGeCircArc2d arc;
      ZaDbGeEdgesDwgIO::inFields(f, arc);
      break;
    }
    default: {
      ZaGeEllipArc2d arc;
      ZaDbGeEdgesDwgIO::inFields(f, arc);
      break;
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 2) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1027};
  ZaBinaryData bytes;
  for (std::size_t i = 2; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<GeFuzzStreamBase> stream;
  stream.version = versions[data[0] % 3];
  stream.openR(&bytes);
  try {
    geFuzzRead(data[1], &stream);
  } catch (const ZaError&) {
  }
  return 0;
}
