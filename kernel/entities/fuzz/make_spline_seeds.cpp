// Writes the starting seeds of the spline_dwg fuzz target (a fit-point and
// a rational control-point spline written by the record writer in each
// version, behind the version byte the target reads first) and of the
// geometry_dwg target (tagged curves of each kind behind the version and
// record bytes).
//
//   za_entities_fuzz_make_spline_seeds <seeds/spline_dwg> <seeds/geometry_dwg>
#include <cstdio>
#include <string>

#include "entities/curves/ZaDbSpline.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "entities/common/ZaGeDwgIO.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Shared by the spline and the geometry seeds. Both set the version before they open the stream.
class SplineSeedStreamBase : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
};

// Writes the spline once for each version, behind a single head byte.
void splineSeed(const std::string& folder, const std::string& name, const ZaDbSplineImpl& spline) {
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032};
  // The counter is an unsigned char because its own byte is written to the file below as the
  // version index.
  for (unsigned char v = 0; v < 4; ++v) {
    ZaBinaryData data;
    ZaStaticRxObject<SplineSeedStreamBase> s;
    s.version = versions[v];
    s.openW(data);
    spline.dwgOutSpline(&s);
    s.close();
    const std::string path = folder + "/seed-" + name + "-" + std::to_string(v);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(&v, 1, 1, f);
    std::fwrite(data.asArrayPtr(), 1, data.length(), f);
    std::fclose(f);
  }
}
void geometrySeed(const std::string& folder, const std::string& name, const ZaSharedPtr<ZaGeCurve3d>& curve) {
  // This table has one version fewer than the spline's. The indices 0 to 2 mean the same in both,
  // as the shared entries stand in the same order.
  static const ZaDb::DwgVersion versions[] = {ZaDb::kDHL_1015, ZaDb::kDHL_1024, ZaDb::kDHL_1027};
  for (unsigned char v = 0; v < 3; ++v) {
    ZaBinaryData data;
    ZaStaticRxObject<SplineSeedStreamBase> s;
    s.version = versions[v];
    s.openW(data);
    ZaGeDwgIO::writeGeCurve3d(&s, curve);
    s.close();
    const std::string path = folder + "/seed-" + name + "-" + std::to_string(v);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    // The second byte is zero for each kind of curve, so the head doesn't tell an arc from a
    // segment. That has to come from what writeGeCurve3d puts in the body.
    const unsigned char head[2] = {v, 0};
    std::fwrite(head, 1, 2, f);
    std::fwrite(data.asArrayPtr(), 1, data.length(), f);
    std::fclose(f);
  }
}
}  // namespace

int main(int argc, char** argv) {
  // Both folders are required, the spline one first and the geometry one second.
  if (argc != 3) return 2;
  zafuzz::runtimeUp();
  ZaDbSplineImpl fit;
  splineSeed(argv[1], "fit", fit);
  ZaDbSplineImpl control;
  ZaGeKnotVector knots(1e-9);
  // Degree 2 with four control points needs 4 + 2 + 1 = 7 knots. The end values stand three times,
  // degree plus one, so the curve starts and ends on its outer control points, and 1.0 is the
  // single inner knot.
  for (double k : {0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0}) knots.append(k);
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  // The weights run 1, 2, 3, 4. Being unequal they make the curve truly rational, as equal weights
  // would cancel out.
  for (int i = 0; i < 4; ++i) points.append(ZaGePoint3d(i, i % 2, 0)), weights.append(1.0 + i);
  control.m_curve.set(2, knots, points, weights);
  control.m_splineFlags = 0;
  // The knots were listed by hand and follow from no fit method, which is what the custom setting
  // says.
  control.m_knotParameterization = ZaGe::kCustomParameterization;
  splineSeed(argv[1], "control", control);
  geometrySeed(argv[2], "arc", ZaSharedPtr<ZaGeCurve3d>(new ZaGeCircArc3d(ZaGePoint3d(1, 2, 0), ZaGeVector3d::kZAxis, 3)));
  // The raw pointer is needed to call set. The shared pointer made two lines below takes
  // ownership, so it must not be deleted here.
  ZaGeEllipArc3d* ellipse = new ZaGeEllipArc3d;
  ellipse->set(ZaGePoint3d(0, 0, 0), ZaGeVector3d::kXAxis, ZaGeVector3d::kYAxis, 3, 1, 0, 2);
  geometrySeed(argv[2], "ellipse", ZaSharedPtr<ZaGeCurve3d>(ellipse));
  geometrySeed(argv[2], "segment",
               ZaSharedPtr<ZaGeCurve3d>(new ZaGeLineSeg3d(ZaGePoint3d(0, 0, 0), ZaGePoint3d(1, 1, 1))));
  // The curve is copied into a new object because the shared pointer deletes what it holds, and
  // control.m_curve is a member that control itself destroys.
  geometrySeed(argv[2], "nurbs", ZaSharedPtr<ZaGeCurve3d>(new ZaGeNurbCurve3d(control.m_curve)));
  return 0;
}
