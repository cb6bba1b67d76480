// The explode of MText into geometry: the MText's explode, drawn as a
// display draws it, whose background mask becomes a wipeout.
#pragma once

#include "entities/explode/ZaGiDrawObjectForExplodeVariants.h"

/// Text runs become single-line text as in the MText explode; a polygon
/// the mask draws in the drawing's background colour (draw flags of mask
/// 0x2010080, or a colour of which the low 12 bits are clear) becomes a
/// `ZaDbWipeout` over the polygon's corners; any other polygon takes the
/// base's way.
class ZaGiDrawObjectForExplodeMTextGeometry : public ZaGiDrawObjectForExplodeMText {
 public:
  /// Draws as a display does (regeneration type 2).
  ZaGiDrawObjectForExplodeMTextGeometry() { setRegenType(ZaGiRegenType(2)); }
  /// ZaError(eNotInitializedYet) for a mask when the wipeout class is not
  /// registered.
  void polygon(std::int32_t numVertices, const ZaGePoint3d* vertexList) override;
  using ZaGiDrawObjectForExplodeMText::polygon;
};
