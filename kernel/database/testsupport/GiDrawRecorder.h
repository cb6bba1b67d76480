// A recording draw context for entity tests: a world and a viewport draw
// context whose geometry logs every call, in world coordinates, with the
// traits in force, one line per call in a stable text form. Nested
// drawables are drawn as a vectorizer draws them: each starts from the
// traits of the one that drew it, sets its own, and has its by-block
// colour, linetype and lineweight resolved against them; its traits end
// with it, so nothing leaks to the next sibling.
//
//   GiDrawRecorder rec;
//   rec.names = [&](ZaDbStub* id) { return db.nameOf(id); };
//   rec.drawTop(ref.get());
//   // rec.log: "draw AcDbBlockReference",
//   //          "  draw AcDbBlockTableRecord",
//   //          "    draw AcDbLine",
//   //          "      polyline (10,0,0) (11,0,0) {c=1 l=0 lt=ByLayer lw=-1 ts=1 tr=0}"
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/testsupport/GiNeutralTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"

/// The traits a drawable set, as values.
struct GiRecorderValues {
  ZaCmEntityColor color{ZaCmEntityColor::kByLayer};
  ZaDbStub* layer = nullptr;
  ZaDbStub* linetype = nullptr;
  std::int32_t lineWeight = -1;  // by layer
  double linetypeScale = 1.0;
  ZaCmTransparency transparency;
  double thickness = 0.0;
  std::int32_t plotStyleType = 0;
  ZaDbStub* plotStyle = nullptr;
  ZaDbStub* material = nullptr;
  ZaDbStub* visualStyle = nullptr;
  std::uint32_t shadowFlags = 0;
  std::uint32_t drawFlags = 0;
};

/// Sub-entity traits that keep what they are given.
class GiRecorderTraits : public GiNeutralTraits {
 public:
  GiRecorderValues v;
  /// What setupForEntity answers (the traits' default unless a test sets it).
  std::uint32_t setupResult = 3;
  std::uint32_t setupForEntity() override { return setupResult; }
  void setColor(std::uint16_t index) override { v.color.setColorIndex(std::int16_t(index)); }
  void setTrueColor(const ZaCmEntityColor& c) override { v.color = c; }
  void setLayer(ZaDbStub* id) override { v.layer = id; }
  void setLineType(ZaDbStub* id) override { v.linetype = id; }
  void setLineWeight(ZaDb::LineWeight w) override { v.lineWeight = std::int32_t(w); }
  void setLineTypeScale(double s) override { v.linetypeScale = s; }
  void setThickness(double t) override { v.thickness = t; }
  void setPlotStyleName(ZaDb::PlotStyleNameType t, ZaDbStub* id) override {
    v.plotStyleType = std::int32_t(t);
    v.plotStyle = id;
  }
  void setMaterial(ZaDbStub* id) override { v.material = id; }
  void setVisualStyle(ZaDbStub* id) override { v.visualStyle = id; }
  void setTransparency(const ZaCmTransparency& t) override { v.transparency = t; }
  void setShadowFlags(ShadowFlags f) override { v.shadowFlags = f; }
  void setDrawFlags(std::uint32_t f) override { v.drawFlags = f; }
  std::uint32_t drawFlags() const override { return v.drawFlags; }
  std::uint16_t color() const override { return std::uint16_t(v.color.colorIndex()); }
  ZaCmEntityColor trueColor() const override { return v.color; }
  ZaDbStub* layer() const override { return v.layer; }
  ZaDbStub* lineType() const override { return v.linetype; }
  ZaDb::LineWeight lineWeight() const override { return ZaDb::LineWeight(v.lineWeight); }
  double lineTypeScale() const override { return v.linetypeScale; }
  ZaCmTransparency transparency() const override { return v.transparency; }
  /// Sectionable traits (a test sets it): hatches then draw their strokes
  /// as polylines instead of through a fill object.
  bool sectionableOn = false;
  void setSectionable(bool on) override { sectionableOn = on; }
  bool sectionable() const override { return sectionableOn; }
};

class GiDrawRecorder;

/// The logging geometry over either geometry interface.
template <class Base>
class GiRecorderGeometry : public ZaStaticRxObject<Base> {
 public:
  explicit GiRecorderGeometry(GiDrawRecorder& rec) : m_rec(rec) {}
  ZaGeMatrix3d getModelToWorldTransform() const override;
  ZaGeMatrix3d getWorldToModelTransform() const override;
  void pushModelTransform(const ZaGeVector3d& normal) override;
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  void popModelTransform() override;
#define ZA_GI_PRIMITIVE(ret, name, params, args) ret name params override;
#include "runtime/gi/GiGeometryPrimitives.def"

 protected:
  GiDrawRecorder& m_rec;
};

class GiRecorderWorldGeometry : public GiRecorderGeometry<ZaGiWorldGeometry> {
 public:
  using GiRecorderGeometry::GiRecorderGeometry;
  void setExtents(const ZaGePoint3d* extents) override;
  void startAttributesSegment() override;
};

class GiRecorderViewportGeometry : public GiRecorderGeometry<ZaGiViewportGeometry> {
 public:
  using GiRecorderGeometry::GiRecorderGeometry;
  void polylineEye(std::uint32_t n, const ZaGePoint3d* pts) override;
  void polygonEye(std::uint32_t n, const ZaGePoint3d* pts) override;
  void polylineDc(std::uint32_t n, const ZaGePoint3d* pts) override;
  void polygonDc(std::uint32_t n, const ZaGePoint3d* pts) override;
  void rasterImageDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                     const ZaGePoint2d*, std::uint32_t, bool, double, double, double) override;
  void metafileDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                  bool) override;
};

/// The recorder with its world and viewport draw contexts.
class GiDrawRecorder {
 public:
  GiDrawRecorder();
  ~GiDrawRecorder();

  /// Names ids in the log; the default prints the handle.
  std::function<std::string(ZaDbStub*)> names;
  /// The linetype id that stands for "by block".
  ZaDbStub* byBlockLinetype = nullptr;
  /// The viewport entity the viewport pass draws for.
  ZaDbStub* viewportId = nullptr;
  ZaGiRegenType regenType = kZaGiStandardDisplay;
  /// Adds to mesh and shell lines the selection markers and visibilities
  /// of their edge data (em=, ev=) and face data (fm=, fv=).
  bool shellData = false;
  /// Adds to mesh lines the box of their vertices in world coordinates
  /// (box=(min)-(max)).
  bool meshBoxes = false;
  /// Adds the draw flags to the traits (df=0x...).
  bool drawFlagsShown = false;
  /// Adds to text lines their direction and normal in world coordinates
  /// (dir=(...) n=(...)).
  bool textFrames = false;
  /// The viewport's device corners.
  ZaGePoint2d dcLowerLeft{0.0, 0.0}, dcUpperRight{100.0, 100.0};
  /// What the contexts' isDragging answers.
  bool dragging = false;
  /// What both draw contexts answer for the deviation of every kind.
  double deviation = 0.0;
  /// What both draw contexts answer as their context (not owned).
  ZaGiContext* giContext = nullptr;
  /// The annotation scale of the viewport being drawn.
  ZaDbStub* annotationScaleId = nullptr;
  /// What the viewport answers for its model-to-eye transform and for the
  /// pixels of a unit square.
  ZaGeMatrix3d modelToEye;
  ZaGePoint2d pixelsPerUnit{1.0, 1.0};
  /// What both draw contexts answer as their current path node (not owned).
  const ZaGiPathNode* giPath = nullptr;
  /// One line per call and per nested drawable.
  std::vector<std::string> log;
  /// The style of each styled text call, in order.
  std::vector<ZaGiTextStyle> textStyles;
  /// Only the geometry lines (no "draw" lines), without indentation.
  std::vector<std::string> geometryLines() const;

  /// Draws `d` as the vectorizer draws a top-level drawable.
  void drawTop(const ZaGiDrawable* d);
  /// Draws `d` through its viewport pass only.
  void drawViewport(const ZaGiDrawable* d);

  ZaGiWorldDraw& worldDraw();
  ZaGiViewportDraw& viewportDraw();

  // For the geometry and the contexts.
  void drawNested(const ZaGiDrawable* d);
  void add(const std::string& line, bool withTraits = true);
  std::string point(const ZaGePoint3d& p) const;
  std::string traitsText() const;
  std::vector<ZaGeMatrix3d> transforms{ZaGeMatrix3d()};
  GiRecorderTraits traits;
  int depth = 0;
  bool inViewport = false;

 private:
  struct Contexts;
  std::unique_ptr<Contexts> m_ctx;
};
