// Conversions the import's device driver shares: page points to the
// grabber's inches, device colours and paths to the grabber's records.
#pragma once

#include <vector>

#include "pdfunderlay/import/ZaPdfImportBaseObjectGrabber.h"
#include "pdfunderlay/library/ZaPdfDevice.h"

// Stroke widths arrive in points; the grabber takes millimetres.
constexpr double kZaMillimetresPerPoint = 25.4 / 72;

inline ZaPdfImportPoint zaToInches(const ZaPdfDevicePoint& p) { return {p.x / 72, p.y / 72}; }

inline ZaPdfImportColor zaToImportColor(const ZaPdfDeviceColor& c) { return {c.r, c.g, c.b, c.a}; }

/// A curve gives its two control points and its end point, each a point of
/// type kBezier; a close marks the point before it.
inline std::vector<ZaPdfImportPathData> zaToPathData(const ZaPdfDevicePath& path) {
  std::vector<ZaPdfImportPathData> out;
  for (const ZaPdfDevicePath::Segment& s : path.segments) {
    const int n = s.kind == ZaPdfDevicePath::kCurveTo ? 3 : s.kind == ZaPdfDevicePath::kClose ? 0 : 1;
    const ZaPdfImportPtType type = s.kind == ZaPdfDevicePath::kMoveTo   ? kMove
                                   : s.kind == ZaPdfDevicePath::kLineTo ? kLine
                                                                        : kBezier;
    for (int i = 0; i < n; ++i) out.push_back({zaToInches(s.p[i]), type, false});
    if (s.kind == ZaPdfDevicePath::kClose && !out.empty()) out.back().closeFigure = true;
  }
  return out;
}
