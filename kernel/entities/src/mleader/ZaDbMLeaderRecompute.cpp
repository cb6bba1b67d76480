// The multileader's layout recompute: leader lines whose last vertex has
// crossed to the other side of the content move to a leader on that side,
// leaders left without lines go, and every leader's connection point is
// placed on the text box by the attachment settings. The flags word that
// edits raise decides how much of it runs.
#include <cmath>

#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/entity/ZaDbBlockReference.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "ZaDbMLeaderGeometry.h"
#include "ZaDbMLeaderIntersect.h"

namespace ZaDbMLeaderRecomputeDetail {
using Style = ZaDbMLeaderStyle;
using ZaDbMLeaderGeometry::isOnOneSide;

bool same(double a, double b) { return std::fabs(a - b) <= 1e-10; }

// Compares without any tolerance, so that snap can tell a connection point that drifted by a tiny
// amount from one that did not move at all.
bool exactlyEqual(const ZaGePoint3d& a, const ZaGePoint3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

ZaGePoint3d midpoint(const ZaGePoint3d& a, const ZaGePoint3d& b) {
  return ZaGePoint3d::kOrigin + ((a - ZaGePoint3d::kOrigin) + (b - ZaGePoint3d::kOrigin)) * 0.5;
}

// A vector of length 1e-12 or less comes back as it is, since normalizing it would divide by
// almost zero; callers can therefore receive a zero direction.
ZaGeVector3d unit(ZaGeVector3d v) {
  if (v.length() > 1e-12) v.normalize();
  return v;
}

// Picks out the lines whose last vertex lies, seen from center along v, on the side their landing
// points to. With v = (1,0,0), center x = 10, a landing direction of (1,0,0) and a last vertex at
// x = 14, side is 1 and w is 4, so the line goes to positiveSide. A vertex exactly level with the
// center has w = 0 and can count only as negative. Lines without points, and leaders whose landing
// is perpendicular to v, stay where they are.
void findWrongLeaderLines(ZaDbMLeaderAnnotContextImpl* ctx, const ZaGeVector3d& v, const ZaGePoint3d& center,
                          ZaArray<ML_Leader>& negativeSide, ZaArray<ML_Leader>& positiveSide) {
  for (ML_LeaderRoot& r : ctx->m_leaderRoots) {
    const double side = r.m_doglegDirection.dotProduct(v);
    for (unsigned j = 0; j < r.m_leaderLines.length();) {
      const ML_Leader& l = r.m_leaderLines[j];
      const double w = l.m_points.isEmpty() ? 0.0 : v.dotProduct(l.m_points.last() - center);
      ZaArray<ML_Leader>* to = nullptr;
      if (!l.m_points.isEmpty() && w <= 0.0 && side < 0.0) to = &negativeSide;
      else if (!l.m_points.isEmpty() && w > 0.0 && side > 0.0) to = &positiveSide;
      if (!to) {
        ++j;
        continue;
      }
      // The copy has to come before removeAt, because l refers into the array being shortened. j
      // stays put after a removal, as the next line has moved into its slot.
      to->append(l);
      r.m_leaderLines.removeAt(j);
    }
  }
}

// Runs after lines have been regrouped. When exactly one leader with one line is left, both
// indices restart at 0; with other counts the remaining leaders keep their numbers, gaps included.
void removeEmptyRoots(ZaDbMLeaderAnnotContextImpl* ctx) {
  for (unsigned i = 0; i < ctx->m_leaderRoots.length();) {
    if (ctx->m_leaderRoots[i].m_leaderLines.isEmpty()) ctx->m_leaderRoots.removeAt(i);
    else ++i;
  }
  if (ctx->m_leaderRoots.length() != 1 || ctx->m_leaderRoots[0].m_leaderLines.length() != 1) return;
  ctx->m_leaderRoots[0].m_leaderIndex = 0;
  ctx->m_leaderRoots[0].m_leaderLines[0].m_leaderIndex = 0;
}

void takeLines(ML_LeaderRoot& root, const ZaArray<ML_Leader>& lines) {
  for (const ML_Leader& l : lines) root.m_leaderLines.append(l);
  // A line's m_leaderIndex repeats the index of the leader that owns it, so lines arriving from
  // another leader are restamped along with those already here.
  for (ML_Leader& l : root.m_leaderLines) l.m_leaderIndex = root.m_leaderIndex;
}

/// Whether the entity has a field under "TEXT".
bool hasTextField(const ZaDbObject* object) {
  // Walks from the extension dictionary to the field dictionary to the text entry. A null id or an
  // object of another class at any step ends in false, so an entity without an extension
  // dictionary simply has no field.
  const ZaDbObjectId dictId = object ? object->extensionDictionary() : ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> ext =
      ZaDbDictionary::cast(dictId.isNull() ? nullptr : dictId.openObject(ZaDb::kForRead).get());
  const ZaDbObjectId fieldsId = ext ? ext->getAt(ZaDbFileLiterals::kFieldDictionaryKey) : ZaDbObjectId();
  ZaSmartPtr<ZaDbDictionary> fields =
      ZaDbDictionary::cast(fieldsId.isNull() ? nullptr : fieldsId.openObject(ZaDb::kForRead).get());
  return fields && !fields->getAt(ZaDbFileLiterals::kTextFieldName).isNull();
}

/// What one text recompute shares between its leaders.
struct TextPass {
  ZaDbObject* object;
  ZaDbMLeaderImpl* m;
  ZaDbMLeaderAnnotContextImpl* ctx;
  MLContent_Text* content;
  ZaSmartPtr<ZaDbMText> text;
  ZaGeVector3d d, n, u;
  // The corners run round the box: p[0] and p[1] end the top edge, p[2] is diagonal to p[0], and
  // p[3] lies below p[0]. The center is therefore the midpoint of p[0] and p[2].
  ZaGePoint3d p[4];
  std::uint32_t flags;
  // Set when this pass moved lines between leaders, which rules out leaving the first leader
  // alone.
  bool wrongLines;
  bool result;
};

/// The cases that keep a first leader where the user left it.
bool leaveAlone(const TextPass& t, const ML_LeaderRoot& r, unsigned i, bool onLeft, bool k) {
  const std::int16_t align = t.ctx->m_textAlignmentType;
  // A leader is a candidate only if it is the first one, no lines were regrouped and no landing
  // switch was reported. k must also match the alignment: true for center or right aligned text,
  // false for left aligned text.
  if (t.wrongLines || t.result || i != 0 || k != (align != Style::kLeftAlignment)) return false;
  const bool annotative = t.m->m_enableAnnotationScale, dogleg = t.m->m_enableDogleg;
  const ZaGePoint3d* p = t.p;
  if (!onLeft && annotative && !same(t.ctx->m_scale, 1.0)) return !(t.flags & 0x2u);
  if (!annotative && k && dogleg && p[0].x > p[2].x) return true;
  // Matches an empty text whose box has collapsed to a vertical stroke: the four x values are
  // equal and the top is above the bottom. Right aligned text is then left alone only if the
  // connection point already sits on p[2].
  if (!annotative && k && dogleg && t.content->m_text.isEmpty() && p[0].x == p[1].x && p[1].x == p[2].x &&
      p[2].x == p[3].x && p[0].y == p[1].y && p[2].y == p[3].y && p[0].y > p[2].y)
    return align != Style::kRightAlignment || r.m_lastLeaderPoint == p[2];
  return onLeft && !annotative && align == Style::kRightAlignment &&
         (t.object->objectId().isNull() || hasTextField(t.object));
}

bool emptyBox(const TextPass& t) {
  const ZaGePoint3d* p = t.p;
  return t.text->contents().isEmpty() && p[0].x == p[1].x && p[0].y == p[1].y && p[2].x == p[3].x &&
         p[2].y == p[3].y;
}

/// Where the connection point goes before the landing and the gap: the
/// top corner on the leader's side (the empty text's bottom right in the
/// cases that keep it there). Answers whether the attachment shift follows.
bool placeOnCorner(TextPass& t, ML_LeaderRoot& r, bool onLeft) {
  bool left = onLeft;
  // Flag 0x8 replaces the test on the text normal with one on the plane's X axis. Without it, a
  // text facing -Z is seen from behind, so its left and right corners trade places.
  if (t.flags & 0x8u) {
    if (t.ctx->m_planeXAxis.isParallelTo(ZaGeVector3d::kYAxis) && t.d.isParallelTo(t.ctx->m_planeXAxis)) left = !left;
  } else if (t.n.isCodirectionalTo(-ZaGeVector3d::kZAxis)) {
    left = !left;
  }
  r.m_lastLeaderPoint = left ? t.p[0] : t.p[1];
  const std::int16_t align = t.ctx->m_textAlignmentType;
  const bool keepRight = !onLeft && align == Style::kRightAlignment &&
                         (!t.m->m_enableAnnotationScale || !t.m->isOverride(ZaDbMLeader::kTextAlignmentType));
  const bool keepLeft = onLeft && t.m->m_textAngleType == Style::kInsertAngle && align == Style::kLeftAlignment;
  // A collapsed box has no usable top corner in these two cases, so the point goes to p[2], and
  // the false result makes placeHorizontal skip the attachment shift.
  if (!emptyBox(t) || !(keepRight || keepLeft)) return true;
  r.m_lastLeaderPoint = t.p[2];
  return false;
}

/// The direction the landing gap and the landing run in.
ZaGeVector3d landingDirection(const TextPass& t, const ML_LeaderRoot& r, bool onLeft) {
  // With a landing, or with text parallel to it, the gap follows the landing direction. The
  // exception is horizontal text whose up direction is parallel to the landing, where the gap runs
  // along the text instead. Without a landing, the gap is measured along the text, signed by the
  // leader's side.
  if (t.m->m_enableDogleg || t.d.isParallelTo(r.m_doglegDirection)) {
    const bool keep = t.u.isParallelTo(r.m_doglegDirection) && t.m->m_textAngleType == Style::kHorizontalAngle &&
                      !(t.flags & 0x8u);
    return keep ? t.d : r.m_doglegDirection;
  }
  return onLeft ? t.d : -t.d;
}

/// A connection point that ends within 1e-4 of where it was stays there
/// and the text moves instead; after a landing switch the content base
/// point follows the leaders when the text is where that point implies.
void snap(TextPass& t, ML_LeaderRoot& r, const ZaGePoint3d& was) {
  // Keeps rounding from creeping into the leader. If the point was at x = 10 and now comes out at
  // 10.00005, the text moves by -0.00005 and the point returns to exactly 10. A point that did not
  // move at all skips this branch and can still reach the base point check below.
  if (was.isEqualTo(r.m_lastLeaderPoint, ZaGeTol(1e-4)) && !exactlyEqual(was, r.m_lastLeaderPoint)) {
    t.content->m_location += was - r.m_lastLeaderPoint;
    r.m_lastLeaderPoint = was;
    return;
  }
  if (!t.result || t.m->m_enableAnnotationScale) return;
  ZaGePoint3d base;
  if (!ZaDbMLeaderGeometry::getContentBasePointByLastPoint(t.object, t.m, t.ctx, base, nullptr) ||
      base == t.ctx->m_contentBasePoint)
    return;
  // The candidate base point is accepted only if the text location computed back from it equals
  // the present one; otherwise the stored base point stays.
  const ZaGePoint3d at = ZaDbMLeaderGeometry::getMTextLocationByContentBasePoint(t.object, t.m, t.ctx, nullptr, base);
  if (at == t.content->m_location) t.ctx->m_contentBasePoint = base;
}

// The old point is saved first for snap, and leaveAlone decides before anything is written. The
// point then starts at a box corner and backs off by the gap and the landing distance. For a left
// leader pointing (1,0,0), a corner at x = 10, a gap of 0.1 and a landing of 0.4 give x = 9.5; a
// right leader pointing (-1,0,0) moves outwards from x = 20 to 20.5. The attachment shift comes
// last and moves the point along the text's up direction.
void placeHorizontal(TextPass& t, ML_LeaderRoot& r, unsigned i) {
  const bool onLeft = isOnOneSide(r.m_doglegDirection, t.content->m_direction, t.ctx);
  const ZaGePoint3d was = r.m_lastLeaderPoint;
  bool k = t.ctx->m_plane.normal().isCodirectionalTo(t.n);
  // With a landing, a box whose x runs backwards from p[0] to p[2] reverses the facing test that
  // leaveAlone relies on.
  if (t.m->m_enableDogleg && t.p[2].x - t.p[0].x < 0.0) k = !k;
  if (leaveAlone(t, r, i, onLeft, k)) return;
  const bool shift = placeOnCorner(t, r, onLeft);
  r.m_lastLeaderPoint -= landingDirection(t, r, onLeft) * t.ctx->m_landingGap;
  r.m_lastLeaderPoint -= r.m_doglegDirection * r.m_landingDistance;
  const std::int16_t type = onLeft ? t.ctx->m_textLeftAttachmentType : t.ctx->m_textRightAttachmentType;
  bool allLine = ZaDbMLeaderGeometry::isAllLineAsBottomOfTop(t.m, t.ctx, type, onLeft);
  // Text that opens with the MText underline code \L in a font that is not SHX drops the all-line
  // treatment when the alignment bit for the leader's side is set: 2 on the right, 1 on the left.
  if (shift && t.content->m_text.find(L"\\L") == 0 && !ZaDbMLeaderGeometry::isShxText(t.text.get(), false) &&
      ((!onLeft && (t.content->m_alignment & 2)) || (onLeft && (t.content->m_alignment & 1))))
    allLine = false;
  if (shift) {
    const ZaGeVector3d up = (t.flags & 0x8u) ? unit(t.n.crossProduct(ZaGeVector3d::kXAxis)) : t.u;
    ZaDbMLeaderGeometry::shiftConnectionPointAttachment(r.m_lastLeaderPoint, up, t.m, type, *t.text, false, allLine,
                                                        false);
  }
  snap(t, r, was);
}

/// Vertical attachment: the middle of the box's bottom edge a landing gap
/// below it, or of its top edge a landing gap above it.
void placeVertical(TextPass& t, ML_LeaderRoot& r) {
  // The landing distance plays no part here. With the bottom edge at y = 0, the top edge at y = 2
  // and a gap of 0.1, the two possible points are y = -0.1 and y = 2.1. The content base point
  // depends on the text alone, so repeating this for each leader gives the same value.
  const ZaGeVector3d gap = t.u * t.ctx->m_landingGap;
  t.ctx->m_contentBasePoint = midpoint(t.p[3], t.p[2]) - gap;
  if (isOnOneSide(r.m_doglegDirection, t.d, t.ctx)) r.m_lastLeaderPoint = t.ctx->m_contentBasePoint;
  else r.m_lastLeaderPoint = midpoint(t.p[0], t.p[1]) + gap;
}

/// Block content: every connection point where the landing, run back
/// from the block's centre (or its base point), leaves the block's drawn
/// geometry, a landing's length further out; straight from the base point
/// when the block connects by its base without a landing. A mirrored block
/// (its kind overridden, a negative scale) on a slanted plane is placed
/// again at each connection point and the point follows it.
}  // namespace ZaDbMLeaderRecomputeDetail

// Appends a leader with a free index and returns a pointer into the leader array, which is good
// only until that array changes again. The plane origin and X axis are starting values; callers
// overwrite the direction, and placement later moves the point.
ML_LeaderRoot* ZaDbMLeaderImpl::addLeader(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx) {
  ML_LeaderRoot root;
  root.m_leaderIndex = findMissingRootIndex(ctx->m_leaderRoots);
  root.m_hasDoglegDirection = true;
  root.m_lastLeaderPoint = ctx->m_planeOrigin;
  root.m_doglegDirection = ctx->m_planeXAxis;
  if (!ctx->m_planeXAxis.isEqualTo(ZaGeVector3d::kXAxis) && ctx->m_contentType == ZaDbMLeaderStyle::kBlockContent) {
    // For block content on a turned plane, the landing is reversed when the default X axis for the
    // plane's normal equals the plane's Y axis. With X = (0,-1,0) and Y = (1,0,0), the normal is
    // (0,0,1) and its default X is (1,0,0), so the landing points to (0,1,0). Parallel axes give a
    // zero normal, which cannot be normalized and is skipped.
    ZaGeVector3d n = ctx->m_planeXAxis.crossProduct(ctx->m_planeYAxis);
    if (!n.isZeroLength()) {
      ZaGeVector3d x = ZaGeVector3d::kXAxis;
      x.transformBy(ZaGeMatrix3d::planeToWorld(n.normal()));
      if (x.isEqualTo(ctx->m_planeYAxis)) root.m_doglegDirection = -root.m_doglegDirection;
    }
  }
  root.m_attachmentDirection = m_textAttachmentDirection;
  root.m_landingDistance = m_doglegLength;
  // Turns the entity's landing length into an unscaled one where needed: a length of 8 at scale 2
  // becomes 4, but without annotation scaling only while the object has no id. The style branch
  // also serves a context scale of 0, and divides only if the style's scale equals the context's
  // and is neither 1 nor 0.
  if (!m_enableAnnotationScale && !ZaDbMLeaderRecomputeDetail::same(ctx->m_scale, 0.0)) {
    if (!object || object->objectId().isNull()) root.m_landingDistance /= ctx->m_scale;
  } else if (!m_styleId.isNull()) {
    ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(m_styleId.openObject(ZaDb::kForRead).get());
    const double s = style ? style->scale() : 0.0;
    if (style && ZaDbMLeaderRecomputeDetail::same(s, ctx->m_scale) && !ZaDbMLeaderRecomputeDetail::same(s, 1.0) &&
        s != 0.0)
      root.m_landingDistance /= s;
  }
  ctx->m_leaderRoots.append(root);
  return &ctx->m_leaderRoots.last();
}

// Hands the lines to the first leader that does not point to v's side, or creates one pointing
// along -v. Empty input returns early, so no leader without lines is created.
void ZaDbMLeaderImpl::fixLeaderLines(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, ZaArray<ML_Leader>& lines,
                                     const ZaGeVector3d& v) {
  using namespace ZaDbMLeaderRecomputeDetail;
  if (lines.isEmpty()) return;
  for (ML_LeaderRoot& r : ctx->m_leaderRoots)
    if (!isOnOneSide(r.m_doglegDirection, v, nullptr)) return takeLines(r, lines);
  ML_LeaderRoot* root = addLeader(object, ctx);
  root->m_doglegDirection = -v;
  root->m_hasLastLeaderPoint = true;
  takeLines(*root, lines);
}

// The three arrays run in parallel; if directions or points is shorter than lines, nothing is
// changed. Leaders match by equal direction, so an opposite one does not count.
void ZaDbMLeaderImpl::appendLeaderLinesToRootByDirection(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                                         const ZaArray<ML_Leader>& lines,
                                                         const ZaGeVector3dArray& directions,
                                                         const ZaGePoint3dArray& points) {
  using namespace ZaDbMLeaderRecomputeDetail;
  if (lines.isEmpty() || directions.length() < lines.length() || points.length() < lines.length()) return;
  for (unsigned i = 0; i < lines.length(); ++i) {
    ML_LeaderRoot* root = nullptr;
    for (ML_LeaderRoot& r : ctx->m_leaderRoots)
      if (r.m_doglegDirection.isEqualTo(directions[i])) {
        root = &r;
        break;
      }
    // A leader created here can be found by later lines of the same call. Two lines with the same
    // new direction thus share one leader, placed at the first line's point.
    if (!root) {
      root = addLeader(object, ctx);
      root->m_doglegDirection = directions[i];
      root->setLastLeaderPoint(points[i]);
    }
    ZaArray<ML_Leader> one;
    one.append(lines[i]);
    takeLines(*root, one);
  }
}

void ZaDbMLeaderImpl::adjustContextToKeepConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx) {
  auto* text = static_cast<MLContent_Text*>(ctx->getContent(ZaDbMLeaderStyle::kMTextContent));
  if (!text || ctx->m_leaderRoots.isEmpty()) return;
  ZaSmartPtr<ZaDbMText> m = mtext(object, ctx, true, false);
  if (!m) return;
  // The attachment type is taken from the side the text is aligned to, with left and centered text
  // sharing the left one. The resulting shift is applied through leader 0, which is why a context
  // without leaders returns above.
  const std::int16_t type =
      m->horizontalMode() == ZaDb::kTextRight ? ctx->m_textRightAttachmentType : ctx->m_textLeftAttachmentType;
  const ZaGeVector3d shift = ZaDbMLeaderGeometry::getTextBasePointShiftOffset(this, ctx, type, *m, false, true, false);
  adjustContextToKeepConnectionPoint(object, ctx, *text, 0, shift);
}

void ZaDbMLeaderImpl::recompute(ZaDbObject* object) {
  const std::uint32_t flags = m_recomputeFlags;
  // Cleared before the work starts, so flags raised during the recompute survive for the next one.
  // The saved copy gives each scale record the same set.
  m_recomputeFlags = 0;
  if (!m_enableAnnotationScale) {
    recompute(object, &m_defaultContext, flags);
    return;
  }
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store) return;
  ZaDbDatabase* db = object ? object->database() : nullptr;
  ZaDbObjectContextManager* contexts = db ? db->objectContextManager() : nullptr;
  ZaDbObjectContextCollection* scales =
      contexts ? contexts->contextCollection(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  // The current scale is remembered because the loop makes each record's own scale current while
  // that record is laid out; it is put back after the loop.
  const ZaSmartPtr<ZaDbObjectContext> current = scales ? scales->currentContext(object) : nullptr;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
    if (ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get())) {
      if (scales && data->context()) scales->setCurrentContext(data->context());
      recompute(object, ZaDbMLeaderObjectContextData::getImpl(data.get()), flags);
    }
  if (scales && current) scales->setCurrentContext(current.get());
}

bool ZaDbMLeaderImpl::recompute(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, std::uint32_t flags) {
  // Flag 0x1000 stops the recompute altogether. Without 0x2 the landing check runs and lines may
  // be regrouped. With 0x2, 0x10 asks only for the connection point to be kept, and otherwise 0x4
  // supplies the result. So 0x12 adjusts and returns true, 0x6 places the leaders with a true
  // result, and 0x4 alone has no say.
  if (flags & 0x1000u) return false;
  bool result = false;
  if (!(flags & 0x2u)) {
    result = ZaDbMLeaderGeometry::checkAutoSwitchDogleg(object, this, ctx, false);
  } else if (flags & 0x10u) {
    adjustContextToKeepConnectionPoint(object, ctx);
    return true;
  } else {
    result = (flags & 0x4u) != 0;
  }
  if (m_contentType == ZaDbMLeaderStyle::kBlockContent) {
    if (!recomputeBlock(object, ctx, flags)) return false;
  } else if (m_contentType == ZaDbMLeaderStyle::kMTextContent) {
    recomputeText(object, ctx, flags, result);
  }
  copyToOwnContext(object, ctx);
  return result;
}

// The default per-scale record is what the entity's own context mirrors.
void ZaDbMLeaderImpl::copyToOwnContext(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx) {
  // Compares addresses to find out whether ctx belongs to the default record; other scales leave
  // the entity's own context as it was. It runs after placement so that the mirror receives the
  // finished layout.
  if (ctx == &m_defaultContext || !m_enableAnnotationScale) return;
  ZaDbObjectContextDataManager* manager = contextDataManager();
  ZaDbContextDataSubManager* store =
      manager ? manager->getSubManager(ZaDbFileLiterals::kAnnotationScalesCollection) : nullptr;
  if (!store || !object) return;
  for (ZaDbObjectContextDataIterator it(store); !it.done(); it.next())
    if (ZaSmartPtr<ZaDbMLeaderObjectContextData> data = ZaDbMLeaderObjectContextData::cast(it.contextData().get()))
      if (ZaDbMLeaderObjectContextData::getImpl(data.get()) == ctx && data->isDefaultContextData()) {
        m_defaultContext.copyFrom(*ctx);
        return;
      }
}

void ZaDbMLeaderImpl::recomputeText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, std::uint32_t flags,
                                    bool result) {
  using namespace ZaDbMLeaderRecomputeDetail;
  auto* content = static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  if (!content) return;
  TextPass t{object, this, ctx, content, mtext(object, ctx, false, true), {}, {}, {}, {}, flags, false, result};
  if (!t.text) return;
  t.d = unit(t.text->direction());
  t.n = t.text->normal();
  // Up is the normal crossed with the direction: (0,0,1) x (1,0,0) = (0,1,0). Both the vertical
  // gap and the attachment shift run along it.
  t.u = unit(t.n.crossProduct(t.d));
  ZaDbMLeaderGeometry::getMTextExtents(*t.text, t.p);
  const bool vertical = m_textAttachmentDirection == Style::kAttachmentVertical;
  if (!(flags & 0x2u)) {
    const ZaGeVector3d along = vertical ? t.u : content->m_direction;
    ZaArray<ML_Leader> a, b;
    findWrongLeaderLines(ctx, along, midpoint(t.p[0], t.p[2]), a, b);
    t.wrongLines = !a.isEmpty() || !b.isEmpty();
    fixLeaderLines(object, ctx, a, vertical ? along : -along);
    fixLeaderLines(object, ctx, b, vertical ? -along : along);
  }
  // Empty leaders go only after both groups have been handed out. If the lines on both sides have
  // crossed, each leader loses its own lines and receives the other's, and removing it earlier
  // would discard a leader that is about to be refilled.
  removeEmptyRoots(ctx);
  for (unsigned i = 0; i < ctx->m_leaderRoots.length(); ++i) {
    if (vertical) placeVertical(t, ctx->m_leaderRoots[i]);
    else placeHorizontal(t, ctx->m_leaderRoots[i], i);
  }
}

// Block content: lines regrouped about the block's centre, leaders left
// without lines dropped; false when the block record does not open.
bool ZaDbMLeaderImpl::recomputeBlock(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, std::uint32_t flags) {
  using namespace ZaDbMLeaderRecomputeDetail;
  auto* block = static_cast<MLContent_Block*>(ctx->getContent(Style::kBlockContent));
  // Missing block content counts as success, so recompute carries on; only a block reference that
  // cannot be obtained makes it return false.
  if (!block) return true;
  ZaSmartPtr<ZaDbBlockReference> ref = ZaDbMLeaderGeometry::blockReferenceOf(object, *block);
  if (!ref) return false;
  const ZaGeExtents3d box = ZaDbMLeaderGeometry::extentsOf(ref.get());
  // A block without drawn geometry has no valid extents, so its insertion point then stands in for
  // the center, as it does when the block connects by its base.
  const bool byExtents = ctx->m_blockConnectionType == Style::kConnectExtents && box.isValidExtents();
  const ZaGePoint3d center = byExtents ? box.center() : block->m_location;
  if (!(flags & 0x2u)) {
    ZaArray<ML_Leader> a, b;
    findWrongLeaderLines(ctx, ctx->m_planeXAxis, center, a, b);
    fixLeaderLines(object, ctx, a, -ctx->m_planeXAxis);
    fixLeaderLines(object, ctx, b, ctx->m_planeXAxis);
  }
  removeEmptyRoots(ctx);
  adjustBlockConnectionPoint(object, ctx, *block, ref.get(), false, true, !m_enableAnnotationScale);
  return true;
}
