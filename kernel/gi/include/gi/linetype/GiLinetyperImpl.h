// The linetyper node as views and derived linetypers embed it.
#pragma once

#include <map>
#include <vector>
#include <memory>

#include "gi/conveyor/GiConveyorContext.h"
#include "gi/simplifier/GiGeometrySimplifier.h"
#include "gi/linetype/GiLinetype.h"
#include "gi/linetype/GiLinetypeApplier.h"
#include "gi/linetype/GiLinetyper.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/GiTraits.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

// Turns incoming curves into the dashes, dots and embedded elements of a linetype, or lets them
// through untouched. `setLinetype` resolves an id into a pattern and a state word, whose bypass
// bits decide whether curves are cut at all. For a curve that is cut, the node stores it as the
// current curve and runs the applier, which calls back into `dash`, `dot` and `text` on this same
// object with curve parameters. Linetype and text style records write into the node through two
// small face objects. Work arrays, widths and normals are members shared by these steps, so one
// node handles one curve at a time.
class ZaGeCurve3d;
class ZaGeLineSeg3d;
class ZaGiPolylineCurve3d;
class ZaGiLengthScaledCurve3d;
class ZaGiCompositeCurve3d;
class LinetypeWidthEvaluator;
class ThinPolygonRanges;

/// Curves are cut by the applier, whose callbacks (`dash`, `dot`, `text`)
/// draw pieces of the current curve with the curve's own kind. Circles and
/// arcs are cut exactly with analytic linetyping of circles on, ellipses and
/// NURBS curves with analytic linetyping of complex curves on; otherwise
/// each tessellated segment is cut on its own. Filled polygons, text,
/// images and infinite lines pass unchanged.
class ZaGiLinetyperImpl : public ZaGiConveyorNodeImpl<ZaGiLinetyperImpl, ZaGiLinetyper>,
                          public ZaGiGeometrySimplifier,
                          public ZaGiLinetypeApplier::SegTaker {
 public:
  /// What the cache keeps of one linetype.
  struct LTData {
    std::uint32_t flags = 0;
    double scaleFactor = 1.0;
    ZaGiLinetype linetype;
    // Kept beside `linetype` because the applier normalises what it is given, for instance
    // replacing an empty pattern by a single dot, so the two can differ.
    ZaGiLinetype applierLinetype;
  };

  ZaGiLinetyperImpl();
  // Must be defined where the types held by the `unique_ptr` members are complete. Several of them
  // are just forward declared here, and an inline destructor could not delete them.
  ~ZaGiLinetyperImpl() override;

  ZaGiConveyorGeometry* optionalGeometry();

  // Node interface.
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  // The qualified call is needed: the node interface and the simplifier both declare this name,
  // and an unqualified call would come back to this override without end.
  void setDeviation(const ZaGeDoubleArray& deviations) override { ZaGiGeometrySimplifier::setDeviation(deviations); }
  void setDeviation(const ZaGiDeviation* pDeviation) override { ZaGiGeometrySimplifier::setDeviation(pDeviation); }
  std::uint32_t setLinetype(ZaDbStub* linetypeId, double scale, double generationCriteria,
                            double scaleMultiplier) override;
  // Hands out a member, so the reference is good as long as the node lives. Writes through it land
  // directly in `m_linetype`, `m_scale` and do not by themselves reach the applier.
  ZaGiLinetypeTraits& linetypeTraits() override { return m_linetypeFace; }
  void enable() override;
  // Tests a bit that lies outside `kBypassMask`. A node can therefore be enabled and still pass
  // curves through, as a new one does with its continuous state.
  bool enabled() const override { return (m_state & kDisabled) == 0; }
  void disable() override;
  // Changes a plain field outside the state word, so it neither relinks the node nor disturbs the
  // resolved linetype.
  void setAnalyticLinetypingCircles(bool on) override { m_analyticCircles = on; }
  bool isAnalyticLinetypingCircles() const override { return m_analyticCircles; }
  void setAnalyticLinetypingComplexCurves(bool on) override { m_analyticComplex = on; }
  bool isAnalyticLinetypingComplexCurves() const override { return m_analyticComplex; }
  ZaGiConveyorGeometry* redirectionGeometry() override;
  void enableCache() override;
  void disableCache() override;
  bool cacheEnabled() const override { return (m_state & kCacheEnabled) != 0; }
  void clearCache() override;
  void addSourceNode(ZaGiConveyorOutput& sourceNode) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;

  // Text style, linetype traits.
  void textStyle(ZaGiTextStyle& style) const { style = m_textStyle; }
  void setTextStyle(const ZaGiTextStyle& style) { m_textStyle = style; }
  ZaGiTextStyleTraits& textStyleTraits() { return m_textStyleFace; }
  double patternLength();
  // Assigns the shared array, so no elements are copied until one side modifies its own.
  void dashes(ZaGiLinetypeDashArray& dashes) const { dashes = m_linetype.dashes(); }
  double scale() const { return m_scale; }
  void setDashes(const ZaGiLinetypeDashArray& dashes);
  void setScale(double scale) { m_scale = scale; }
  // A length within 1e-10 of zero is stored but marked invalid: 5e-11 clears the valid flag, 0.5
  // sets it.
  void setPatternLength(double length) { m_linetype.setPatternLength(length); }
  /// Opens the text style of `id` for embedded elements; false when it does
  /// not open (the default style is in force then).
  bool setTextStyle(ZaDbStub* id);
  /// The basis of an embedded element: X along `direction`, Y across, both
  /// of length `scale` (times the style's text size unless it is a shape
  /// style); fills the work text style.
  void formTextBasis(ZaGeVector3d& x, ZaGeVector3d& y, const ZaGeVector3d& direction, double scale);

  // Callbacks of the applier.
  void dot(double param) override { dot_internal(param, *m_pCurrentCurve); }
  // Relies on the current curve being set before the applier runs, as there is no null test. The
  // internal form takes the curve as an argument, so that a piece can also be drawn on a curve
  // other than the current one.
  void dash(double from, double to) override { dash_internal(from, to, *m_pCurrentCurve); }
  void text(double param, const ZaGiLinetypeDash& dash) override;
  // Without a drawing context the answer is false and generation runs to its end. The applier asks
  // on every tenth element, so some further pieces may still arrive after an abort is requested.
  bool abortGeneration() const override { return m_pDrawCtx && m_pDrawCtx->regenAbort(); }
  void dot_internal(double param, const ZaGeCurve3d& curve);
  void dash_internal(double from, double to, const ZaGeCurve3d& curve);

  // Geometry.
#define ZA_GI_PROC_PRIMITIVE(ret, name, params, args) ret name params override;
// The ignored and decomposed kinds expand to the same declaration as the primitive kind, so an
// entry of the list using any of the three becomes an override here. The `args` part is not used,
// since nothing is forwarded in a declaration.
#define ZA_GI_PROC_IGNORED ZA_GI_PROC_PRIMITIVE
#define ZA_GI_PROC_DECOMPOSED ZA_GI_PROC_PRIMITIVE
#include "runtime/gi/GiConveyorPrimitives.def"
  // Declaring this overload hides those of the same name in the simplifier; the using declaration
  // that follows makes them visible again.
  void polylineOut(std::int32_t numPoints, const ZaGePoint3d* vertexList) override;
  using ZaGiGeometrySimplifier::polylineOut;
  using ZaGiGeometrySimplifier::ellipArcProc;
  void setExtentsProc(const ZaGePoint3d* points, bool transform) override;
  void conveyorBoundaryInfoProc(const ZaGeBoundBlock3d& boundBlock, std::uint32_t& outputFlags) override;

  ZaGeLineSeg3d& tmpLineSeg3d();

 protected:
  // Faces through which records set their attributes; they share the
  // node's reference count.
  class LinetypeFace : public ZaGiLinetypeTraits {
   public:
    // Keeps a reference without counting it. Counting here would make the node hold itself and
    // never be released.
    explicit LinetypeFace(ZaGiLinetyperImpl& owner) : m_owner(owner) {}
    // Forwarded because the face is a member of the node: a smart pointer to the face must keep
    // the whole node alive, and its last release may destroy both.
    void addRef() override { m_owner.addRef(); }
    void release() override { m_owner.release(); }
    double patternLength() const override { return m_owner.patternLength(); }
    void dashes(ZaArray<ZaGiLinetypeDash>& d) const override { m_owner.dashes(d); }
    double scale() const override { return m_owner.scale(); }
    void setDashes(const ZaArray<ZaGiLinetypeDash>& d) override { m_owner.setDashes(d); }
    // Sets `m_scale` alone; `m_requestedScale` keeps its value.
    void setScale(double s) override { m_owner.setScale(s); }
    void setPatternLength(double l) override { m_owner.setPatternLength(l); }

   private:
    ZaGiLinetyperImpl& m_owner;
  };
  class TextStyleFace : public ZaGiTextStyleTraits {
   public:
    explicit TextStyleFace(ZaGiLinetyperImpl& owner) : m_owner(owner) {}
    void addRef() override { m_owner.addRef(); }
    void release() override { m_owner.release(); }
    void textStyle(ZaGiTextStyle& s) const override { m_owner.textStyle(s); }
    // Replaces `m_textStyle` and nothing else, so `m_textStyleValid` and the last style id are not
    // updated by this call.
    void setTextStyle(const ZaGiTextStyle& s) override { m_owner.setTextStyle(s); }

   private:
    ZaGiLinetyperImpl& m_owner;
  };

  // The mask 0x8e0000 joins by block, by layer, continuous and too dense. A state of 0x2400000,
  // complex with the cache on, gives zero and is drawn, while 0x2080000 still has the continuous
  // bit and is bypassed. The disabled bit is not covered and needs its own test.
  bool bypassing() const { return (m_state & kBypassMask) != 0; }
  void updateLinks() { updateLink(); }
  void resolveLinetype(ZaDbStub* id);
  void resolveCached(ZaDbStub* id, double scale);
  void decideDensity(double generationCriteria);
  int wholeCurveMode() const;
  int polylineMode() const;
  bool applyCurrent(int mode);
  void sendDot(const ZaGePoint3d& p, const ZaGeVector3d* pNormal, const ZaGeVector3d* pExtrusion,
               std::int64_t marker);
  void setNormalFrom(const ZaGeVector3d* pNormal);
  void normalFromPoints(std::int32_t n, const ZaGePoint3d* points);
  bool normalFromView();
  void linetypePolyline(std::int32_t numPoints, const ZaGePoint3d* vertexList, const ZaGeVector3d* pNormal,
                        std::int64_t marker);
  void linetypeCircle(const ZaGeCircArc3d& circle, const ZaGePoint3d& deviationAt);
  void dashOnArc(double from, double to, const ZaGeCircArc3d& arc);
  void arcPiece(double from, double to, const ZaGeCircArc3d& arc);
  void dashOnLine(double from, double to, const ZaGeCurve3d& line);
  void dashOnPolyline(double from, double to, const ZaGiPolylineCurve3d& polyline);
  void widePolylineRun(std::uint32_t first, std::uint32_t count);
  void markComponent(std::uint32_t k, std::uint32_t count);
  void dashOnComposite(double from, double to, const ZaGiCompositeCurve3d& curve);
  void sendOutlinePieces(std::uint32_t n);
  /// Fill off for the scope when there are traits and either no extrusion
  /// or a render mode of at most 1.
  bool fillOffUnlessShaded() const { return m_pTraits && (!m_pExtrusion || m_renderMode <= 1); }
  // Lightweight polylines.
  struct PlineSetup;
  // The struct is just declared in this header. That suffices for a return type in a declaration,
  // but the definition and its callers need the full struct. Being const, the method leaves the
  // node's state to be set by a separate step.
  PlineSetup plineSetup(const ZaGiPolyline& polyline, const ZaGeMatrix3d* pXfm, std::uint32_t fromIndex,
                        std::uint32_t numSegs) const;
  void plineNodeState(const ZaGiPolyline& polyline, const PlineSetup& s);
  bool plineWidthsAllEqual(const ZaGiPolyline& polyline, const PlineSetup& s) const;
  void plineSinglePath(const ZaGiPolyline& pl, const PlineSetup& s);
  void plineCompositePath(const ZaGiPolyline& pl, const PlineSetup& s);
  void plinePerSegmentPath(const ZaGiPolyline& pl, const PlineSetup& s);
  void plineArcSegment(const ZaGiPolyline& pl, const PlineSetup& s, std::uint32_t j, double sw, double ew, bool wide);
  void plineLineSegment(const ZaGiPolyline& pl, const PlineSetup& s, std::uint32_t j, double sw, double ew,
                        bool wide, bool atLastVertex);
  ZaGePoint3d plinePoint(const ZaGiPolyline& pl, std::uint32_t i) const;
  ZaGeVector3d textNormal(const ZaGeVector3d& dir) const;
  ZaGeVector3d polylineSegmentDir(const ZaGiPolylineCurve3d& polyline, std::uint32_t s) const;
  void textFrame(double param, ZaGePoint3d& point, ZaGeVector3d& dir, ZaGeVector3d& side, ZaGeVector3d& normal);
  void keepUpright(const ZaGiLinetypeDash& dash, const ZaGeVector3d& along, const ZaGeVector3d& normal,
                   ZaGePoint3d& point, ZaGeVector3d& offset, ZaGeVector3d& x, ZaGeVector3d& y);
  void measureEmbedded(const ZaGiLinetypeDash& dash, ZaGePoint3d& mn, ZaGePoint3d& mx, ZaGePoint3d& endPos);
  void sendEmbedded(const ZaGiLinetypeDash& dash, const ZaGePoint3d& at, const ZaGeVector3d& x,
                    const ZaGeVector3d& y);
  bool hasFillTraits() const { return m_pTraits != nullptr; }

  ZaGiLinetype m_linetype;
  ZaDbStub* m_pCurrentId = nullptr;
  double m_requestedScale = 1.0;
  double m_scale = 1.0;
  ZaGiTextStyle m_textStyle;
  ZaGiTextStyle m_workTextStyle;
  ZaDbStub* m_pLastTextStyleId = nullptr;
  bool m_textStyleValid = false;
  // Null stands for no extrusion, which `fillOffUnlessShaded` relies on. The vector is not owned,
  // so it must stay valid while the pointer is set.
  const ZaGeVector3d* m_pExtrusion = nullptr;
  ZaGeVector3d m_extrusion;
  bool m_normalIsZero = true;
  ZaGeVector3d m_normal;
  ZaGePoint3dArray m_points;
  ZaGeDoubleArray m_params;
  ZaGeVector3dArray m_vectors;
  ZaGeVector3d m_segDir, m_segSide, m_segNormal;
  // Starts at -1, a value no segment index takes, so the segment vectors above cannot be mistaken
  // for those of segment 0.
  std::int32_t m_lastSegIndex = -1;
  // Starting as continuous puts the node in bypass until a linetype has been resolved. It also
  // starts enabled and with the cache off, because those bits are clear.
  std::uint32_t m_state = kContinuous;
  bool m_analyticCircles = false;
  bool m_analyticComplex = false;
  int m_applyMode = 2;
  bool m_keepNormal = false;
  ZaSmartPtr<ZaGiLinetypeApplier> m_pApplier;
  // Borrowed for the duration of one application; the callbacks dereference it, so it must point
  // to a live curve whenever the applier runs.
  const ZaGeCurve3d* m_pCurrentCurve = nullptr;
  double m_startWidth = 0.0;
  double m_endWidth = 0.0;
  bool m_thin = true;
  bool m_equalWidths = false;
  // Not owned, unlike the thin ranges below, so whoever sets it must keep the evaluator alive
  // while it is in use.
  const LinetypeWidthEvaluator* m_pWidthEval = nullptr;
  std::unique_ptr<ThinPolygonRanges> m_pThinRanges;
  std::unique_ptr<ZaGiLengthScaledCurve3d> m_pScaledCurve;
  std::unique_ptr<ZaGeCircArc3d> m_pPlineArc;
  std::unique_ptr<ZaGiCompositeCurve3d> m_pComposite;
  std::vector<std::unique_ptr<ZaGeCurve3d>> m_components;
  ZaGePoint3dArray m_plinePoints;
  ZaGeDoubleArray m_plineWidths;
  ZaGePoint3dArray m_piecePoints;
  ZaGeDoubleArray m_pieceParams;
  // Keyed by the stub's address and not by content: two ids with equal patterns get two entries,
  // and an entry keeps what was resolved until it is replaced or removed.
  std::map<ZaDbStub*, LTData> m_cache;
  std::unique_ptr<ZaGeLineSeg3d> m_pTmpLineSeg;
  std::unique_ptr<ZaGiPolylineCurve3d> m_pTmpPolyline;
  // Binds to a node still under construction, which works because the face's constructor just
  // stores the reference. It also ties the face to this one object, so a node cannot be copied
  // member by member.
  LinetypeFace m_linetypeFace{*this};
  TextStyleFace m_textStyleFace{*this};
};
