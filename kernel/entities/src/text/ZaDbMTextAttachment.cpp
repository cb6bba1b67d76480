// Changing an MText's attachment without moving its text: the location
// moves to the point of the text box the new attachment names.
#include <cmath>

#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextObjectContextData.h"
#include "text/ZaDbTextAnnotation.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMTextAttachmentDetail {
bool isZero(double v) { return std::fabs(v) <= 1e-10; }

/// The box the attachment points lie on: width, height and, for vertical
/// text, the actual height its middle and bottom rows are corrected by.
struct Box {
  double w = 0.0, h = 0.0, a = 0.0;
};

Box boxOf(const ZaMTextRendererData& r, int columns) {
  Box b;
  if (r.vertical) {
    b.w = isZero(r.definedHeight) ? r.actualWidth : r.definedHeight;
    b.h = isZero(r.definedWidth) ? r.actualHeight : r.definedWidth;
    b.a = r.actualHeight;
    return b;
  }
  b.h = !isZero(r.definedHeight) ? r.definedHeight : !isZero(r.actualHeight) ? r.actualHeight : r.textHeight;
  b.w = isZero(r.definedWidth) || columns > 1 ? r.actualWidth : r.definedWidth;
  return b;
}

/// The offset (along the text's x and y) from attachment `a`'s point of
/// the box to its top-left corner.
void toTopLeft(int a, const Box& b, bool vertical, double& dx, double& dy) {
  const int column = (a - 1) % 3, row = (a - 1) / 3;
  dx = -column * b.w / 2.0;
  dy = row * b.h / 2.0;
  if (vertical) dy -= row * (b.h - b.a) / 2.0;
}

/// The location moved from attachment `from` to attachment `to` of `b`,
/// along the text axes of `r`.
ZaGePoint3d movedLocation(const ZaGePoint3d& location, int from, int to, const Box& b,
                          const ZaMTextRendererData& r) {
  double dx0 = 0.0, dy0 = 0.0, dx1 = 0.0, dy1 = 0.0;
  toTopLeft(from, b, r.vertical, dx0, dy0);
  toTopLeft(to, b, r.vertical, dx1, dy1);
  ZaGeVector3d x, y, z;
  r.getUnitVectors(x, y, z);
  return location + x * (dx0 - dx1) + y * (dy0 - dy1);
}
}  // namespace ZaDbMTextAttachmentDetail

ZaResult ZaDbMText::setAttachmentMovingLocation(AttachmentPoint a) {
  namespace d = ZaDbMTextAttachmentDetail;
  if (a < kTopLeft || a > kBottomRight) return eInvalidInput;
  assertWriteEnabled();
  const AttachmentPoint old = attachment();
  if (old == a) return eOk;
  ZaDbMTextImpl* impl = mtextImpl();
  ZaSmartPtr<ZaDbMTextObjectContextData> data =
      ZaDbMTextObjectContextData::cast(ZaDbTextAnnotation::currentNonDefaultData(this).get());
  ZaMTextRendererData r = impl->renderData;
  int columns = impl->renderData.lastColumn;
  if (data) {
    ZaColumnsData unused;
    impl->applyContextData(*data, 1.0, r, unused);
    columns = data->columnCount();
  } else {
    actualWidth();  // lays the text out
    r = impl->renderData;
  }
  const d::Box box = d::boxOf(r, columns);
  setLocation(d::movedLocation(location(), old, a, box, r));
  setAttachment(a);
  return eOk;
}
