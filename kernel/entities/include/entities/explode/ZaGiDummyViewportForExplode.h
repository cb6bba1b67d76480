// The viewport an annotative entity exploded in paper space draws for: an
// empty viewport that answers the annotation scale of a real one (the
// active viewport of the current layout).
#pragma once

#include "gi/vectorizer/GiDummyViewport.h"
#include "database/object/ZaDbObjectId.h"

class DummyVieportForExplode : public ZaGiDummyViewport {
 public:
  void setViewportId(const ZaDbObjectId& id) { m_viewportId = id; }
  const ZaDbObjectId& viewportObjectId() const { return m_viewportId; }
  /// The entry id of the viewport's annotation scale; null for no valid
  /// viewport id, another object or a viewport without a scale.
  ZaDbStub* annotationScaleId() const override;

 private:
  ZaDbObjectId m_viewportId;
};
