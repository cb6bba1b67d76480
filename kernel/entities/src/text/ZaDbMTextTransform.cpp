// MText under a transformation: location, direction and normal moved,
// widths and the text height scaled, and a mirroring matrix either shown
// (MIRRTEXT on) or turned into a flipped attachment that keeps the text
// readable. Annotative MText moves each annotation scale's data alike.
#include <cmath>

#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "text/ZaDbTextAnnotation.h"
#include "geometry/basics/ZaGeContext.h"
#include "geometry/basics/ZaGeMatrix3d.h"

namespace ZaDbMTextTransformDetail {
int signOf(double v, double t) { return v > t ? 1 : v < -t ? -1 : 0; }

/// Whether a mirror that maps the old x direction (hx, hy) in its plane
/// to (ax, ay) in the new one flips the text left to right.
bool isHorizontalFlip(double hx, double hy, double ax, double ay) {
  const double t = ZaGeContext::gTol.equalVector();
  const int sh = signOf(hx, t), sa = signOf(ax, t), shy = signOf(hy, t);
  if (sh > 0 && (sa < 0 || (sa == 0 && ay < -1e-10))) return true;
  if (sh < 0 && (sa > 0 || (sa == 0 && ay > 1e-10))) return true;
  if (sh == 0 && ((shy > 0 && sa < 0) || (shy < 0 && sa > 0))) return true;
  return std::fabs(hx - ax) <= t && std::fabs(std::fabs(hy) + std::fabs(ay) - 2.0) <= t && std::fabs(hy + ay) <= t;
}

/// Left and right (or top and bottom) of an attachment swapped.
std::uint8_t swapColumn(std::uint8_t a) {
  const int column = (a - 1) % 3;
  return column == 1 ? a : std::uint8_t(a + (column == 0 ? 2 : -2));
}
std::uint8_t swapRow(std::uint8_t a) {
  const int row = (a - 1) / 3;
  return row == 1 ? a : std::uint8_t(a + (row == 0 ? 6 : -6));
}
}  // namespace ZaDbMTextTransformDetail

void ZaDbMTextImpl::transformBy(const ZaGeMatrix3d& m, bool mirrorText) {
  namespace d = ZaDbMTextTransformDetail;
  ZaMTextRendererData& r = renderData;
  r.location.transformBy(m);
  const ZaGeVector3d x0 = r.direction, n0 = r.normal, y0 = n0.crossProduct(x0);
  r.direction.transformBy(m);
  if (!r.direction.isZeroLength()) r.direction.normalize();
  r.normal.transformBy(m);
  if (!r.normal.isZeroLength()) r.normal.normalize();
  const double s = ZaGeVector3d(ZaGeVector3d::kXAxis).transformBy(m).length();
  r.definedWidth *= s;
  r.textHeight *= s;
  if (columns.type != 0) columns.width *= s;
  const ZaGeVector3d x1 = ZaGeVector3d(x0).transformBy(m), y1 = ZaGeVector3d(y0).transformBy(m);
  if (x1.crossProduct(y1).dotProduct(r.normal) >= 0.0) return;
  if (mirrorText) {
    r.normal = -r.normal;
    return;
  }
  const ZaGeVector3d a = ZaGeVector3d(x1).transformBy(ZaGeMatrix3d::worldToPlane(r.normal));
  const ZaGeVector3d h = ZaGeVector3d(x0).transformBy(ZaGeMatrix3d::worldToPlane(n0));
  if (d::isHorizontalFlip(h.x, h.y, a.x, a.y)) {
    r.direction = -r.direction;
    r.attachment = d::swapColumn(r.attachment);
  } else {
    r.attachment = d::swapRow(r.attachment);
  }
}

void ZaDbMTextImpl::transformAnnotations(ZaDbMText* mtext, const ZaGeMatrix3d& m, bool mirrorText) {
  ZaDbContextDataSubManager* store = ZaDbTextAnnotation::scaleStore(mtext);
  if (!store || store->getDataCount() == 0) return;
  // The entity's own values, kept in a data object of the first data's
  // scale (the loads below scale the height between the two).
  ZaSmartPtr<ZaDbMTextObjectContextData> own =
      ZaDbMTextObjectContextData::cast(store->entries().front().second->clone().get());
  if (!own) return;
  own->copyFrom(mtext);
  const double h0 = renderData.textHeight;
  ZaSmartPtr<ZaDbObjectContextData> last;
  for (ZaDbContextDataSubManager::Entry& entry : store->entries()) {
    renderData.textHeight = h0;
    copyFromContextData(mtext, entry.second.get(), own.get());
    transformBy(m, mirrorText);
    entry.second->copyFrom(mtext);
    last = entry.second;
  }
  copyFromContextData(mtext, own.get(), last.get());
  renderData.textHeight = h0;
}

ZaResult ZaDbMText::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  const bool mirrorText = db && ZaDbDatabaseImpl::getImpl(db)->getMIRRTEXT();
  ZaDbMTextImpl* impl = mtextImpl();
  impl->clearCache();
  if (!impl->isAttributeText) impl->transformAnnotations(this, m, mirrorText);
  impl->transformBy(m, mirrorText);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbMText::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}
