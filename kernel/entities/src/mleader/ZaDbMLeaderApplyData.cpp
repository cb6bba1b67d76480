// A multileader built again from picked points and a content (an MText
// or a block), through the entity's own editing operations: either a
// leader drawn from its arrow head to the content (a horizontal last
// segment becoming the landing), or a leader to a freely placed text.
#include <cmath>

#include "database/entity/ZaDbBlockTableRecord.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"

namespace ZaDbMLeaderApplyDetail {
using Style = ZaDbMLeaderStyle;

/// The landing dog-leg of angle type `angle` switched on with `length`.
void applyLanding(ZaDbMLeader* m, Style::TextAngleType angle, bool dogleg, double length) {
  m->setTextAngleType(angle);
  if (angle != Style::kHorizontalAngle || !dogleg || std::fabs(length) <= 1e-10) return;
  m->setEnableDogleg(true);
  m->setDoglegLength(length);
}

/// A horizontal last segment of three points or more becomes the
/// landing: points equal to the last are dropped from the end first.
void landingFromLastSegment(const ZaGePoint3dArray& points, int& n, ZaGePoint3d& last, Style::TextAngleType& angle,
                            double& length, bool& dogleg) {
  while (n > 3 && points[unsigned(n - 2)] == last) --n;
  if (n < 3) return;
  const ZaGePoint3d& before = points[unsigned(n - 2)];
  if (std::fabs(before.y - last.y) > 1e-10) return;
  angle = Style::kHorizontalAngle;
  length = std::fabs(last.x - before.x);
  dogleg = true;
  last = before;
  --n;
}

bool arrowToContent(ZaDbMLeader* m, const ZaGePoint3dArray& points, const ZaDbMText* text,
                    const ZaDbBlockTableRecord* block) {
  Style::TextAngleType angle = m->textAngleType();
  bool dogleg = m->enableDogleg();
  double length = dogleg ? m->doglegLength() : 0.0;
  m->setEnableDogleg(false);
  if (points.length() == 1) {
    if (text) m->setMText(text);
    else if (block) m->setBlockContentId(block->objectId());
    return true;
  }
  int n = int(points.length());
  ZaGePoint3d last = points.last();
  std::int32_t line = -1;
  if (!text) {
    applyLanding(m, angle, dogleg, length);
    m->addLeaderLine(points[0], line);
    for (unsigned i = 1; i < points.length(); ++i) m->addLastVertex(line, points[i]);
    if (block) m->setBlockContentId(block->objectId());
    return true;
  }
  if (n >= 3 && std::fabs(length) <= 1e-10) landingFromLastSegment(points, n, last, angle, length, dogleg);
  applyLanding(m, angle, dogleg, length);
  m->setMText(text);
  if (angle != Style::kHorizontalAngle) {
    m->setEnableLanding(false);
    m->setEnableDogleg(false);
    ZaGePoint3d at;
    m->getTextLocation(at);
    if (at != text->location()) m->setTextLocation(text->location());
  }
  m->addLeaderLine(last, line);
  ZaGePoint3d end;
  if (m->getLastVertex(line, end) == eOk && end != last) m->setLastVertex(line, last);
  for (int i = n - 2; i >= 0; --i) {
    if (i == n - 2) m->setFirstVertex(line, points[unsigned(i)]);
    else m->addFirstVertex(line, points[unsigned(i)]);
  }
  m->setMText(text);
  return true;
}

bool textPlacedFreely(ZaDbMLeader* m, const ZaGePoint3dArray& points, const ZaDbMText* text) {
  const ZaGePoint3d at = text ? text->location() : ZaGePoint3d::kOrigin;
  if (text) m->setTextAttachmentDirection(Style::kAttachmentHorizontal);
  m->setDoglegLength(0.0);
  m->setEnableLanding(false);
  m->setEnableDogleg(false);
  if (!text) {
    m->setContentType(Style::kNoneContent);
  } else {
    m->setTextAngleType(Style::kAlwaysRightReadingAngle);
    m->setTextLocation(at);
    m->setMText(text);
  }
  std::int32_t line = -1;
  m->addLeaderLine(points[0], line);
  if (points.length() >= 2) {
    std::int32_t count = 0;
    if (m->numVertices(line, count) == eOk && count == 1) {
      m->addLastVertex(line, points[0]);
      m->setFirstVertex(line, points[0]);
    }
    m->setLastVertex(line, points[1]);
    for (unsigned i = 2; i < points.length(); ++i) m->addLastVertex(line, points[i]);
  }
  if (text && points.length() >= 3) m->setMText(text);
  return true;
}
}  // namespace ZaDbMLeaderApplyDetail

bool ZaDbMLeader_applyData(ZaDbMLeader* leader, const ZaGePoint3dArray& points, const ZaRxObject* content, int mode) {
  using namespace ZaDbMLeaderApplyDetail;
  if (!leader || leader->objectId().isNull() || points.isEmpty()) return false;
  const ZaDbMText* text = dynamic_cast<const ZaDbMText*>(content);
  const ZaDbBlockTableRecord* block = dynamic_cast<const ZaDbBlockTableRecord*>(content);
  if (mode == 0) return arrowToContent(leader, points, text, block);
  if (mode == 1) return textPlacedFreely(leader, points, text);
  return false;
}
