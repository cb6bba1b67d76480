/*
 * Accumulates the extents of geometry passing through a conveyor, allowing for the width that line
 * weights add. The node offers itself as the geometry receiver and hands each primitive to an
 * inner accumulator, which holds the actual box. Where the draw context carries a line weight
 * scale, the primitive is measured alone and its box widened before it joins the total. Otherwise
 * the box stays bare and the largest line weight is remembered beside it for the caller to read.
 * The view and the draw context have to be set before the geometry arrives, or primitives pass
 * through with no allowance for weight.
 */
#include "gs/GsExtAccum.h"

#include <cmath>

#include "gs/GiBaseVectorizerImpl.h"
#include "gi/conveyor/GiConveyorContext.h"
#include "gi/conveyor/GiSubEntityTraitsData.h"
#include "runtime/gi/GiTextStyle.h"
#include "gs/GsViewImpl.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace za_gs_ext_accum_detail {
// Inverted on purpose, with the minimum above the maximum, which is the state isEmpty looks for. A
// box of a single point has equal corners and so isn't empty.
ZaGeExtents3d emptyBox() { return ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)); }

bool isEmpty(const ZaGeExtents3d& e) {
  const ZaGePoint3d &lo = e.minPoint(), &hi = e.maxPoint();
  return hi.x < lo.x || hi.y < lo.y || hi.z < lo.z;
}

// Moves each face outward by h, which must not be negative. For a box from 0 to 10 and h = 2,
// adding 2 and 12 gives 0 to 12, then adding -2 and 10 gives -2 to 12.
void widen(ZaGeExtents3d& e, double h) {
  const ZaGeVector3d d(h, h, h);
  // Copied before the first addPoint, which moves the maximum itself when h is larger than the
  // box.
  const ZaGePoint3d maxBefore = e.maxPoint();
  e.addPoint(e.minPoint() + d);
  e.addPoint(maxBefore + d);
  const ZaGePoint3d lo = e.minPoint(), hi = e.maxPoint();
  e.addPoint(lo - d);
  e.addPoint(hi - d);
}

// An empty target is replaced rather than extended, so its 1e20 corners never enter the result.
// The added box must not be empty itself; aware checks that first.
void unite(ZaGeExtents3d& into, const ZaGeExtents3d& box) {
  if (isEmpty(into)) into = box;
  else into.addExt(box);
}

class ExtAccumImpl : public ZaGiConveyorNodeImpl<ExtAccumImpl, ZaGsExtAccum>, public ZaGiConveyorGeometry {
 public:
  // The node can't work without its inner accumulator, so a failed creation throws here and later
  // methods use m_inner unchecked.
  ExtAccumImpl() {
    ZaSmartPtr<ZaGiExtAccum> inner = ZaGiExtAccum::createObject();
    if (inner.isNull()) throw ZaError(eNotInitializedYet);
    m_inner = inner;
  }
  ZaGiConveyorGeometry* optionalGeometry() { return this; }

  // Kept here as well as passed on, because aware reads the line weight and its override from the
  // context.
  void setDrawContext(ZaGiConveyorContext* ctx) override {
    m_inner->setDrawContext(ctx);
    m_pDrawContext = ctx;
  }
  void setDeviation(const ZaGeDoubleArray& d) override { m_inner->setDeviation(d); }
  void setDeviation(const ZaGiDeviation* d) override { m_inner->setDeviation(d); }
  ZaGiConveyorGeometry& geometry() override { return *this; }
  bool getExtents(ZaGeExtents3d& e) const override { return m_inner->getExtents(e); }
  // Starts a new accumulation, so the remembered line weight goes back to zero with the box. The
  // helpers below reset m_inner directly and so leave the weight alone.
  void resetExtents(const ZaGeExtents3d& e) override {
    m_inner->resetExtents(e);
    m_lineweight = 0;
  }
  void addExtents(const ZaGeExtents3d& e) override { m_inner->addExtents(e); }
  bool plineContainBulges() const override { return m_inner->plineContainBulges(); }
  void setBaseView(ZaGsViewImpl* view) override { m_pView = view; }
  ZaDb::LineWeight getLineweight() const override { return ZaDb::LineWeight(m_lineweight); }
  // Keeps the maximum. As the start value is 0, negative line weight values are never stored.
  void addLineweight(ZaDb::LineWeight lw) override {
    if (std::int32_t(lw) > m_lineweight) m_lineweight = std::int32_t(lw);
  }

  // ----- geometry -----
  void plineProc(const ZaGiPolyline& p, const ZaGeMatrix3d* x, std::uint32_t from, std::uint32_t n) override {
    aware([&](ZaGiConveyorGeometry& g) { g.plineProc(p, x, from, n); });
  }
  void polylineProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                    std::int64_t m) override {
    aware([&](ZaGiConveyorGeometry& g) { g.polylineProc(n, p, nrm, ext, m); });
  }
  void polygonProc(std::int32_t n, const ZaGePoint3d* p, const ZaGeVector3d* nrm, const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.polygonProc(n, p, nrm, ext); });
  }
  // Lines and rays without end go straight to the inner accumulator, as do images, metafiles and
  // explicit extents: none of these is widened or adds a line weight.
  void xlineProc(const ZaGePoint3d& a, const ZaGePoint3d& b) override { inner().xlineProc(a, b); }
  void rayProc(const ZaGePoint3d& a, const ZaGePoint3d& b) override { inner().rayProc(a, b); }
  void meshProc(std::int32_t r, std::int32_t c, const ZaGePoint3d* p, const ZaGiEdgeData* e, const ZaGiFaceData* f,
                const ZaGiVertexData* v) override {
    aware([&](ZaGiConveyorGeometry& g) { g.meshProc(r, c, p, e, f, v); });
  }
  void shellProc(std::int32_t nv, const ZaGePoint3d* p, std::int32_t fs, const std::int32_t* fl, const ZaGiEdgeData* e,
                 const ZaGiFaceData* f, const ZaGiVertexData* v) override {
    aware([&](ZaGiConveyorGeometry& g) { g.shellProc(nv, p, fs, fl, e, f, v); });
  }
  void circleProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.circleProc(c, r, n, ext); });
  }
  void circleProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.circleProc(a, b, c, ext); });
  }
  void circularArcProc(const ZaGePoint3d& c, double r, const ZaGeVector3d& n, const ZaGeVector3d& s, double sweep,
                       ZaGiArcType t, const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.circularArcProc(c, r, n, s, sweep, t, ext); });
  }
  void circularArcProc(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGePoint3d& c, ZaGiArcType t,
                       const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.circularArcProc(a, b, c, t, ext); });
  }
  void ellipArcProc(const ZaGeEllipArc3d& e, const ZaGePoint3d* ends, ZaGiArcType t, const ZaGeVector3d* ext) override {
    aware([&](ZaGiConveyorGeometry& g) { g.ellipArcProc(e, ends, t, ext); });
  }
  void nurbsProc(const ZaGeNurbCurve3d& c) override {
    aware([&](ZaGiConveyorGeometry& g) { g.nurbsProc(c); });
  }
  void textProc(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGeVector3d& u, const wchar_t* m, std::int32_t n,
                bool raw, const ZaGiTextStyle* s, const ZaGeVector3d* ext) override {
    awareForShx(s, [&](ZaGiConveyorGeometry& g) { g.textProc(p, d, u, m, n, raw, s, ext); });
  }
  void textProc2(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGeVector3d& u, const wchar_t* m, std::int32_t n,
                 bool raw, const ZaGiTextStyle* s, const ZaGeVector3d* ext, const ZaGeExtents3d* box) override {
    awareForShx(s, [&](ZaGiConveyorGeometry& g) { g.textProc2(p, d, u, m, n, raw, s, ext, box); });
  }
  void shapeProc(const ZaGePoint3d& p, const ZaGeVector3d& d, const ZaGeVector3d& u, std::int32_t num,
                 const ZaGiTextStyle* s, const ZaGeVector3d* ext) override {
    awareForShx(s, [&](ZaGiConveyorGeometry& g) { g.shapeProc(p, d, u, num, s, ext); });
  }
  void rasterImageProc(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGiRasterImage* img,
                       const ZaGePoint2d* b, std::uint32_t n, bool t, double br, double c, double f) override {
    inner().rasterImageProc(o, u, v, img, b, n, t, br, c, f);
  }
  void metafileProc(const ZaGePoint3d& o, const ZaGeVector3d& u, const ZaGeVector3d& v, const ZaGiMetafile* m, bool a,
                    bool c) override {
    inner().metafileProc(o, u, v, m, a, c);
  }
  void setExtentsProc(const ZaGePoint3d* p, bool t) override { inner().setExtentsProc(p, t); }
  void polypointProc(std::int32_t n, const ZaGePoint3d* p, const ZaCmEntityColor* c, const ZaCmTransparency* tr,
                     const ZaGeVector3d* nrm, const ZaGeVector3d* ext, const std::int64_t* m,
                     std::int32_t size) override;
  void rowOfDotsProc(std::int32_t n, const ZaGePoint3d& p, const ZaGeVector3d& d) override {
    aware([&](ZaGiConveyorGeometry& g) { g.rowOfDotsProc(n, p, d); });
  }
  void pointCloudProc(const ZaGiPointCloud& pc, const ZaGiPointCloudFilter* f) override {
    aware([&](ZaGiConveyorGeometry& g) { g.pointCloudProc(pc, f); });
  }
  void edgeProc(const ZaArray<ZaGeCurve2d*>& e, const ZaGeMatrix3d* x) override {
    aware([&](ZaGiConveyorGeometry& g) { g.edgeProc(e, x); });
  }

 private:
  ZaGiConveyorGeometry& inner() const { return m_inner->geometry(); }
  // Finds the box of one primitive by letting the inner accumulator start from empty, then puts
  // the former total back. The result isn't part of the total yet; the caller has to add it after
  // any widening.
  template <class F>
  ZaGeExtents3d measure(F&& forward) {
    // Both start out empty so that they still hold a valid empty box if getExtents has nothing to
    // write.
    ZaGeExtents3d saved = emptyBox(), own = emptyBox();
    m_inner->getExtents(saved);
    m_inner->resetExtents(emptyBox());
    forward(inner());
    m_inner->getExtents(own);
    m_inner->resetExtents(saved);
    return own;
  }
  // Chooses between two ways to account for line weight. With a scaled override the weight becomes
  // a margin in the box at once; without one the primitive is forwarded as it is and its weight
  // goes to addLineweight.
  template <class F>
  void aware(F&& forward) {
    const ZaGiLineweightOverride* o = m_pView && m_pDrawContext ? m_pDrawContext->currentLineweightOverride() : nullptr;
    if (!m_pView || !m_pDrawContext || !o || !(o->flags & ZaGiLineweightOverride::kHasScale)) {
      forward(inner());
      if (m_pView && m_pDrawContext) addLineweight(m_pDrawContext->effectiveTraits().lineWeight());
      return;
    }
    ZaGeExtents3d own = measure(forward);
    // The primitive produced no geometry. The old total is already back in place, so nothing is
    // left to do, and widening the inverted box would turn it into a real one.
    if (isEmpty(own)) return;
    // Half the scaled weight lies on either side of the line: a weight of 50 with a scale of 0.2
    // is 10 wide and gives a margin of 5.
    widen(own, std::fabs(double(m_pDrawContext->effectiveTraits().lineWeight()) * o->lineweightScale * 0.5));
    ZaGeExtents3d all = emptyBox();
    m_inner->getExtents(all);
    unite(all, own);
    m_inner->resetExtents(all);
  }
  // SHX fonts are drawn with strokes, which have a line weight, so their text and shapes are
  // treated like curves. Text in another font, or with no style, is only forwarded.
  template <class F>
  void awareForShx(const ZaGiTextStyle* style, F&& forward) {
    if (style && style->isShxFont()) aware(forward);
    else forward(inner());
  }

  ZaSmartPtr<ZaGiExtAccum> m_inner;
  // A plain pointer that holds no reference; the view must outlive its use here.
  ZaGsViewImpl* m_pView = nullptr;
  std::int32_t m_lineweight = 0;
};

void ExtAccumImpl::polypointProc(std::int32_t n, const ZaGePoint3d* p, const ZaCmEntityColor* c,
                                 const ZaCmTransparency* tr, const ZaGeVector3d* nrm, const ZaGeVector3d* ext,
                                 const std::int64_t* m, std::int32_t size) {
  auto forward = [&](ZaGiConveyorGeometry& g) { g.polypointProc(n, p, c, tr, nrm, ext, m, size); };
  // Points of size 0 take their width from the line weight, like curves. Those of size 1, or any
  // size when no view is set, get no margin.
  if (size == 0) return aware(forward);
  if (size < 2 || !m_pView) return forward(inner());
  ZaGeExtents3d own = measure(forward);
  if (isEmpty(own)) return;
  ZaGePoint2d px;
  // Pixel density can change with depth in a perspective view, so it is sampled at the middle of
  // the points' box.
  const ZaGePoint3d centre = own.minPoint() + (own.maxPoint() - own.minPoint()) * 0.5;
  m_pView->getNumPixelsInUnitSquare(centre, px, true);
  widen(own, std::fabs(1.0 / (0.5 * std::max(px.x, px.y))));
  m_inner->addExtents(own);
}

ZaRxObjectPtr create() {
  // The reference given up by detach is taken over by the attach, so the count stays balanced.
  return ZaRxObjectPtr(ZaRxObjectImpl<ExtAccumImpl, ExtAccumImpl>::createObject().detach(), kZaRxObjAttach);
}
}  // namespace za_gs_ext_accum_detail

ZA_DEFINE_MEMBERS_EX(ZaGsExtAccum, ZaGiExtAccum, L"ZaGsExtAccum", za_gs_ext_accum_detail::create)
