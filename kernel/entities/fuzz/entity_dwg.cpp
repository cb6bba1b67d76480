// Fuzz target of the DWG readers of the curve entities' own fields: the
// first byte picks the file version, the second the class; the rest is the
// class's fields as the DWG bit stream of a file carries them. A read either succeeds or ends
// in a ZaError; nothing is sized by a count before its data is read.
#include <cstdint>

#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbCircle.h"
#include "entities/curves/ZaDbEllipse.h"
#include "entities/curves/ZaDbFace.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "entities/curves/ZaDbTrace.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class EntFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

/// Reads one record's own fields (the common entity data is the entity
/// base's) into a fresh record of the class `which` picks.
void entFuzzRead(std::uint8_t which, ZaDbDwgFiler* f) {
  switch (which % 8) {
    case 0: ZaDbLineImpl().dwgInLine(f, ZaDbObjectId()); break;
    case 1: ZaDbCircleImpl().dwgInCircle(f, ZaDbObjectId()); break;
    case 2: ZaDbArcImpl().dwgInArc(f, ZaDbObjectId()); break;
    case 3: ZaDbEllipseImpl().dwgInEllipse(f, nullptr); break;
    case 4: ZaDbFaceImpl().dwgInFace(f); break;
    case 5: ZaDbTraceImpl().dwgInTrace(f, ZaDbObjectId()); break;
    case 6: ZaDbSolidImpl().dwgInTrace(f, ZaDbObjectId()); break;
    default: {
      ZaDbPolylineImpl p;
      p.dwgInFields(f, true, ZaDbObjectId());
      zafuzz::check(p.numVerts() >= 2, "a file read leaves fewer than two vertices");
      break;
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  if (size < 2) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1024};
  ZaBinaryData bytes;
  for (std::size_t i = 2; i < size; ++i) bytes.append(data[i]);
  ZaStaticRxObject<EntFuzzStreamBase> stream;
  stream.version = versions[data[0] % 3];
  stream.openR(&bytes);
  try {
    entFuzzRead(data[1], &stream);
  } catch (const ZaError&) {
  }
  return 0;
}
