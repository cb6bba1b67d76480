// The DGN text elements (type 17) and text nodes (type 7) in their 2D and
// 3D classes: their characters and properties, the point the justification
// names, their drawing (background box, underline, overline, fraction bar,
// the characters) and the font they draw with.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/text/ZaDgTextRecords.h"
#include "dgn/elements/text/ZaDgTextStyleOverrideFlags.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiTextStyle;

/// The font a text draws with.
struct ZaDgTextFont {
  /// Empty: the drawing system's default font.
  ZaString name;
  bool trueType = true;
};

/// The seam between the texts and the font table: the font of a font
/// number. Today every number gives the default TrueType font; once the
/// font table is read, this resolves the number through it.
ZaDgTextFont zadgTextFontForDrawing(ZaRxObject* database, std::uint32_t fontId);

/// The frame and sizes a text is laid out in: the baseline direction x, the
/// up direction y (the box grows along both from the origin) and the
/// normal, the box width W and height H and the descender drop D.
struct ZaDgTextFrame {
  ZaGeVector3d x, y, normal;
  double width = 0.0, height = 0.0, descender = 0.0;
  bool vertical = false;
};

/// The offset from a text's origin to the point its justification names;
/// justifications outside the table give none.
ZaGeVector3d zadgJustificationOffset(std::uint16_t justification, const ZaDgTextFrame& frame);

/// What a text draws, in world terms: the characters at `origin` along
/// `xDir` with `size` (negative upside down) and `xScale`, the decorations
/// (running along `direction`, across along `up`) as point lists.
struct ZaDgTextDrawing {
  ZaGePoint3d origin;
  ZaGeVector3d xDir, direction, up, normal;
  double size = 0.0, xScale = 1.0, width = 0.0;
  ZaString text;
  ZaDgTextFont font;
  std::vector<ZaGePoint3d> background, underline, overline, fractionBar;
};

/// The text questions both dimensions answer.
template <int Dim>
class ZaDgTextBody : public ZaDgGraphicsElement, public ZaDgTextStyleOverrideFlags {
 public:
  using Record = std::conditional_t<Dim == 2, EText2D, EText3D>;
  using ZaDgGraphicsElement::ZaDgGraphicsElement;
  Record* text() const { return static_cast<Record*>(m_pImpl); }

  ZaString getText() const { return text()->GetText(); }
  /// Needs write access.
  void setText(const ZaString& s);
  std::uint32_t getFontEntryId() const { return text()->m_fontId; }
  std::uint16_t getJustification() const { return text()->m_justification; }
  ZaGePoint3d getOrigin() const { return text()->m_origin; }
  /// The character height and width: 0.006 × the stored multipliers.
  double getHeightMultiplier() const { return text()->GetCharHeight(); }
  double getLengthMultiplier() const { return text()->GetCharWidth(); }
  /// Store value ÷ 0.006 and mark the height or width as overriding the
  /// text style (need write access).
  void setHeightMultiplier(double h);
  void setLengthMultiplier(double w);
  /// Marks the font number or the justification as overriding the text
  /// style (need write access).
  void setFontEntryId(std::uint32_t id);
  void setJustification(std::uint16_t justification);
  void setOrigin(const ZaGePoint3d& origin);
  double getCharHeight() const { return text()->GetCharHeight(); }
  double getCharWidth() const { return text()->GetCharWidth(); }
  const TextExtendedFeatures& getTextExtendedFeatures() const { return text()->m_features; }
  /// Baseline direction, up direction (backwards and upside down turn
  /// them in 2D) and normal.
  void getAxes(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const;
  /// The point the justification names: origin plus the offset of the
  /// stored length by the character height (0.006 × height multiplier); the
  /// origin itself when a size is zero.
  ZaGePoint3d getPosition() const;
  /// Moves the origin so that `position` is the point the justification
  /// names (needs write access); with a zero size the box is the stored
  /// length by the character height.
  void setPosition(const ZaGePoint3d& position);
  bool getBackwardsFlag() const { return text()->m_features.backwards; }
  bool getUpsidedownFlag() const { return text()->m_features.upsideDown; }
  /// Mirror the text along its baseline or across it, keeping the point the
  /// justification names, and mark the flag as overriding the text style
  /// (needs write access). 2D texts carry the mirroring in the signs of the
  /// multipliers, 3D texts in the rotation.
  void setBackwardsFlag(bool on);
  void setUpsidedownFlag(bool on);
  /// The slant flag; `angle` receives the slant angle.
  bool getSlantAngle(double& angle) const;
  /// What the element draws; false when a size is zero (nothing drawn).
  bool getDrawing(ZaDgTextDrawing& drawing, ZaGiContext* context) const;
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  bool overrideBit(int word, int bit) const override;
  void setOverrideBit(int word, int bit, bool on) override;

 private:
  /// The frame and box of the justification point (`measured` false: the
  /// box of a zero size).
  ZaDgTextFrame justificationFrame() const;
  /// The mirroring of one flag: the multiplier to negate (2D) or the rows
  /// to turn over (3D), the override bit of word 2.
  void setMirrorFlag(bool on, bool backwards);
};

class ZaDgText2d : public ZaDgTextBody<2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgText2d);
  ZaDgText2d();
  explicit ZaDgText2d(ZaDgElementImpl* record) : ZaDgTextBody(record) {}
  double getRotationAngle() const { return text()->m_angle; }
};

class ZaDgText3d : public ZaDgTextBody<3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgText3d);
  ZaDgText3d();
  explicit ZaDgText3d(ZaDgElementImpl* record) : ZaDgTextBody(record) {}
  const ZaGeQuaternion& getRotation() const { return text()->m_quaternion; }
};

/// The text node questions both dimensions answer; its texts are its
/// members, placed as stored.
template <int Dim>
class ZaDgTextNodeBody : public ZaDgGraphicsElement, public ZaDgTextStyleOverrideFlags {
 public:
  using Record = std::conditional_t<Dim == 2, ETextNode2D, ETextNode3D>;
  using ZaDgGraphicsElement::ZaDgGraphicsElement;
  Record* node() const { return static_cast<Record*>(m_pImpl); }
  std::uint32_t getTextNodeNumber() const { return node()->m_nodeNumber; }
  std::uint32_t getFontEntryId() const { return node()->m_fontId; }
  std::uint16_t getJustification() const { return node()->m_justification; }
  std::uint16_t getMaxLength() const { return node()->m_maxLength; }
  double getLineSpacing() const { return node()->m_lineSpacing; }
  ZaGePoint3d getOrigin() const { return node()->m_origin; }
  const TextExtendedFeatures& getTextExtendedFeatures() const { return node()->m_features; }
  /// Adds a text (needs write access).
  void add(ZaDgElement* child);
  std::vector<ZaDgElementId> children() const;
  /// The box of the node's marker (2D: its cross, the character width
  /// along x and height along y; 3D: the width of the node number on either
  /// side along x, the height along y) and of its texts.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  /// Copies of the graphic members; the texts of the node's dimension go
  /// on the node's level.
  ZaResult explode(ZaArray<ZaRxObjectPtr>& out) const;
  /// The marker's x and y directions.
  void getMarkerAxes(ZaGeVector3d& x, ZaGeVector3d& y) const;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  bool overrideBit(int word, int bit) const override;
  void setOverrideBit(int word, int bit, bool on) override;
};

class ZaDgTextNode2d : public ZaDgTextNodeBody<2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextNode2d);
  ZaDgTextNode2d();
  explicit ZaDgTextNode2d(ZaDgElementImpl* record) : ZaDgTextNodeBody(record) {}
  double getRotationAngle() const { return node()->m_angle; }
};

class ZaDgTextNode3d : public ZaDgTextNodeBody<3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextNode3d);
  ZaDgTextNode3d();
  explicit ZaDgTextNode3d(ZaDgElementImpl* record) : ZaDgTextNodeBody(record) {}
  const ZaGeQuaternion& getRotation() const { return node()->m_quaternion; }
};

/// Registration in the module's order: the text nodes before the
/// design-file header, the texts after the arcs.
void zadgInitTextNodeClasses();
void zadgInitTextClasses();
void zadgUninitTextClasses();
void zadgUninitTextNodeClasses();
