// Fuzz target of the MPolygon's record readers: the first byte picks DWG of
// R2000, 2004 or 2018, or DXF; the rest is the record's own fields as a DWG
// bit stream carries them, or DXF groups made from the bytes. A read either
// succeeds or ends in a ZaError; no count sizes memory before its data. A
// record that reads is exploded, taken apart edge by edge and asked which
// loop holds a point.
#include <cstdint>
#include <cstring>

#include "database/object/ZaDxfCode.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
class MPolygonFuzzStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

constexpr int kMPolygonFuzzCodes[] = {2,  10, 11, 41, 42, 43, 44, 45, 46, 47, 49, 52, 53, 62, 63, 70, 71, 72,
                                      73, 74, 75, 76, 77, 78, 79, 91, 92, 93, 98, 99, 210, 450, 452, 453,
                                      460, 461, 462, 463, 470};

template <class T>
T mpolygonFuzzTake(const std::uint8_t*& p, const std::uint8_t* end) {
  T v{};
  if (std::size_t(end - p) < sizeof(T)) {
    p = end;
    return v;
  }
  std::memcpy(&v, p, sizeof(T));
  p += sizeof(T);
  return v;
}

void mpolygonFuzzGroups(TestDxfFiler& f, const std::uint8_t* p, const std::uint8_t* end) {
  f.add(100).setString(ZaDbFileLiterals::MPolygon::kClassName);
  while (p < end) {
    const int code = kMPolygonFuzzCodes[*p++ % std::size(kMPolygonFuzzCodes)];
    switch (ZaDxfCode::_getType(code)) {
      case ZaDxfCode::kKindInt16: f.add(code).setInt16(mpolygonFuzzTake<std::int16_t>(p, end)); break;
      case ZaDxfCode::kKindInt32: f.add(code).setInt32(mpolygonFuzzTake<std::int32_t>(p, end)); break;
      case ZaDxfCode::kKindPoint: {
        const double x = mpolygonFuzzTake<double>(p, end), y = mpolygonFuzzTake<double>(p, end);
        if (code == 210) f.add(code).setVector3d(ZaGeVector3d(x, y, 1.0));
        else f.add(code).setPoint3d(ZaGePoint3d(x, y, 0.0));
        break;
      }
      case ZaDxfCode::kKindString: case ZaDxfCode::kKindName: f.add(code).setString(L"X"); break;
      default: f.add(code).setDouble(mpolygonFuzzTake<double>(p, end)); break;
    }
  }
}

// The embedded hatch is made through the hatch's class, as in a drawing.
void mpolygonFuzzClasses() {
  static const bool up = [] {
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    ZaDbHatch::rxInit();
    ZaDbCurve::rxInit();
    ZaDbPolyline::rxInit();
    ZaDbLine::rxInit();
    ZaDbArc::rxInit();
    return true;
  }();
  (void)up;
}
}  // namespace

namespace {
void queries(const ZaDbMPolygon& m) {
  ZaArray<ZaRxObjectPtr> pieces;
  m.explode(pieces);
  for (std::int64_t k = 1; k <= 8; ++k) m.subentPtr(ZaDbFullSubentPath(ZaDbObjectId(), ZaDb::kEdgeSubentType, k));
  ZaArray<std::int32_t> found;
  const ZaGePoint3d p(1.0, 1.0, 0.0);
  m.isPointInsideMPolygon(p, found);
  m.getClosestLoopTo(p);
  double area = 0.0;
  m.getArea(area);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zafuzz::runtimeUp();
  mpolygonFuzzClasses();
  if (size < 1) return 0;
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1032};
  ZaSmartPtr<ZaDbMPolygon> m(new ZaDbMPolygon, kZaRxObjAttach);
  try {
    if (data[0] % 4 < 3) {
      ZaBinaryData bytes;
      for (std::size_t i = 1; i < size; ++i) bytes.append(data[i]);
      ZaStaticRxObject<MPolygonFuzzStreamBase> stream;
      stream.version = versions[data[0] % 4];
      stream.openR(&bytes);
      m->mpolygonImpl()->dwgInRecord(&stream);
    } else {
      TestDxfFiler filer;
      mpolygonFuzzGroups(filer, data + 1, data + size);
      m->mpolygonImpl()->dxfInRecord(&filer, m.get());
    }
    ZaArray<ZaGePoint2d> v;
    ZaArray<double> b;
    for (int i = 0; i < m->numMPolygonLoops(); ++i) m->getMPolygonLoopAt(i, v, b);
    queries(*m);
  } catch (const ZaError&) {
  }
  return 0;
}
