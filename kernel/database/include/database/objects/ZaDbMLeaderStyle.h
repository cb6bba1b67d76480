// Multileader styles ("MLEADERSTYLE"): the defaults of every property a
// multileader takes (content, leader lines, arrow, landing, text and block
// content, scale and attachments), kept in the multileader style
// dictionary under their name.
//
//   0 MLEADERSTYLE ... 100 AcDbMLeaderStyle  179 2  170 2  171 1  172 0  90 2 ...
#pragma once

#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeScale3d.h"

class ZaDbDatabase;
class ZaDbEntity;
class ZaAuditInfo;

class ZaDbMLeaderStyleImpl : public ZaDbObjectImpl {
 public:
  /// The record layout version of DWG (above R2007) and DXF group 179.
  static constexpr std::int16_t m_Version = 2;

  /// The defaults; `notResident` takes the first column whatever the
  /// measurement. Names, text style and linetype stay as they are.
  void init(ZaDb::MeasurementValue measurement, bool notResident);
  /// Clearing the modified state clears the recompute mark as well.
  void setModified(bool modified) override;
  /// Text, leader line and block colours with an index outside 0..256
  /// ("Color value") and a leader point count outside 0..5000 (set to 2)
  /// are reported and, when fixing, repaired.
  void audit(ZaAuditInfo* info) override;
  /// Before a save: erased for R12 files and, with SAVEROUNDTRIP off, for
  /// R13 and R14 files; the layout marker up to R2007; with SAVEROUNDTRIP
  /// the fields of R2010 and R2013 in the round-trip xrecord.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// After a load: the marker goes, the round-trip fields come back.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbObjectImpl::composeForLoad;
  /// The layout marker (1001 application, 1070 2), or 1 raised to 2.
  static void fixVersionXData(ZaDbObject* object);
  static void clearVersionXData(ZaDbObject* object);
  /// False for null or an object of another class.
  static bool isModifiedForRecompute(const ZaDbObject* object);
  /// At most 254 characters, none of <>/\":;*+?|,
  static bool isValidName(const ZaString& name);
  /// The packed DXF colour; methods other than by layer, by block, by
  /// colour, by index, foreground and none give by layer.
  static void setColorFromDxf(std::uint32_t packed, ZaCmColor& color);

  ZaString m_description;
  std::int16_t m_drawMLeaderOrderType = 1;
  std::int16_t m_drawLeaderOrderType = 0;
  std::int16_t m_contentType = 2;
  std::int16_t m_textLeftAttachmentType = 7;
  std::int16_t m_textRightAttachmentType = 6;
  std::int16_t m_textAngleType = 1;
  std::int16_t m_textAlignmentType = 0;
  std::int16_t m_blockConnectionType = 0;
  double m_firstSegmentAngleConstraint = 0.0;
  double m_secondSegmentAngleConstraint = 0.0;
  std::int32_t m_maxLeaderSegmentsPoints = 2;
  std::uint32_t m_bitFlags = 0;
  std::int16_t m_leaderLineType = 1;
  ZaDbObjectId m_leaderLineTypeId;
  ZaCmColor m_leaderLineColor{ZaCmEntityColor::kByLayer};
  std::int32_t m_leaderLineWeight = -2;
  bool m_enableDogleg = true;
  double m_landingGap = 0.4;
  bool m_enableLanding = true;
  double m_doglegLength = 2.0;
  ZaDbObjectId m_arrowSymbolId;
  double m_arrowSize = 0.18;
  ZaString m_defaultMTextContents;
  ZaDbObjectId m_textStyleId;
  bool m_textAlignAlwaysLeft = false;
  ZaCmColor m_textColor{ZaCmEntityColor::kByLayer};
  double m_textHeight = 0.2;
  bool m_enableFrameText = false;
  double m_alignSpace = 5.0;
  ZaDbObjectId m_blockContentId;
  ZaCmColor m_blockColor{ZaCmEntityColor::kByBlock};
  ZaGeScale3d m_blockScale{1.0, 1.0, 1.0};
  bool m_enableBlockScale = true;
  double m_blockRotation = 0.0;
  bool m_enableBlockRotation = true;
  double m_scale = 1.0;
  bool m_overwritePropChanged = false;
  bool m_annotative = false;
  bool m_modifiedForRecompute = false;
  double m_breakSize = 0.125;
  std::int16_t m_textAttachmentDirection = 0;
  std::int16_t m_textTopAttachmentType = 9;
  std::int16_t m_textBottomAttachmentType = 9;
  bool m_extendLeaderToText = false;
};

class ZaDbMLeaderStyle : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMLeaderStyle);
  ZaDbMLeaderStyle();

  enum ContentType : std::int16_t { kNoneContent = 0, kBlockContent = 1, kMTextContent = 2, kToleranceContent = 3 };
  enum LeaderType : std::int16_t { kInVisibleLeader = 0, kStraightLeader = 1, kSplineLeader = 2 };
  enum TextAttachmentType : std::int16_t {
    kAttachmentTopOfTop = 0, kAttachmentMiddleOfTop, kAttachmentMiddle, kAttachmentMiddleOfBottom,
    kAttachmentBottomOfBottom, kAttachmentBottomLine, kAttachmentBottomOfTopLine, kAttachmentBottomOfTop,
    kAttachmentAllLine, kAttachmentCenter, kAttachmentLinedCenter
  };
  enum TextAngleType : std::int16_t { kInsertAngle = 0, kHorizontalAngle = 1, kAlwaysRightReadingAngle = 2 };
  enum TextAlignmentType : std::int16_t { kLeftAlignment = 0, kCenterAlignment = 1, kRightAlignment = 2 };
  enum BlockConnectionType : std::int16_t { kConnectExtents = 0, kConnectBase = 1 };
  enum TextAttachmentDirection : std::int16_t { kAttachmentHorizontal = 0, kAttachmentVertical = 1 };
  enum DrawMLeaderOrderType : std::int16_t { kDrawContentFirst = 0, kDrawLeaderFirst = 1 };
  enum DrawLeaderOrderType : std::int16_t { kDrawLeaderHeadFirst = 0, kDrawLeaderTailFirst = 1 };
  enum SegmentAngleType : std::int16_t { kAny = 0, k15 = 1, k30 = 2, k45 = 3, k60 = 4, k90 = 6, kHorz = 12 };
  enum LeaderDirectionType : std::int16_t {
    kUnknownLeader = 0, kLeftLeader = 1, kRightLeader = 2, kTopLeader = 3, kBottomLeader = 4
  };

  /// The key of the style in its dictionary: ZaError(eOwnerNotSet) without
  /// an owner, eInvalidOwnerObject when the owner is no dictionary.
  virtual ZaString getName() const;
  /// ZaError(eInvalidInput) for an empty or invalid name or one the
  /// dictionary already holds.
  virtual void setName(const ZaString& name);
  virtual ZaString description() const;
  virtual void setDescription(const ZaString& text);
  virtual std::uint32_t bitFlags() const;
  virtual void setBitFlags(std::uint32_t flags);
  virtual double scale() const;
  virtual bool annotative() const;
  void setScale(double scale);
  void setAnnotative(bool on);

  ContentType contentType() const;
  void setContentType(ContentType type);
  DrawMLeaderOrderType drawMLeaderOrderType() const;
  void setDrawMLeaderOrderType(DrawMLeaderOrderType type);
  DrawLeaderOrderType drawLeaderOrderType() const;
  void setDrawLeaderOrderType(DrawLeaderOrderType type);
  int maxLeaderSegmentsPoints() const;
  void setMaxLeaderSegmentsPoints(int points);
  /// Kept as radians: k90 is pi/2; a type above 12 is kept as 0.
  SegmentAngleType firstSegmentAngleConstraint() const;
  void setFirstSegmentAngleConstraint(SegmentAngleType type);
  SegmentAngleType secondSegmentAngleConstraint() const;
  void setSecondSegmentAngleConstraint(SegmentAngleType type);
  LeaderType leaderLineType() const;
  void setLeaderLineType(LeaderType type);
  ZaCmColor leaderLineColor() const;
  void setLeaderLineColor(const ZaCmColor& color);
  ZaDbObjectId leaderLineTypeId() const;
  void setLeaderLineTypeId(const ZaDbObjectId& id);
  ZaDb::LineWeight leaderLineWeight() const;
  void setLeaderLineWeight(ZaDb::LineWeight weight);
  bool enableLanding() const;
  void setEnableLanding(bool on);
  double landingGap() const;
  void setLandingGap(double gap);
  bool enableDogleg() const;
  void setEnableDogleg(bool on);
  double doglegLength() const;
  void setDoglegLength(double length);
  ZaDbObjectId arrowSymbolId() const;
  void setArrowSymbolId(const ZaDbObjectId& id);
  /// The arrowhead block of that name in the style's drawing (made when
  /// built in); ZaError(eNoDatabase) outside a drawing, eInvalidInput when
  /// there is none.
  void setArrowSymbolId(const ZaString& name);
  double arrowSize() const;
  void setArrowSize(double size);
  ZaDbObjectId textStyleId() const;
  void setTextStyleId(const ZaDbObjectId& id);
  /// kAttachmentCenter for kUnknownLeader; ZaError(eInvalidInput) past
  /// kBottomLeader (the setter also for kUnknownLeader).
  TextAttachmentType textAttachmentType(LeaderDirectionType direction) const;
  void setTextAttachmentType(TextAttachmentType type, LeaderDirectionType direction);
  TextAngleType textAngleType() const;
  void setTextAngleType(TextAngleType type);
  TextAlignmentType textAlignmentType() const;
  void setTextAlignmentType(TextAlignmentType type);
  bool textAlignAlwaysLeft() const;
  void setTextAlignAlwaysLeft(bool on);
  ZaCmColor textColor() const;
  void setTextColor(const ZaCmColor& color);
  double textHeight() const;
  void setTextHeight(double height);
  bool enableFrameText() const;
  void setEnableFrameText(bool on);
  double alignSpace() const;
  void setAlignSpace(double space);
  ZaDbObjectId blockId() const;
  void setBlockId(const ZaDbObjectId& id);
  /// The block record of that name; ZaError(eNoDatabase) outside a
  /// drawing, eInvalidInput when the block table has none.
  void setBlockId(const ZaString& name);
  ZaCmColor blockColor() const;
  void setBlockColor(const ZaCmColor& color);
  ZaGeScale3d blockScale() const;
  void setBlockScale(const ZaGeScale3d& scale);
  bool enableBlockScale() const;
  void setEnableBlockScale(bool on);
  double blockRotation() const;
  void setBlockRotation(double radians);
  bool enableBlockRotation() const;
  void setEnableBlockRotation(bool on);
  BlockConnectionType blockConnectionType() const;
  void setBlockConnectionType(BlockConnectionType type);
  bool overwritePropChanged() const;
  double breakSize() const;
  void setBreakSize(double size);
  TextAttachmentDirection textAttachmentDirection() const;
  void setTextAttachmentDirection(TextAttachmentDirection direction);
  bool extendLeaderToText() const;
  void setExtendLeaderToText(bool on);

  /// The defaults of `db` (null: the style's own; ZaError(eNoDatabase)
  /// without one): measurement values once resident, the standard text
  /// style, the BYBLOCK linetype and by-block colours.
  void setDatabaseDefaults(ZaDbDatabase* db = nullptr);
  /// Adds the style to the database's multileader style dictionary under
  /// `name` (ZaError(eInvalidInput) when empty); a resident style answers
  /// its own id.
  ZaDbObjectId postMLeaderStyleToDb(ZaDbDatabase* db, const ZaString& name);

  /// A new MText entity on the defaults of the style's database with the
  /// style's text style, colour, height (when not 0) and contents.
  /// ZaError(eNoDatabase) outside a database, a ZaError with a message when
  /// no module has registered the MText class.
  ZaSmartPtr<ZaDbEntity> defaultMText() const;
  /// Takes the text style, colour, height and contents of an MText entity
  /// (ZaError(eNotThatKindOfClass) for another entity) and marks the style
  /// for the recompute of its multileaders.
  void setDefaultMText(const ZaDbEntity* mtext);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbMLeaderStyleImpl* styleImpl() const {
    return static_cast<ZaDbMLeaderStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  ZaDbMLeaderStyleImpl* writable(bool markRecompute);
};

/// Makes sure CMLEADERSTYLE names a multileader style: the first entry of
/// the dictionary when unset, else a new "Standard" with the database
/// defaults. ZaError(eNotThatKindOfClass) when it names another object.
/// With an audit report the first entry is only checked (CMLEADERSTYLE is
/// left as it is), and an entry of another class under the current id is
/// reported and replaced, under its id and key, by a new default style.
void zadbVerifyDefMLeaderStyle(ZaDbDatabase* db, ZaAuditInfo* audit = nullptr);
