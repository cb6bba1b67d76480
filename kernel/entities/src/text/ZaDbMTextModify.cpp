// MText groups of an entity modify: each value goes through the public
// setter, so its checks apply and a bad value raises the setter's error.
#include "database/filing/ZaDbDxfFiler.h"
#include "common/ZaDbEntFiling.h"
#include "entities/text/ZaDbMText.h"
#include "text/ZaDbTextMeasure.h"
#include "entities/curves/ZaDb2dEntityImpl.h"

namespace ZaDbMTextModifyDetail {
// Values outside 1 to 9 become 1, so the attachment setter is not handed a number outside the
// grid.
ZaDbMText::AttachmentPoint attachmentOf(int v) {
  return ZaDbMText::AttachmentPoint(v < 1 || v > 9 ? 1 : v);
}
// The value is cut to eight bits before the test, so 257 becomes 1, while 0, 6 and -1 (as 255) all
// become 5.
std::uint8_t flowOf(int v) {
  const std::uint8_t f = std::uint8_t(v);
  return f == 0 || f > 5 ? 5 : f;
}
}  // namespace ZaDbMTextModifyDetail

void ZaDbMTextImpl::dxfInBagFields(ZaDbDxfFiler* filer, ZaDbMText* m) {
  using namespace ZaDbMTextModifyDetail;
  ZaString contents;
  ZaGePoint3d p;
  ZaGeVector3d v;
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    switch (code) {
      case 1:
      // Contents may be spread over several groups, so the chunks are joined in the order read and
      // set once after the loop.
      case 3: {
        ZaString chunk;
        filer->rdString(chunk);
        contents += chunk;
        return true;
      }
      case 7: {
        ZaString name;
        filer->rdString(name);
        ZaDbTextMeasure::setTextStyleWithCheck(m_textStyle, name, filer, m);
        return true;
      }
      case 10: filer->rdPoint3d(p), m->setLocation(p); return true;
      case 11: filer->rdVector3d(v), m->setDirection(v); return true;
      case 40: m->setTextHeight(filer->rdDouble()); return true;
      case 41: m->setWidth(filer->rdDouble()); return true;
      case 42:
      // The value is read and dropped so that the filer moves past it.
      case 43: filer->rdDouble(); return true;
      // Stored straight in the field, so no setter check applies here.
      case 44: renderData.lineSpacingFactor = filer->rdDouble(); return true;
      case 45: background.scaleFactor = filer->rdDouble(); return true;
      case 46: m->setHeight(filer->rdDouble()); return true;
      case 50: m->setRotation(filer->rdAngle()); return true;
      // The group is pushed back because the colour reads its own groups from the filer, starting
      // with this one.
      case 63: filer->pushBackItem(), background.color.dxfIn(filer, 1); return true;
      case 71: m->setAttachment(attachmentOf(filer->rdInt16())); return true;
      case 72: renderData.flowDirection = flowOf(filer->rdInt16()); return true;
      case 73: renderData.lineSpacingStyle = filer->rdInt16(); return true;
      case 75: m->setColumnType(ZaDbMText::ColumnType(filer->rdInt16())); return true;
      case 90: background.flags = std::uint8_t(filer->rdUInt32()); return true;
      case 210:
        filer->rdVector3d(v);
        renderData.normal = ZaDb::checkNormal(v, filer->getAuditInfo(), m->objectId());
        return true;
      case 441: background.transparency.serializeIn(filer->rdUInt32()); return true;
      // False reports the group as not handled here.
      default: return false;
    }
  });
  // Set as a whole at the end, since a format code could be split between two chunks.
  m->setContents(contents);
}
