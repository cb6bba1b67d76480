// How an entity was picked by a selection in a viewport: the mode, the
// world points given and the viewport.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/ed/ZaSelectionSet.h"

/// One object per selection call, shared by every entry it appends with a
/// method. The viewport is the id of the viewport object the call was given.
class ZaDbVisualSelectionImpl : public ZaDbVisualSelection {
 public:
  ZaDbVisualSelectionImpl(Mode mode, const ZaArray<ZaGePoint3d>& points, const ZaDbObjectId& viewport)
      : m_viewport(viewport), m_points(points), m_mode(mode) {}
  /// No graphics view stands for the viewport here; see viewportId.
  ZaGsView* viewport() const override { return nullptr; }
  ZaArray<ZaGePoint3d> points() const override { return m_points; }
  Mode mode() const override { return m_mode; }
  ZaDbObjectId viewportId() const { return m_viewport; }

 private:
  ZaDbObjectId m_viewport;
  ZaArray<ZaGePoint3d> m_points;
  Mode m_mode;
};
