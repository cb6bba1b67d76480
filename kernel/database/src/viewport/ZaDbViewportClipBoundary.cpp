// A viewport's clip contours from its clip entity, drawn through the
// clipping boundary builder, or its rectangle.
#include "database/viewport/ZaDbViewportClipBoundary.h"

#include "database/viewport/ZaDbViewport.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "layout/ZaGsClippingBoundaryBuilder.h"

namespace zadb_viewport_clip_boundary {
// Appends to the output arrays only once the boundary has been built, so a false return leaves
// them as they were for the caller's rectangle.
bool fromClipEntity(const ZaDbViewport* viewport, ZaArray<int>& counts, ZaArray<ZaGePoint3d>& points) {
  const ZaDbObjectId clipId = viewport->nonRectClipEntityId();
  if (!viewport->isNonRectClipOn() || clipId.isNull() || clipId.isErased()) return false;
  // Declared before the builder, which is given its address, so that it is destroyed after the
  // builder.
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(viewport->database(), false);
  ZaGsClippingBoundaryBuilder builder;
  builder.setContext(&context);
  if (!builder.buildBoundary(clipId)) return false;
  for (int count : builder.result().counts) counts.append(count);
  for (const ZaGePoint3d& p : builder.result().points) points.append(p);
  return true;
}
}  // namespace zadb_viewport_clip_boundary

// Results are appended without clearing the arrays: each entry in counts says how many consecutive
// points form one contour.
bool zadbExtractViewportClippingBoundary(const ZaDbViewport* viewport, ZaArray<int>& counts,
                                         ZaArray<ZaGePoint3d>& points) {
  if (zadb_viewport_clip_boundary::fromClipEntity(viewport, counts, points)) return true;
  const ZaGePoint3d c = viewport->centerPoint();
  const double w = viewport->width() / 2.0, h = viewport->height() / 2.0;
  // One contour from the lower left corner, going up first. Centre (5, 5), width 4 and height 2
  // give (3, 4), (3, 6), (7, 6), (7, 4).
  counts.append(4);
  points.append(ZaGePoint3d(c.x - w, c.y - h, 0));
  points.append(ZaGePoint3d(c.x - w, c.y + h, 0));
  points.append(ZaGePoint3d(c.x + w, c.y + h, 0));
  points.append(ZaGePoint3d(c.x + w, c.y - h, 0));
  return true;
}
