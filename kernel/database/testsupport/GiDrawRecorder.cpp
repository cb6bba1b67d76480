// The recording draw contexts.
#include "database/testsupport/GiDrawRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gi/simplifier/GiPolyline.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/GiShellData.h"
#include "database/root/ZaDbHandle.h"
#include "database/root/ZaDbStub.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeVector3d.h"

namespace zatest_GiDrawRecorder {
// Values within 1e-9 of zero become plain 0, so neither rounding noise nor a negative zero reaches
// the log. The rest keep six significant digits: 2.50 gives "2.5" and 1234567 gives "1.23457e+06".
std::string giRecNumber(double v) {
  if (std::fabs(v) < 1e-9) v = 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Each character at 128 or above becomes one '?', so the logged text is plain ASCII of the same
// length as the input.
std::string giRecText(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += s[i] < 128 ? char(s[i]) : '?';
  return out;
}

// The by-layer, by-block and index forms are tested first; the red, green and blue parts are read
// only when none of them applies, as in "rgb(255,0,0)".
std::string giRecColor(const ZaCmEntityColor& c) {
  if (c.isByLayer()) return "ByLayer";
  if (c.isByBlock()) return "ByBlock";
  if (c.isByACI()) return std::to_string(c.colorIndex());
  return "rgb(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + ")";
}

// A fixed view from (0,0,1) to the origin with Y up. The values a test may choose are read from
// the recorder at the time of the call, so a change there shows at once.
class GiRecViewport : public ZaStaticRxObject<ZaGiViewport> {
 public:
  ZaGeMatrix3d getModelToEyeTransform() const override { return rec ? rec->modelToEye : ZaGeMatrix3d(); }
  ZaGeMatrix3d getEyeToModelTransform() const override { return {}; }
  ZaGeMatrix3d getWorldToEyeTransform() const override { return {}; }
  ZaGeMatrix3d getEyeToWorldTransform() const override { return {}; }
  bool isPerspective() const override { return false; }
  bool doPerspective(ZaGePoint3d&) const override { return false; }
  bool doInversePerspective(ZaGePoint3d&) const override { return false; }
  void getNumPixelsInUnitSquare(const ZaGePoint3d&, ZaGePoint2d& area, bool) const override {
    area = rec ? rec->pixelsPerUnit : ZaGePoint2d(1, 1);
  }
  ZaGePoint3d getCameraLocation() const override { return ZaGePoint3d(0, 0, 1); }
  ZaGePoint3d getCameraTarget() const override { return ZaGePoint3d::kOrigin; }
  ZaGeVector3d getCameraUpVector() const override { return ZaGeVector3d::kYAxis; }
  ZaGeVector3d viewDir() const override { return ZaGeVector3d::kZAxis; }
  std::uint32_t viewportId() const override { return 1; }
  std::int32_t zevuWindowId() const override { return 1; }
  void getViewportDcCorners(ZaGePoint2d& ll, ZaGePoint2d& ur) const override {
    ll = rec ? rec->dcLowerLeft : ZaGePoint2d(0, 0);
    ur = rec ? rec->dcUpperRight : ZaGePoint2d(100, 100);
  }
  // Reports no clipping: both flags are cleared and the two distances are left as the caller had
  // them.
  bool getFrontAndBackClipValues(bool& f, bool& b, double&, double&) const override {
    f = b = false;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linetypeGenerationCriteria() const override { return 1.0; }
  bool layerVisible(ZaDbStub*) const override { return true; }
  ZaDbStub* annotationScaleId() const override { return rec ? rec->annotationScaleId : nullptr; }
  // Not owned. GiRecViewportDraw sets it in its constructor; while it is null the methods above
  // fall back to fixed defaults.
  const GiDrawRecorder* rec = nullptr;
};

// Answers shared by the world and the viewport context. The settings are read from the recorder on
// each call, and both contexts hand out the recorder's one traits object, which is what drawNested
// saves and restores around a drawable.
template <class Base>
class GiRecCommon : public ZaStaticRxObject<Base> {
 public:
  explicit GiRecCommon(GiDrawRecorder& rec) : m_rec(rec) {}
  ZaGiRegenType regenType() const override { return m_rec.regenType; }
  bool regenAbort() const override { return false; }
  ZaGiSubEntityTraits& subEntityTraits() const override { return m_rec.traits; }
  bool isDragging() const override { return m_rec.dragging; }
  double deviation(const ZaGiDeviationType, const ZaGePoint3d&) const override { return m_rec.deviation; }
  std::uint32_t numberOfIsolines() const override { return 4; }
  ZaGiContext* context() const override { return m_rec.giContext; }
  const ZaGiPathNode* currentGiPath() const override { return m_rec.giPath; }

 protected:
  GiDrawRecorder& m_rec;
};

class GiRecWorldDraw : public GiRecCommon<ZaGiWorldDraw> {
 public:
  explicit GiRecWorldDraw(GiDrawRecorder& rec) : GiRecCommon(rec), m_geom(rec) {}
  ZaGiGeometry& rawGeometry() const override { return m_geom; }
  ZaGiWorldGeometry& geometry() const override { return m_geom; }

 private:
  // Mutable because the const accessors return a non-const reference. Both accessors give this
  // same object, so calls through either one end in the same log.
  mutable GiRecorderWorldGeometry m_geom;
};

class GiRecViewportDraw : public GiRecCommon<ZaGiViewportDraw> {
 public:
  // The viewport starts without a recorder, so it is linked here; without this it would answer
  // with its defaults.
  explicit GiRecViewportDraw(GiDrawRecorder& rec) : GiRecCommon(rec), m_geom(rec) { m_viewport.rec = &rec; }
  ZaGiGeometry& rawGeometry() const override { return m_geom; }
  ZaGiViewportGeometry& geometry() const override { return m_geom; }
  ZaGiViewport& viewport() const override { return m_viewport; }
  std::uint32_t sequenceNumber() const override { return 1; }
  // Accepts just the number that GiRecViewport::viewportId() reports.
  bool isValidId(const std::uint32_t id) const override { return id == 1; }
  ZaDbStub* viewportObjectId() const override { return m_rec.viewportId; }

 private:
  mutable GiRecorderViewportGeometry m_geom;
  mutable GiRecViewport m_viewport;
};
// A null array gives no text at all, while an array with n of 0 gives " name=[]", so a log can
// tell absent data from empty data. Values are widened to 64 bits first, which makes small integer
// types print as numbers: {1,0,2} named "ev" gives " ev=[1,0,2]".
template <class T>
std::string giRecList(const char* name, const T* values, std::int64_t n) {
  if (!values) return "";
  std::string s = std::string(" ") + name + "=[";
  for (std::int64_t i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(std::int64_t(values[i]));
  return s + "]";
}

/// The markers and visibilities of the edge and face data, for
/// `edges` edges and `faces` faces.
std::string giRecShellData(const ZaGiEdgeData* e, const ZaGiFaceData* f, std::int64_t edges, std::int64_t faces) {
  std::string s;
  // The arrays carry no length of their own, so the caller's edge and face counts must match what
  // the drawable supplied; a larger count would read past the end.
  if (e) s += giRecList("em", e->selectionMarkers(), edges) + giRecList("ev", e->visibility(), edges);
  if (f) s += giRecList("fm", f->selectionMarkers(), faces) + giRecList("fv", f->visibility(), faces);
  return s;
}

// Gives an empty text when the flags are not wanted, which leaves the rest of the traits text
// unchanged. Flags of 5 give " df=0x5"; the longest result, with eight hex digits, is 14
// characters and fits the buffer.
std::string giRecDrawFlags(bool shown, std::uint32_t flags) {
  if (!shown) return "";
  char text[16];
  std::snprintf(text, sizeof text, " df=0x%x", unsigned(flags));
  return text;
}
}  // namespace zatest_GiDrawRecorder
using namespace zatest_GiDrawRecorder;

// Both contexts live as long as the recorder and refer back to it, so a world pass and a viewport
// pass share one log, one transform stack and one set of traits.
struct GiDrawRecorder::Contexts {
  explicit Contexts(GiDrawRecorder& rec) : world(rec), viewport(rec) {}
  GiRecWorldDraw world;
  GiRecViewportDraw viewport;
};

// The contexts keep a reference to this object, so a recorder must stay at its address while they
// are in use.
GiDrawRecorder::GiDrawRecorder() : m_ctx(std::make_unique<Contexts>(*this)) {}
// Defined after Contexts because destroying the owning pointer needs the complete type.
GiDrawRecorder::~GiDrawRecorder() = default;

ZaGiWorldDraw& GiDrawRecorder::worldDraw() { return m_ctx->world; }
ZaGiViewportDraw& GiDrawRecorder::viewportDraw() { return m_ctx->viewport; }

// Maps a model point through the top of the transform stack, which must not be empty. With a move
// by (10,0,0) on top, the point (1,2,0) is logged as "(11,2,0)".
std::string GiDrawRecorder::point(const ZaGePoint3d& p) const {
  ZaGePoint3d w = transforms.back() * p;
  return "(" + giRecNumber(w.x) + "," + giRecNumber(w.y) + "," + giRecNumber(w.z) + ")";
}

std::string GiDrawRecorder::traitsText() const {
  // A null id reads "null". Otherwise the test's own naming function decides if one is set, and
  // failing that the text is "h" followed by the handle.
  auto name = [&](ZaDbStub* id) -> std::string {
    if (!id) return "null";
    if (names) return names(id);
    return "h" + giRecText(id->handle().ascii());
  };
  const GiRecorderValues& v = traits.v;
  return "{c=" + giRecColor(v.color) + " l=" + name(v.layer) + " lt=" + name(v.linetype) +
         " lw=" + std::to_string(v.lineWeight) + " ts=" + giRecNumber(v.linetypeScale) +
         " tr=" + std::to_string(v.transparency.serializeOut()) + giRecDrawFlags(drawFlagsShown, v.drawFlags) + "}";
}

// Indents by two blanks per nesting level, so depth 2 gives four. The traits are turned into text
// now, so later changes to them do not affect lines already logged.
void GiDrawRecorder::add(const std::string& line, bool withTraits) {
  log.push_back(std::string(std::size_t(depth) * 2, ' ') + line + (withTraits ? " " + traitsText() : ""));
}

// Gives the log without indentation and without the "draw " lines, so a test can compare output
// regardless of how drawables are nested. Other lines without traits, such as "invisible" and the
// clip boundary ones, stay in.
std::vector<std::string> GiDrawRecorder::geometryLines() const {
  std::vector<std::string> out;
  for (const std::string& l : log) {
    std::string t = l.substr(l.find_first_not_of(' '));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the blank after the word is part of it.
    if (t.rfind("draw ", 0) != 0) out.push_back(t);
  }
  return out;
}

// Draws one drawable and, through GiRecorderGeometry::draw, whatever it draws in turn. Its "draw"
// line is added before the depth grows, so it stands one level left of its output. Null is ignored
// without a log line.
void GiDrawRecorder::drawNested(const ZaGiDrawable* d) {
  if (!d) return;
  ZaRxClass* cls = d->isA();
  add("draw " + (cls ? giRecText(cls->name()) : std::string("?")), false);
  // This copy has two uses: it supplies the values for by-block traits, and it is put back at the
  // end. The traits are not reset before setAttributes, so a nested drawable starts from those of
  // its parent. A by-block color under a by-layer parent is kept as by-block.
  GiRecorderValues saved = traits.v;
  std::uint32_t flags = d->setAttributes(&traits);
  // By-block values take those of the drawable that drew this one.
  if (traits.v.color.isByBlock() && !saved.color.isByLayer()) traits.v.color = saved.color;
  // Applies only if the test has set byBlockLinetype, since there is no other way here to
  // recognize that linetype.
  if (byBlockLinetype && traits.v.linetype == byBlockLinetype) traits.v.linetype = saved.linetype;
  // A parent weight of 25 with a nested weight of -2 therefore logs lw=25.
  if (traits.v.lineWeight == -2) traits.v.lineWeight = saved.lineWeight;
  ++depth;
  // With this bit set in the result of setAttributes, neither worldDraw nor viewportDraw is
  // called, so nothing nested is reached either.
  if (flags & 0x10) {
    add("invisible", false);
  } else if (inViewport && (depth == 1 || d->worldDraw(&m_ctx->world))) {
    // A viewport pass: nested drawables draw their world part first, as
    // the vectorizer draws them.
    if (depth == 1) d->viewportDraw(&m_ctx->viewport);
  } else if (inViewport) {
    // Reached below the top level when the worldDraw call in the condition above returned false,
    // which asks for the viewport part as well. A drawable that returned true is finished there.
    d->viewportDraw(&m_ctx->viewport);
  } else if (!d->worldDraw(&m_ctx->world)) {
    // Outside a viewport pass, false from worldDraw also asks for the viewport part. The flag is
    // raised around that call so that drawables nested in it take the viewport branches; it was
    // false on arrival, so clearing it restores the earlier state.
    inViewport = true;
    d->viewportDraw(&m_ctx->viewport);
    inViewport = false;
  }
  --depth;
  // The next sibling, and the rest of the parent's own geometry, must see the parent's traits and
  // not those set by this drawable.
  traits.v = saved;
}

// Starts from default traits, so an earlier drawing has no influence on them. The log and the
// transform stack are not cleared; repeated calls add to the same log.
void GiDrawRecorder::drawTop(const ZaGiDrawable* d) {
  traits.v = GiRecorderValues();
  drawNested(d);
}

// Raising the flag first makes drawNested skip worldDraw for the top drawable and go straight to
// viewportDraw. Drawables nested in it still get worldDraw first.
void GiDrawRecorder::drawViewport(const ZaGiDrawable* d) {
  traits.v = GiRecorderValues();
  inViewport = true;
  drawNested(d);
  inViewport = false;
}

// ----- Geometry -----
template <class B>
ZaGeMatrix3d GiRecorderGeometry<B>::getModelToWorldTransform() const {
  return m_rec.transforms.back();
}
template <class B>
ZaGeMatrix3d GiRecorderGeometry<B>::getWorldToModelTransform() const {
  return m_rec.transforms.back().inverse();
}
// Turns the normal into a plane matrix and goes through the matrix overload, so either kind of
// push is undone by the same pop.
template <class B>
void GiRecorderGeometry<B>::pushModelTransform(const ZaGeVector3d& normal) {
  pushModelTransform(ZaGeMatrix3d::planeToWorld(normal));
}
// Each stack entry is the full model-to-world product, so readers need only the last one. The new
// matrix goes on the right and acts on points first: with a move by (10,0,0) in place, pushing a
// scale of 2 takes (1,0,0) to (2,0,0) and then to (12,0,0).
template <class B>
void GiRecorderGeometry<B>::pushModelTransform(const ZaGeMatrix3d& xfm) {
  m_rec.transforms.push_back(m_rec.transforms.back() * xfm);
}
// The bottom entry is kept, because point() and the other readers use back() without a check. A
// pop too many becomes a log line, so the test sees the imbalance.
template <class B>
void GiRecorderGeometry<B>::popModelTransform() {
  if (m_rec.transforms.size() > 1) m_rec.transforms.pop_back();
  else m_rec.add("unbalanced popModelTransform", false);
}
// The radius is multiplied by the scale of the current transform to match the world center: a
// radius of 3 under a scale of 2 logs r=6. The normal is not logged.
template <class B>
void GiRecorderGeometry<B>::circle(const ZaGePoint3d& c, double r, const ZaGeVector3d&) {
  m_rec.add("circle " + m_rec.point(c) + " r=" + giRecNumber(r * m_rec.transforms.back().scale()));
}
// Logged under its own word, "circle3", so a test can tell which overload the drawable called.
template <class B>
void GiRecorderGeometry<B>::circle(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c) {
  m_rec.add("circle3 " + m_rec.point(a) + " " + m_rec.point(b) + " " + m_rec.point(c));
}
// The radius is scaled as for a circle, but the sweep is an angle and is logged unchanged.
template <class B>
void GiRecorderGeometry<B>::circularArc(const ZaGePoint3d& c, double r, const ZaGeVector3d&, const ZaGeVector3d&,
                                         double sweep, ZaGiArcType) {
  m_rec.add("arc " + m_rec.point(c) + " r=" + giRecNumber(r * m_rec.transforms.back().scale()) +
            " sweep=" + giRecNumber(sweep));
}
template <class B>
void GiRecorderGeometry<B>::circularArc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c,
                                         ZaGiArcType) {
  m_rec.add("arc3 " + m_rec.point(a) + " " + m_rec.point(b) + " " + m_rec.point(c));
}
// A count of zero or less leaves just the word and the traits.
template <class B>
void GiRecorderGeometry<B>::polyline(std::int32_t n, const ZaGePoint3d* pts, const ZaGeVector3d*, std::int64_t) {
  std::string line = "polyline";
  for (std::int32_t i = 0; i < n; ++i) line += " " + m_rec.point(pts[i]);
  m_rec.add(line);
}
template <class B>
void GiRecorderGeometry<B>::polygon(std::int32_t n, const ZaGePoint3d* pts) {
  std::string line = "polygon";
  for (std::int32_t i = 0; i < n; ++i) line += " " + m_rec.point(pts[i]);
  m_rec.add(line);
}
template <class B>
void GiRecorderGeometry<B>::pline(const ZaGiPolyline& pl, std::uint32_t from, std::uint32_t n) {
  // The polyline as the pipeline reads it: plane points with their bulges
  // and widths, then the closed flag, linetype generation, constant width
  // and elevation.
  std::string line = "pline from=" + std::to_string(from) + " n=" + std::to_string(n);
  // Covers all vertices of the polyline whatever from and n say; those two are only logged. The
  // points stay in the polyline's plane and do not pass through the transform stack.
  for (std::uint32_t i = 0; i < pl.numVerts(); ++i) {
    ZaGePoint2d p;
    double sw = 0, ew = 0;
    pl.getPointAt(i, p);
    pl.getWidthsAt(i, sw, ew);
    line += " (" + giRecNumber(p.x) + "," + giRecNumber(p.y) + " b=" + giRecNumber(pl.getBulgeAt(i)) +
            " w=" + giRecNumber(sw) + "/" + giRecNumber(ew) + ")";
  }
  line += std::string(" closed=") + (pl.isClosed() ? "1" : "0") + " gen=" + (pl.hasPlinegen() ? "1" : "0") +
          " cw=" + giRecNumber(pl.getConstantWidth()) + " elev=" + giRecNumber(pl.elevation());
  m_rec.add(line);
}
namespace zatest_GiDrawRecorder {
/// The world box of `n` model points.
std::string giRecBox(const GiDrawRecorder& rec, const ZaGePoint3d* pts, std::int64_t n) {
  // The first point seeds both corners, so n must be at least 1. Points are transformed before
  // they are compared, because a rotation changes which ones are extreme: (0,0,0) and (2,1,0)
  // turned by 90 degrees about Z give the box (-1,0,0)-(0,2,0).
  ZaGePoint3d lo = rec.transforms.back() * pts[0], hi = lo;
  for (std::int64_t i = 1; i < n; ++i) {
    const ZaGePoint3d w = rec.transforms.back() * pts[i];
    lo.set(std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z));
    hi.set(std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z));
  }
  auto text = [](const ZaGePoint3d& p) {
    return "(" + giRecNumber(p.x) + "," + giRecNumber(p.y) + "," + giRecNumber(p.z) + ")";
  };
  return " box=" + text(lo) + "-" + text(hi);
}
}  // namespace zatest_GiDrawRecorder

template <class B>
void GiRecorderGeometry<B>::mesh(std::int32_t rows, std::int32_t cols, const ZaGePoint3d* pts, const ZaGiEdgeData* e,
                                  const ZaGiFaceData* f, const ZaGiVertexData*) {
  std::string line = "mesh " + std::to_string(rows) + "x" + std::to_string(cols);
  // Widened to 64 bits before the products below, so large row and column counts do not overflow.
  const std::int64_t r = rows, c = cols;
  // The size test protects giRecBox, which reads the first point unconditionally.
  if (m_rec.meshBoxes && r > 0 && c > 0) line += zatest_GiDrawRecorder::giRecBox(m_rec, pts, r * c);
  // Edges are counted along the rows and then between them. A 3x4 mesh has 3*3 + 2*4 = 17 edges
  // and 2*3 = 6 faces.
  if (m_rec.shellData && r > 0 && c > 0)
    line += zatest_GiDrawRecorder::giRecShellData(e, f, r * (c - 1) + (r - 1) * c, (r - 1) * (c - 1));
  m_rec.add(line);
}
template <class B>
void GiRecorderGeometry<B>::shell(std::int32_t n, const ZaGePoint3d*, std::int32_t faces, const std::int32_t* list,
                                   const ZaGiEdgeData* e, const ZaGiFaceData* f, const ZaGiVertexData*) {
  std::string line = "shell vertices=" + std::to_string(n) + " faceList=" + std::to_string(faces);
  if (m_rec.shellData) {
    std::int64_t edges = 0, count = 0;
    // Here faces is the length of the list, not the number of faces. Each face is a count followed
    // by that many vertex indices, and the sign of the count is dropped. The list
    // {4,0,1,2,3,-3,4,5,6} of length 9 gives 7 edges and 2 faces; an edge shared by two faces
    // counts twice.
    for (std::int32_t i = 0; i < faces; i += std::abs(list[i]) + 1, ++count) edges += std::abs(list[i]);
    line += zatest_GiDrawRecorder::giRecShellData(e, f, edges, count);
  }
  m_rec.add(line);
}
// The position is in world coordinates, but the height is logged as passed, without the
// transform's scale.
template <class B>
void GiRecorderGeometry<B>::text(const ZaGePoint3d& p, const ZaGeVector3d&, const ZaGeVector3d&, double h, double,
                                  double, const ZaString& msg) {
  m_rec.add("text " + m_rec.point(p) + " h=" + giRecNumber(h) + " \"" + giRecText(msg) + "\"");
}
template <class B>
void GiRecorderGeometry<B>::text(const ZaGePoint3d& p, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
                                  const wchar_t* msg, std::int32_t length, bool, const ZaGiTextStyle* style) {
  // The style is kept apart from the log line. Calls without a style add no entry, so positions in
  // textStyles can differ from the order of the text lines.
  if (style) m_rec.textStyles.push_back(*style);
  // A negative length means the text runs to its terminator; otherwise length gives the number of
  // characters.
  ZaString s = length < 0 ? ZaString(msg) : ZaString(msg, length);
  std::string frame;
  if (m_rec.textFrames) {
    const ZaGeMatrix3d& m = m_rec.transforms.back();
    // The vectors are transformed but not normalized, so under a scale of 2 the direction (1,0,0)
    // is logged as (2,0,0).
    ZaGeVector3d d = m * direction, n = m * normal;
    auto v = [](const ZaGeVector3d& w) {
      return "(" + giRecNumber(w.x) + "," + giRecNumber(w.y) + "," + giRecNumber(w.z) + ")";
    };
    frame = " dir=" + v(d) + " n=" + v(n);
  }
  m_rec.add("text " + m_rec.point(p) + " \"" + giRecText(s) + "\"" + frame);
}
template <class B>
void GiRecorderGeometry<B>::xline(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  m_rec.add("xline " + m_rec.point(a) + " " + m_rec.point(b));
}
template <class B>
void GiRecorderGeometry<B>::ray(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  m_rec.add("ray " + m_rec.point(a) + " " + m_rec.point(b));
}
// Logs only that the call arrived; a test cannot check the curve's shape from this line.
template <class B>
void GiRecorderGeometry<B>::nurbs(const ZaGeNurbCurve3d&) {
  m_rec.add("nurbs");
}
template <class B>
void GiRecorderGeometry<B>::ellipArc(const ZaGeEllipArc3d&, const ZaGePoint3d*, ZaGiArcType) {
  m_rec.add("ellipArc");
}
// Closes the recursion: the nested drawable is drawn under the transforms pushed so far, and its
// output is indented below its "draw" line.
template <class B>
void GiRecorderGeometry<B>::draw(const ZaGiDrawable* drawable) {
  m_rec.drawNested(drawable);
}
// Clip boundaries are only noted in the log; they do not change or drop geometry recorded after
// them.
template <class B>
void GiRecorderGeometry<B>::pushClipBoundary(ZaGiClipBoundary*) {
  m_rec.add("pushClipBoundary", false);
}
template <class B>
void GiRecorderGeometry<B>::popClipBoundary() {
  m_rec.add("popClipBoundary", false);
}
template <class B>
void GiRecorderGeometry<B>::worldLine(const ZaGePoint3d points[2]) {
  m_rec.add("worldLine " + m_rec.point(points[0]) + " " + m_rec.point(points[1]));
}
template <class B>
void GiRecorderGeometry<B>::image(const ZaGiImageBGRA32&, const ZaGePoint3d& origin, const ZaGeVector3d&,
                                   const ZaGeVector3d&, std::int32_t) {
  m_rec.add("image " + m_rec.point(origin));
}
template <class B>
void GiRecorderGeometry<B>::edge(const ZaArray<ZaGeCurve2d*>& edges) {
  m_rec.add("edge n=" + std::to_string(edges.length()));
}

// The member templates are defined in this source file, so these two instantiations provide the
// code other files link to. A further base class needs its own line here.
template class GiRecorderGeometry<ZaGiWorldGeometry>;
template class GiRecorderGeometry<ZaGiViewportGeometry>;

// Expects two points. Each is transformed separately and they are not sorted again, so under a
// rotation the first need not be the smaller one.
void GiRecorderWorldGeometry::setExtents(const ZaGePoint3d* e) {
  m_rec.add("setExtents " + m_rec.point(e[0]) + " " + m_rec.point(e[1]), false);
}
void GiRecorderWorldGeometry::startAttributesSegment() { m_rec.add("startAttributesSegment", false); }

// Only the count is logged here and in the three methods below; their points do not go through
// point(), which would apply the model transform.
void GiRecorderViewportGeometry::polylineEye(std::uint32_t n, const ZaGePoint3d*) {
  m_rec.add("polylineEye n=" + std::to_string(n));
}
void GiRecorderViewportGeometry::polygonEye(std::uint32_t n, const ZaGePoint3d*) {
  m_rec.add("polygonEye n=" + std::to_string(n));
}
void GiRecorderViewportGeometry::polylineDc(std::uint32_t n, const ZaGePoint3d*) {
  m_rec.add("polylineDc n=" + std::to_string(n));
}
void GiRecorderViewportGeometry::polygonDc(std::uint32_t n, const ZaGePoint3d*) {
  m_rec.add("polygonDc n=" + std::to_string(n));
}
void GiRecorderViewportGeometry::rasterImageDc(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                                const ZaGiRasterImage* image, const ZaGePoint2d*, std::uint32_t,
                                                bool transparent, double, double, double) {
  // Prints u and v as they were passed, while the origin goes through the current transform.
  auto vec = [](const ZaGeVector3d& d) {
    return "(" + giRecNumber(d.x) + "," + giRecNumber(d.y) + "," + giRecNumber(d.z) + ")";
  };
  // A null image is logged as "-", a loaded one by its pixel size, such as "640x480".
  std::string size = image ? std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight()) : "-";
  m_rec.add("rasterImageDc " + m_rec.point(o) + " u=" + vec(u) + " v=" + vec(v) + " " + size +
            (transparent ? " transparent" : ""));
}
void GiRecorderViewportGeometry::metafileDc(const ZaGePoint3d& o, const ZaGeVector3d&, const ZaGeVector3d&,
                                             const ZaGiMetafile*, bool, bool) {
  m_rec.add("metafileDc " + m_rec.point(o));
}
