// Arc-aligned text: one line of text laid along a circular arc, each
// character placed and turned on its own; it may follow an arc entity of
// the drawing, whose centre, radius, angles and normal it copies.
#pragma once

#include "database/entity/ZaDbEntity.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/color/ZaCmEntityColor.h"

class ZaGiGeometry;
class ZaGiContext;

enum ZaArcTextAlignment : std::int16_t {
  kArcTextFit = 1,
  kArcTextLeft = 2,
  kArcTextRight = 3,
  kArcTextCenter = 4
};
enum ZaArcTextPosition : std::int16_t { kArcTextOutside = 1, kArcTextInside = 2 };
enum ZaArcTextDirection : std::int16_t { kArcTextTopsOutward = 1, kArcTextTopsInward = 2 };

/// One laid-out character, in the arc plane's coordinates (centre at the
/// origin, the arc in the XY plane).
struct ZaArcTextCharProps {
  ZaString chars;
  double width = 0.0;
  double advance = 0.0;
  double leftX = 0.0;
  double sweep = 0.0;
  double cornerRadius = 0.0;
  ZaGePoint3d position;
  ZaGeVector3d direction;
  bool underlined = false;
  ZaGePoint3d underlineStart, underlineEnd;
};

class ZaDbArcAlignedTextImpl : public ZaDbEntityImpl {
 public:
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;

  /// The text as 8-bit text of the big font's code page (the drawing's
  /// when there is no big font).
  ZaString getAnsiText() const;
  /// The end angle `e` raised by whole turns until it is not below the
  /// start angle `s`. Angles so far apart that turns no longer count (or
  /// not finite) give `s` or a value that is no number, never a hang.
  static double endAfterStart(double s, double e);
  /// `v` turned about the Z axis by `angle` taken modulo a whole turn, so
  /// that angles of any size turn it; an angle that is no number leaves it.
  static ZaGeVector3d& turn(ZaGeVector3d& v, double angle);
  void clearCache() { m_charLayoutCache.clear(); }
  /// Ties the text to `arcId` (null unties it), as the entity's setArcId.
  void setArcIdAndFillData(const ZaDbObjectId& arcId);
  /// The text style record's id, the standard style when none is set.
  ZaDbObjectId styleIdOrStandard();
  /// Takes the record's fonts into the embedded style, keeping the size.
  void refreshStyle();

  ZaResult dwgInRecord(ZaDbDwgFiler* filer);
  void dwgOutRecord(ZaDbDwgFiler* filer) const;
  ZaResult dxfInRecord(ZaDbDxfFiler* filer);
  void dxfOutRecord(ZaDbDxfFiler* filer) const;

  /// Lays the text out with the drawing style `style` of height `h`,
  /// measuring with `measure`, emitting through `geometry` (in the arc
  /// plane's coordinates) and filling the cache; replays the cache when it
  /// is filled.
  void layOut(ZaGiGeometry& geometry, const ZaGiTextStyle& style, double h, ZaGiContext& measure,
              ZaCodePageId codePage) const;

  ZaDbObjectId m_textStyle;
  ZaGiTextStyle m_style;
  ZaCmEntityColor m_textColor{ZaCmEntityColor::kByLayer};
  std::int16_t m_reversedCharOrder = 0;
  std::int16_t m_alignment = kArcTextFit;
  std::int16_t m_textPosition = kArcTextOutside;
  std::int16_t m_wizardFlag = 0;
  std::int16_t m_textDirection = kArcTextTopsOutward;
  ZaString m_textString;
  double m_offsetFromArc = 0.0;
  double m_rightOffset = 0.0;
  double m_leftOffset = 0.0;
  ZaGePoint3d m_center;
  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  double m_charSpacing = 0.0;
  mutable ZaArray<ZaArcTextCharProps> m_charLayoutCache;
  ZaString m_pendingStyleName;
  ZaDbObjectId m_arcId;

 private:
  void replay(ZaGiGeometry& geometry, const ZaGiTextStyle& style) const;
};

class ZaDbArcAlignedText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbArcAlignedText);
  ZaDbArcAlignedText();

  ZaString textString() const;
  void setTextString(const ZaString& text);
  ZaDbObjectId arcId() const;
  /// Ties the text to the arc `id` (copying its geometry and becoming its
  /// persistent reactor); a null id unties it. Another class than an arc
  /// throws ZaError_NotThatKindOfClass.
  void setArcId(const ZaDbObjectId& id);
  ZaGePoint3d center() const;
  void setCenter(const ZaGePoint3d& center);
  ZaGeVector3d normal() const;
  /// Stored as given, not normalised.
  void setNormal(const ZaGeVector3d& normal);
  /// The standard style of the drawing when none is set.
  ZaDbObjectId textStyle() const;
  void setTextStyle(const ZaDbObjectId& id);
  /// By name: a shape-file style or an unknown name gives the standard
  /// style; ZaError(eNoDatabase) outside a drawing.
  void setTextStyle(const ZaString& name);
  double radius() const;
  void setRadius(double radius);
  double startAngle() const;
  void setStartAngle(double angle);
  double endAngle() const;
  void setEndAngle(double angle);
  double offsetFromArc() const;
  void setOffsetFromArc(double offset);
  double rightOffset() const;
  void setRightOffset(double offset);
  double leftOffset() const;
  void setLeftOffset(double offset);
  double textSize() const;
  void setTextSize(double size);
  double xScale() const;
  /// A factor not greater than 0 is stored as 1.
  void setXScale(double factor);
  double charSpacing() const;
  void setCharSpacing(double spacing);
  bool isReversedCharOrder() const;
  void reverseCharOrder(bool reversed);
  bool wizardFlag() const;
  void setWizardFlag(bool on);
  ZaArcTextAlignment alignment() const;
  void setAlignment(ZaArcTextAlignment alignment);
  ZaArcTextPosition textPosition() const;
  void setTextPosition(ZaArcTextPosition position);
  ZaArcTextDirection textDirection() const;
  void setTextDirection(ZaArcTextDirection direction);
  bool isUnderlined() const;
  void setUnderlined(bool on);
  void font(ZaString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  /// Makes the embedded style a TrueType one.
  void setFont(const ZaString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  ZaString fileName() const;
  void setFileName(const ZaString& name);
  ZaString bigFontFileName() const;
  void setBigFontFileName(const ZaString& name);
  bool isShxFont() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  void erased(const ZaDbObject* object, bool erasing) override;
  void modified(const ZaDbObject* object) override;
  /// Empties the layout when the text was changed.
  void subClose() override;

  ZaDbArcAlignedTextImpl* arcTextImpl() const;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

 private:
  ZaDbArcAlignedTextImpl* writable();
};

/// Puts the I/O module's stored-graphics extension on the class as well,
/// when that extension's class is registered and creates one; nothing
/// otherwise. The detach takes it off again.
void zaDbArcAlignedTextAttachGrData();
void zaDbArcAlignedTextDetachGrData();
