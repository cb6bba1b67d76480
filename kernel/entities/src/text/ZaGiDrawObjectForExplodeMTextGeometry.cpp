// MText explode into geometry: background masks as wipeouts.
#include "entities/text/ZaGiDrawObjectForExplodeMTextGeometry.h"

#include "database/wipeout/ZaDbWipeout.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"

namespace ZaGiDrawObjectForExplodeMTextGeometryDetail {
constexpr std::uint32_t kMaskFlags = 0x2010080;
}  // namespace ZaGiDrawObjectForExplodeMTextGeometryDetail

// Builds a wipeout from the first four vertices. The base polygon() takes the call instead when
// there are fewer than four, or when the low 12 bits of the true colour are non-zero and no bit of
// kMaskFlags is set; zero colour bits give a wipeout whatever the flags.
void ZaGiDrawObjectForExplodeMTextGeometry::polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) {
  using namespace ZaGiDrawObjectForExplodeMTextGeometryDetail;
  const std::uint32_t flags = drawFlags();
  const bool coloured = (trueColor().color() & 0xFFFu) != 0;
  if ((coloured && (flags & kMaskFlags) == 0) || numVertices < 4) {
    ZaGiDrawObjectForExplodeMText::polygon(numVertices, vertexList);
    return;
  }
  if (!ZaDbWipeout::desc()) throw ZaError(eNotInitializedYet);
  ZaSmartPtr<ZaDbWipeout> wipeout = ZaDbWipeout::createObject();
  ZaArray<ZaGePoint3d> boundary;
  // Vertex 1 comes first and again last, so the five points close the ring; the check for four
  // vertices above is what makes index 3 valid.
  for (int i : {1, 2, 3, 0, 1}) boundary.append(vertexList[i]);
  wipeout->setBoundary(boundary);
  wipeout->setDisplayOpt(ZaDbRasterImage::kShow, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kClip, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kShowUnAligned, true);
  wipeout->setDisplayOpt(ZaDbRasterImage::kTransparent, false);
  addEntity(wipeout, true);
}

ZaResult ZaDbMText::explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaStaticRxObject<ZaGiDrawObjectForExplodeMTextGeometry> vectorizer;
  vectorizer.setTextStyle(textStyle());
  return vectorizer.explode(this, pieces);
}
