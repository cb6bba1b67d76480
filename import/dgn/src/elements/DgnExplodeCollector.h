// The explode collector: a DGN element draws itself into it as for display
// and every primitive becomes a drawing entity with the layer of the level
// of the element (or cell member) being drawn, the colour of the traits,
// the lineweight of its weight and its visibility.
#pragma once

#include <vector>

#include "dgn/elements/cells/ZaDgSymbology.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

class ZaDgElement;

namespace KV_DGN_IMPORT {

class ZaVNDrawObjectForExplode : public ZaGiDrawObjectForExplode {
 public:
  ZaVNDrawObjectForExplode();
  using ZaGiDrawObjectForExplode::explode;
  /// Draws the element and appends the entities made to `entities`: eOk
  /// when it grew, else eCannotExplodeEntity.
  ZaResult explode(const ZaDgElement* element, ZaDbDatabase* database, ZaArray<ZaRxObjectPtr>& entities);
  /// A DGN drawable (a cell member too) draws with its own symbology in
  /// force; others as the base vectorizer draws them.
  void draw(const ZaGiDrawable* drawable) override;
  /// A filled polygon of five or more points becomes one solid hatch, one
  /// filled in a colour of its element's own an MPolygon with that fill
  /// colour; others as the kernel's explode makes them.
  void polygon(std::int32_t count, const ZaGePoint3d* points) override;
  void addEntity(const ZaSmartPtr<ZaDbEntity>& entity, bool transform) override;
  void addTransformedCopy(const ZaSmartPtr<ZaDbEntity>& entity) override;
  void getEntityArray(ZaArray<ZaRxObjectPtr>& pieces) const override;
  /// Single-line text takes the drawing's text style that draws like the
  /// DGN text's (its own name first, the text size and flags compared);
  /// a new one is made as the import makes text styles.
  ZaDbObjectId getStyleForDbText(const ZaGiTextStyle& style) const override;
  ZaDbObjectId createStyleForDbText(const ZaGiTextStyle& style) const override;

 private:
  void setTraitsTo(ZaDbEntity* entity) const;
  ZaSmartPtr<ZaDbEntity> makeMPolygon(std::int32_t count, const ZaGePoint3d* points) const;

  struct Drawn {
    ZaDgSymbology symbology;
    bool invisible = false;
    bool filled = false;
    std::uint32_t fill = 0;
  };
  std::vector<Drawn> m_drawn;
  ZaArray<ZaRxObjectPtr> m_made;
};

}  // namespace KV_DGN_IMPORT
