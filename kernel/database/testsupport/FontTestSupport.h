// Helpers of the font tests: shape files built in memory, a shape-font
// made of given programs, and geometry sinks that record what a font draws.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/testsupport/ZaTestSupport.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiNullGeometry.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/fonts/ZaShxBigFont.h"
#include "database/fonts/ZaShxFont.h"

using Bytes = zatest::Bytes;

/// The runtime with the shape-font classes registered.
class FontRuntime {
 public:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaShxFont> shx;
  ScopedRxClass<ZaShxBigFont> big;
};

inline void putU16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v & 0xFF));
  b.push_back(std::uint8_t((v >> 8) & 0xFF));
}

inline void putU32(Bytes& b, std::uint32_t v) {
  putU16(b, v & 0xFFFF);
  putU16(b, v >> 16);
}

inline void putText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

/// A header text followed by CR LF and the end byte 0x1A, padded with
/// blanks so that the end byte is byte 22 or later, as in real files.
inline Bytes header(const std::string& text) {
  Bytes b;
  std::string padded = text + "\r\n";
  if (padded.size() < 22) padded.insert(text.size(), 22 - padded.size(), ' ');
  putText(b, padded);
  b.push_back(0x1A);
  return b;
}

/// One shape: its code and its definition (name, 0, program, 0).
struct ShapeDef {
  std::uint16_t code;
  Bytes def;
};

inline ShapeDef shape(std::uint16_t code, Bytes program, const std::string& name = "") {
  Bytes def(name.begin(), name.end());
  def.push_back(0);
  def.insert(def.end(), program.begin(), program.end());
  return {code, def};
}

/// The font-information record (code 0) with above, below and modes.
inline ShapeDef infoRecord(std::uint8_t above, std::uint8_t below, std::uint8_t modes = 0) {
  return shape(0, {above, below, modes}, "test font");
}

/// A regular shape file: first, last, count, index, definitions.
inline Bytes regularFile(const std::vector<ShapeDef>& shapes, const std::string& head = "TEST shapes 1.0") {
  Bytes b = header(head);
  putU16(b, 0);
  putU16(b, 0);
  putU16(b, unsigned(shapes.size()));
  for (const ShapeDef& s : shapes) {
    putU16(b, s.code);
    putU16(b, unsigned(s.def.size()));
  }
  for (const ShapeDef& s : shapes) b.insert(b.end(), s.def.begin(), s.def.end());
  return b;
}

/// A unicode shape file: 32-bit count, the information record, then
/// records {code, length, definition}.
inline Bytes unicodeFile(const ShapeDef& info, const std::vector<ShapeDef>& shapes) {
  Bytes b = header("TEST unifont 1.0");
  putU32(b, std::uint32_t(shapes.size() + 1));
  putU16(b, unsigned(info.def.size()));
  b.insert(b.end(), info.def.begin(), info.def.end());
  for (const ShapeDef& s : shapes) {
    putU16(b, s.code);
    putU16(b, unsigned(s.def.size()));
    b.insert(b.end(), s.def.begin(), s.def.end());
  }
  return b;
}

/// A big font: header word, counts, ranges, index with file offsets,
/// the information record (name, height, below, modes, width, 0), shapes.
inline Bytes bigFontFile(const std::vector<std::pair<unsigned, unsigned>>& ranges, std::uint8_t height,
                         std::uint8_t below, std::uint8_t width, const std::vector<ShapeDef>& shapes) {
  Bytes b = header("TEST bigfont 1.0");
  putU16(b, 0);
  putU16(b, unsigned(shapes.size()));
  putU16(b, unsigned(ranges.size()));
  for (const auto& [start, end] : ranges) {
    putU16(b, start);
    putU16(b, end);
  }
  Bytes info = {'b', 'i', 'g', 0, height, below, 0, width, 0};
  std::uint32_t at = std::uint32_t(b.size() + 8 * shapes.size() + info.size());
  for (const ShapeDef& s : shapes) {
    putU16(b, s.code);
    putU16(b, unsigned(s.def.size()));
    putU32(b, at);
    at += std::uint32_t(s.def.size());
  }
  b.insert(b.end(), info.begin(), info.end());
  for (const ShapeDef& s : shapes) b.insert(b.end(), s.def.begin(), s.def.end());
  return b;
}

/// A stream over the bytes (which must outlive it).
inline ZaSmartPtr<ZaFlatMemStream> streamOf(Bytes& bytes) {
  static std::uint8_t none = 0;
  return ZaFlatMemStream::createNew(bytes.empty() ? &none : bytes.data(), bytes.size(), 0);
}

/// Loads a font from the bytes; null for no font.
inline ZaSmartPtr<ZaShxFont> loadFont(Bytes bytes) {
  auto stream = streamOf(bytes);
  return ZaShxFont::createFont(stream.get());
}

/// A shape font of the given programs (empty names) with the metrics and
/// flags given, loaded as a pre-indexed block.
inline ZaSmartPtr<ZaShxFont> programFont(const std::vector<std::pair<std::uint16_t, Bytes>>& programs,
                                         int above = 10, int flags = ZaFont::kShapeFont10) {
  Bytes block, data;
  for (const auto& [code, program] : programs) {
    putU16(block, code);
    putU32(block, std::uint32_t(data.size()));
    data.push_back(0);
    data.insert(data.end(), program.begin(), program.end());
  }
  block.insert(block.end(), data.begin(), data.end());
  ZaSmartPtr<ZaShxFont> font = ZaShxFont::createObject();
  auto stream = streamOf(block);
  font->loadFromInitFile(stream.get(), std::int32_t(programs.size()), std::int32_t(data.size()), above, 0, 0, flags);
  return font;
}

/// Text of a point list, rounded to 1e-3: "(0,0) (0,8)".
inline std::string pts(const ZaGePoint3d* p, std::int32_t n) {
  std::string s;
  char buf[64];
  for (std::int32_t i = 0; i < n; ++i) {
    const double x = std::round(p[i].x * 1000.0) / 1000.0 + 0.0, y = std::round(p[i].y * 1000.0) / 1000.0 + 0.0;
    std::snprintf(buf, sizeof buf, "%s(%g,%g)", i ? " " : "", x, y);
    s += buf;
  }
  return s;
}

inline std::string pt(const ZaGePoint2d& p) {
  const ZaGePoint3d q(p.x, p.y, 0.0);
  return pts(&q, 1);
}

/// The polylines of a record, one text per polyline.
inline std::vector<std::string> polylinesOf(const _TypeShapeInfo& rec) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::int32_t n : rec.polylines.counts) {
    out.push_back(pts(rec.polylines.vertices.data() + at, n));
    at += std::size_t(n);
  }
  return out;
}

/// Records what reaches a conveyor.
class RecordingConveyor : public ZaGiConveyorGeometry {
 public:
  std::vector<std::string> log;
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, const ZaGeVector3d*,
                    std::int64_t) override {
    log.push_back("polyline " + pts(p, n));
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d&, const ZaGeVector3d*) override {
    log.push_back("circle " + pts(&c, 1) + " r" + std::to_string(int(r)));
  }
  void circularArcProc(const ZaGePoint3d& s, const ZaGePoint3d& m, const ZaGePoint3d& e, ZaGiArcType,
                       const ZaGeVector3d*) override {
    const ZaGePoint3d three[3] = {s, m, e};
    log.push_back("arc " + pts(three, 3));
  }
};

/// A geometry sink that records polylines, arcs and circles only.
class RecordingRawGeometry : public ZaStaticRxObject<ZaGiNullGeometry<>> {
 public:
  std::vector<std::string> log;
  void circle(const ZaGePoint3d& c, double r, const ZaGeVector3d&) override {
    log.push_back("circle " + pts(&c, 1) + " r" + std::to_string(int(r)));
  }
  using ZaGiNullGeometry::circle;
  void circularArc(const ZaGePoint3d& s, const ZaGePoint3d& m, const ZaGePoint3d& e, ZaGiArcType) override {
    const ZaGePoint3d three[3] = {s, m, e};
    log.push_back("arc " + pts(three, 3));
  }
  using ZaGiNullGeometry::circularArc;
  void polyline(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d*, std::int64_t) override {
    log.push_back("polyline " + pts(p, n));
  }
};

/// A draw context of a given regeneration type over a recording sink.
class RecordingDraw : public ZaStaticRxObject<ZaGiCommonDraw> {
 public:
  explicit RecordingDraw(ZaGiRegenType type) : m_type(type) {}
  mutable RecordingRawGeometry geometry;
  ZaGiRegenType regenType() const override { return m_type; }
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override { throw ZaError(eNotImplementedYet); }
  ZaGiGeometry& rawGeometry() const override { return geometry; }
  bool isDragging() const override { return false; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return 0.0; }
  std::uint32_t numberOfIsolines() const override { return 0; }
  ZaGiContext* context() const override { return nullptr; }

 private:
  ZaGiRegenType m_type;
};
