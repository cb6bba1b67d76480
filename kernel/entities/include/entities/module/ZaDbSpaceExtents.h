#pragma once

#include "geometry/basics/ZaGeExtents3d.h"

class ZaDbBlockTableRecord;
class ZaDbDatabase;
class ZaGeMatrix3d;

/// The drawn extents of a space's entities as they plot: text measured by
/// its fonts' advances, the sheet's own viewport (number 1) left out, and
/// an entity whose extents fail, are not finite or lie beyond 1e15 adding
/// nothing. Invalid when no entity has any.
ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space);

/// The same extents as a view sees them: measured in the coordinates that
/// `worldToEye` maps the world to, so a view along another direction than
/// the z axis gets the box of what it shows, not of the world's box. Not
/// kept by the scope.
ZaGeExtents3d zaDbSpaceDrawnExtents(ZaDbDatabase* db, const ZaDbBlockTableRecord& space,
                                    const ZaGeMatrix3d& worldToEye);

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
