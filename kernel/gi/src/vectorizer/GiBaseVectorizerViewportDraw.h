// The base vectorizer's viewport draw: drawables that depend on the view
// draw through it; its geometry is the vectorizer's, its viewport and
// viewport entity the vectorizer's (the shared dummy one and none in the
// base class).
#pragma once

#include "gi/vectorizer/GiBaseVectorizer.h"
#include "gi/vectorizer/GiDummyViewport.h"
#include "runtime/gi/GiWrappers.h"

namespace za_gi_vectorizer_viewport_detail {
/// The viewport of drawing outside a view.
const ZaGiDummyViewport& dummyViewport();
}  // namespace za_gi_vectorizer_viewport_detail

class ZaGiBaseVectorizer::ViewportDraw : public ZaGiWrapperCommonDraw<ZaGiViewportDraw>,
                                         public ZaGiWrapperGeometry<ZaGiViewportGeometry> {
 public:
  explicit ViewportDraw(ZaGiBaseVectorizer& vect) : m_vect(vect) {
    setDraw(&vect);
    setGeom(&vect);
  }
  void addRef() override {}
  void release() override {}
  ZaGiGeometry& rawGeometry() const override { return self(); }
  /// The vectorizer's viewport (a view-bound one gives its view), else the
  /// shared dummy one.
  ZaGiViewport& viewport() const override {
    if (const ZaGiViewport* own = m_vect.giViewport()) return const_cast<ZaGiViewport&>(*own);
    return const_cast<ZaGiDummyViewport&>(za_gi_vectorizer_viewport_detail::dummyViewport());
  }
  ZaGiViewportGeometry& geometry() const override { return self(); }
  std::uint32_t sequenceNumber() const override { return 0; }
  bool isValidId(const std::uint32_t) const override { return false; }
  ZaDbStub* viewportObjectId() const override { return m_vect.viewportObjectId(); }
  void polylineEye(std::uint32_t n, const ZaGePoint3d* points) override { m_vect.polylineEye(n, points); }
  void polygonEye(std::uint32_t n, const ZaGePoint3d* points) override { m_vect.polygonEye(n, points); }
  void polylineDc(std::uint32_t n, const ZaGePoint3d* points) override { m_vect.polylineDc(n, points); }
  void polygonDc(std::uint32_t n, const ZaGePoint3d* points) override { m_vect.polygonDc(n, points); }
  void rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                     const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary, std::uint32_t numBoundPts,
                     bool transparency, double brightness, double contrast, double fade) override {
    m_vect.rasterImageDc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
  }
  void metafileDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                  const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) override {
    m_vect.metafileDc(origin, u, v, pMetafile, dcAligned, allowClipping);
  }

 private:
  ViewportDraw& self() const { return const_cast<ViewportDraw&>(*this); }
  ZaGiBaseVectorizer& m_vect;
};

