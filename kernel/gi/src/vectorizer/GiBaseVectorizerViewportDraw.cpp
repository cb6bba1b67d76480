// The base vectorizer's viewport draw and its image and metafile calls.
#include "vectorizer/GiBaseVectorizerViewportDraw.h"

// One instance serves every caller and is built on the first call, so its construction does not
// hang on the order of static initialisers in other source files.
const ZaGiDummyViewport& za_gi_vectorizer_viewport_detail::dummyViewport() {
  static const ZaGiDummyViewport viewport;
  return viewport;
}

// Built on the first request and kept, so later calls return the same object. It refers back to
// this vectorizer without owning it, and its addRef() and release() do nothing: m_pViewportDraw
// alone decides how long it lives.
ZaGiViewportDraw& ZaGiBaseVectorizer::viewportDraw() const {
  if (!m_pViewportDraw)
    const_cast<ZaGiBaseVectorizer*>(this)->m_pViewportDraw =
        std::make_unique<ViewportDraw>(const_cast<ZaGiBaseVectorizer&>(*this));
  return *m_pViewportDraw;
}

const ZaGiViewport* ZaGiBaseVectorizer::giViewport() const { return &za_gi_vectorizer_viewport_detail::dummyViewport(); }

void ZaGiBaseVectorizer::rasterImageDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                       const ZaGiRasterImage* pImage, const ZaGePoint2d* uvBoundary,
                                       std::uint32_t numBoundPts, bool transparency, double brightness,
                                       double contrast, double fade) {
  // When beginGeometry() refuses, the image is dropped before it reaches the model destination.
  if (!beginGeometry()) return;
  modelDestination().rasterImageProc(origin, u, v, pImage, uvBoundary, numBoundPts, transparency, brightness,
                                     contrast, fade);
}

void ZaGiBaseVectorizer::metafileDc(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                                    const ZaGiMetafile* pMetafile, bool dcAligned, bool allowClipping) {
  if (!beginGeometry()) return;
  modelDestination().metafileProc(origin, u, v, pMetafile, dcAligned, allowClipping);
}
