// The multileader drawn: the content first (the MText, or the block
// reference with its attribute labels), then per leader its leader lines
// with their arrow heads (an arrow block or the built-in filled triangle)
// and its landing line, in the leader line colour.
#include <cmath>

#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDmUtil.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"

namespace ZaDbMLeaderDrawDetail {
/// What one draw shares between its pieces.
struct Pass {
  const ZaDbMLeader* entity;
  const ZaDbMLeaderImpl* impl;
  const ZaDbMLeaderAnnotContextImpl* ctx;
  ZaGiCommonDraw* draw;
  ZaGiGeometry& g;
  ZaCmEntityColor current;
  ZaGeVector3d normal;
  ZaSmartPtr<ZaDbMLeaderStyle> style;
  /// The MText the content step drew, null without one.
  ZaSmartPtr<ZaDbMText> text;
};

ZaSmartPtr<ZaDbMLeaderStyle> styleOf(const ZaDbMLeaderImpl* impl) {
  ZaSmartPtr<ZaDbObject> obj;
  if (impl->m_styleId.isNull() || impl->m_styleId.openObject(obj, ZaDb::kForRead) != eOk) return nullptr;
  return ZaDbMLeaderStyle::cast(obj.get());
}

bool validWeight(std::int32_t w) { return w >= -3 && w <= 211; }

/// Whether `type` is the drawing's by-block linetype.
bool isByBlockLinetype(const ZaDbDatabase* db, const ZaDbObjectId& type) {
  return db && type == const_cast<ZaDbDatabase*>(db)->linetypeIdOf(ZaString(ZaDbFileLiterals::kLinetypeByBlock));
}

/// A leader line's linetype and lineweight: what the traits take for the
/// arrow head, and what an exploded line keeps.
struct LineLook {
  ZaDbObjectId type, explodeType;
  std::int32_t weight = -2, explodeWeight = -2;
};

/// The line's own where it overrides them, else the entity's leader values
/// where it overrides those, else the style's; when exploding, the arrow
/// keeps the entity's own linetype (not by block) and lineweight (not by
/// block) where the line takes the style's.
LineLook lineLookOf(const Pass& p, const ML_Leader& line, bool exploding) {
  LineLook look;
  look.type = look.explodeType = p.entity->linetypeId();
  if (line.isOverride(ML_Leader::kOverrideLineTypeId)) {
    look.type = look.explodeType = line.m_lineTypeId;
  } else if (p.impl->isOverride(ZaDbMLeader::kLeaderLineTypeId)) {
    look.type = look.explodeType = p.impl->m_leaderLineTypeId;
  } else if (p.style) {
    look.explodeType = p.style->leaderLineTypeId();
    ZaDbDatabase* db = p.entity->database();
    const bool ownByBlock = isByBlockLinetype(db, p.entity->linetypeId());
    if (!exploding || ownByBlock) look.type = look.explodeType;
  }
  look.weight = look.explodeWeight = std::int32_t(p.entity->lineWeight());
  if (line.isOverride(ML_Leader::kOverrideLineWeight)) look.weight = look.explodeWeight = line.m_lineWeight;
  if (p.impl->isOverride(ZaDbMLeader::kLeaderLineWeight)) {
    look.weight = look.explodeWeight = p.impl->m_leaderLineWeight;
  } else if (p.style) {
    look.explodeWeight = std::int32_t(p.style->leaderLineWeight());
    if (!exploding || look.weight == ZaDb::kLnWtByBlock) look.weight = look.explodeWeight;
  }
  return look;
}

/// A linetype other than by block (and than none) goes to the traits.
void setLineType(const Pass& p, const ZaDbObjectId& type) {
  ZaDbDatabase* db = p.entity->database();
  if (!type.isNull() && (!db || !isByBlockLinetype(db, type))) p.draw->subEntityTraits().setLineType(type);
}

/// A lineweight other than by block goes to the traits.
void setLineWeight(const Pass& p, std::int32_t weight) {
  if (weight != ZaDb::kLnWtByBlock && validWeight(weight))
    p.draw->subEntityTraits().setLineWeight(ZaDb::LineWeight(weight));
}

/// The arrow-head block of a line from the entity's list of arrow heads;
/// null unless it names a block.
ZaDbObjectId getArrowHeadId(ZaDbObjectId id, std::int32_t n, const ZaArray<ML_ArrowHeadPool>& pool,
                            const ZaDbObjectId& defaultId) {
  const unsigned size = pool.length();
  if (size >= 2 && (n == 0 || n == 1)) {
    const bool useLast = (n == 0) != pool[0].m_isDefault;
    id = useLast ? pool.last().m_arrowHeadId : pool[0].m_arrowHeadId;
  } else if (size == 1 && (n == 0 || n == 1)) {
    id = pool[0].m_isDefault == (n == 1) ? pool[0].m_arrowHeadId : defaultId;
  }
  if (id.isNull()) return id;
  ZaSmartPtr<ZaDbObject> obj;
  if (id.openObject(obj, ZaDb::kForRead) != eOk || !ZaDbBlockTableRecord::cast(obj.get())) return ZaDbObjectId();
  return id;
}

ZaCmEntityColor getLeaderLineColor(const Pass& p, const ML_Leader* line) {
  ZaCmColor c = p.impl->m_leaderLineColor;
  if (line && line->isOverride(ML_Leader::kOverrideLineColor)) c = line->m_lineColor;
  if (c.isByBlock() || c.isByLayer() || c.isNone()) return p.current;
  return c.entityColor();
}

double arrowAngle(const ZaGeVector3d& dir, const ZaGeVector3d& n) {
  ZaGeVector3d x = ZaGeVector3d::kXAxis;
  if (!n.isEqualTo(ZaGeVector3d::kZAxis)) x.transformBy(ZaGeMatrix3d::planeToWorld(n));
  return x.angleTo(dir, n);
}

void drawBuiltInArrow(const Pass& p, const ZaGePoint3d& tip, double size, double angle) {
  const ZaGeMatrix3d m = ZaGeMatrix3d::translation(tip.asVector()) * ZaGeMatrix3d::scaling(size) *
                         ZaGeMatrix3d::planeToWorld(p.normal) * ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis);
  ZaGePoint3d corners[3] = {{-1, 1.0 / 6, 0}, {0, 0, 0}, {-1, -1.0 / 6, 0}};
  for (ZaGePoint3d& c : corners) c.transformBy(m);
  ZaGiSubEntityTraits& traits = p.draw->subEntityTraits();
  traits.setFillType(ZaDbCurveDrawSettings::fillMode(p.entity, p.draw) ? kZaGiFillAlways : kZaGiFillNever);
  traits.setDrawFlags(0x00100010);
  p.g.polygon(3, corners);
}

/// Draws the arrow at the first point and moves that point back to the
/// arrow's base.
void drawArrowHead(const Pass& p, double size, ZaGePoint3dArray& points, std::int32_t lineIndex) {
  if (std::fabs(size) <= 1e-10 || points.length() < 2) return;
  ZaGeVector3d dir = points[0] - points[1];
  if (dir.length() < 2.0 * size) return;
  dir.normalize();
  const double angle = arrowAngle(dir, p.normal);
  const ZaDbObjectId block =
      getArrowHeadId(p.impl->m_arrowSymbolId, lineIndex, p.impl->m_arrowHeads, p.impl->m_arrowSymbolId);
  if (block.isNull()) {
    drawBuiltInArrow(p, points[0], size, angle);
    points[0] -= dir * size;
    return;
  }
  // The block shows in the look of its leader line, not of the entity.
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  ref->setPropertiesFrom(p.entity, false);
  const ZaGiSubEntityTraits& traits = p.draw->subEntityTraits();
  ZaCmColor color;
  color.setColor(traits.trueColor().color());
  ref->setColor(color, true);
  if (ZaDbStub* linetype = traits.lineType()) ref->setLinetype(ZaDbObjectId(linetype), true);
  ref->setLineWeight(traits.lineWeight(), true);
  ref->setBlockTableRecord(block);
  ref->setNormal(p.normal);
  ref->setPosition(points[0]);
  ref->setScaleFactors(ZaGeScale3d(size));
  ref->setRotation(angle);
  p.g.draw(ref.get());
  if (!ZaDmUtil::isZeroLengthArrow(ZaDmUtil::arrowName(block))) points[0] -= dir * size;
}

/// Drops every point equal to the one before it; true when none was.
bool excludeDuplicatePoints(ZaGePoint3dArray& points) {
  const unsigned before = points.length();
  unsigned kept = 0;
  for (unsigned i = 0; i < before; ++i)
    if (kept == 0 || !points[i].isEqualTo(points[kept - 1])) points[kept++] = points[i];
  points.setLogicalLength(kept);
  return kept == before;
}

/// A fitted spline has no curve through a repeated point: such a line is
/// not drawn.
void drawSpline(const Pass& p, const ML_LeaderRoot& root, ZaGePoint3dArray& points) {
  if (!excludeDuplicatePoints(points) || points.length() < 2) return;
  ZaGeVector3d start = points[1] - points[0];
  ZaGeVector3d end = root.m_attachmentDirection == 0 ? root.m_doglegDirection
                                                     : points.last() - points[points.length() - 2];
  if (start.length() > 1e-10) start.normalize();
  if (end.length() > 1e-10) end.normalize();
  ZaGeNurbCurve3d curve;
  curve.setFitData(points, start, end);
  p.g.nurbs(curve);
  // With SPLFRAME on, the control polygon in a continuous line.
  ZaDbDatabase* db = ZaDbCurveDrawSettings::database(p.entity, p.draw);
  if (p.draw->regenType() == kZaGiForExplode || !db || !ZaDbCurveDrawSettings::splFrame(p.entity, p.draw)) return;
  ZaGePoint3dArray control;
  for (int i = 0; i < curve.numControlPoints(); ++i) control.append(curve.controlPointAt(i));
  if (control.isEmpty()) return;
  p.draw->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
  p.g.polyline(std::int32_t(control.length()), control.asArrayPtr());
}

struct Landing {
  ZaGePoint3d start, end;
  bool dogleg = false;
};

/// The widths of the text lines walked so far and of the line being walked.
struct LineStatistic {
  ZaArray<double> widths;
  double width = 0.0;
};

/// Adds a fragment's width to its line; the fragment that breaks the line
/// ends it.
int fragmentLineStat(ZaDbMTextFragment* fragment, void* buffer) {
  auto* stat = static_cast<LineStatistic*>(buffer);
  stat->width += fragment->extents.x;
  if (fragment->isLineBreak) {
    stat->widths.append(stat->width);
    stat->width = 0.0;
  }
  return 1;
}

/// The widths of the text's first and last lines; false without a line.
bool getMTextLineWidth(const ZaSmartPtr<ZaDbMText>& text, double& firstLine, double& lastLine) {
  if (!text) return false;
  LineStatistic stat;
  text->explodeFragments(fragmentLineStat, &stat);
  if (std::fabs(stat.width) > 1e-10) stat.widths.append(stat.width);
  if (stat.widths.isEmpty()) return false;
  firstLine = stat.widths.first();
  lastLine = stat.widths.last();
  return true;
}

/// The width of a text box (top left, top right, bottom right, bottom
/// left) to its second corner, or its third; measured down the Y axis on
/// a plane turned onto it unless `attachment` is 3.
double widthTextBounds(const ZaDbMLeaderAnnotContextImpl* ctx, const ZaGePoint3d box[4], bool useThirdCorner,
                       int attachment) {
  const ZaGePoint3d& k = box[useThirdCorner ? 2 : 1];
  if (ctx->m_planeXAxis.isParallelTo(ZaGeVector3d::kYAxis) && attachment != 3) return box[0].y - k.y;
  return k.x - box[0].x;
}

/// How far a landing runs on under the text to reach the line it attaches
/// to: the box width beyond that line's width and a quarter gap, halved
/// for centred text; 0 where the landing stops at the text.
double extensionToText(const Pass& p, const ML_LeaderRoot& r) {
  using Style = ZaDbMLeaderStyle;
  const auto* content = static_cast<const MLContent_Text*>(p.ctx->getContent(Style::kMTextContent));
  if (!p.impl->m_extendLeaderToText || !content || !p.text ||
      p.impl->m_textAttachmentDirection != Style::kAttachmentHorizontal)
    return 0.0;
  const bool onLeft = r.m_doglegDirection.dotProduct(content->m_direction) >= 0.0;
  const std::int16_t align = p.ctx->m_textAlignmentType;
  if (align != Style::kCenterAlignment && !(onLeft && align == Style::kRightAlignment) &&
      !(!onLeft && align == Style::kLeftAlignment))
    return 0.0;
  const std::int16_t type = onLeft ? p.ctx->m_textLeftAttachmentType : p.ctx->m_textRightAttachmentType;
  const bool first = type == 0 || type == 1 || type == 7, last = type == 3 || type == 4;
  double firstWidth = 0.0, lastWidth = 0.0;
  if ((!first && !last) || !getMTextLineWidth(p.text, firstWidth, lastWidth)) return 0.0;
  const double line = first ? firstWidth : lastWidth;
  ZaGePoint3d box[4];
  ZaDbMLeaderGeometry::getMTextExtents(*p.text, box);
  const double w = widthTextBounds(p.ctx, box, false, 0);
  if (w < line - 1e-10) return 0.0;
  const double extension = w + p.ctx->m_landingGap / 4.0 - line;
  return align == Style::kCenterAlignment ? extension / 2.0 : extension;
}

/// Where a leader's landing starts and ends; without a landing drawn both
/// are where the landing would end, and the lines run on to there.
Landing landingOf(const Pass& p, const ML_LeaderRoot& r) {
  Landing l;
  l.start = l.end = r.m_lastLeaderPoint;
  if (r.m_attachmentDirection == ZaDbMLeaderStyle::kAttachmentVertical) return l;
  l.dogleg = p.impl->isDoglegEnabled(p.ctx, nullptr, r, false);
  if (!l.dogleg) {
    l.start = l.end = r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance;
    return l;
  }
  l.end = r.m_lastLeaderPoint + r.m_doglegDirection * (r.m_landingDistance + extensionToText(p, r));
  return l;
}

/// A straight leader line with the gaps its segments store: one run from
/// gap to gap. Entries are taken by segment, whatever order the file kept
/// them in.
void drawLineWithBreaks(const ZaGePoint3dArray& points, const ZaArray<ZaDbMLeaderBreaks::BreakInfo>& breaks,
                        ZaGiGeometry& g, const ZaGeVector3d& normal) {
  ZaGePoint3dArray run;
  run.append(points[0]);
  const auto flush = [&] {
    if (run.length() >= 2) g.polyline(std::int32_t(run.length()), run.asArrayPtr(), &normal, -1);
    run.setLogicalLength(0);
  };
  for (unsigned k = 0; k + 1 < points.length(); ++k) {
    for (const ZaDbMLeaderBreaks::BreakInfo& b : breaks) {
      if (b.m_segmentIndex != std::int32_t(k)) continue;
      for (unsigned j = 0; j < b.m_startPoints.length() && j < b.m_endPoints.length(); ++j) {
        run.append(b.m_startPoints[j]);
        flush();
        run.append(b.m_endPoints[j]);
      }
    }
    run.append(points[k + 1]);
  }
  flush();
}

/// A line without landing ends where it meets the block's drawn geometry,
/// aimed from the landing start (extents connection) or the block's base
/// point; false when the block does not open.
bool appendBlockEnd(const Pass& p, const MLContent_Block& block, const Landing& landing, ZaGePoint3dArray& points) {
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(p.entity, block);
  if (!ref) return false;
  const ZaGePoint3d at = ref->position();
  if (p.ctx->m_blockConnectionType == ZaDbMLeaderStyle::kConnectExtents) {
    if (points.isEmpty()) return false;
    points.append(ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), landing.start, points.last() - at));
    return true;
  }
  if (points.isEmpty()) points.append(ZaGePoint3d());
  points.append(ZaDbMLeaderGeometry::getBlockIntersectionPoint(ref.get(), at, points.last() - at));
  return true;
}

void drawLine(const Pass& p, const ML_LeaderRoot& root, const ML_Leader& line, const Landing& landing) {
  ZaGiSubEntityTraits& traits = p.draw->subEntityTraits();
  traits.setTrueColor(getLeaderLineColor(p, &line));
  traits.setSelectionMarker(line.m_leaderLineIndex + 1);
  ZaGePoint3dArray points = line.m_points;
  const std::int16_t type = line.isOverride(ML_Leader::kOverrideLeaderType) ? line.m_leaderType
                                                                             : p.impl->m_leaderLineType;
  if (type == ZaDbMLeaderStyle::kStraightLeader || type == ZaDbMLeaderStyle::kSplineLeader) {
    const auto* block = static_cast<const MLContent_Block*>(p.ctx->getContent(ZaDbMLeaderStyle::kBlockContent));
    if (landing.dogleg || !block || !appendBlockEnd(p, *block, landing, points)) {
      points.append(landing.start);
      if (points.length() == 1 && type == ZaDbMLeaderStyle::kStraightLeader) points.insertAt(0, ZaGePoint3d());
    }
  }
  if (points.length() == 1) points.append(p.ctx->m_planeOrigin);
  double size = p.ctx->m_arrowSize;
  if (p.impl->isOverride(ZaDbMLeader::kEnableLanding) && line.isOverride(ML_Leader::kOverrideArrowSize))
    size = line.m_arrowSize;
  const bool exploding = p.draw->regenType() == kZaGiForExplode;
  const LineLook look = lineLookOf(p, line, exploding);
  if (p.draw->regenType() != kZaGiForExtents) {
    setLineType(p, look.type);
    setLineWeight(p, look.weight);
  }
  drawArrowHead(p, size, points, line.m_leaderLineIndex);
  traits.setSelectionMarker(line.m_leaderLineIndex + 5001);
  traits.setTrueColor(getLeaderLineColor(p, &line));
  if (exploding) {
    setLineType(p, look.explodeType);
    setLineWeight(p, look.explodeWeight);
  }
  if (type == ZaDbMLeaderStyle::kStraightLeader && !line.m_breaks.isEmpty() && !p.entity->objectId().isNull())
    drawLineWithBreaks(points, line.m_breaks, p.g, p.normal);
  else if (type == ZaDbMLeaderStyle::kStraightLeader)
    p.g.polyline(std::int32_t(points.length()), points.asArrayPtr(), &p.normal, -1);
  else if (type == ZaDbMLeaderStyle::kSplineLeader)
    drawSpline(p, root, points);
}

void drawDogleg(const Pass& p, const ML_LeaderRoot& r, const Landing& l) {
  p.draw->subEntityTraits().setSelectionMarker(r.m_leaderIndex + 10001);
  ZaGePoint3dArray run;
  run.append(l.start);
  const bool broken = !r.m_breakStartPoints.isEmpty() && !p.entity->objectId().isNull();
  for (unsigned k = 0; broken && k < r.m_breakStartPoints.length(); ++k) {
    run.append(r.m_breakStartPoints[k]);
    p.g.polyline(2, run.asArrayPtr(), &p.normal, -1);
    run.setLogicalLength(0);
    run.append(k < r.m_breakEndPoints.length() ? r.m_breakEndPoints[k] : r.m_breakStartPoints[k]);
  }
  run.append(l.end);
  p.g.polyline(2, run.asArrayPtr(), &p.normal, -1);
}

void drawLeaders(const Pass& p) {
  p.draw->subEntityTraits().setTransparency(p.entity->transparency());
  const bool block = p.ctx->getContent(ZaDbMLeaderStyle::kBlockContent) != nullptr;
  for (const ML_LeaderRoot& r : p.ctx->m_leaderRoots) {
    const Landing landing = landingOf(p, r);
    bool dogleg = landing.dogleg;
    p.draw->subEntityTraits().setSelectionMarker(r.m_leaderIndex + 10001);
    for (const ML_Leader& line : r.m_leaderLines) {
      if (block && landing.dogleg && line.m_points.length() + (r.m_hasLastLeaderPoint ? 1 : 0) <= 1) {
        dogleg = false;
        continue;
      }
      drawLine(p, r, line, landing);
    }
    p.draw->subEntityTraits().setTrueColor(getLeaderLineColor(p, nullptr));
    if (dogleg) drawDogleg(p, r, landing);
  }
}
}  // namespace ZaDbMLeaderDrawDetail

namespace ZaDbMLeaderDrawDetail {
/// The text box corners moved `offset` outwards along both of its axes,
/// with the first corner again at the end: a closed loop.
void inflateBox(ZaGePoint3d box[5], double offset, const ZaGeVector3d& normal, const ZaGeVector3d& direction) {
  ZaGeVector3d a = direction * (offset / 0.7071067811865475), b = a;
  a.rotateBy(0.7853981633974483, normal);
  b.rotateBy(-0.7853981633974483, normal);
  box[0] -= b;
  box[1] += a;
  box[2] += b;
  box[3] -= a;
  box[4] = box[0];
}

/// The sides of the text frame `sides` names, `offset` away from the text:
/// bit 0x02 the top, 0x04 the right, 0x08 the bottom, 0x01 the left; all
/// four as one closed run.
void drawMTextBox(ZaGiGeometry& g, ZaDbMText* text, unsigned sides, double offset) {
  if (!text || std::fabs(text->actualWidth()) <= 1e-100 || std::fabs(text->actualHeight()) <= 1e-100 || !sides)
    return;
  ZaGePoint3d box[5];
  ZaDbMLeaderGeometry::getMTextExtents(*text, box);
  const ZaGeVector3d n = text->normal();
  inflateBox(box, offset, n, text->direction());
  if ((sides & 0x0Fu) == 0x0Fu) return g.polyline(5, box, &n, -1);
  const unsigned bits[4] = {0x02u, 0x04u, 0x08u, 0x01u};
  for (unsigned k = 0; k < 4; ++k)
    if (sides & bits[k]) g.polyline(2, box + k, &n, -1);
}

/// The leader linetype and lineweight for the lines drawn at the text: the
/// entity's where it overrides them, else the style's.
void setUnderlineLook(const Pass& p, bool exploding) {
  ZaGiSubEntityTraits& traits = p.draw->subEntityTraits();
  ZaDbObjectId type = p.impl->isOverride(ZaDbMLeader::kLeaderLineTypeId) ? p.impl->m_leaderLineTypeId
                      : p.style                                          ? p.style->leaderLineTypeId()
                                                                         : ZaDbObjectId();
  ZaDbDatabase* db = p.entity->database();
  if (exploding || !db || !isByBlockLinetype(db, type)) traits.setLineType(type);
  const std::int32_t weight = p.impl->isOverride(ZaDbMLeader::kLeaderLineWeight) ? p.impl->m_leaderLineWeight
                              : p.style ? std::int32_t(p.style->leaderLineWeight())
                                        : std::int32_t(ZaDb::kLnWtByBlock);
  if ((exploding || weight != ZaDb::kLnWtByBlock) && validWeight(weight))
    traits.setLineWeight(ZaDb::LineWeight(weight));
}

/// The underline of each side whose attachment draws one and that has a
/// leader on it: left and right at their bottom lines, top and bottom at
/// a lined centre.
void drawUnderlines(const Pass& p, const MLContent_Text& content, bool exploding) {
  using Style = ZaDbMLeaderStyle;
  setUnderlineLook(p, exploding);
  p.draw->subEntityTraits().setSelectionMarker(15002);
  auto* ctx = const_cast<ZaDbMLeaderAnnotContextImpl*>(p.ctx);
  const auto sideLine = [](std::int16_t t) { return t == 5 || t == 6 || t == 8; };
  const struct {
    Style::LeaderDirectionType side;
    bool draws;
  } sides[4] = {{Style::kLeftLeader, sideLine(ctx->m_textLeftAttachmentType)},
                {Style::kRightLeader, sideLine(ctx->m_textRightAttachmentType)},
                {Style::kBottomLeader, ctx->m_textBottomAttachmentType == 10},
                {Style::kTopLeader, ctx->m_textTopAttachmentType == 10}};
  for (const auto& s : sides) {
    ZaGePoint3dArray points;
    if (!s.draws || !ZaDbMLeaderGeometry::findLeaderRootByDirType(ctx, s.side) ||
        !ZaDbMLeaderGeometry::getMTextCtxPointsByDirType(p.entity, p.impl, ctx, s.side, points) ||
        points.length() != 2)
      continue;
    p.g.polyline(2, points.asArrayPtr(), &content.m_normal, -1);
  }
}

/// The text's colour: a by-block colour takes the colour the multileader
/// draws in; a by-layer, by-block or missing one takes the content's own
/// (with the text colour overridden) or the style's text colour.
ZaCmColor textColorOf(const Pass& p, const ZaDbMText& text, const MLContent_Text& content) {
  ZaCmColor c = text.color();
  const ZaCmColor s = p.style ? p.style->textColor() : ZaCmColor(), t = content.m_color;
  bool own = p.impl->isOverride(ZaDbMLeader::kTextColor);
  ZaCmColor current;
  current.setColor(p.current.color());
  if (((!own && s.isByBlock()) || (own && t.isByBlock())) && c.isByBlock()) c = current;
  if (c.isByLayer() || c.isByBlock() || c.isNone()) {
    if (!own && !p.impl->isOverride(ZaDbMLeader::kLeaderLineColor) && s.isByBlock() && c.isByLayer()) own = true;
    const ZaCmColor from = own ? t : s;
    if (!from.isByBlock()) c = from;
  }
  return c;
}

void drawMText(Pass& p) {
  const auto* content = static_cast<const MLContent_Text*>(p.ctx->getContent(ZaDbMLeaderStyle::kMTextContent));
  if (!content) return;
  const bool exploding = p.draw->regenType() == kZaGiForExplode;
  p.text = p.impl->mtext(exploding ? nullptr : p.entity, const_cast<ZaDbMLeaderAnnotContextImpl*>(p.ctx), false, true);
  ZaDbMText* text = p.text.get();
  if (!text) return;
  // Explode gives the pieces their fields afterwards (subExplode).
  if (!exploding) ZaDbMLeaderImpl::fieldToMText(p.entity, text, false);
  text->setLinetype(p.entity->linetypeId(), true);
  text->setLineWeight(p.entity->lineWeight(), true);
  text->setLinetypeScale(p.entity->linetypeScale(), true);
  text->setTransparency(p.entity->transparency(), true);
  text->setColor(textColorOf(p, *text, *content), true);
  p.draw->subEntityTraits().setSelectionMarker(15001);
  p.g.draw(text);
  p.draw->subEntityTraits().setTrueColor(getLeaderLineColor(p, nullptr));
  if (text->contents().isEmpty() || std::fabs(text->actualWidth()) <= 1e-100 ||
      std::fabs(text->actualHeight()) <= 1e-100)
    return;
  if (p.impl->m_enableFrameText) {
    ZaGiSubEntityTraits& traits = p.draw->subEntityTraits();
    if (exploding) {
      traits.setColor(0);
      traits.setLineWeight(ZaDb::kLnWtByBlock);
    }
    traits.setSelectionMarker(15002);
    drawMTextBox(p.g, text, 15, p.ctx->m_landingGap);
  } else if (p.impl->m_leaderLineType != ZaDbMLeaderStyle::kInVisibleLeader) {
    drawUnderlines(p, *content, exploding);
  }
}

void drawBlock(const Pass& p) {
  const auto* b = static_cast<const MLContent_Block*>(p.ctx->getContent(ZaDbMLeaderStyle::kBlockContent));
  if (!b || b->m_blockId.isNull()) return;
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(p.entity, *b, true);
  if (!ref) return;
  ZaCmColor color = ref->color();
  const bool currentColor = color.isByBlock();
  if (currentColor) color.setColor(p.current.color());
  ref->setColor(color, true);
  if (p.draw->regenType() == kZaGiForExplode) ref->setTransparency(p.entity->transparency(), true);
  if (!p.impl->m_labels.isEmpty())
    ZaDbMLeaderGeometry::appendLabelAttributes(p.entity, p.ctx, ref.get(), currentColor,
                                               p.draw->regenType() == kZaGiForExplode);
  p.draw->subEntityTraits().setSelectionMarker(15004);
  p.g.draw(ref.get());
}
}  // namespace ZaDbMLeaderDrawDetail

void ZaDbMLeaderImpl::draw(const ZaDbMLeader* entity, ZaGiCommonDraw* cd, ZaGiGeometry& geometry) const {
  using namespace ZaDbMLeaderDrawDetail;
  const ZaDbMLeaderAnnotContextImpl* ctx = getCurContextData0(entity, cd);
  if (!ctx) return;
  // A multileader made without a colour draws by layer (the entity is open
  // for read here: its record keeps the mark until it is next written).
  if (entity->colorIndex() == 257) cd->subEntityTraits().setColor(256);
  Pass p{entity, this, ctx, cd, geometry, cd->subEntityTraits().trueColor(), ctx->m_plane.normal(),
         styleOf(this), nullptr};
  if (ctx->m_contentType == ZaDbMLeaderStyle::kBlockContent) drawBlock(p);
  else if (ctx->m_contentType == ZaDbMLeaderStyle::kMTextContent) drawMText(p);
  cd->subEntityTraits().setTrueColor(p.current);
  if (m_leaderLineType != ZaDbMLeaderStyle::kInVisibleLeader) drawLeaders(p);
}

void ZaDbMLeaderImpl::getLeaderGeomExtents(const ZaDbMLeaderAnnotContextImpl* ctx, ZaGeExtents3d& extents,
                                           bool withArrowHeads) const {
  for (const ML_LeaderRoot& r : ctx->m_leaderRoots) {
    const bool dogleg = m_enableDogleg && r.m_attachmentDirection != 1 && r.m_landingDistance > 1e-8 &&
                        m_leaderLineType != ZaDbMLeaderStyle::kSplineLeader;
    const ZaGePoint3d end = dogleg ? r.m_lastLeaderPoint : r.m_lastLeaderPoint + r.m_doglegDirection * r.m_landingDistance;
    for (const ML_Leader& line : r.m_leaderLines) {
      extents.addPoint(end);
      for (const ZaGePoint3d& v : line.m_points) extents.addPoint(v);
      if (!withArrowHeads) continue;
      ZaGePoint3dArray points = line.m_points;
      points.append(end);
      getArrowHeadGeomExtents(ctx, points, line.m_leaderLineIndex, extents);
    }
  }
  if (withArrowHeads && extents.minPoint().isEqualTo(extents.maxPoint()) && m_defaultContext.m_contentType == 0)
    extents.addPoint(ctx->m_contentBasePoint);
}

void ZaDbMLeaderImpl::getArrowHeadGeomExtents(const ZaDbMLeaderAnnotContextImpl* ctx, const ZaGePoint3dArray& points,
                                              std::int32_t lineIndex, ZaGeExtents3d& extents) const {
  using namespace ZaDbMLeaderDrawDetail;
  const double size = ctx->m_arrowSize;
  if (std::fabs(size) <= 1e-10 || points.isEmpty()) return;
  ZaGeVector3d dir = points.length() < 2 ? ZaGeVector3d() : points[0] - points[1];
  if (dir.length() < 2.0 * size) return;
  dir.normalize();
  const ZaGeVector3d n = ctx->m_plane.normal();
  const double angle = arrowAngle(dir, n);
  const ZaDbObjectId block = getArrowHeadId(m_arrowSymbolId, lineIndex, m_arrowHeads, m_arrowSymbolId);
  if (block.isNull()) {
    const ZaGeMatrix3d m = ZaGeMatrix3d::translation(points[0].asVector()) * ZaGeMatrix3d::scaling(size) *
                           ZaGeMatrix3d::planeToWorld(n) * ZaGeMatrix3d::rotation(angle, ZaGeVector3d::kZAxis);
    for (ZaGePoint3d c : {ZaGePoint3d(-1, 1.0 / 6, 0), ZaGePoint3d(0, 0, 0), ZaGePoint3d(-1, -1.0 / 6, 0)})
      extents.addPoint(c.transformBy(m));
    return;
  }
  ZaSmartPtr<ZaDbBlockReference> ref(new ZaDbBlockReference, kZaRxObjAttach);
  if (ZaDbDatabase* db = database()) ref->setDatabaseDefaults(db, false);
  ref->setBlockTableRecord(block);
  ref->setNormal(n);
  ref->setPosition(points[0]);
  ref->setScaleFactors(ZaGeScale3d(size));
  ref->setRotation(angle);
  ZaGeExtents3d box;
  if (ref->getGeomExtents(box) == eOk && box.isValidExtents()) extents.addExt(box);
}

bool ZaDbMLeaderImpl::drawForExtents(const ZaDbMLeaderAnnotContextImpl* ctx, ZaGiCommonDraw* cd) const {
  ZaGeExtents3d box;
  getLeaderGeomExtents(ctx, box, false);
  if (box.isValidExtents()) {
    const ZaGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    static_cast<ZaGiWorldDraw*>(cd)->geometry().setExtents(corners);
  }
  return true;
}

bool ZaDbMLeader::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  if (wd->regenType() == kZaGiForExtents) return impl->drawForExtents(impl->getCurContextData(this, wd), wd);
  if (impl->m_enableAnnotationScale && wd->regenType() <= kZaGiForExplode) return false;
  impl->draw(this, wd, wd->rawGeometry());
  return true;
}

void ZaDbMLeader::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  mleaderImpl()->draw(this, vd, vd->rawGeometry());
}

// The content's extents (the text a landing gap wider, or the block) and
// the leaders with their landing points and arrow heads. Nothing to
// measure answers invalid extents rather than an empty box.
ZaResult ZaDbMLeader::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaDbMLeaderImpl* impl = mleaderImpl();
  ZaGeExtents3d box;
  (void)getContentGeomExtents(box);
  impl->getLeaderGeomExtents(impl->getCurContextData(this, nullptr), box, true);
  if (!box.isValidExtents()) return eInvalidExtents;
  extents = box;
  return eOk;
}
