// The measures the multileader's layout code shares: which side of the
// content a vector points to, the box of the text itself, and how far
// below the top of the text each attachment type attaches.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbBlockReference.h"
#include "entities/mleader/ZaDbMLeader.h"
#include "geometry/basics/ZaGeExtents3d.h"

namespace ZaDbMLeaderGeometry {
/// Whether `a` and `b` point to one side (a zero dot product counts as
/// one side), read the other way round when the context's content faces
/// down the Z axis.
bool isOnOneSide(const ZaGeVector3d& a, const ZaGeVector3d& b, const ZaDbMLeaderAnnotContextImpl* context);

/// The laid-out text's box in world coordinates: top left, top right,
/// bottom left, bottom right; gives the text's unit X direction.
ZaGeVector3d laidOutBox(ZaDbMText& text, ZaGePoint3d points[4]);

/// The text's own box: top left, top right, bottom right, bottom left,
/// cut to the laid-out width on the side its horizontal mode leaves free.
void getMTextExtents(ZaDbMText& text, ZaGePoint3d points[4]);

/// The text's up vector: normal across direction, of unit length (zero
/// for a degenerate text).
ZaGeVector3d textUp(const ZaDbMText& text);

/// Moves `point` along -`up` from the top of the text down to the line of
/// attachment `type`. `halve` halves the bottom shifts, `allLine` makes an
/// all-line attachment measure like the bottom of the top line, and
/// `firstLineOnly` measures that line on the first paragraph alone.
void shiftConnectionPointAttachment(ZaGePoint3d& point, const ZaGeVector3d& up, const ZaDbMLeaderImpl* leader,
                                    std::int16_t type, ZaDbMText& text, bool halve, bool allLine,
                                    bool firstLineOnly);

/// The vector from the text content's location to its connection point
/// for attachment `type` (flags as for the shift above); zero without text.
ZaGeVector3d getTextBasePointShiftOffset(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context,
                                         std::int16_t type, ZaDbMText& text, bool halve, bool allLine,
                                         bool firstLineOnly);
/// The text's width (height) as it shows with the entity's "TEXT" field
/// in it; 0 without a text.
double getMTextFieldWidth(const ZaDbObject* object, ZaDbMText* text);
double getMTextFieldHeight(const ZaDbObject* object, ZaDbMText* text);
/// The text's height with a landing gap above and below; 0 without text.
double getMTextAdjustedHeight(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                              ZaDbMLeaderAnnotContextImpl* context);
/// The content's width with its side gaps (the block's width along the
/// landing line); 0 without content.
double getContentWidth(const ZaDbObject* object, const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context);
/// Where the landing line through the block's centre leaves its drawn
/// geometry on either side; both at the centre for a block hung by its
/// base without a landing unless `forceBounds`.
bool getBlockBoundIntersects(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                             ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& first, ZaGePoint3d& second,
                             bool forceBounds);
/// The attachment type of the text side `root` meets; `otherSideIsLeft`
/// takes whether the other side is the left one. The context holds text.
std::int16_t getStyleLeftRightAttachmentType(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context,
                                             const ML_LeaderRoot& root, const ZaDbMText& text,
                                             bool* otherSideIsLeft);
/// A horizontal text turned off the UCS X axis while the landing runs
/// along it takes that axis (or its opposite); true when replaced.
bool checkDirectionByUcs(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                         const ZaDbMLeaderAnnotContextImpl* context, ZaGeVector3d& direction);
/// The connection point of every leader with a landing moved onto the
/// content's near edge.
void adjustLeaderLine(const ZaDbObject* object, const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context);
/// Horizontal unrotated text underlined throughout exactly when a leader
/// meets an all-line side, placed at the content base point with the
/// leaders following; false for rotated text.
bool adjustByTextAttachmentType(ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                ZaDbMLeaderAnnotContextImpl* context);
/// The content base point taken again from the text location of a
/// horizontally attached text that does not follow its leader (`text`, or
/// the context's own when null).
void adjustTextAligmentToContextBasePoint(const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context,
                                          ZaDbMText* text, bool halve);
/// Horizontal unrotated text: the text location and content base point
/// derived again from the leaders; false when left as they were.
bool adjustTextLocationAndBasePoint(ZaDbObject* object, ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context,
                                    const ZaDbMText& text, bool force);
/// The two ends of the line drawn under (or over) the text for the side
/// `directionType`; false with no line for a framed or non-text content.
bool getMTextCtxPointsByDirType(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                ZaDbMLeaderAnnotContextImpl* context, int directionType, ZaGePoint3dArray& points);
/// An all-line attachment drawn as the bottom of the top line: with other
/// than one leader, or when the side's attachment type is overridden.
bool isAllLineAsBottomOfTop(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context,
                            std::int16_t type, bool leftSide);

/// The text style of `text` draws with a shape font; `fallback` without
/// a text.
bool isShxText(const ZaDbMText* text, bool fallback);

/// The attachment direction of the first leader, the entity's without one.
std::int16_t attachmentDirection(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context);
/// The landing is drawn: switched on, no spline leaders, and block content
/// or horizontal attachment.
bool isDoglegEnabled(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context);
/// The gap left and right of the text: none for vertical attachment.
double landingGapHorizontal(const ZaDbMLeaderAnnotContextImpl* context);
/// Moves the connection point of `root` by `v`, and the plane origin with
/// it when the two coincide.
void shiftConnectionPointWithBaseAdjustment(ZaDbMLeaderAnnotContextImpl* context, ML_LeaderRoot& root,
                                            const ZaGeVector3d& v);
/// The block's rotation in the context plane: its own, less the turn of
/// its normal's frame from the plane's X axis.
double getBlockRotation(const ZaDbMLeaderAnnotContextImpl* context, const MLContent_Block& block);

/// How far the connection point of `root` moves when its landing has
/// turned to the other side of `text`: to the other side's attachment line
/// and across the text, the landing and two gaps.
ZaGeVector3d getShiftOffsetBySwitchSide(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                        ZaDbMLeaderAnnotContextImpl* context, const ML_LeaderRoot& root,
                                        const ZaDbMText& text);

/// The first leader whose landing runs along `direction` (a perpendicular
/// one counts), null without one.
ML_LeaderRoot* findLeaderRootByDir(ZaArray<ML_LeaderRoot>& roots, const ZaGeVector3d& direction);
/// The first leader on side `type` of the content, null without one.
ML_LeaderRoot* findLeaderRootByDirType(ZaDbMLeaderAnnotContextImpl* context, ZaDbMLeaderStyle::LeaderDirectionType type);
/// The first leader attached horizontally or vertically as given.
ML_LeaderRoot* findLeaderRootByAttachDir(ZaDbMLeaderAnnotContextImpl* context, std::int16_t direction);
/// Every leader line, leader by leader.
void getLeaderLineArrayPtr(ZaDbMLeaderAnnotContextImpl* context, ZaArray<ML_Leader*>& lines);
/// A line's last vertex is its leader's connection point: once that is
/// placed, or (with `allowEmpty`) while the line has no vertices.
bool isLastVertexByConnectionPoint(const ML_LeaderRoot& root, const ML_Leader& line, bool allowEmpty);
/// The XY part of `m` is a rotation (not a half turn of a mirrored
/// space); `angle` takes it (0 otherwise).
bool hasRotation(const ZaGeMatrix3d& m, double* angle);
/// The XY part of `m` is a reflection.
bool hasMirror(const ZaGeMatrix3d& m);
/// The XY part of `m` is a half turn at scale `s`.
bool hasMirrorTwice(const ZaGeMatrix3d& m, double s);

/// The contents hold a paragraph or line break code; `fallback` without a
/// text.
bool isMultilineText(const ZaDbMText* text, bool fallback);
/// The contents hold the underline code; `fallback` without a text.
bool isUnderlinedText(const ZaDbMText* text, bool fallback);
/// The content base point takes the attachment shift: not for annotative
/// or right-reading text, nor for one overridden bottom-attached leader on
/// the plane's X side.
bool useShiftOffsetForBasePoint(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context);

/// Cuts the first left, centre or right paragraph alignment code out of
/// `text` and answers it (1 to 3), 0 without one.
std::int16_t extractAlignPrefix(ZaString& text);
/// The text content's label with its leading underline codes removed
/// (unless `keepLeading`) and one put back where a fully underlined
/// attachment is on the first leader's side.
ZaString getTextLabelByUndeline(const ZaDbMLeaderImpl* leader, const ZaDbMLeaderAnnotContextImpl* context,
                                bool keepLeading, bool keepEmpty);
/// A text content switched off but still held comes back as `content`.
bool wasResetToNoneTextContext(const ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context,
                               MLContent_Text*& content, bool strict);

/// The vector from the line of attachment `type` up to the top of the
/// context's text (zero without one).
ZaGeVector3d getMTextShiftOffsetByTextAttachmentType(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                                     ZaDbMLeaderAnnotContextImpl* context, std::int16_t type);

/// The text hangs on exactly one straight leader line without a landing.
bool isMTextCtxSingleLine(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                          ZaDbMLeaderAnnotContextImpl* context);

/// The content base point the leaders give the text: false without text
/// content or a leader with a connection point.
bool getContentBasePointByLastPoint(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                    ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& point, bool* singleLine);

/// The text location that puts the text at content base point `base`
/// (`text`, or the context's text when null).
ZaGePoint3d getMTextLocationByContentBasePoint(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                               ZaDbMLeaderAnnotContextImpl* context, ZaDbMText* text,
                                               const ZaGePoint3d& base);

/// The block reference block content draws as; null when its block record
/// does not open.
ZaSmartPtr<ZaDbBlockReference> blockReferenceOf(const ZaDbObject* object, const MLContent_Block& block,
                                                bool forDraw = false);
/// The block content's own scale is the one to show: the entity overrides
/// it or its block, it is annotative, or the style's is not usable.
bool isBlockScaleByContent(const ZaDbMLeaderImpl* leader, const MLContent_Block* block,
                           const ZaDbMLeaderStyle* style);
/// Its drawn extents, invalid when it has none.
ZaGeExtents3d extentsOf(const ZaDbBlockReference* reference);
/// Appends to `reference`, the drawn block of `context`'s block content,
/// one attribute per attribute label of `entity` whose definition opens,
/// with the label's value and field. `currentColor`: the block's by-block
/// colour became the colour the multileader draws in (the attributes then
/// take the multileader's layer). `exploding`: placed in the block's own
/// transform, never treated as a half turn.
void appendLabelAttributes(const ZaDbMLeader* entity, const ZaDbMLeaderAnnotContextImpl* context,
                           ZaDbBlockReference* reference, bool currentColor, bool exploding);

/// What the landing switch measures of the content: the direction the
/// content runs in, its centre, the text box or the block.
struct SwitchBase {
  ZaGeVector3d direction;
  ZaGePoint3d center;
  ZaGePoint3d box[4];
  const MLContent_Block* block = nullptr;
  ZaSmartPtr<ZaDbBlockReference> reference;
  ZaGeExtents3d extents;
  MLContent_Text* text = nullptr;
};
/// False when the content gives nothing to test against.
bool getAutoSwitchDoglegBaseData(const ZaDbObject* object, const ZaDbMLeaderImpl* leader,
                                 ZaDbMLeaderAnnotContextImpl* context, SwitchBase& base);

/// Turns the landing of every leader whose line has crossed to the other
/// side of the content (the text realigned and moved by its width), or,
/// with several lines, moves the crossed line to a leader on that side;
/// `testOnly` only answers whether one would turn. Answers whether the
/// last line looked at needed it.
bool checkAutoSwitchDogleg(ZaDbObject* object, ZaDbMLeaderImpl* leader, ZaDbMLeaderAnnotContextImpl* context,
                           bool testOnly);
}  // namespace ZaDbMLeaderGeometry
