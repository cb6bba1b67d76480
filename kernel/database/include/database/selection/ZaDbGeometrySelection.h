// Selection by geometry: the pieces behind ZaDbSelectionSet::select with a
// viewport (the reactor that records hits, the nesting of picked paths and
// the block a viewport searches).
#pragma once

#include <map>
#include <memory>

#include "database/selection/ZaDbSelectionFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/selection/ZaGsSelectionReactor.h"

/// Sub-entity flags of a selection.
enum : unsigned {
  kRecordSubentPaths = 1,      // the sub-entities at the hit's marker
  kLookThroughViewports = 2,   // paper space, nothing hit: model space through the viewports
  kRecordNestedPaths = 4,      // the block references from the outermost entity down
};

/// What the reactor of one selection works with.
struct SelectionContext {
  ZaDbSelectionFilterPtr filter;
  ZaDbObjectId block;
  ZaDbSelectionSet* set = nullptr;
  ZaDbVisualSelection::Mode mode = ZaDbVisualSelection::kPoint;
  unsigned flags = 0;
  ZaGePoint3d pick;
  /// Clip entity id to the id of the viewport it clips.
  std::map<ZaDbObjectId, ZaDbObjectId> clips;
  ZaDbSelectionMethodPtr method;
};

/// The reactor that records the hits of one selection into its set.
std::unique_ptr<ZaGsSelectionReactor> makeSelectionReactor(const SelectionContext& context);

/// The paper-space block for the overall paper-space viewport (number 1),
/// the model-space block for any other viewport or object. Errors of
/// opening propagate.
ZaDbObjectId blockToSearch(const ZaDbObjectId& viewportId);

/// Puts the block references of `nesting` (innermost first) that lie
/// outside the path's first id in front of the path's ids, so that it reads
/// from the outermost reference down. A first id not in the list adds
/// nothing; block records are left out.
void prependNesting(ZaDbFullSubentPath& path, const ZaArray<ZaDbObjectId>& nesting);

namespace zadb_geomselect {
/// The members of a model-space set as paths through the viewport `vpId`.
void carryOver(ZaDbSelectionSet* set, const ZaDbSelectionSet* nested, const ZaDbObjectId& vpId);
}  // namespace zadb_geomselect
