// Whether a graphic element shows: in the drawing context's view with the
// auxiliary drawing data, and in a view given by id.
#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/cells/ZaDgCellElements.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/colors/ZaDgSymbologyResolution.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/rx/ZaError.h"

namespace {
using Acc = ZaDgAuxDataDependantAccessors;
constexpr std::uint32_t kTypeDimension = 33;
constexpr std::uint32_t kTypeTag = 37;
constexpr std::uint32_t kSkipLevelChecks = 1;

// A stored range with a coordinate at the ends of 64 bits or a negative
// extent stands for nothing drawable.
bool soundRange(const CDGElementGeneral& record) {
  const Dgn8::SDisplayHeader* display = record.getElementHeader().displayData();
  if (!display) return true;
  const Dgn8::SIntRange3D range = display->range;
  return range.checkForOverflow(record.get3dFormatFlag());
}

bool invisibleBit(const CDGElementGeneral& record) {
  return record.getElementHeader().displayData() &&
         (record.getElementHeader().GetProperties() & Dgn8::kPropInvisible) != 0;
}

std::uint32_t elementClass(const CDGElementGeneral& record) {
  return record.getElementHeader().displayData() ? record.getElementHeader().GetClass() : 0;
}

bool isCellHeader(const ZaDgGraphicsElement* element) { return element->getElementType() == ZaDgElement::kTypeCellHeader; }

// A cell drawn as one area with holes shows with its primary members.
bool isPolygonWithHoles(const ZaDgGraphicsElement* element) {
  if (const auto* cell = dynamic_cast<const ZaDgCellHeader2d*>(element)) return cell->isPolygonWithHoles();
  if (const auto* cell = dynamic_cast<const ZaDgCellHeader3d*>(element)) return cell->isPolygonWithHoles();
  return false;
}

bool visibleByType(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view, std::uint32_t type) {
  // TODO-INTEGRATION: waits for the dimension class, whose thickness makes
  // a dimension invisible.
  if (type == kTypeDimension) return Acc::getShowDimensionsFlag(aux, view);
  if (type == kTypeTag) return Acc::getShowTagsFlag(aux, view);
  if (type == ZaDgElement::kTypeText) return !Acc::getHideTextsFlag(aux, view);
  return true;
}

bool visibleByClass(const ZaGiAuxDataForDgDatabase* aux, const ZaDgView* view, const ZaDgGraphicsElement* element,
                    std::uint32_t cls) {
  switch (cls) {
    case ZaDgGraphicsElement::kClassPrimary:
      if (!Acc::getShowConstructionOnlyFlag(aux, view)) return true;
      return isCellHeader(element) && !isPolygonWithHoles(element);
    case ZaDgGraphicsElement::kClassPatternComponent:
      return Acc::getShowPatternsFlag(aux, view);
    case ZaDgGraphicsElement::kClassConstruction:
    case ZaDgGraphicsElement::kClassConstructionRule:
      if (Acc::getShowConstructionFlag(aux, view)) return true;
      return isCellHeader(element) && !isPolygonWithHoles(element);
    case ZaDgGraphicsElement::kClassLinearPatterned:
      return !Acc::getShowPatternsFlag(aux, view);
    default:
      return true;
  }
}

ZaDgDatabase* databaseOf(const CDGElementGeneral& record) {
  return zadgDatabaseOf(record.isDBRO() ? record.elementId().database() : record.ownDatabase());
}

// The view's first level mask child that is for no reference attachment.
ZaDgLevelMaskPtr masterLevelMask(const ZaDgView& view) {
  for (ZaDgElementIteratorPtr it = view.createIterator(); !it.isNull() && !it->done(); it->step()) {
    ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForRead).get());
    if (!mask.isNull() && mask->getReferenceAttachId().isNull()) return mask;
  }
  return ZaDgLevelMaskPtr();
}

// The level checks of a view id: frozen or off levels hide, an active level
// the host keeps visible shows.
bool levelShows(const CDGElementGeneral& record, const ZaDgElementId& viewId) {
  ZaDgDatabase* database = databaseOf(record);
  ZaSmartPtr<ZaDgLevelTableRecord> level = Dgn8::levelOf(database, record.getLevelEntryId());
  if (level.isNull()) return true;
  ZaDgHostAppServices* host = database ? database->appServices() : nullptr;
  if (host && host->getDG_ACTIVELEVELALWAYSVISIBLE() && level->getEntryId() == database->getActiveLevelEntryId())
    return true;
  if (level->getIsFrozenFlag()) return false;
  if (!ZaGiAuxDataForDgDatabase::getAuxData(database).isNull()) return level->getIsDisplayedFlag();
  if (!level->getIsDisplayedFlag()) return false;
  ZaDgViewPtr view = viewId.isNull() ? ZaDgViewPtr() : ZaDgView::cast(viewId.openObject(ZaDg::kForRead).get());
  ZaDgLevelMaskPtr mask = view.isNull() ? ZaDgLevelMaskPtr() : masterLevelMask(*view);
  return mask.isNull() || mask->getLevelIsVisible(level->elementId(), false) != ZaDgLevelMask::kLevelHidden;
}
}  // namespace

bool CDGElementGeneral::isElementVisible(const ZaGiContextForDgDatabase* context, const ZaGiAuxDataForDgDatabase* aux,
                                         const ZaDgGraphicsElement* element) {
  const auto* record = element ? dynamic_cast<const CDGElementGeneral*>(element->impl()) : nullptr;
  if (!record) return true;
  if (!soundRange(*record) || invisibleBit(*record)) return false;
  const ZaDgView* view = context ? context->getView() : nullptr;
  if (!view) return true;
  if (!visibleByType(aux, view, element->getElementType())) return false;
  return visibleByClass(aux, view, element, elementClass(*record));
}

bool CDGElementGeneral::checkVisibility(const ZaDgElementId& viewId, std::uint32_t flags) const {
  if (invisibleBit(*this) || !soundRange(*this)) return false;
  if (!(flags & kSkipLevelChecks) && !levelShows(*this, viewId)) return false;
  ZaDgElementPtr opened = viewId.isNull() ? ZaDgElementPtr() : viewId.openObject(ZaDg::kForRead);
  ZaDgViewPtr view = ZaDgView::cast(opened.get());
  if (!opened.isNull() && view.isNull()) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDgView::desc());
  switch (elementClass(*this)) {
    case ZaDgGraphicsElement::kClassConstruction:
    case ZaDgGraphicsElement::kClassConstructionRule:
      return view.isNull() || view->getShowConstructionFlag();
    case ZaDgGraphicsElement::kClassPatternComponent:
      return view.isNull() || view->getShowPatternsFlag();
    case ZaDgGraphicsElement::kClassLinearPatterned:
      return view.isNull() || !view->getShowPatternsFlag();
    default:
      return true;
  }
}
