// The record reader of the proxy graphics player: one record's bytes at a
// time through a bounded reader, and the handlers of every record kind.
#pragma once

#include <string>
#include <vector>

#include "runtime/io/ZaByteReader.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "runtime/text/ZaString.h"

class ZaGiWorldDraw;
class ZaGiWorldGeometry;
class ZaGiSubEntityTraits;
class ZaDbDatabase;
class ZaGiImageBGRA32;

struct GrDataDrawer::Impl {
  Impl(GrDataDrawer& owner, ZaGiWorldDraw* wd, ZaByteReader reader, std::int32_t opcode, std::size_t size)
      : player(owner), wd(wd), r(reader), opcode(opcode), recordSize(size) {}

  GrDataDrawer& player;
  ZaGiWorldDraw* wd;
  ZaByteReader r;
  std::int32_t opcode;
  std::size_t recordSize;

  /// Plays the record's payload; false when its handler failed.
  bool play();

  // Reading: every value checked against the bytes left; a double that is
  // zero, subnormal, infinite or NaN reads as 0.0.
  std::int32_t i32() { return r.i32le(); }
  double dbl();
  ZaGePoint3d point();
  ZaGeVector3d vector();
  ZaGePoint2d point2d();
  ZaGeMatrix3d matrix();
  /// `n` points; false (nothing read) when the count does not fit.
  bool points(std::int32_t n, std::vector<ZaGePoint3d>& out);
  /// True when `count` elements of `width` bytes remain.
  bool fits(std::int64_t count, std::size_t width);
  std::string string8();
  std::u16string string16();
  /// The reader failed or a value was out of its range.
  bool bad() const { return r.failed(); }

  ZaGiWorldGeometry& geometry() const;
  ZaGiSubEntityTraits& traits() const;
  ZaDbDatabase* database() const { return player.m_db; }
  void pushTransform(const ZaGeMatrix3d& m);

  // Geometry records.
  void extents();
  void circle();
  void circle3pt();
  void circArc();
  void circArc3pt();
  void polyline();
  void polygon();
  void xline();
  void ray();
  void rowOfDots();
  void ellipticalArc();
  void polyline2();
  void polyPolyline();
  void polyPolygon();
  void mesh();
  void shell();
  void pline();
  void image();
  /// Hands a read image on as the world draw's regeneration type wants it:
  /// its outline for extents, unchanged for a proxy recording, else a
  /// raster image placed by per-pixel vectors.
  void showImage(const ZaGiImageBGRA32& header, const ZaGePoint3d& origin, const ZaGeVector3d& u,
                 const ZaGeVector3d& v, std::int32_t mode);
  /// Reads the edge, face and vertex sections of a mesh or shell and
  /// hands their blocks on; `counts` are the edges, faces and vertices.
  struct ShellSections;
  void readSections(std::int64_t edges, std::int64_t faces, std::int64_t vertices, ShellSections& out);
  // Transforms and clips.
  void pushModelTransform();
  void pushModelTransform2();
  void pushPosition2d();
  void pushPosition3d();
  void pushScale2d();
  void pushScale3d();
  void pushOrient();
  void popModelTransform();
  void pushClip();
  void popClip();
  // Traits.
  void color();
  void layer();
  void linetype();
  void marker();
  void fillOn();
  void trueColor();
  void lineWeight();
  void ltScale();
  void thickness();
  void plotStyleName();
  void material();
  void mapper();
  void transparency();
  // Text.
  void text();
  void unicodeText();
  void text2();
  void unicodeText2();
  ZaString decode8(const std::string& bytes) const;
};

namespace zagi_proxy_shapes {
/// The lightweight polyline class: that of its class-map slot, else the
/// class registered under its name; null when neither is there.
ZaRxClass* plineClass();
}  // namespace zagi_proxy_shapes
