// A geometry sink for tests that implements only the primitives and writes
// each call it receives into a log, one line per call.
#pragma once

#include <string>
#include <vector>

#include "runtime/gi/GiGeometry.h"
#include "GiTestGeometry.h"

/// Logs the primitives; every defaulted operation must end here.
class RecordingGeometry : public ZaStaticRxObject<ZaGiWorldGeometry> {
 public:
  std::vector<std::string> log;

  void add(const std::string& line) { log.push_back(line); }
  static std::string points(std::int32_t n, const ZaGePoint3d* p) {
    std::string s = std::to_string(n);
    for (std::int32_t i = 0; i < n; ++i) s += " " + fmt(p[i]);
    return s;
  }

  ZaGeMatrix3d getModelToWorldTransform() const override { return {}; }
  ZaGeMatrix3d getWorldToModelTransform() const override { return {}; }
  void pushModelTransform(const ZaGeVector3d&) override { add("pushModelTransform"); }
  void pushModelTransform(const ZaGeMatrix3d&) override { add("pushModelTransform"); }
  void popModelTransform() override { add("popModelTransform"); }
  void circle(const ZaGePoint3d&, double, const ZaGeVector3d&) override { add("circle"); }
  void circle(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&) override { add("circle"); }
  void circularArc(const ZaGePoint3d&, double, const ZaGeVector3d&, const ZaGeVector3d&, double,
                   ZaGiArcType) override {
    add("circularArc");
  }
  void circularArc(const ZaGePoint3d&, const ZaGePoint3d&, const ZaGePoint3d&, ZaGiArcType) override {
    add("circularArc");
  }
  void polyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* normal, std::int64_t marker) override {
    add("polyline " + points(n, p) + " n=" + fmt(normal) + " m=" + std::to_string(marker));
  }
  void polygon(std::int32_t n, const ZaGePoint3d* p) override {
    add("polygon " + points(n, p) + (p ? "" : " null"));
  }
  using ZaGiGeometry::polygon;
  void pline(const ZaGiPolyline&, std::uint32_t, std::uint32_t) override { add("pline"); }
  void mesh(std::int32_t, std::int32_t, const ZaGePoint3d*, const ZaGiEdgeData*, const ZaGiFaceData*,
            const ZaGiVertexData*) override {
    add("mesh");
  }
  void shell(std::int32_t, const ZaGePoint3d*, std::int32_t, const std::int32_t*, const ZaGiEdgeData*,
             const ZaGiFaceData*, const ZaGiVertexData*) override {
    add("shell");
  }
  void text(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, double, double, double,
            const ZaString&) override {
    add("text");
  }
  void text(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const wchar_t*, std::int32_t, bool,
            const ZaGiTextStyle*) override {
    add("text");
  }
  void xline(const ZaGePoint3d&, const ZaGePoint3d&) override { add("xline"); }
  void ray(const ZaGePoint3d&, const ZaGePoint3d&) override { add("ray"); }
  void nurbs(const ZaGeNurbCurve3d&) override { add("nurbs"); }
  void ellipArc(const ZaGeEllipArc3d&, const ZaGePoint3d*, ZaGiArcType) override { add("ellipArc"); }
  void draw(const ZaGiDrawable*) override { add("draw"); }
  void pushClipBoundary(ZaGiClipBoundary* b) override { add(b ? "pushClipBoundary" : "pushClipBoundary null"); }
  using ZaGiGeometry::pushClipBoundary;
  void popClipBoundary() override { add("popClipBoundary"); }
  void worldLine(const ZaGePoint3d[2]) override { add("worldLine"); }
  void image(const ZaGiImageBGRA32&, const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&,
             std::int32_t) override {
    add("image");
  }
  void edge(const ZaArray<ZaGeCurve2d*>&) override { add("edge"); }
  void setExtents(const ZaGePoint3d* e) override { add("setExtents " + points(2, e)); }
};
