// Test helpers of the geometry-interface library: a sink that logs every
// call it receives in a compact text form, traits that keep what is set on
// them, and a conveyor context over those traits.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gi/conveyor/GiConveyorContext.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiContext.h"
#include "gi/conveyor/GiDeviation.h"
#include "runtime/testsupport/GiNeutralTraits.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiVertexData.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/curves/ZaGeBoundBlock3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

/// Short text of a number: up to 6 significant digits; rounding noise
/// below 1e-12 and -0 are written as 0.
inline std::string giNum(double v) {
  char buf[32];
  // The threshold test also catches -0, which would otherwise print as "-0" and make equal
  // geometry log differently. A NaN fails the comparison and is printed as it is.
  std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
  return buf;
}
inline std::string giPt(const ZaGePoint3d& p) { return "(" + giNum(p.x) + "," + giNum(p.y) + "," + giNum(p.z) + ")"; }
inline std::string giVec(const ZaGeVector3d& v) {
  return "(" + giNum(v.x) + "," + giNum(v.y) + "," + giNum(v.z) + ")";
}
// A null pointer becomes "-", so an absent vector can be told from a zero one, which prints as
// "(0,0,0)".
inline std::string giOptVec(const ZaGeVector3d* v) { return v ? giVec(*v) : "-"; }
// Points follow one another without a separator because the brackets already delimit them. A count
// of zero or less gives an empty string and never reads `p`.
inline std::string giPts(std::int32_t n, const ZaGePoint3d* p) {
  std::string s;
  for (std::int32_t i = 0; i < n; ++i) s += giPt(p[i]);
  return s;
}

/// Logs every call as one line and keeps the points of the last polyline
/// and polygon.
class GiCallLog : public ZaGiConveyorGeometry {
 public:
  std::vector<std::string> calls;
  // Mesh and shell calls replace these points too. Calls that don't go through `keep`, such as
  // circles and text, leave the earlier points in place.
  std::vector<ZaGePoint3d> lastPoints;
  // The raw list of the last shell, with the loop counts still between the vertex indices.
  std::vector<std::int32_t> lastFaceList;
  // One entry per edge in the order of the face list; empty when the last shell brought no
  // visibility, so values of an earlier shell can't linger.
  std::vector<std::uint8_t> lastEdgeVisibility;
  std::vector<std::int64_t> lastEdgeMarkers;
  // The vertex arrays of the last shell; all empty when it had none.
  bool lastHadVertexData = false;
  ZaGiOrientationType lastOrientation = kZaGiNoOrientation;
  std::vector<ZaGeVector3d> lastVertexNormals;
  std::vector<ZaCmEntityColor> lastVertexColors;
  std::vector<ZaGePoint3d> lastVertexMapping;
  // The arrays are emptied first and filled one by one, so a shell that has normals but no colours
  // doesn't show the colours of the shell before it. An array that is present must hold `nv`
  // entries, one per vertex.
  void keepVertexData(std::int32_t nv, const ZaGiVertexData* v) {
    lastHadVertexData = v != nullptr;
    lastOrientation = v ? v->orientationFlag() : kZaGiNoOrientation;
    lastVertexNormals.clear(), lastVertexColors.clear(), lastVertexMapping.clear();
    if (v && v->normals()) lastVertexNormals.assign(v->normals(), v->normals() + nv);
    if (v && v->trueColors()) lastVertexColors.assign(v->trueColors(), v->trueColors() + nv);
    if (v && v->mappingCoords()) lastVertexMapping.assign(v->mappingCoords(), v->mappingCoords() + nv);
  }
  ZaGeEllipArc3d lastEllipse;
  // Set by a test to choose what `ttfCharProcFlags` answers.
  std::int32_t ttfFlags = 0;

  void add(const std::string& s) { calls.push_back(s); }
  // With a null pointer or a count of zero or less the range is empty, so the old points are
  // dropped and `p` is not read.
  void keep(std::int32_t n, const ZaGePoint3d* p) { lastPoints.assign(p, p + (n > 0 && p ? n : 0)); }

  // The matrix is logged through its effect on the point (1,1,1): a move by (2,0,0) shows as
  // "(3,1,1)", and "-" means that no matrix was passed. Different matrices can map this point
  // alike, so equal text doesn't prove equal matrices.
  void plineProc(const ZaGiPolyline&, const ZaGeMatrix3d* xfm, std::uint32_t from, std::uint32_t n) override {
    add("pline " + std::string(xfm ? giPt(*xfm * ZaGePoint3d(1, 1, 1)) : "-") + " " + std::to_string(from) + " " +
        std::to_string(n));
  }
  // Two points without normal or extrusion and with marker 7 give "polyline 2 (0,0,0)(1,0,0) n- e-
  // m7". Tests compare such lines literally, so a change of spacing or order here breaks their
  // expected strings.
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t marker) override {
    keep(n, p);
    add("polyline " + std::to_string(n) + " " + giPts(n, p) + " n" + giOptVec(nrm) + " e" + giOptVec(ext) + " m" +
        std::to_string(marker));
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    keep(n, p);
    add("polygon " + std::to_string(n) + " " + giPts(n, p) + " n" + giOptVec(nrm) + " e" + giOptVec(ext));
  }
  void xlineProc(const ZaGePoint3d& a, const ZaGePoint3d& b) override { add("xline " + giPt(a) + giPt(b)); }
  void rayProc(const ZaGePoint3d& a, const ZaGePoint3d& b) override { add("ray " + giPt(a) + giPt(b)); }
  // The grid is read as rows * cols points in a row, so a 2 by 3 mesh logs six. Edge, face and
  // vertex data leave no trace in the log.
  void meshProc(std::int32_t rows, std::int32_t cols, const ZaGePoint3d* p, const ZaGiEdgeData*, const ZaGiFaceData*,
                const ZaGiVertexData*) override {
    keep(rows * cols, p);
    add("mesh " + std::to_string(rows) + "x" + std::to_string(cols) + " " + giPts(rows * cols, p));
  }
  // The line holds the points, the raw face list in square brackets, then the optional edge
  // visibility and the first face normal. Markers and vertex data are kept in the fields only, so
  // a test has to look there for them.
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t size, const std::int32_t* faces,
                 const ZaGiEdgeData* edges, const ZaGiFaceData* faceData, const ZaGiVertexData* vertexData) override {
    keep(nv, p);
    lastFaceList.assign(faces, faces + size);
    lastEdgeVisibility.clear();
    lastEdgeMarkers.clear();
    // Markers come as a bare pointer without a length, so the number to copy has to be worked out
    // from the face list.
    if (edges && edges->selectionMarkers())
      lastEdgeMarkers.assign(edges->selectionMarkers(), edges->selectionMarkers() + edgeCount(size, faces));
    keepVertexData(nv, vertexData);
    std::string s = "shell " + std::to_string(nv) + " " + giPts(nv, p) + " [";
    for (std::int32_t i = 0; i < size; ++i) s += (i ? " " : "") + std::to_string(faces[i]);
    s += "]";
    if (edges && edges->visibility()) {
      s += " vis";
      const std::int32_t numEdges = edgeCount(size, faces);
      lastEdgeVisibility.assign(edges->visibility(), edges->visibility() + numEdges);
      // The flags are written without separators, so visibilities 1, 0, 1 read "vis101".
      // `std::to_string` promotes the byte to an integer and thus writes digits, not a character.
      for (std::uint8_t v : lastEdgeVisibility) s += std::to_string(v);
    }
    // Just the normal of the first face is logged, which tells whether normals arrived without
    // listing them for every face.
    if (faceData && faceData->normals()) s += " fn" + giVec(faceData->normals()[0]);
    add(s);
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d* ext) override {
    add("circle " + giPt(c) + " r" + giNum(r) + " n" + giVec(n) + " e" + giOptVec(ext));
  }
  // The words "circle", "circle2" and "circle3" tell the three circle calls apart, so a test sees
  // which form a sender chose and not merely that a circle came.
  void circleProc2(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d& start,
                   const ZaGeVector3d* ext) override {
    add("circle2 " + giPt(c) + " r" + giNum(r) + " n" + giVec(n) + " s" + giVec(start) + " e" + giOptVec(ext));
  }
  void circleProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGeVector3d* ext) override {
    add("circle3 " + giPt(a) + giPt(b) + giPt(c) + " e" + giOptVec(ext));
  }
  void circularArcProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d& start, double sweep,
                       ZaGiArcType type, const ZaGeVector3d* ext) override {
    add("arc " + giPt(c) + " r" + giNum(r) + " n" + giVec(n) + " s" + giVec(start) + " w" + giNum(sweep) + " t" +
        std::to_string(type) + " e" + giOptVec(ext));
  }
  void circularArcProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, ZaGiArcType type,
                       const ZaGeVector3d* ext) override {
    add("arc3 " + giPt(a) + giPt(b) + giPt(c) + " t" + std::to_string(type) + " e" + giOptVec(ext));
  }
  // Axes are logged multiplied by their radii, so a unit x axis with radius 2 reads "maj(2,0,0)".
  // A non-null `ends` must point to two points. The full arc stays in `lastEllipse` for checks
  // finer than six digits.
  void ellipArcProc(const ZaGeEllipArc3d& e, const ZaGePoint3d* ends, ZaGiArcType type,
                    const ZaGeVector3d* ext) override {
    lastEllipse = e;
    add("ellipse " + giPt(e.center()) + " maj" + giVec(e.majorAxis() * e.majorRadius()) + " min" +
        giVec(e.minorAxis() * e.minorRadius()) + " [" + giNum(e.startAng()) + "," + giNum(e.endAng()) + "] ends" +
        (ends ? giPt(ends[0]) + giPt(ends[1]) : "-") + " t" + std::to_string(type) + " e" + giOptVec(ext));
  }
  void nurbsProc(const ZaGeNurbCurve3d& c) override { add("nurbs " + std::to_string(c.numControlPoints())); }
  // The length is logged as passed and the characters are never read, so two texts of equal length
  // and placement give the same line.
  void textProc(const ZaGePoint3d& pos, const ZaGeVector3d& dir, const ZaGeVector3d& up, const wchar_t*,
                std::int32_t len, bool raw, const ZaGiTextStyle*, const ZaGeVector3d* ext) override {
    add("text " + giPt(pos) + giVec(dir) + giVec(up) + " " + std::to_string(len) + (raw ? " raw" : "") + " e" +
        giOptVec(ext));
  }
  // Direction and up vector follow the box here, unlike in "text". The raw flag and the extrusion
  // are not logged.
  void textProc2(const ZaGePoint3d& pos, const ZaGeVector3d& dir, const ZaGeVector3d& up, const wchar_t*,
                 std::int32_t len, bool, const ZaGiTextStyle*, const ZaGeVector3d*, const ZaGeExtents3d* box) override {
    add("text2 " + giPt(pos) + " " + std::to_string(len) + " box" +
        (box ? giPt(box->minPoint()) + giPt(box->maxPoint()) : "-") + giVec(dir) + giVec(up));
  }
  void shapeProc(const ZaGePoint3d& pos, const ZaGeVector3d& dir, const ZaGeVector3d& up, std::int32_t num,
                 const ZaGiTextStyle*, const ZaGeVector3d*) override {
    add("shape " + giPt(pos) + giVec(dir) + giVec(up) + " " + std::to_string(num));
  }
  // The number is the count of boundary points. Neither the image nor those points are read, so a
  // test may pass null for both.
  void rasterImageProc(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGiRasterImage*,
                       const ZaGePoint2d*, std::uint32_t n, bool, double, double, double) override {
    add("image " + giPt(o) + giVec(u) + giVec(v) + " " + std::to_string(n));
  }
  // Needs two points, the corners of the box; the suffix "t" or "f" records the transform flag.
  void setExtentsProc(const ZaGePoint3d* p, bool transform) override {
    add("extents " + giPt(p[0]) + giPt(p[1]) + (transform ? " t" : " f"));
  }
  std::int32_t ttfCharProcFlags() const override { return ttfFlags; }
  // The flags are logged as they arrive and left unchanged, so the caller goes on with its own
  // value.
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d&, std::uint32_t& flags) override {
    add("boundary " + std::to_string(flags));
  }
  void polypointProc(std::int32_t n, const ZaGePoint3d* p, const ZaCmEntityColor*, const ZaCmTransparency*,
                     const ZaGeVector3d* nrm, const ZaGeVector3d*, const std::int64_t*, std::int32_t size) override {
    add("polypoint " + giPts(n, p) + " n" + giOptVec(nrm) + " s" + std::to_string(size));
  }
  void rowOfDotsProc(std::int32_t n, const ZaGePoint3d& p, const ZaGeVector3d& step) override {
    add("dots " + std::to_string(n) + " " + giPt(p) + giVec(step));
  }

  // Walks the face list, where a loop is a count followed by that many vertex indices, and a loop
  // of k vertices has k edges. A negative count is taken by its size. For {4,0,1,2,3,-3,4,5,6} the
  // walk reads 4 at index 0, jumps to index 5, reads -3 and ends at 9 with 4 + 3 = 7 edges. A zero
  // count still advances by one, so the loop ends.
  static std::int32_t edgeCount(std::int32_t size, const std::int32_t* faces) {
    std::int32_t edges = 0;
    for (std::int32_t i = 0; i < size;) {
      const std::int32_t k = faces[i] < 0 ? -faces[i] : faces[i];
      edges += k;
      i += k + 1;
    }
    return edges;
  }
};

/// Traits that keep colours, transparency, marker, fill type, draw flags
/// and lineweight, and log every setter.
class GiKeepingTraits : public GiNeutralTraits {
 public:
  // One list for the setters here and for the "modified" entry of `GiTestContext`, so a test can
  // check that a trait was set before the notification was sent.
  std::vector<std::string> log;
  ZaCmEntityColor color_, secondary_;
  ZaCmTransparency transparency_;
  // Starts at -1, so a marker of 0 that was really set can be told from the initial state.
  std::int64_t marker_ = -1;
  ZaGiFillType fillType_ = kZaGiFillNever;
  std::uint32_t drawFlags_ = 0;

  void setTrueColor(const ZaCmEntityColor& c) override {
    // Just the red part goes into the log, so colours meant to be told apart there must differ in
    // red. The whole colour is kept in `color_`.
    color_ = c;
    log.push_back("color " + std::to_string(c.red()));
  }
  ZaCmEntityColor trueColor() const override { return color_; }
  void setSecondaryTrueColor(const ZaCmEntityColor& c) override {
    secondary_ = c;
    log.push_back("secondary " + std::to_string(c.red()));
  }
  ZaCmEntityColor secondaryTrueColor() const override { return secondary_; }
  void setTransparency(const ZaCmTransparency& t) override {
    transparency_ = t;
    log.push_back("transparency " + std::to_string(t.alpha()));
  }
  ZaCmTransparency transparency() const override { return transparency_; }
  void setSelectionMarker(std::int64_t m) override {
    marker_ = m;
    log.push_back("marker " + std::to_string(m));
  }
  void setFillType(ZaGiFillType t) override {
    fillType_ = t;
    log.push_back("fill " + std::to_string(t));
  }
  ZaGiFillType fillType() const override { return fillType_; }
  void setDrawFlags(std::uint32_t f) override {
    drawFlags_ = f;
    log.push_back("flags " + std::to_string(f));
  }
  std::uint32_t drawFlags() const override { return drawFlags_; }
  ZaDb::LineWeight lineWeight_ = ZaDb::LineWeight(0);
  void setLineWeight(ZaDb::LineWeight w) override {
    lineWeight_ = w;
    log.push_back("lineweight " + std::to_string(w));
  }
  ZaDb::LineWeight lineWeight() const override { return lineWeight_; }
  double thickness_ = 0.0;
  // Kept without a log entry, so a change of thickness doesn't show up in an expected log
  // sequence.
  void setThickness(double t) override { thickness_ = t; }
  double thickness() const override { return thickness_; }
};

/// A raster image of a given pixel size without pixels: what reads only
/// an image's size (clippers, extents) takes it.
class GiBlankImage : public ZaStaticRxObject<ZaGiRasterImage> {
 public:
  GiBlankImage(std::uint32_t width, std::uint32_t height) : m_width(width), m_height(height) {}
  std::uint32_t pixelWidth() const override { return m_width; }
  std::uint32_t pixelHeight() const override { return m_height; }
  std::uint32_t colorDepth() const override { return 24; }
  std::uint32_t numColors() const override { return 0; }
  std::uint32_t color(std::uint32_t) const override { return 0; }
  std::uint32_t paletteDataSize() const override { return 0; }
  void paletteData(std::uint8_t*) const override {}
  // Leaves the caller's buffer as it was, so whatever it held before the call is still there
  // afterwards.
  void scanLines(std::uint8_t*, std::uint32_t, std::uint32_t) const override {}
  // Null because there are no pixels; code under test that reads through this pointer can't use
  // this image.
  const std::uint8_t* scanLines() const override { return nullptr; }
  PixelFormatInfo pixelFormat() const override { return {}; }
  std::uint32_t scanLinesAlignment() const override { return 4; }

 private:
  std::uint32_t m_width, m_height;
};

/// A fixed deviation for every kind and point.
class GiFixedDeviation : public ZaGiDeviation {
 public:
  explicit GiFixedDeviation(double d) : m_d(d) {}
  double deviation(ZaGiDeviationType, const ZaGePoint3d&) const override { return m_d; }

 private:
  double m_d;
};

/// A drawing context whose fill mode a test sets.
class GiTestGiContext : public ZaStaticRxObject<ZaGiContext> {
 public:
  bool fill = true;
  // There is no database, and `openDrawable` returns an empty pointer, so code that needs either
  // can't be tested with this context.
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  bool fillMode() const override { return fill; }
};

/// A conveyor context over GiKeepingTraits; the effective traits mirror the
/// traits' fill type and draw flags. Counts `onTraitsModified`.
class GiTestContext : public ZaGiConveyorContext {
 public:
  // Mutable because the const accessor `subEntityTraits` hands out a writable reference, through
  // which the code under test sets its traits.
  mutable GiKeepingTraits traits;
  mutable ZaGiSubEntityTraitsData effective;
  int modified = 0;
  std::uint32_t flags = 0;
  // The world, model and eye accessors return this one object, so they can't be given different
  // values. It starts at 0.
  GiFixedDeviation dev{0.0};
  mutable GiTestGiContext gi;

  ZaGiContext& giContext() const override { return gi; }
  ZaGiSubEntityTraits& subEntityTraits() const override { return traits; }
  // Refreshes fill type and draw flags from `traits` on each call and returns the same object. A
  // reference kept from an earlier call therefore changes with the next one, and a trait set in
  // between shows only after that call.
  const ZaGiSubEntityTraitsData& effectiveTraits() const override {
    effective.setFillType(traits.fillType_);
    effective.setDrawFlags(traits.drawFlags_);
    return effective;
  }
  // Ignored, so the fill type and draw flags reported as effective can be changed only through
  // `traits`.
  void setEffectiveTraits(const ZaGiSubEntityTraitsData&, const ZaGeVector3d*) override {}
  bool effectivelyVisible() const override { return true; }
  const ZaGiDrawableDesc* currentDrawableDesc() const override { return nullptr; }
  const ZaGiDrawable* currentDrawable() const override { return nullptr; }
  const ZaGiViewport* giViewport() const override { return nullptr; }
  const ZaGsView* gsView() const override { return nullptr; }
  // Counts the call and also logs it among the setter entries: setting a marker of 3 and then
  // notifying gives "marker 3", "modified".
  void onTraitsModified() override {
    ++modified;
    traits.log.push_back("modified");
  }
  bool regenAbort() const override { return false; }
  const ZaGiPathNode* currentGiPath() const override { return nullptr; }
  const ZaGiDeviation& worldDeviation() const override { return dev; }
  const ZaGiDeviation& modelDeviation() const override { return dev; }
  const ZaGiDeviation& eyeDeviation() const override { return dev; }
  ZaGeMatrix3d getModelToWorldTransform() const override { return {}; }
  ZaGeMatrix3d getWorldToModelTransform() const override { return {}; }
  // Returns what the test put into `flags`, which lets it switch the code under test between its
  // modes.
  std::uint32_t drawContextFlags() const override { return flags; }
};
