// The multileader: one content (an MText or a block reference with
// attribute labels) tied to any number of leaders, each with a connection
// point, an optional landing and its leader lines. Everything that depends
// on the drawing scale lives in a context record; the entity embeds its
// default one and an annotative multileader keeps one more per scale.
#pragma once

#include <cstdint>
#include <memory>

#include "database/annotation/ZaDbObjectContextData.h"
#include "database/entity/ZaDbEntity.h"
#include "database/object/ZaCmColor.h"
#include "database/objects/ZaDbMLeaderStyle.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/color/ZaCmTransparency.h"

class ZaDbField;
class ZaDbMText;
class ZaDbMLeader;
class ZaDbObjectContextDataManager;
class ZaDbAttribute;
class ZaDbBlockReference;
class ZaDbXrecord;
class ZaGiCommonDraw;
class ZaGiGeometry;
class ZaGeExtents3d;

namespace ZaDbMLeaderBreaks {
/// The breaks of one leader-line segment: pairs of start and end points.
struct BreakInfo {
  std::int32_t m_segmentIndex = 0;
  ZaGePoint3dArray m_startPoints;
  ZaGePoint3dArray m_endPoints;
};
/// The gaps of leader line `lineIndex` (current context); eInvalidIndex
/// for an unknown line.
ZaResult getBreaks(const ZaDbMLeader* leader, std::int32_t lineIndex, ZaArray<BreakInfo>& breaks);
/// Replaces the gaps of leader line `lineIndex` (current context); an
/// empty list, or one record without points, clears them. eInvalidIndex
/// for an unknown line; eInvalidInput, nothing changed, for a segment
/// that is not one of the line's stored vertices or lists of unequal
/// length.
ZaResult setBreaks(ZaDbMLeader* leader, std::int32_t lineIndex, const ZaArray<BreakInfo>& breaks);
/// The dog-leg gaps of leader `leaderIndex`; eInvalidIndex for an unknown
/// leader.
ZaResult getDoglegBreaks(const ZaDbMLeader* leader, std::int32_t leaderIndex, ZaGePoint3dArray& starts,
                         ZaGePoint3dArray& ends);
/// Replaces the dog-leg gaps of leader `leaderIndex`; eInvalidIndex for an
/// unknown leader, eInvalidInput for lists of unequal length.
ZaResult setDoglegBreaks(ZaDbMLeader* leader, std::int32_t leaderIndex, const ZaGePoint3dArray& starts,
                         const ZaGePoint3dArray& ends);
}  // namespace ZaDbMLeaderBreaks

/// One leader line: vertices from the arrow head on; the connection point
/// of its leader is the implicit last vertex.
struct ML_Leader {
  enum OverrideBit { kOverrideLeaderType = 0, kOverrideLineColor, kOverrideLineTypeId, kOverrideLineWeight,
                     kOverrideArrowSize, kOverrideArrowSymbolId };

  double m_doglegLength = 0.0;
  ZaGePoint3dArray m_points;
  ZaArray<ZaDbMLeaderBreaks::BreakInfo> m_breaks;
  std::int32_t m_leaderLineIndex = 0;
  std::int32_t m_leaderIndex = 0;
  std::int16_t m_leaderType = ZaDbMLeaderStyle::kStraightLeader;
  ZaCmColor m_lineColor{ZaCmEntityColor::kByBlock};
  ZaDbObjectId m_lineTypeId;
  std::int32_t m_lineWeight = -2;
  double m_arrowSize = 0.0;
  ZaDbObjectId m_arrowSymbolId;
  std::uint32_t m_overrideFlags = 0;

  bool isOverride(int bit) const { return (m_overrideFlags >> (bit % 32)) & 1u; }
  /// Each setter removes its override when given the neutral value.
  void setLeaderType(std::int16_t type);
  void setLineColor(const ZaCmColor& color);
  void setLineTypeId(const ZaDbObjectId& id);
  void setLineWeight(std::int32_t weight);
  void setArrowSize(double size);
  void setArrowSymbolId(const ZaDbObjectId& id);

 private:
  void mark(int bit, bool on);
};

/// One leader: its connection point, landing and leader lines.
struct ML_LeaderRoot {
  bool m_hasLastLeaderPoint = false;
  ZaGePoint3d m_lastLeaderPoint;
  bool m_hasDoglegDirection = false;
  ZaGeVector3d m_doglegDirection;
  ZaGePoint3dArray m_breakStartPoints;
  ZaGePoint3dArray m_breakEndPoints;
  std::int32_t m_leaderIndex = 0;
  double m_landingDistance = 0.0;
  ZaArray<ML_Leader> m_leaderLines;
  std::int16_t m_attachmentDirection = ZaDbMLeaderStyle::kAttachmentHorizontal;

  /// eInvalidContext (point untouched) while no connection point is set.
  ZaResult getLastLeaderPoint(ZaGePoint3d& point) const;
  void setLastLeaderPoint(const ZaGePoint3d& point);
};

/// One attribute label of block content.
struct ML_Label {
  ZaDbObjectId m_attDefId;
  ZaString m_text;
  std::int16_t m_index = 0;
  double m_width = 0.0;
};

/// One entry of the arrow-head list and whether it is the default one.
struct ML_ArrowHeadPool {
  bool m_isDefault = false;
  ZaDbObjectId m_arrowHeadId;
};

/// The content objects of a context.
class CMLContent {
 public:
  explicit CMLContent(std::int16_t type) : m_type(type) {}
  virtual void copyFrom(const CMLContent& source);
  virtual ~CMLContent() = default;

  std::int16_t m_type;
  ZaGePoint3d m_location;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  double m_rotation = 0.0;
};

class MLContent_Text : public CMLContent {
 public:
  MLContent_Text() : CMLContent(ZaDbMLeaderStyle::kMTextContent) {}
  void copyFrom(const CMLContent& source) override;

  ZaString m_text;
  ZaDbObjectId m_textStyleId;
  ZaGeVector3d m_direction = ZaGeVector3d::kXAxis;
  double m_width = 0.0;
  double m_height = 0.0;
  double m_lineSpacingFactor = 1.0;
  std::int16_t m_lineSpacingStyle = 1;
  ZaCmColor m_color{ZaCmEntityColor::kByBlock};
  std::int16_t m_alignment = 1;
  std::int16_t m_flowDirection = 5;
  ZaCmColor m_backgroundColor{ZaCmEntityColor::kByLayer};
  double m_backgroundScaleFactor = 0.0;
  ZaCmTransparency m_backgroundTransparency{ZaCmTransparency::kByBlock};
  bool m_useBackgroundColor = false;
  bool m_backgroundFill = false;
  std::int16_t m_columnType = 0;
  bool m_columnAutoHeight = false;
  double m_columnWidth = 0.0;
  double m_columnGutter = 0.0;
  bool m_columnFlowReversed = false;
  ZaArray<double> m_columnSizes;
  bool m_wordBreak = false;
  bool m_textFlag = false;
};

class MLContent_Block : public CMLContent {
 public:
  MLContent_Block() : CMLContent(ZaDbMLeaderStyle::kBlockContent) {}
  void copyFrom(const CMLContent& source) override;

  ZaDbObjectId m_blockId;
  ZaGeScale3d m_scale3d;
  ZaCmColor m_color{ZaCmEntityColor::kByBlock};
  ZaGeMatrix3d m_transform;
};

/// One context record: the leaders, the content and the scale-dependent
/// sizes under one scale.
class ZaDbMLeaderImpl;

class ZaDbMLeaderAnnotContextImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaDbMLeaderAnnotContextImpl() = default;
  ZaDbMLeaderAnnotContextImpl(const ZaDbMLeaderAnnotContextImpl&) = delete;
  ZaDbMLeaderAnnotContextImpl& operator=(const ZaDbMLeaderAnnotContextImpl&) = delete;

  /// The record without the data object's own fields.
  virtual ZaResult dwgInFields(ZaDbDwgFiler* filer);
  virtual void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// Inside the entity the record sits between "CONTEXT_DATA{" and "}";
  /// a per-scale object carries it bare to the end of its data.
  ZaResult dxfInFields(ZaDbDxfFiler* filer, bool inObjectRecord);
  void dxfOutFields(ZaDbDxfFiler* filer, bool inObjectRecord) const;

  /// The content of `type`, kept when it is already held; kinds other than
  /// 0 to 3 leave no content and kind 0.
  CMLContent* newContent(std::int16_t type);
  /// A copy of `source` of its own kind.
  CMLContent* newContent(const CMLContent& source);
  CMLContent* getContent() const { return m_content.get(); }
  /// Null unless `type` is the kind held.
  CMLContent* getContent(std::int16_t type) const;
  void clearContent();
  /// Everything but the scale binding; the content is copied, not shared.
  void copyFrom(const ZaDbMLeaderAnnotContextImpl& source);
  void updatePlane();
  /// After the round-trip data of a DWG file up to R2007 is read: a
  /// per-scale text record of an annotative `mleader` takes the default
  /// record's leader scaled about its connection point, and block content
  /// of an R2000 file moves to the landing's end (see
  /// ZaDbMLeaderRoundTrip.cpp).
  void composeForLoad(ZaDbMLeader* mleader, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  using ZaDbAnnotScaleObjectContextDataImpl::composeForLoad;
  /// Every scaled size and landing taken to `scale`, the text scaled about
  /// its leader (the first connection point kept when laid out again).
  void setScale(ZaDbObject* object, ZaDbMLeaderImpl* impl, double scale, bool adjustBlock);
  /// Left or right (horizontal) or bottom or top (vertical) of the text.
  ZaDbMLeaderStyle::LeaderDirectionType directionType(const ML_LeaderRoot& root) const;
  /// The leader and line with the given indexes, null when absent.
  ML_LeaderRoot* leaderRoot(std::int32_t leaderIndex);
  const ML_Leader* leaderLine(std::int32_t lineIndex, const ML_LeaderRoot** root = nullptr) const;

  ZaArray<ML_LeaderRoot> m_leaderRoots;
  double m_scale = 1.0;
  ZaGePoint3d m_contentBasePoint;
  double m_textHeight = 0.0;
  double m_arrowSize = 0.0;
  double m_landingGap = 0.0;
  std::int16_t m_textLeftAttachmentType = 0;
  std::int16_t m_textRightAttachmentType = 0;
  std::int16_t m_textAlignmentType = 0;
  std::int16_t m_blockConnectionType = ZaDbMLeaderStyle::kConnectBase;
  bool m_hasMText = false;
  bool m_hasBlock = false;
  ZaGePlane m_plane;
  ZaGePoint3d m_planeOrigin;
  ZaGeVector3d m_planeXAxis;
  ZaGeVector3d m_planeYAxis;
  bool m_planeFlag = false;
  std::int16_t m_contentType = 0;
  std::int16_t m_textTopAttachmentType = ZaDbMLeaderStyle::kAttachmentCenter;
  std::int16_t m_textBottomAttachmentType = ZaDbMLeaderStyle::kAttachmentCenter;
  std::unique_ptr<CMLContent> m_content;
};

/// The per-scale object's implementation: a context record after the
/// fields of the scale binding.
class ZaDbMLeaderObjectContextDataImpl : public ZaDbMLeaderAnnotContextImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;
};

/// The multileader's record.
class ZaDbMLeaderImpl : public ZaDbEntityImpl {
 public:
  static constexpr std::int16_t m_version = 2;

  ZaDbMLeaderImpl();
  static ZaDbMLeaderImpl* getImpl(const ZaDbMLeader* leader);

  bool isAnnotative() const override { return m_enableAnnotationScale; }
  bool preferAnnotationDefaultContext() const override { return true; }
  /// A leader linetype, style or text style that does not open, and text
  /// content that is missing (see ZaDbMLeaderAudit.cpp).
  void audit(ZaAuditInfo* info) override;
  /// After loading: implied override bits set, old block content placed,
  /// labels tied to their definitions, the per-scale record in use and
  /// the default context brought in step (see ZaDbMLeaderCompose.cpp).
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  /// The per-scale record in use brought in step with the default context
  /// a file saved while the default was current left ahead of it, or the
  /// default with an edited per-scale text. After loading (`deferAllowed`)
  /// a repair that cannot be told safe yet waits, still pending, for the
  /// next check: in an anonymous block, or while the first leader points
  /// do not show which context moved.
  void checkForAnnoBug(ZaDbObject* object, bool deferAllowed);
  /// Before a save to an older version: exploded for R13 and older, erased
  /// for R14 without round-trip data or a proxy in R14 DXF, and for R2000
  /// to R2010 the round-trip xrecord of what their records cannot hold
  /// (see ZaDbMLeaderRoundTrip.cpp).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Reads the round-trip xrecord into the record and `context`, then
  /// erases it; a block of a later release leaves it in place.
  void composeForLoadXrec(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                          ZaDbMLeaderAnnotContextImpl* context, ZaDbXrecord* xrec);
  /// Vertical attachment approximated for R2007 and older, and undone.
  void decomposeToR21(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context);
  void composeFromR21(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context);
  /// The layout recompute (see ZaDbMLeaderRecompute.cpp): every context
  /// with the pending flags word, which it leaves at 0 (0x2: no
  /// regrouping of lines, 0x4 with it: answer true, 0x8: placement by the
  /// text bounds, 0x10 with 0x2: the first connection point kept, 0x1000:
  /// nothing); the result of one context tells whether the landing changed
  /// sides.
  void recompute(ZaDbObject* object);
  bool recompute(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, std::uint32_t flags);
  /// Moves `lines` to the first leader whose landing runs against
  /// `direction`, or to a new one whose landing does.
  void fixLeaderLines(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, ZaArray<ML_Leader>& lines,
                      const ZaGeVector3d& direction);
  /// Gives each of `lines` the leader whose landing runs along its entry
  /// of `directions`, or a new one there at its entry of `points`.
  void appendLeaderLinesToRootByDirection(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context,
                                          const ZaArray<ML_Leader>& lines, const ZaGeVector3dArray& directions,
                                          const ZaGePoint3dArray& points);
  /// A new leader with the first free index at the plane origin.
  ML_LeaderRoot* addLeader(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context);
  /// The text laid out again with the first connection point where it was.
  void adjustContextToKeepConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context);
  /// The same for leader `rootIndex`, the content base point `shift` off
  /// the text's location.
  void adjustContextToKeepConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context,
                                          MLContent_Text& content, unsigned rootIndex, const ZaGeVector3d& shift);
  /// The n-th leader line over all leaders in order, null past the last.
  static ML_Leader* getLeaderLineForComposeForLoad(ZaDbMLeaderAnnotContextImpl* context, std::uint32_t n);
  /// More than one per-scale record marked as the default.
  bool hasDuplicatedDefaultContextData(ZaDbObject* object) const;
  void setOverride(int type, bool on);
  bool isOverride(int type) const { return (m_overrideFlags >> (unsigned(type) % 32)) & 1u; }

  // Leaders, lines and vertices by index (see ZaDbMLeaderEdit.cpp).
  /// The context records edits of every scale visit: the entity's own one
  /// unless annotative, else each per-scale one (the own one when there
  /// are none).
  ZaArray<ZaDbMLeaderAnnotContextImpl*> contextDataList(const ZaDbObject* object) const;
  /// The smallest index no leader uses.
  static std::int32_t findMissingRootIndex(const ZaArray<ML_LeaderRoot>& roots);
  /// The first leader with `leaderIndex`, null without one.
  static ML_LeaderRoot* findLeaderRoot(ZaArray<ML_LeaderRoot>& roots, std::int32_t leaderIndex);
  /// The first line with `lineIndex` and its leader, null without one.
  static ML_Leader* findLeaderLine(ZaDbMLeaderAnnotContextImpl* context, std::int32_t lineIndex,
                                   ML_LeaderRoot** root = nullptr);
  /// The same; throws ZaError_InvalidIndex without one.
  static ML_Leader* safeGetLeaderLine(ZaDbMLeaderAnnotContextImpl* context, std::int32_t lineIndex,
                                      ML_LeaderRoot** root);
  /// The smallest index no leader line uses; `point` takes the one stored
  /// point of a line whose leader has no connection point yet.
  static std::int32_t getNewLeaderIndex(const ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d* point);
  /// Erases the leader and its lines; throws eInvalidIndex without one.
  static void removeLeader(ZaDbMLeaderAnnotContextImpl* context, std::int32_t leaderIndex);
  /// The leader is drawn with a landing for this line.
  bool isDoglegEnabled(const ZaDbMLeaderAnnotContextImpl* context, const ML_Leader* line, const ML_LeaderRoot& root,
                       bool force) const;
  /// The last vertex of `line`: the connection point (or where the landing
  /// would end when none is drawn), or its last stored point.
  ZaGePoint3d getLastVertex(const ZaDbMLeaderAnnotContextImpl* context, const ML_LeaderRoot& root,
                            const ML_Leader& line, bool allowEmpty) const;
  /// Moves the connection point, and the content with it, to `point`.
  ZaResult setLastVertex(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, ML_LeaderRoot& root,
                         const ML_Leader* line, const ZaGePoint3d& point);
  /// The plane a line's vertices are kept in; may move the context plane
  /// onto the drawing's UCS.
  ZaGePlane checkPlane(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, const ML_LeaderRoot* root,
                       const ML_Leader* line) const;
  /// Vertices and landing directions turned onto `plane`.
  static void setPlane(ZaDbMLeaderAnnotContextImpl* context, const ZaGePlane& plane);

  // Content placement (see ZaDbMLeaderPlacement.cpp).
  bool getContentCenter(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& center) const;
  static ZaGeVector3d getContentDirection(const ZaDbMLeaderAnnotContextImpl* context);
  ZaGeExtents3d getBlockExtents(const ZaDbObject* object, const ZaDbMLeaderAnnotContextImpl* context) const;
  /// The two points where leaders from either side attach to the content.
  void getAttachmentPoints(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, ZaGePoint3d& first,
                           ZaGePoint3d& second) const;
  /// Places the content so that a leader whose landing runs along
  /// `direction` attaches at `point`.
  void moveContentAtAttachmentPoint(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context,
                                    const ZaGePoint3d& point, const ZaGeVector3d& direction,
                                    const ML_LeaderRoot* root);
  /// A new line ending at `point` on the leader of its side.
  ZaResult addLeaderLine(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, const ZaGePoint3d& point,
                         std::int32_t& lineIndex);
  /// Throws eInvalidInput for a negative length, eInvalidIndex for an
  /// unknown leader.
  void setDoglegLength(ZaDbObject* object, std::int32_t leaderIndex, double length);
  /// The first leader's connection point and landing direction; without
  /// leaders the point the text or block would attach at, along the world
  /// X axis (zero and `point` untouched without content either).
  ZaGeVector3d getActiveConnectionPoint(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context,
                                        ZaGePoint3d& point) const;

  /// Copies `mtext` into the text content of `context` (made when it has
  /// none), its alignment prefix kept apart and the first connection point
  /// kept; a null MText switches a styled text multileader to no content.
  /// `source` is the context the MText was measured in (null: `context`).
  /// Throws eNullObjectId when no text content can be made.
  void setMText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, const ZaDbMText* mtext,
                const ZaDbMLeaderAnnotContextImpl* source);

  /// MLEADERSCALE applied (0: the scale of the active paper-space
  /// viewport, 1 in model space); the context follows unless the
  /// multileader is annotative and in a database.
  void applyMLEADERSCALE(ZaDbObject* object, const ZaDbDatabase* database);
  /// The inverse annotation scale of the active paper-space viewport; 1 in
  /// model space, without a viewport or for a scale of 0.
  static double paperSpaceScale(const ZaDbDatabase* database);
  /// The record of per-scale `data` into the default context; other
  /// objects change nothing.
  void updateContentScale(const ZaDbObjectContextData* data);

  /// The style's values into every property the entity does not override
  /// (see ZaDbMLeaderStyleReset.cpp); with a previous style the first
  /// connection points stay where they were.
  void resetStyle(ZaDbObject* object, bool fromStyleChange, const ZaDbObjectId& previousStyleId);

  /// The marker names a drawn piece of the current context (see
  /// ZaDbMLeaderSubent.cpp).
  bool CheckGsMarker(const ZaDbObject* entity, ZaGsMarker marker) const;
  /// The leader lines of the current context that paths ending at
  /// `entity` name by their markers (5001 to 10000) are removed; other
  /// paths and markers are passed over. eOk.
  ZaResult DeleteSubentPath(ZaDbMLeader* entity, const ZaDbFullSubentPathArray& paths);

  // Block content (see ZaDbMLeaderContentEdit.cpp).
  /// Translation to the location, the scale, the normal's frame and the
  /// rotation in it.
  static void compTransform(MLContent_Block& block);
  /// `angle` taken in the context plane.
  static void setBlockRotation(const ZaDbMLeaderAnnotContextImpl* context, MLContent_Block& block, double angle);
  /// A label per attribute definition of the block that is not constant.
  void updateLabelsFromBlock(const ZaDbObjectId& id);
  /// The name the entity keeps the field of attribute value `number`
  /// (from 1) under.
  static ZaString attributeFieldName(int number);
  /// Gives `attribute` a copy of the entity's field of attribute value
  /// `number` as its text field; false when the entity has none.
  static bool copyAttributeField(const ZaDbObject* entity, int number, ZaDbAttribute* attribute);
  /// The display text of a text field never evaluated (its cached value
  /// holds "----"), rebuilt from its field code with each child's cached
  /// or formatted value; false when there is none or it is the cached
  /// value (see ZaDbMLeaderFields.cpp).
  static bool getFieldValueByChildCache(const ZaDbField* field, ZaString& text);
  /// The entity's "TEXT" field carried over to an MText built from it: a
  /// copy put into the entity's database with its children for explode
  /// (`copyIntoDatabase`), else a copy for the MText alone, showing the
  /// rebuilt display text when the field was never evaluated.
  static void fieldToMText(const ZaDbObject* entity, ZaDbMText* mtext, bool copyIntoDatabase);
  /// Block and leaders joined again: with `setBase` the content base point
  /// where the landing meets the block, with `setLeaders` every connection
  /// point on the block's outline (`keep`: a mirrored turned block keeps
  /// its place).
  void adjustBlockConnectionPoint(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, MLContent_Block& block,
                                  const ZaDbBlockReference* reference, bool setBase, bool setLeaders, bool keep);
  /// The block content put at `point` in the plane, its base point and,
  /// with `setLeaders`, the leaders following; throws eInvalidContext
  /// without block content.
  void setBlockLocation(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, const ZaGePoint3d& point,
                        bool setLeaders);

  // Properties (see ZaDbMLeaderProperties.cpp).
  /// A text without leaders keeps its middle where the style's text height
  /// had it; throws when the style does not open.
  void adjustTextLocationForUnknownReason(ZaDbMLeaderAnnotContextImpl* context);
  /// The content switched, a kept text or block coming back.
  void setContentType(ZaDbObject* object, std::int16_t type);
  /// The text of a single-leader text `context` turned after the text
  /// angle kind left `oldType` or the landing switch left `oldDogleg`;
  /// false when there was nothing to turn.
  bool adjustByTextAngleType(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, std::int16_t oldType,
                             bool oldDogleg);
  /// A new style that shows what `object` overrides, over a copy of its
  /// database's current multileader style.
  static ZaSmartPtr<ZaDbMLeaderStyle> MLeaderStyleForMLeaderOverrides(const ZaDbMLeader* object);
  /// How far the content base point moves when the text's attachment
  /// changes from `oldType` to `newType` (`mtext` built when null).
  ZaGeVector3d shiftContentBaseByAttachmentType(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context,
                                                std::int16_t newType, std::int16_t oldType, ZaDbMText* mtext) const;
  /// `context`, or the current one and with it every other scale's.
  void setTextAlignmentType(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, std::int16_t type);

  ZaResult dwgInFields(ZaDbDwgFiler* filer);
  void dwgOutFields(ZaDbDwgFiler* filer) const;
  /// The entity record with `context`, or the default context when null.
  ZaResult dxfInFields(ZaDbDxfFiler* filer, ZaDbMLeaderAnnotContextImpl* context);
  void dxfOutFields(ZaDbDxfFiler* filer, const ZaDbMLeaderAnnotContextImpl* context) const;

  /// The context edits and draws use: the default one unless the
  /// multileader is annotative and has data for the scale in use.
  ZaDbMLeaderAnnotContextImpl* getCurContextData(const ZaDbObject* entity, const ZaGiCommonDraw* draw) const;
  /// Null when an annotative multileader has nothing to show for the
  /// scale of `draw`.
  ZaDbMLeaderAnnotContextImpl* getCurContextData0(const ZaDbObject* entity, const ZaGiCommonDraw* draw) const;
  /// The default context unless annotative; else the record of `data`, or
  /// null for data of another kind.
  ZaDbMLeaderAnnotContextImpl* getContextData(const ZaDbObject* entity, const ZaDbObjectContextData* data) const;
  /// A new MText of the text content of `context`; null without one.
  ZaSmartPtr<ZaDbMText> mtext(const ZaDbObject* entity, ZaDbMLeaderAnnotContextImpl* context, bool addUnderline,
                              bool skipAlignPrefix) const;
  /// The whole drawing (see ZaDbMLeaderDraw.cpp).
  void draw(const ZaDbMLeader* entity, ZaGiCommonDraw* draw, ZaGiGeometry& geometry) const;
  bool drawForExtents(const ZaDbMLeaderAnnotContextImpl* context, ZaGiCommonDraw* draw) const;
  void getLeaderGeomExtents(const ZaDbMLeaderAnnotContextImpl* context, ZaGeExtents3d& extents,
                            bool withArrowHeads) const;
  /// Adds the extents of the arrow head a line through `points` draws at
  /// its first point, at the context's arrow size.
  void getArrowHeadGeomExtents(const ZaDbMLeaderAnnotContextImpl* context, const ZaGePoint3dArray& points,
                               std::int32_t lineIndex, ZaGeExtents3d& extents) const;
  /// Every context takes a uniformly scaled orthogonal matrix (see
  /// ZaDbMLeaderTransform.cpp).
  /// `isCopy` for a transformed copy, which keeps a mirrored text reading
  /// the way the landing runs.
  void transformBy(ZaDbObject* entity, const ZaGeMatrix3d& m, bool isCopy);

  mutable ZaDbMLeaderAnnotContextImpl m_defaultContext;
  ZaArray<ML_Label> m_labels;
  ZaArray<ML_ArrowHeadPool> m_arrowHeads;
  std::int16_t m_contentType = ZaDbMLeaderStyle::kNoneContent;
  std::uint32_t m_overrideFlags = 0;
  ZaDbObjectId m_styleId;
  std::int16_t m_leaderLineType = ZaDbMLeaderStyle::kStraightLeader;
  ZaCmColor m_leaderLineColor{ZaCmEntityColor::kByLayer};
  ZaDbObjectId m_leaderLineTypeId;
  std::int32_t m_leaderLineWeight = -2;
  bool m_enableDogleg = true;
  bool m_enableLanding = true;
  double m_doglegLength = 0.0;
  ZaDbObjectId m_arrowSymbolId;
  double m_arrowSize = 4.0;
  ZaDbObjectId m_textStyleId;
  std::int16_t m_textAngleType = 0;
  std::int16_t m_textAlignmentType = 0;
  ZaCmColor m_textColor{ZaCmEntityColor::kByLayer};
  bool m_enableFrameText = false;
  ZaDbObjectId m_blockContentId;
  ZaCmColor m_blockColor{ZaCmEntityColor::kByLayer};
  ZaGeScale3d m_blockScale;
  double m_blockRotationSet = 0.0;
  bool m_textDirectionNegative = false;
  double m_blockRotation = 0.0;
  std::int16_t m_blockConnectionType = 0;
  std::int16_t m_textAlignIPE = 0;
  bool m_enableAnnotationScale = false;
  bool m_loadedWithDefaultContext = false;
  std::int16_t m_textAttachmentPoint = 1;
  double m_scale = 1.0;
  std::int16_t m_textAttachmentDirection = ZaDbMLeaderStyle::kAttachmentHorizontal;
  bool m_extendLeaderToText = false;
  std::uint32_t m_recomputeFlags = 0;
  bool m_mtextSet = false;

 private:
  bool recomputeBlock(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, std::uint32_t flags);
  void recomputeText(ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context, std::uint32_t flags, bool result);
  void copyToOwnContext(const ZaDbObject* object, ZaDbMLeaderAnnotContextImpl* context);
  void saveAsProxy(ZaDbEntity* entity, ZaDb::SaveType saveType, ZaDb::DwgVersion version);
  void keepRoundTrip(ZaDbObject* object, ZaDb::DwgVersion version);
  void dropRoundTrip(ZaDbObject* object, ZaDbXrecord* xrec);
};

class ZaDbMLeader : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMLeader);
  ZaDbMLeader();

  enum PropertyOverrideType {
    kLeaderLineType = 0, kLeaderLineColor, kLeaderLineTypeId, kLeaderLineWeight, kEnableLanding, kLandingGap,
    kEnableDogleg, kDoglegLength, kArrowSymbolId, kArrowSize, kContentType, kTextStyleId, kTextLeftAttachmentType,
    kTextAngleType, kTextAlignmentType, kTextColor, kTextHeight, kEnableFrameText, kDefaultMText, kBlockContentId,
    kBlockColor, kBlockScale, kBlockRotation, kBlockConnectionType, kScale, kTextRightAttachmentType,
    kNoAutoSwitchDogleg, kTextAttachmentDirection, kTextTopAttachmentType, kTextBottomAttachmentType,
    kExtendLeaderToText
  };

  void setOverride(PropertyOverrideType type, bool on = true);
  bool isOverride(PropertyOverrideType type) const;

  // Properties of the entity; each setter raises its override bit.
  void setLeaderLineType(ZaDbMLeaderStyle::LeaderType type);
  ZaDbMLeaderStyle::LeaderType leaderLineType() const;
  void setLeaderLineColor(const ZaCmColor& color);
  ZaCmColor leaderLineColor() const;
  void setLeaderLineTypeId(const ZaDbObjectId& id);
  ZaDbObjectId leaderLineTypeId() const;
  void setLeaderLineWeight(ZaDb::LineWeight weight);
  ZaDb::LineWeight leaderLineWeight() const;
  void setEnableLanding(bool on);
  bool enableLanding() const;
  /// Scaled by the context scale; the content keeps its attachment.
  void setLandingGap(double gap);
  double landingGap() const;
  void setEnableDogleg(bool on);
  /// False for vertical attachment.
  bool enableDogleg() const;
  /// The entity's length and every leader's.
  void setDoglegLength(double length);
  double doglegLength() const;
  void setArrowSymbolId(const ZaDbObjectId& id);
  ZaDbObjectId arrowSymbolId() const;
  /// Scaled by the context scale, in the context and the entity.
  void setArrowSize(double size);
  double arrowSize() const;
  void setContentType(ZaDbMLeaderStyle::ContentType type);
  ZaDbMLeaderStyle::ContentType contentType() const;
  /// An invalid id changes nothing.
  void setTextStyleId(const ZaDbObjectId& id);
  ZaDbObjectId textStyleId() const;
  /// Throws eInvalidInput for a direction outside left, right, top and
  /// bottom (the getter reads an unknown one as top).
  void setTextAttachmentType(ZaDbMLeaderStyle::TextAttachmentType type,
                             ZaDbMLeaderStyle::LeaderDirectionType direction = ZaDbMLeaderStyle::kLeftLeader);
  ZaDbMLeaderStyle::TextAttachmentType textAttachmentType(
      ZaDbMLeaderStyle::LeaderDirectionType direction = ZaDbMLeaderStyle::kLeftLeader) const;
  void setTextAngleType(ZaDbMLeaderStyle::TextAngleType type);
  ZaDbMLeaderStyle::TextAngleType textAngleType() const;
  void setTextAlignmentType(ZaDbMLeaderStyle::TextAlignmentType type);
  ZaDbMLeaderStyle::TextAlignmentType textAlignmentType() const;
  void setTextColor(const ZaCmColor& color);
  ZaCmColor textColor() const;
  void setEnableFrameText(bool on);
  bool enableFrameText() const;
  /// No override bit; the layout follows when the direction changes.
  void setTextAttachmentDirection(ZaDbMLeaderStyle::TextAttachmentDirection direction);
  ZaDbMLeaderStyle::TextAttachmentDirection textAttachmentDirection() const;
  void setExtendLeaderToText(bool on);
  bool extendLeaderToText() const;
  /// Writes the values the entity overrides into `style`.
  ZaResult getOverridedMLeaderStyle(ZaDbMLeaderStyle& style) const;
  ZaDbObjectContextDataManager* getContextDataManager() const;
  /// eNotImplementedYet: the manager belongs to the entity.
  ZaResult setContextDataManager(ZaDbObjectContextDataManager* manager);

  // Properties of one leader line: the line's own value where it
  // overrides, else the entity's. Throw ZaError_InvalidIndex for an
  // unknown line.
  void setLeaderLineType(std::int32_t lineIndex, ZaDbMLeaderStyle::LeaderType type);
  ZaDbMLeaderStyle::LeaderType leaderLineType(std::int32_t lineIndex) const;
  void setLeaderLineColor(std::int32_t lineIndex, const ZaCmColor& color);
  ZaCmColor leaderLineColor(std::int32_t lineIndex) const;
  void setLeaderLineTypeId(std::int32_t lineIndex, const ZaDbObjectId& id);
  ZaDbObjectId leaderLineTypeId(std::int32_t lineIndex) const;
  void setLeaderLineWeight(std::int32_t lineIndex, ZaDb::LineWeight weight);
  ZaDb::LineWeight leaderLineWeight(std::int32_t lineIndex) const;
  void setArrowSymbolId(std::int32_t lineIndex, const ZaDbObjectId& id);
  ZaDbObjectId arrowSymbolId(std::int32_t lineIndex) const;
  void setArrowSize(std::int32_t lineIndex, double size);
  double arrowSize(std::int32_t lineIndex) const;

  ZaDbObjectId mleaderStyle() const;
  /// Listed with the new style and reset to it; throws eNullObjectId for a
  /// null id (after the reset).
  void setMLeaderStyle(const ZaDbObjectId& id);
  /// eInvalidInput below 1e-10, eInvalidContext for an annotative one.
  ZaResult setScale(double scale);
  /// On: data for the current annotation scale when there is none yet
  /// (throws eNoDatabase outside a database). Off: the default context
  /// takes the current one and the per-scale data goes.
  void setEnableAnnotationScale(bool on);
  bool enableAnnotationScale() const;
  /// The default context takes the record of per-scale `data`.
  void updateContentScale(const ZaDbObjectContextData* data);
  /// The style, colours and scale a new multileader starts with.
  void subSetDatabaseDefaults(ZaDbDatabase* database, bool unused) override;
  /// Appended to the active layout, with database defaults when it has no
  /// style yet: eAlreadyInDb, eNoDatabase.
  ZaResult postMLeaderToDb(ZaDbDatabase* database);
  /// The entity part of another multileader, repaired as after loading.
  void copyFrom(const ZaRxObject* source) override;
  /// eNotImplementedYet.
  ZaResult updateLeaderLinePosition();
  ZaResult removeLeaderLineRefAssoc(std::int32_t lineIndex) const;
  /// 0 for an annotative multileader.
  double scale() const;
  bool isAnnotativeMLeader() const;

  // Content of the current context.
  /// The text content made from `mtext` (kept in every scale of an
  /// annotative multileader); null switches a styled text to no content.
  void setMText(const ZaDbMText* mtext);
  /// A new MText of the current text content; null for block content or
  /// without text.
  ZaSmartPtr<ZaDbMText> mtext() const;
  /// Scaled by the entity's own scale; the text keeps its attachment line.
  void setTextHeight(double height);
  double textHeight() const;
  /// Leaders move with the text. Throws eInvalidContext without text.
  void setTextLocation(const ZaGePoint3d& point);
  /// Throws eInvalidContext (content of another kind) or eNullPtr (none).
  void getTextLocation(ZaGePoint3d& point) const;
  ZaResult setToleranceLocation(const ZaGePoint3d& point);
  ZaResult getToleranceLocation(ZaGePoint3d& point) const;
  bool hasContent() const;
  /// Throws eNullObjectId for a null id.
  void setBlockContentId(const ZaDbObjectId& id);
  /// Null unless the current context holds a block.
  ZaDbObjectId blockContentId() const;
  void setBlockColor(const ZaCmColor& color);
  ZaCmColor blockColor() const;
  /// A block connected by its extents grows about where the landing meets it.
  void setBlockScale(const ZaGeScale3d& scale);
  ZaGeScale3d blockScale() const;
  void setBlockRotation(double angle);
  double blockRotation() const;
  void setBlockConnectionType(ZaDbMLeaderStyle::BlockConnectionType type);
  ZaDbMLeaderStyle::BlockConnectionType blockConnectionType() const;
  /// The leaders meet the moved block. Throw eInvalidContext without block.
  void setBlockPosition(const ZaGePoint3d& point);
  void getBlockPosition(ZaGePoint3d& point) const;
  /// The attribute of a label, placed as its definition sits in the block:
  /// eInvalidInput for a null id or one no label has, eNotApplicable
  /// without block content.
  ZaResult getBlockAttributeValue(const ZaDbObjectId& definitionId, ZaSmartPtr<ZaDbAttribute>& attribute) const;
  ZaResult setBlockAttributeValue(const ZaDbObjectId& definitionId, const ZaDbAttribute* attribute);
  enum MoveType { kMoveAll = 0, kMoveAllButArrowHeads = 1, kMoveContentAndLanding = 2 };

  // Leaders and lines of the current context, addressed by their indexes.
  int numLeaders() const;
  void getLeaderIndexes(ZaArray<std::int32_t>& indexes) const;
  /// A new empty leader.
  void addLeader(std::int32_t& leaderIndex);
  /// Throws eInvalidIndex for an unknown leader.
  void removeLeader(std::int32_t leaderIndex);
  int numLeaderLines() const;
  void getLeaderLineIndexes(ZaArray<std::int32_t>& indexes) const;
  /// The lines of one leader; throws eInvalidIndex for an unknown leader.
  void getLeaderLineIndexes(std::int32_t leaderIndex, ZaArray<std::int32_t>& indexes) const;
  /// Throws ZaError_InvalidIndex for an unknown line.
  void getLeaderIndex(std::int32_t lineIndex, std::int32_t& leaderIndex) const;
  /// A line without vertices on leader `leaderIndex`; eInvalidInput for an
  /// unknown leader.
  ZaResult addLeaderLine(std::int32_t leaderIndex, std::int32_t& lineIndex);
  /// A line ending at `point` in every context.
  ZaResult addLeaderLine(const ZaGePoint3d& point, std::int32_t& lineIndex);
  /// From every context, with its leader when that was its last line; an
  /// unknown line is ignored.
  void removeLeaderLine(std::int32_t lineIndex);

  // Vertices: the stored points of a line and, once its leader has a
  // connection point, the implicit last one there. eInvalidIndex for an
  // unknown line.
  ZaResult addFirstVertex(std::int32_t lineIndex, const ZaGePoint3d& point);
  ZaResult removeFirstVertex(std::int32_t lineIndex);
  ZaResult getFirstVertex(std::int32_t lineIndex, ZaGePoint3d& point) const;
  ZaResult setFirstVertex(std::int32_t lineIndex, const ZaGePoint3d& point);
  ZaResult addLastVertex(std::int32_t lineIndex, const ZaGePoint3d& point);
  ZaResult removeLastVertex(std::int32_t lineIndex);
  ZaResult getLastVertex(std::int32_t lineIndex, ZaGePoint3d& point) const;
  ZaResult setLastVertex(std::int32_t lineIndex, const ZaGePoint3d& point);
  ZaResult numVertices(std::int32_t lineIndex, std::int32_t& count) const;
  /// eInvalidVertexIndex past the implicit last vertex.
  ZaResult setVertex(std::int32_t lineIndex, std::int32_t index, const ZaGePoint3d& point);
  /// Throws ZaError_InvalidIndex for an unknown line and eInvalidIndex for
  /// a vertex it does not have.
  ZaResult getVertex(std::int32_t lineIndex, std::int32_t index, ZaGePoint3d& point) const;

  // Landings. Throw eInvalidIndex for an unknown leader (eInvalidInput
  // when setting the direction).
  void setDoglegDirection(std::int32_t leaderIndex, const ZaGeVector3d& direction);
  ZaResult getDoglegDirection(std::int32_t leaderIndex, ZaGeVector3d& direction) const;
  /// eInvalidInput for a negative length.
  void setDoglegLength(std::int32_t leaderIndex, double length);
  /// 0 for vertical attachment; the stored length over the context scale.
  double doglegLength(std::int32_t leaderIndex) const;

  ZaGePlane plane() const;
  ZaGeVector3d normal() const;
  /// Vertices and landings turned onto `plane`; the content stays.
  void setPlane(const ZaGePlane& plane);
  /// Moves the parts `type` names by `vector` in the plane; with
  /// `autoSwitchDogleg` the layout follows, landings free to turn.
  ZaResult moveMLeader(const ZaGeVector3d& vector, MoveType type, bool autoSwitchDogleg = true);
  /// eNotApplicable for block content without a block.
  ZaResult getContentGeomExtents(ZaGeExtents3d& extents) const;
  /// Where a leader coming along `direction` meets the content: the
  /// content's far attachment point when `direction` runs towards it, else
  /// its near one. eInvalidInput for a zero vector; eInvalidContext (the
  /// origin) while nothing is placed.
  ZaResult connectionPoint(const ZaGeVector3d& direction, ZaGePoint3d& point) const;
  /// The same for a leader of `attachment`: without content the landing
  /// end of the leader so attached (eInvalidContext without one).
  ZaResult connectionPoint(const ZaGeVector3d& direction, ZaGePoint3d& point,
                           ZaDbMLeaderStyle::TextAttachmentDirection attachment) const;
  /// The break gaps again from the entity's break data, through the
  /// recompute extension of the class (its module loaded when missing):
  /// eNotApplicable when breaks are off or there is no break data,
  /// eQxError when the extension cannot be found.
  ZaResult recomputeBreakPoints();

  /// Sub-entities of type 5 by the drawn selection markers: 1 and up
  /// arrow heads, 5001 and up leader lines, 10001 and up landings, 15001
  /// and up the content.
  ZaResult subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d& pickPoint,
                                       const ZaGeMatrix3d& viewXform, ZaDbFullSubentPathArray& paths,
                                       const ZaArray<ZaDbObjectId>* entAndInsertStack) const override;
  ZaResult subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const override;
  /// A landing, a two-point leader line, the MText or the block reference
  /// as an entity of its own; null for other pieces.
  ZaSmartPtr<ZaDbEntity> subSubentPtr(const ZaDbFullSubentPath& path) const override;
  /// The leader lines the paths name are removed; other pieces stay
  /// (ZaDbMLeaderImpl::DeleteSubentPath). Needs write access.
  ZaResult subDeleteSubentPaths(const ZaDbFullSubentPathArray& paths) override;
  /// A line's override bit; throws ZaError_InvalidIndex for an unknown line.
  bool isOverride(std::int32_t lineIndex, ML_Leader::OverrideBit bit) const;

  bool isPlanar() const override { return true; }
  /// The plane of the context in use.
  ZaResult getPlane(ZaGePlane& plane) const;
  /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled
  /// and orthogonal.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// A transformed clone; eExplodeBeforeTransform for a matrix that is not
  /// uniformly scaled and orthogonal.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;
  /// The generic move with the layout held back (flag 0x1), then the text
  /// turned to its angle kind again.
  ZaResult subMoveGripPointsAt(const ZaArray<int>& indices, const ZaGeVector3d& offset) override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// Lists a new multileader with its style and runs the layout an edit
  /// asked for and the break gaps again (see ZaDbMLeaderBreaks.cpp).
  void subClose() override;
  /// Its style changed in a way that matters: the multileader takes the
  /// style's values again.
  void modified(const ZaDbObject* object) override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// Clones through the entity's own operation; the clone keeps the
  /// geometry it was given through the next recompute (flag 0x1000).
  ZaSmartPtr<ZaDbObject> subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;
  /// A proxy entity for R14 DXF files with round-trip data on.
  using ZaDbEntity::decomposeForSave;
  ZaSmartPtr<ZaDbObject> decomposeForSave(ZaDb::SaveType saveType, ZaDb::DwgVersion version, ZaDbObjectId& replaceId,
                                          bool& exchangeXData) override;

  ZaDbMLeaderImpl* mleaderImpl() const { return static_cast<ZaDbMLeaderImpl*>(entityImpl()); }
};

/// A multileader's context record under one annotation scale.
class ZaDbMLeaderObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMLeaderObjectContextData);
  ZaDbMLeaderObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbMLeaderObjectContextDataImpl) {}
  static ZaDbMLeaderObjectContextDataImpl* getImpl(const ZaDbMLeaderObjectContextData* data) {
    return static_cast<ZaDbMLeaderObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(data));
  }
  /// From data of this class: the whole object; from a multileader: its
  /// default context; from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
};

/// A flat interface for code outside the multileader classes.
/// Stores `flags` as the whole pending recompute word; the word it held (0
/// for a null multileader).
std::uint32_t ZaDbMLeader_setRecomputeFlags(ZaDbMLeader* leader, std::uint32_t flags);
/// Code 15772 switches the rule a block-content style follows on a
/// multileader that had no style; answers the previous setting. Any other
/// code answers false and changes nothing.
bool ZaDbMLeader_setZevuBehaviour(ZaDbMLeader* leader, std::uint32_t code, bool value);
/// A point of the context in use by kind: 0 content base point, 1 first
/// connection point, 2 first landing direction, 3 (block rotation, 0, 0),
/// 4 block scale, 5 text normal; the origin for other kinds and for what
/// is missing.
ZaGePoint3d ZaDbMLeader_getPtInternal(const ZaDbMLeader* leader, std::uint32_t kind);
/// Builds the leaders and content of a database-resident multileader again
/// from `points` and `content` (an MText, a block record, or neither):
/// mode 0 a leader from its arrow head to the content, a horizontal last
/// segment of a text leader becoming the landing; mode 1 a leader to a
/// freely placed text. False, nothing changed, for a null or unsaved
/// multileader, no points or another mode.
bool ZaDbMLeader_applyData(ZaDbMLeader* leader, const ZaGePoint3dArray& points, const ZaRxObject* content, int mode);
/// The object forgets its id and its database; it is neither erased nor
/// closed.
void ZaDbObject_clearDatabase(ZaDbObject* object);
/// No effect.
void ZaDbObject_setWorkingDatabase(ZaDbObject* object, ZaDbDatabase* database);

namespace ZaDbMLeaderCompat {
/// The rule `ZaDbMLeader_setZevuBehaviour` switches (off at start-up).
bool blockStyleRule();
}  // namespace ZaDbMLeaderCompat
