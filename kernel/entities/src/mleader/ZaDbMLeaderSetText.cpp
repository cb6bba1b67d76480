// Giving a multileader a new MText: its properties copied into the text
// content of a context, the paragraph alignment code kept apart from the
// label, the automatic underline of fully underlined attachments, the
// overrides of what now differs from the style, and the content moved so
// that the first connection point stays where it was.
#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/rx/ZaError.h"
#include "ZaDbMLeaderGeometry.h"

namespace ZaDbMLeaderSetTextDetail {
using Style = ZaDbMLeaderStyle;
// True for a label that shows nothing: an empty one or one holding only the underline code.
// takeAlignment and place use it to tell a real change of text from text that appears or vanishes.
bool bare(const ZaString& label) { return label.isEmpty() || label == ZaString(L"\\L"); }
}  // namespace ZaDbMLeaderSetTextDetail
using namespace ZaDbMLeaderSetTextDetail;

// Cuts one alignment code out of `text` in place and answers 1, 2 or 3 for it, or 0 with the text
// untouched. The codes are tried in table order and found anywhere in the text, not just at its
// start, so the kind tried first wins when several are present.
std::int16_t ZaDbMLeaderGeometry::extractAlignPrefix(ZaString& text) {
  static const wchar_t* const kPrefixes[] = {L"\\pxql;", L"\\pxqc;", L"\\pxqr;"};
  for (std::int16_t code = 1; code <= 3; ++code) {
    const ZaString prefix(kPrefixes[code - 1]);
    const int at = text.find(prefix.c_str());
    if (at < 0) continue;
    // With "A\pxqr;B" the code is found at 1 and is 6 characters long, so left(1) + mid(7) leaves
    // "AB" and the answer is 3.
    text = text.left(at) + text.mid(at + prefix.getLength());
    return code;
  }
  return 0;
}

// Works on a copy of the context's label, so the caller must store the answer itself. Without a
// context or MText content the answer is empty; once there is content, `leader` is dereferenced
// and must not be null.
ZaString ZaDbMLeaderGeometry::getTextLabelByUndeline(const ZaDbMLeaderImpl* leader,
                                                     const ZaDbMLeaderAnnotContextImpl* ctx, bool keepLeading,
                                                     bool keepEmpty) {
  const auto* text = ctx ? static_cast<const MLContent_Text*>(ctx->getContent(Style::kMTextContent)) : nullptr;
  if (!text) return ZaString();
  ZaString label = text->m_text;
  const ZaString code(L"\\L");
  // Strips every leading underline code, so "\L\Labc" becomes "abc"; the code may still be put
  // back once below.
  if (!keepLeading)
    while (label.left(2) == code) label = label.mid(2);
  constexpr std::int16_t kAll = Style::kAttachmentAllLine;
  const std::int16_t left = ctx->m_textLeftAttachmentType, right = ctx->m_textRightAttachmentType;
  if (leader->m_textAttachmentDirection != Style::kAttachmentHorizontal || (left != kAll && right != kAll))
    return label;
  // Keeps an empty label empty when both flags ask for it, instead of turning it into a lone
  // underline code.
  if (keepLeading && keepEmpty && label.isEmpty()) return label;
  const bool onSide = !ctx->m_leaderRoots.isEmpty() &&
                      isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, text->m_direction, nullptr);
  // When the two sides differ and there is exactly one leader, only the attachment on that
  // leader's side counts: left when it is on side, right otherwise. With no leader or several, one
  // all-line side is enough.
  const bool put = left == right || ctx->m_leaderRoots.length() != 1 || (onSide && left == kAll) ||
                   (!onSide && right == kAll);
  if (put && label.left(2) != code) label = code + label;
  return label;
}

// Answers true only when the context says it has no content while an MText content is still kept
// in it. `content` is set on every path: the live content or null with false, the kept one with
// true.
bool ZaDbMLeaderGeometry::wasResetToNoneTextContext(const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* ctx,
                                                    MLContent_Text*& content, bool strict) {
  content = static_cast<MLContent_Text*>(ctx->getContent(Style::kMTextContent));
  if (content) return false;
  CMLContent* kept = ctx->getContent();
  if (ctx->m_contentType != Style::kNoneContent || !kept || kept->m_type != Style::kMTextContent) return false;
  // A strict caller gets the kept content back only under the always-right-reading angle or with
  // annotation scale enabled; otherwise `content` stays null and the caller has to make a new one.
  if (strict && leader->m_textAngleType != Style::kAlwaysRightReadingAngle && !leader->m_enableAnnotationScale)
    return false;
  content = static_cast<MLContent_Text*>(kept);
  return true;
}

namespace ZaDbMLeaderSetTextDetail {
/// Takes over the text style of `m`, raising the override where it now
/// differs from the style's.
void takeStyle(ZaDbMLeaderImpl* impl, MLContent_Text& t, const ZaDbMText& m) {
  const ZaDbObjectId s = m.textStyle();
  if (!s.isValid() && !impl->m_textStyleId.isValid()) return;
  if (impl->m_textStyleId.isValid() && s.isValid() && (t.m_textStyleId != s || t.m_textStyleId != impl->m_textStyleId)) {
    // An override already raised is left alone, and none is raised without a style that opens. The
    // leader's own id below is updated in either case.
    if (!impl->isOverride(ZaDbMLeader::kTextStyleId) && !impl->m_styleId.isNull())
      if (ZaSmartPtr<ZaDbMLeaderStyle> style =
              ZaDbMLeaderStyle::cast(impl->m_styleId.openObject(ZaDb::kForRead).get());
          style && style->textStyleId() != s)
        impl->setOverride(ZaDbMLeader::kTextStyleId, true);
    impl->m_textStyleId = s;
  }
  t.m_textStyleId = s;
}

void takeColor(ZaDbMLeaderImpl* impl, MLContent_Text& t, const ZaDbMText& m, bool fresh, bool inDatabase) {
  const ZaCmColor c = m.color();
  // Equal colors normally end here, but new content in a database starts with the database's
  // current color, so being equal says nothing about the leader. With a red leader, a current
  // color of ByLayer and a ByLayer MText, the code goes on, raises the override and makes the
  // leader ByLayer.
  if ((t.m_color == c && !(fresh && inDatabase && c.isByLayer())) || (c.isByLayer() && impl->m_textColor == t.m_color))
    return;
  // Must come before the leader's color is overwritten, since it compares against the old one.
  // ByLayer counts as a difference only for new content in a database.
  if (c != impl->m_textColor && (!c.isByLayer() || (fresh && inDatabase)))
    impl->setOverride(ZaDbMLeader::kTextColor, true);
  t.m_color = c;
  impl->m_textColor = c;
}

// Plain copies that raise no override; direction, style, color, label, alignment and height have
// rules of their own and are taken by the other steps.
void takeLayout(MLContent_Text& t, const ZaDbMText& m) {
  t.m_flowDirection = std::int16_t(m.flowDirection());
  t.m_lineSpacingFactor = m.lineSpacingFactor();
  t.m_lineSpacingStyle = std::int16_t(m.lineSpacingStyle());
  t.m_width = m.width();
  t.m_useBackgroundColor = m.useBackgroundColorOn();
  t.m_backgroundFill = m.backgroundFillOn();
  t.m_backgroundColor = m.getBackgroundFillColor();
  t.m_backgroundScaleFactor = m.getBackgroundScaleFactor();
  t.m_backgroundTransparency = m.getBackgroundTransparency();
}

/// The new text content of a context that had none; null when none can
/// be made.
MLContent_Text* newText(const ZaDbObject* object, ZaDbMLeaderImpl* impl, ZaDbMLeaderAnnotContextImpl* ctx,
                        const ZaDbMText* m) {
  // A context that claims to have an MText gets no second one; setMText turns this null into an
  // exception.
  if (ctx->m_hasMText || !m) return nullptr;
  impl->setOverride(ZaDbMLeader::kContentType, true);
  // The context stores the scaled height, so it is divided back before comparing: 5 at scale 2
  // gives 2.5, and an MText of height 2.5 raises no override. A scale near zero is not divided by.
  const double current = std::fabs(ctx->m_scale) > 1e-10 ? ctx->m_textHeight / ctx->m_scale : ctx->m_textHeight;
  if (std::fabs(m->textHeight() - current) > 1e-10 || std::fabs(current) <= 1e-10)
    impl->setOverride(ZaDbMLeader::kTextHeight, true);
  impl->m_contentType = Style::kMTextContent;
  auto* t = static_cast<MLContent_Text*>(ctx->newContent(Style::kMTextContent));
  ZaDbDatabase* db = object ? object->database() : nullptr;
  // Only a starting color, which takeColor then compares with the MText's own.
  if (t) t->m_color = db ? db->getCECOLOR() : impl->m_textColor;
  return t;
}
}  // namespace ZaDbMLeaderSetTextDetail

namespace ZaDbMLeaderSetTextDetail {
/// What one call of the setter carries from step to step.
struct SetPass {
  ZaDbObject* object;
  ZaDbMLeaderImpl* e;
  ZaDbMLeaderAnnotContextImpl* ctx;
  // A reference, so the caller's MText has to outlive the pass.
  const ZaDbMText& m;
  ZaSmartPtr<ZaDbMText> given;  // a copy of `m` to measure
  MLContent_Text* t = nullptr;
  // `revived` means kept content was brought back, `noContent` that new content was made,
  // `changed` that the direction or plane calls for turning the landings, `useFrame` that the
  // direction went through the plane frame, and `moved` that the base point is already settled,
  // which makes place return at once.
  bool revived = false, noContent = false, changed = false, useFrame = false, moved = false;
  // The label before takeLabel overwrites it.
  ZaString oldLabel{};
  // The old text, built before any step changes the content; null when the content was revived or
  // there are no leaders.
  ZaSmartPtr<ZaDbMText> previous{};
  ZaGeVector3d oldDir{};
  // The attachment type that applies to the text, not a left or right index.
  std::int16_t side = 0;
};

ZaGeVector3d planeNormal(const ZaDbMLeaderAnnotContextImpl* ctx) { return ctx->m_plane.normal(); }

/// The frame of the context's plane: its origin and axes.
ZaGeMatrix3d planeFrame(const ZaDbMLeaderAnnotContextImpl* ctx) {
  ZaGeMatrix3d m;
  m.setCoordSystem(ctx->m_planeOrigin, ctx->m_planeXAxis, ctx->m_planeYAxis, planeNormal(ctx));
  return m;
}

/// Steps on the text's direction: through the plane frame, and into the
/// content and the plane.
void takeDirection(SetPass& p, const ZaDbMLeaderAnnotContextImpl* source) {
  ZaDbMLeaderImpl* e = p.e;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  ZaGeVector3d d = p.m.direction();
  // Saved before the content's direction is overwritten, because place compares the two again.
  p.oldDir = p.t->m_direction;
  const ZaGeVector3d pn = planeNormal(ctx);
  p.changed = !(p.oldDir.isEqualTo(d) && pn.isParallelTo(ZaGeVector3d::kZAxis)) ||
              (!d.isParallelTo(ZaGeVector3d::kXAxis) && e->m_textAngleType == Style::kHorizontalAngle);
  const ZaGeMatrix3d frame = planeFrame(ctx);
  p.useFrame = !frame.isEqualTo(ZaGeMatrix3d::kIdentity) && !p.changed;
  if (p.useFrame) {
    ZaGeVector3d d2 = d;
    d2.transformBy(frame);
    // A direction that stays on its line is replaced only if the frame reverses it onto the
    // plane's X axis: (1,0,0) with an X axis of (-1,0,0) becomes (-1,0,0). If it leaves its line,
    // `useFrame` stays true and flag 0x8 later selects the flip path in
    // adjustContextToKeepConnectionPoint.
    if (d2.isParallelTo(d)) p.useFrame = d2.isEqualTo(-d) && d2.isEqualTo(ctx->m_planeXAxis);
    else e->m_recomputeFlags |= 0x8u;
    if (p.useFrame) d = d2;
  }
  // Text measured in another context leaves this one's direction and plane as they are; `changed`
  // and `useFrame` are already set for place.
  if (source && source != ctx) return;
  const std::int16_t angle = e->m_textAngleType;
  const bool dirChanged = !p.t->m_direction.isEqualTo(d) && !(angle == Style::kAlwaysRightReadingAngle && !e->m_enableDogleg);
  const bool baseChanged = ((angle == Style::kInsertAngle || angle == Style::kHorizontalAngle) && p.changed &&
                            !ctx->m_planeXAxis.isEqualTo(d)) ||
                           (angle == Style::kAlwaysRightReadingAngle && !ctx->m_planeXAxis.isEqualTo(d));
  if (!dirChanged) return;
  p.t->m_direction = d;
  if (!baseChanged) return;
  ctx->m_planeXAxis = d;
  ZaGeVector3d y = p.t->m_normal.crossProduct(p.t->m_direction);
  // A zero-length product is stored as it is rather than normalized. Both axes must be written
  // before updatePlane.
  ctx->m_planeYAxis = y.isZeroLength() ? y : y.normal();
  ctx->updatePlane();
  e->m_recomputeFlags |= 0x1000u;
}

/// The label with its alignment code kept apart and the underline code.
void takeLabel(SetPass& p) {
  namespace g = ZaDbMLeaderGeometry;
  // The alignment code goes first, so that the underline code can be tested for and put at the
  // very front. "\pxqc;Note" gives code 2 and "Note", which becomes "\LNote" when both horizontal
  // attachments are all-line.
  ZaString label = p.m.contents();
  p.e->m_textAlignIPE = g::extractAlignPrefix(label);
  // Stored before the next helper runs, because that helper reads the label from the context's
  // content and not from an argument.
  p.t->m_text = label;
  if (p.e->m_textAlignIPE >= 1 && p.e->m_textAlignIPE <= 3) p.e->m_textAttachmentPoint = p.e->m_textAlignIPE;
  p.t->m_text = g::getTextLabelByUndeline(p.e, p.ctx, true, true);
}

/// The paragraph alignment: the content's, the entity's and the side
/// whose attachment applies.
void takeAlignment(SetPass& p) {
  ZaDbMLeaderImpl* e = p.e;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  std::int16_t hm = std::int16_t(p.m.horizontalMode());
  // The code was cut from the label, so the mode is asked of the MText built from the leader
  // rather than of the given one.
  if (e->m_textAlignIPE != 0)
    if (ZaSmartPtr<ZaDbMText> now = e->mtext(p.object, ctx, true, false)) hm = std::int16_t(now->horizontalMode());
  // The content counts alignments from 1 and the horizontal mode from 0, so mode 2 is stored as 3.
  p.t->m_alignment = std::int16_t(hm + 1);
  p.side = hm == 2 ? ctx->m_textRightAttachmentType : ctx->m_textLeftAttachmentType;
  if (hm < 0 || hm > 2 || (e->m_textAlignmentType == hm && ctx->m_textAlignmentType == hm)) return;
  const ZaGePoint3d oldBase = ctx->m_contentBasePoint;
  e->setTextAlignmentType(p.object, ctx, hm);
  if (!e->m_enableAnnotationScale || p.t->m_text == p.oldLabel || bare(p.t->m_text) || bare(p.oldLabel) ||
      e->isOverride(ZaDbMLeader::kTextLeftAttachmentType))
    return;
  ZaSmartPtr<ZaDbMText> now = e->mtext(p.object, ctx, true, false);
  ZaDbMLeaderGeometry::adjustTextAligmentToContextBasePoint(e, ctx, now.get(), true);
  const ZaGeVector3d dir = p.t->m_direction;
  // Keeps only the part of the move that runs along the text. For direction (1,0,0), an old base
  // of (0,0,0) and an adjusted one of (3,2,0), the result is (3,0,0).
  ctx->m_contentBasePoint = oldBase + dir * dir.dotProduct(ctx->m_contentBasePoint - oldBase);
  p.moved = true;
}

/// The text height, scaled from the context the text was measured in.
void takeHeight(SetPass& p, const ZaDbMLeaderAnnotContextImpl* source) {
  double h = p.m.textHeight();
  if (std::fabs(h) <= 1e-10) return;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  if (source && source != ctx && std::fabs(source->m_scale - ctx->m_scale) > 1e-10 &&
      !static_cast<const ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(&p.m))->isAnnotative() &&
      std::fabs(source->m_scale) > 1e-10) {
    // A height of 2.5 measured at scale 1 becomes 5 in a context of scale 2. Annotative text is
    // not rescaled here.
    h *= ctx->m_scale / source->m_scale;
    p.moved = true;
  }
  // The override is raised only for a real difference, so setting the same height again leaves the
  // leader following its style.
  if (h > 1e-10 && std::fabs(h - ctx->m_textHeight) > 1e-10) {
    p.e->setOverride(ZaDbMLeader::kTextHeight, true);
    ctx->m_textHeight = h;
  }
}

ZaGeVector3d connectionShift(const SetPass& p, ZaDbMText& text, const ZaGeVector3d& up, bool half) {
  // Starting from the origin makes the shifted point equal to the shift itself.
  ZaGePoint3d at = ZaGePoint3d::kOrigin;
  ZaDbMLeaderGeometry::shiftConnectionPointAttachment(at, up, p.e, p.side, text, half, p.side == Style::kAttachmentAllLine,
                                                      true);
  return at.asVector();
}

/// A turned text: every landing follows the text's new direction, and the
/// leaders left of the first go to its side. Answers where the text goes.
ZaGePoint3d turnLandings(SetPass& p, ZaGePoint3d loc, const ZaGeVector3d& shift,
                         const ZaDbMLeaderAnnotContextImpl* source) {
  ZaDbMLeaderImpl* e = p.e;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  const ZaGeVector3d dir = p.t->m_direction;
  if (!source || source == ctx) p.t->m_rotation = p.m.rotation();
  // Assigned, not or-ed: flags raised earlier, such as 0x1000 from takeDirection, are dropped.
  e->m_recomputeFlags = 0x2u;
  bool flipAll = false;
  const ML_LeaderRoot* reference = nullptr;
  ZaGeVector3d prevDir;
  for (ML_LeaderRoot& root : ctx->m_leaderRoots) {
    // Copied before the landing is rewritten below, since the side tests need the old direction.
    const ZaGeVector3d r = root.m_doglegDirection;
    int mode = int(p.m.horizontalMode());
    const bool onSide = ZaDbMLeaderGeometry::isOnOneSide(r, dir, ctx);
    // Modes 0 and 2 swap when the leader lies on the opposite side; mode 1 is kept, so centered
    // text neither sets the location nor moves a leader point unless `flipAll` intervenes.
    if (!onSide && mode == 0) mode = 2;
    else if (onSide && mode == 2) mode = 0;
    ZaGeVector3d nd = mode == 2 ? -dir : dir;
    flipAll = flipAll || (dir.isParallelTo(ZaGeVector3d::kYAxis) && e->m_textAngleType == Style::kHorizontalAngle &&
                          !e->isOverride(ZaDbMLeader::kDefaultMText) && e->isOverride(ZaDbMLeader::kTextHeight) &&
                          e->isOverride(ZaDbMLeader::kLandingGap));
    if (flipAll) nd = -nd;
    if (root.m_attachmentDirection != Style::kAttachmentVertical) root.m_doglegDirection = nd;
    if (mode == 0 && !reference) {
      reference = &root;
      prevDir = r;
      // The first leader of mode 0 decides where the text goes. With its last point at (10,5,0),
      // no shift, direction (1,0,0) and an enabled dogleg of 2, the text lands at (12,5,0).
      loc = root.m_lastLeaderPoint - shift;
      if (e->m_enableDogleg) loc += nd * root.m_landingDistance;
    } else if (mode == 0) {
      const double far = root.m_lastLeaderPoint.distanceTo(reference->m_lastLeaderPoint);
      if (!ZaDbMLeaderGeometry::isOnOneSide(r, prevDir, ctx) && far > 1e-10)
        root.m_lastLeaderPoint = reference->m_lastLeaderPoint - nd * far;
    } else if (flipAll && !reference) {
      reference = &root;
      prevDir = r;
    }
  }
  return loc;
}

/// The shift of a single leader's text whose side or underline changed.
void singleLeaderShift(SetPass& p, ZaGeVector3d& shift) {
  ZaDbMLeaderImpl* e = p.e;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  // In these cases the shift worked out by place stands unchanged.
  if (p.revived || ctx->m_leaderRoots.length() != 1 || p.t->m_text.isEmpty()) return;
  ZaGeVector3d up = p.t->m_normal.crossProduct(p.t->m_direction);
  if (!up.isZeroLength()) up.normalize();
  const ML_LeaderRoot& root = ctx->m_leaderRoots[0];
  const bool onSide = ZaDbMLeaderGeometry::isOnOneSide(root.m_doglegDirection, p.t->m_direction, ctx);
  const std::int16_t left = ctx->m_textLeftAttachmentType;
  if (!onSide && p.side == Style::kAttachmentBottomOfTopLine &&
      (p.oldLabel.isEmpty() || left == Style::kAttachmentMiddleOfTop)) {
    bool half = !p.oldLabel.isEmpty() && left == Style::kAttachmentMiddleOfTop;
    shift = ZaDbMLeaderGeometry::getTextBasePointShiftOffset(e, ctx, p.side, *p.given, half,
                                                             p.side == Style::kAttachmentAllLine, true);
    half = half && p.noContent;
    const ZaGeVector3d a = p.previous ? connectionShift(p, *p.previous, up, half) : ZaGeVector3d();
    ZaGeVector3d b = connectionShift(p, *p.given, up, half);
    // New content has no old text to measure from, so the shift is reversed and moved by the
    // landing gap; otherwise only the difference between new and old text counts.
    b = p.noContent ? -b - up * ctx->m_landingGap : b - a;
    // For content that existed, the correction is added only when exactly one of the two vectors
    // points up.
    if (p.noContent || shift.isCodirectionalTo(up) != b.isCodirectionalTo(up)) shift += b;
    return;
  }
  if (e->m_textAngleType != Style::kHorizontalAngle || !p.t->m_direction.isParallelTo(ctx->m_planeXAxis)) return;
  const bool along = onSide ? root.m_doglegDirection.isEqualTo(p.t->m_direction)
                            : root.m_doglegDirection.isEqualTo(-p.t->m_direction);
  if ((p.side == Style::kAttachmentBottomLine || p.side == Style::kAttachmentAllLine) && along)
    shift = ZaDbMLeaderGeometry::getTextBasePointShiftOffset(e, ctx, p.side, *p.given, false, false, false);
}

/// The text placed: at the MText's location without leaders, else kept
/// on the first connection point.
void place(SetPass& p, const ZaDbMLeaderAnnotContextImpl* source) {
  ZaDbMLeaderImpl* e = p.e;
  ZaDbMLeaderAnnotContextImpl* ctx = p.ctx;
  ZaGePoint3d loc = p.m.location().orthoProject(ctx->m_plane);
  // Either takeAlignment or takeHeight has settled the position, or the helper reports it done;
  // shifting again would move the text twice.
  if (p.moved || ZaDbMLeaderGeometry::adjustTextLocationAndBasePoint(p.object, e, ctx, p.m, false)) return;
  // Measured again, because takeDirection may have stored the new direction, rewritten the plane
  // or left both alone.
  if (!p.useFrame)
    p.changed = !(p.oldDir.isEqualTo(p.t->m_direction) && planeNormal(ctx).isParallelTo(ZaGeVector3d::kZAxis));
  bool useShift = ZaDbMLeaderGeometry::useShiftOffsetForBasePoint(e, ctx) && !(p.noContent && !p.changed);
  bool switchSide = false;
  const std::int16_t left = ctx->m_textLeftAttachmentType, right = ctx->m_textRightAttachmentType;
  // One label shows text and the other does not. With equal attachments the shift offset is
  // dropped, otherwise the side is switched.
  if (bare(p.t->m_text) != bare(p.oldLabel)) {
    if (left == right) useShift = false;
    else switchSide = true;
  }
  ZaGeVector3d shift =
      ZaDbMLeaderGeometry::getTextBasePointShiftOffset(e, ctx, p.side, *p.given, useShift, true, switchSide);
  // Needs the shift computed above and rewrites landings, so it has to run before the leaders are
  // used below.
  if (p.changed) loc = turnLandings(p, loc, shift, source);
  if (ctx->m_leaderRoots.isEmpty() || (p.noContent && p.changed)) {
    p.t->m_location = loc;
    if (!ctx->m_leaderRoots.isEmpty() ||
        (!e->isOverride(ZaDbMLeader::kTextHeight) && (!p.noContent || (left == Style::kAttachmentBottomLine && right == Style::kAttachmentBottomLine))))
      ctx->m_contentBasePoint = loc + shift;
    return;
  }
  singleLeaderShift(p, shift);
  e->adjustContextToKeepConnectionPoint(p.object, ctx, *p.t, 0, shift);
}
}  // namespace ZaDbMLeaderSetTextDetail

void ZaDbMLeaderImpl::setMText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx, const ZaDbMText* m,
                               const ZaDbMLeaderAnnotContextImpl* source) {
  namespace g = ZaDbMLeaderGeometry;
  MLContent_Text* t = nullptr;
  const bool revived = g::wasResetToNoneTextContext(this, ctx, t, true);
  if (revived) {
    ctx->m_contentType = m_contentType = Style::kMTextContent;
    ctx->m_hasMText = true;
  }
  // No MText clears the content. An overridden height first returns to the style's, scaled for the
  // context: 2.5 at scale 2 gives 5.
  if (!m && m_contentType == Style::kMTextContent && !m_textStyleId.isNull()) {
    if (isOverride(ZaDbMLeader::kTextHeight) && !m_styleId.isNull())
      if (ZaSmartPtr<ZaDbMLeaderStyle> style = ZaDbMLeaderStyle::cast(m_styleId.openObject(ZaDb::kForRead).get()))
        ctx->m_textHeight = ctx->m_scale * style->textHeight();
    ctx->newContent(Style::kNoneContent);
    return;
  }
  const bool fresh = !t;
  if (fresh) t = newText(object, this, ctx, m);
  // Reached when there is no content and either no MText was given or the context already claims
  // to have one.
  if (!t) throw ZaError(eNullObjectId);
  if (!m) return;
  if (ctx->m_contentType == Style::kNoneContent) ctx->m_contentType = Style::kMTextContent;
  ctx->m_hasMText = true;
  SetPass p{object, this, ctx, *m, ZaDbMText::cast(m->clone().get())};
  if (!p.given) throw ZaError(eNotThatKindOfClass);
  p.t = t;
  p.revived = revived;
  p.noContent = fresh;
  p.oldLabel = t->m_text;
  // Has to be built before the steps below, which overwrite the content it is made from.
  if (!revived && !ctx->m_leaderRoots.isEmpty()) p.previous = mtext(object, ctx, true, false);
  // The normal comes first because takeDirection crosses it with the direction to get the plane's
  // Y axis. Further down, takeAlignment needs the code found by takeLabel, and place needs the
  // side and the moved flag.
  t->m_normal = m->normal();
  takeDirection(p, source);
  takeStyle(this, *t, *m);
  takeColor(this, *t, *m, fresh, object && object->database());
  takeLayout(*t, *m);
  takeLabel(p);
  takeAlignment(p);
  takeHeight(p, source);
  place(p, source);
}

void ZaDbMLeaderImpl::adjustContextToKeepConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* ctx,
                                                         MLContent_Text& content, unsigned rootIndex,
                                                         const ZaGeVector3d& shift) {
  if (!object || !ctx || rootIndex >= ctx->m_leaderRoots.length()) return;
  ML_LeaderRoot* root = &ctx->m_leaderRoots[rootIndex];
  // A copy of the point as it was before recompute moves it.
  ZaGePoint3d keep = root->m_lastLeaderPoint;
  const bool flip = (m_recomputeFlags & 0x8u) != 0;
  const ZaGePoint3d oldBase = ctx->m_contentBasePoint;
  const bool vertical = root->m_attachmentDirection == Style::kAttachmentVertical;
  if (vertical) root->m_landingDistance = 0.0;
  recompute(object, ctx, flip ? 0xAu : 0x2u);
  if (ctx->m_leaderRoots.isEmpty()) return;
  // Fetched again, because recompute may have changed the array and left the old pointer stale.
  root = &ctx->m_leaderRoots[0];
  // If the point was at (10,5,0) and recompute put it at (12,5,0), the content is moved by
  // (-2,0,0) and the point put back.
  ZaGeVector3d delta = keep - root->m_lastLeaderPoint;
  if (flip) {
    ZaSmartPtr<ZaDbMText> now = mtext(object, ctx, true, false);
    ZaGeVector3d d = now ? now->direction() : content.m_direction;
    if (!d.isZeroLength()) d.normalize();
    // On the flip path the point is not restored: after the addition below, `keep` is the
    // recomputed point moved two landing gaps along the text direction.
    delta = root->m_lastLeaderPoint - keep + d * (2.0 * ctx->m_landingGap);
    keep += delta;
    const ZaGeMatrix3d frame = planeFrame(ctx);
    ZaGePoint3d base = ctx->m_contentBasePoint;
    base.transformBy(frame);
    content.m_location.transformBy(frame);
    content.m_location += ctx->m_contentBasePoint - base;
    m_recomputeFlags = 0x12u;
  }
  if (delta.isZeroLength()) return;
  root->m_lastLeaderPoint = keep;
  content.m_location += delta;
  // A vertical attachment keeps its old base point; otherwise the base follows the moved content
  // by the caller's shift.
  ctx->m_contentBasePoint = vertical ? oldBase : content.m_location + shift;
}
// Looks for the codes, not for real line breaks, so a single line such as "\pxqc;Note" also counts
// as multiline.
bool ZaDbMLeaderGeometry::isMultilineText(const ZaDbMText* text, bool fallback) {
  if (!text) return fallback;
  const ZaString contents = text->contents();
  return contents.find(L"\\P") >= 0 || contents.find(L"\\p") >= 0;
}

// True for an underline code anywhere in the text, so "a\Lb" counts although only part of it is
// underlined.
bool ZaDbMLeaderGeometry::isUnderlinedText(const ZaDbMText* text, bool fallback) {
  return text ? text->contents().find(L"\\L") >= 0 : fallback;
}

bool ZaDbMLeaderGeometry::useShiftOffsetForBasePoint(const ZaDbMLeaderImpl* leader,
                                                     const ZaDbMLeaderAnnotContextImpl* ctx) {
  if (!leader || !ctx) return false;
  if (leader->m_enableAnnotationScale || leader->m_textAngleType == Style::kAlwaysRightReadingAngle) return false;
  const std::int16_t left = ctx->m_textLeftAttachmentType;
  const bool bottom = left == Style::kAttachmentBottomOfBottom || left == Style::kAttachmentBottomLine ||
                      left == Style::kAttachmentAllLine;
  // The offset is refused only when all four hold: an overridden left attachment, exactly one
  // leader, that leader on side along the plane's X axis, and a bottom or all-line attachment.
  return !(leader->isOverride(ZaDbMLeader::kTextLeftAttachmentType) && ctx->m_leaderRoots.length() == 1 &&
           isOnOneSide(ctx->m_leaderRoots[0].m_doglegDirection, ctx->m_planeXAxis, nullptr) && bottom);
}
