// The view of a minimal device wrapper: parameters kept, nothing drawn.
#include "gi/vectorizer/GsViewWrapperMinimalImpl.h"

#include <algorithm>

// Links the new view to its device and context before handing it out. Neither pointer is checked
// here.
ZaSmartPtr<ZaGsViewWrapperMinimalImpl> ZaGsViewWrapperMinimalImpl::createObject(ZaGsDevice* device,
                                                                                 ZaGiContext* context) {
  ZaSmartPtr<ZaGsViewWrapperMinimalImpl> view = ZaRxObjectImpl<ZaGsViewWrapperMinimalImpl>::createObject();
  view->m_device = device;
  view->m_context = context;
  return view;
}

// The corners are stored as given, without sorting, and getViewport returns them in the same
// roles.
void ZaGsViewWrapperMinimalImpl::setViewport(const ZaGePoint2d& lowerLeft, const ZaGePoint2d& upperRight) {
  m_lowerLeft = lowerLeft;
  m_upperRight = upperRight;
}

void ZaGsViewWrapperMinimalImpl::getViewport(ZaGePoint2d& lowerLeft, ZaGePoint2d& upperRight) const {
  lowerLeft = m_lowerLeft;
  upperRight = m_upperRight;
}

// Replaces the whole camera at once, without checking or normalizing values; later zoom calls
// scale the field sizes set here.
void ZaGsViewWrapperMinimalImpl::setView(const ZaGePoint3d& position, const ZaGePoint3d& target,
                                         const ZaGeVector3d& upVector, double fieldWidth, double fieldHeight,
                                         Projection projection) {
  m_position = position;
  m_target = target;
  m_up = upVector;
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  m_projection = projection;
}

// Scales the field inversely: factor 2 turns a field of 10 by 8 into 5 by 4.
void ZaGsViewWrapperMinimalImpl::zoom(double factor) {
  // Written as a negation so that NaN is rejected along with zero and negative factors.
  if (!(factor > 0.0)) return;
  m_fieldWidth /= factor;
  m_fieldHeight /= factor;
}

// Each layer is listed once, so a single thaw undoes repeated freezes.
void ZaGsViewWrapperMinimalImpl::freezeLayer(ZaDbStub* layer) {
  if (std::find(m_frozen.begin(), m_frozen.end(), layer) == m_frozen.end()) m_frozen.push_back(layer);
}

// Thawing a layer that is not frozen leaves the list unchanged.
void ZaGsViewWrapperMinimalImpl::thawLayer(ZaDbStub* layer) {
  m_frozen.erase(std::remove(m_frozen.begin(), m_frozen.end(), layer), m_frozen.end());
}

void ZaGsViewWrapperMinimalImpl::setViewportBorderProperties(std::uint32_t color, int width) {
  m_borderColor = color;
  m_borderWidth = width;
}
