#pragma once

#include "geometry/basics/ZaGeExtents3d.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;

/// The drawn extents of a space's entities as they plot: text measured by
/// its fonts' advances, the sheet's own viewport (number 1) left out, and
/// an entity whose extents fail, are not finite or lie beyond 1e15 adding
/// nothing. Invalid when no entity has any.
ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space);

/// While one lives, a space measured once is answered from that measure: the
/// converter measures the same spaces for its hatch density, its pages and
/// the export's plot placement, and changes no entity's geometry in between.
/// Scopes nest; the last one to close forgets the measures.
class ZaDbDrawnExtentsScope {
 public:
  ZaDbDrawnExtentsScope();
  ~ZaDbDrawnExtentsScope();
  ZaDbDrawnExtentsScope(const ZaDbDrawnExtentsScope&) = delete;
  ZaDbDrawnExtentsScope& operator=(const ZaDbDrawnExtentsScope&) = delete;
};
