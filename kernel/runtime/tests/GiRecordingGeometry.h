// A geometry sink for tests that implements only the primitives and writes
// each call it receives into a log, one line per call.
#pragma once

#include <string>
#include <vector>

#include "runtime/gi/GiGeometry.h"
#include "GiTestGeometry.h"

/// Logs each primitive by its name alone.
class RecordingGeometryNames : public ZaStaticRxObject<ZaGiWorldGeometry> {
 public:
  std::vector<std::string> log;

  void add(const std::string& line) { log.push_back(line); }

  ZaGeMatrix3d getModelToWorldTransform() const override { return {}; }
  ZaGeMatrix3d getWorldToModelTransform() const override { return {}; }
  void pushModelTransform(const ZaGeVector3d&) override { add("pushModelTransform"); }
  void pushModelTransform(const ZaGeMatrix3d&) override { add("pushModelTransform"); }
  void popModelTransform() override { add("popModelTransform"); }
#define ZA_GI_PRIMITIVE(ret, name, params, args) \
  ret name params override {                     \
    zagiIgnore args;                             \
    add(#name);                                  \
    return ret();                                \
  }
#include "runtime/gi/GiGeometryPrimitives.def"
};

/// Logs the primitives, with the points of polylines and polygons and
/// whether a clip boundary was given; every defaulted operation must end
/// here.
class RecordingGeometry : public RecordingGeometryNames {
 public:
  static std::string points(std::int32_t n, const ZaGePoint3d* p) {
    std::string s = std::to_string(n);
    for (std::int32_t i = 0; i < n; ++i) s += " " + fmt(p[i]);
    return s;
  }

  void polyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* normal, std::int64_t marker) override {
    add("polyline " + points(n, p) + " n=" + fmt(normal) + " m=" + std::to_string(marker));
  }
  void polygon(std::int32_t n, const ZaGePoint3d* p) override {
    add("polygon " + points(n, p) + (p ? "" : " null"));
  }
  using ZaGiGeometry::polygon;
  void pushClipBoundary(ZaGiClipBoundary* b) override { add(b ? "pushClipBoundary" : "pushClipBoundary null"); }
  using ZaGiGeometry::pushClipBoundary;
  void setExtents(const ZaGePoint3d* e) override { add("setExtents " + points(2, e)); }
};
