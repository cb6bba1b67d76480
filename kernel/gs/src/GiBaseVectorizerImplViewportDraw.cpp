// Viewport drawing: a drawable whose world draw leaves part of its graphics
// to the view draws it through a viewport draw context whose queries the
// view-bound vectorizer answers and whose geometry it receives.
#include "gs/GiBaseVectorizerImpl.h"
#include "runtime/gi/GiDrawable.h"
#include "runtime/gi/GiWrappers.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"

namespace za_gs_vectorizer_vpdraw_detail {
/// The viewport geometry over the vectorizer: the common operations are
/// forwarded, eye and device coordinates enter its coordinate-system entry
/// points, device rasters go to the conveyor as raster images, objects that
/// paint themselves to the vectorizer; metafiles are not drawn.
class ViewportGeometry : public ZaGiWrapperGeometry<ZaGiViewportGeometry> {
 public:
  explicit ViewportGeometry(ZaGiBaseVectorizerImpl& v) : m_v(v) { setGeom(static_cast<ZaGiWorldGeometry*>(&v)); }
  void polylineEye(std::uint32_t n, const ZaGePoint3d* points) override { m_v.polylineEye(n, points); }
  void polygonEye(std::uint32_t n, const ZaGePoint3d* points) override { m_v.polygonEye(n, points); }
  void polylineDc(std::uint32_t n, const ZaGePoint3d* points) override { m_v.polylineDc(n, points); }
  void polygonDc(std::uint32_t n, const ZaGePoint3d* points) override { m_v.polygonDc(n, points); }
  void rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                     const ZaGiRasterImage* image, const ZaGePoint2d* boundary, std::uint32_t count, bool transparency,
                     double brightness, double contrast, double fade) override {
    m_v.rasterImageDc(origin, u, v, image, boundary, count, transparency, brightness, contrast, fade);
  }
  void metafileDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                  bool) override {}
  void ownerDrawDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                   const ZaGiSelfGdiDrawable* object, bool aligned, bool allowClipping) override {
    m_v.ownerDrawDc(origin, u, v, object, aligned, allowClipping);
  }
  void addRef() override {}
  void release() override {}

 private:
  ZaGiBaseVectorizerImpl& m_v;
};

/// The viewport draw context over the vectorizer.
class ViewportDraw : public ZaGiWrapperCommonDraw<ZaGiViewportDraw> {
 public:
  explicit ViewportDraw(ZaGiBaseVectorizerImpl& v) : m_v(v), m_geometry(v) {
    setDraw(static_cast<ZaGiWorldDraw*>(&v));
  }
  ZaGiViewport& viewport() const override { return m_v.viewport(); }
  ZaGiViewportGeometry& geometry() const override { return m_geometry; }
  std::uint32_t sequenceNumber() const override { return m_v.sequenceNumber(); }
  bool isValidId(const std::uint32_t viewportId) const override { return m_v.isValidId(viewportId); }
  ZaDbStub* viewportObjectId() const override { return m_v.viewportObjectId(); }
  void addRef() override {}
  void release() override {}

 private:
  ZaGiBaseVectorizerImpl& m_v;
  mutable ViewportGeometry m_geometry;
};
}  // namespace za_gs_vectorizer_vpdraw_detail

bool ZaGiBaseVectorizerImpl::doDraw(std::uint32_t /*attributeFlags*/, const ZaGiDrawable* pDrawable) {
  // The view's own viewport draw replaces the base vectorizer's.
  if (pDrawable->worldDraw(this)) return true;
  if (vectorizerFlags() & kSuppressViewportDraw) return false;
  za_gs_vectorizer_vpdraw_detail::ViewportDraw draw(*this);
  pDrawable->viewportDraw(&draw);
  return true;
}

void ZaGiBaseVectorizerImpl::ownerDrawDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&,
                                         const ZaGiSelfGdiDrawable*, bool, bool) {}
