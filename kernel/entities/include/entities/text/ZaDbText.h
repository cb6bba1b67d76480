// The single-line text entity: one line of text in a text style with its
// height, width factor, oblique angle, rotation, mirroring, justification,
// insertion and alignment points in the object coordinate system, filed in
// DWG (plain and data-flags forms) and DXF (R13 and R12 forms).
#pragma once

#include <atomic>
#include <memory>

#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/text/ZaDbTextEnums.h"
#include "entities/curves/ZaDbCurve.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaGePlane;
class ZaDbAttribute;
class ZaDbText;
class ZaGiContext;
class ZaGiTextStyle;
class ZaGiGeometry;
class ZaGiCommonDraw;
class ZaAuditInfo;
class ZaDbObjectContextDataManager;
class ZaDbTextObjectContextData;

/// An empty context data manager for a new text, MText or attribute.
std::shared_ptr<ZaDbObjectContextDataManager> zaDbTextNewContextDataManager();


class ZaDbTextImpl : public ZaDbEntityImpl, public ZaDb2dEntityImpl {
 public:
  static ZaDbTextImpl* getImpl(const ZaDbText* text);

  double thickness() const override { return m_thickness; }
  void setThickness(double t) override { m_thickness = t; }

  /// The per-scale data; a drawing's stores are read from the extension
  /// dictionary on first use.
  ZaDbObjectContextDataManager* contextDataManager() const override;
  /// The stores a copy or undo state brings, kept as they come.
  ZaDbObjectContextDataManager* filedContextDataManager() override;
  /// Scale data in the store and annotative extended data.
  bool isAnnotative() const override;
  /// The height taken from the default data's scale to `data`'s, and the
  /// rotation, both points and the horizontal mode of `data` (text data).
  void copyFromContextData(ZaDbObject* object, ZaDbObjectContextData* data,
                           ZaDbObjectContextData* defaultData) override;
  /// Insertion point, alignment point (world coordinates), rotation and
  /// horizontal mode as `data` holds them; the entity's own without data.
  ZaGePoint3d positionFor(const ZaDbTextObjectContextData* data) const;
  double rotationFor(const ZaDbTextObjectContextData* data) const;

  /// The drawing's standard text style is the text's (an unset style
  /// counts as it); ZaError(eNoDatabase) outside a drawing.
  bool hasDefaultTextStyle() const;
  /// The text takes the drawing's standard text style; ZaError(eNoDatabase)
  /// outside a drawing.
  void setDefaultTextStyle();
  /// The text's drawing; ZaError(eNoDatabase) without one.
  ZaDbDatabase* safeGetDb() const;

  /// After the insertion point was set through `data` (null for the
  /// text's own values): nothing for text; an attribute moves its MText.
  virtual void positionSet(const ZaDbTextObjectContextData*) {}

  virtual const ZaString& getString() const { return m_text; }
  virtual ZaString getTextString() const { return m_text; }
  virtual void setTextString(const ZaString& text) { m_text = text; }
  virtual bool bIsMLineAttribute() const { return false; }

  ZaGePoint3d ocsPosition() const { return ZaGePoint3d(m_position.x, m_position.y, m_elevation); }
  ZaGePoint3d ocsAlignmentPoint() const { return ZaGePoint3d(m_alignmentPoint.x, m_alignmentPoint.y, m_elevation); }
  void setOcsPosition(const ZaGePoint3d& p);
  void setOcsAlignmentPoint(const ZaGePoint3d& p);
  /// World-coordinate accessors of the two points.
  ZaGePoint3d position() const { return toWcs(ocsPosition()); }
  ZaGePoint3d alignmentPoint() const { return toWcs(ocsAlignmentPoint()); }

  /// True for left/baseline text, and for middle text at any vertical mode.
  bool isDefaultAlignment() const;
  std::uint8_t getGenerationFlags() const { return m_generationFlags & 6; }
  bool isMirroredInX() const { return (m_generationFlags & 2) != 0; }
  bool isMirroredInY() const { return (m_generationFlags & 4) != 0; }
  void mirrorInX(bool on);
  void mirrorInY(bool on);
  /// The two mirroring bits (2 and 4) from `flags`, the other bits kept.
  void setGenerationFlags(std::uint16_t flags) {
    m_generationFlags = std::uint8_t((m_generationFlags & ~6) | (flags & 6));
  }
  /// Stores the angle, or 0 for one above 1e16.
  void setRotation(double angle) { m_rotation = angle > 1e16 ? 0.0 : angle; }

  /// The drawing style: `style` (the text style record's) with this text's
  /// size (TEXTSIZE `defaultSize` for a height of exactly 0), x scale,
  /// obliquing and mirroring; a negative width factor flips backward.
  void prepareDrawStyle(ZaGiTextStyle& style, double defaultSize) const;
  /// The baseline direction in world coordinates.
  ZaGeVector3d drawDirection() const;
  /// Draws `shown` at the insertion point through one text call; with
  /// per-scale `data` at its insertion point and rotation, `scale` times
  /// the height. `paperDrawOf`: the text in the annotative draw of a
  /// viewport, where paper-oriented text faces the sheet. `fieldText`:
  /// the shown text with its field values in their markers, which get a
  /// box in the field indicator colour behind them.
  void draw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaString& shown,
            const ZaDbTextObjectContextData* data = nullptr, double scale = 1.0,
            const ZaDbObject* paperDrawOf = nullptr, const ZaString* fieldText = nullptr) const;
  /// The boxes behind the field values of `fieldText` drawn at `position`
  /// in `style` (sized, slanted and mirrored as the text is drawn).
  static void processFieldDraw(ZaGiGeometry& geometry, const ZaGiCommonDraw* draw, const ZaString& fieldText,
                               const ZaGiTextStyle& style, const ZaGePoint3d& position, const ZaGeVector3d& normal,
                               const ZaGeVector3d& direction, ZaDbDatabase* db);
  /// Re-aligns the data of every annotation scale: each placed from its
  /// own alignment point at its own height (measured in `db`), the text's
  /// own values untouched.
  void adjustAlignmentContext(ZaDbText* text, ZaDbDatabase* db);
  /// Re-aligns `text` once after its text style record changed (its change
  /// counter differs from the one kept); a text open for read is upgraded
  /// for the change and left unmodified. Left/baseline text and text with
  /// modes out of range keep their values and the old counter.
  void checkStyleModified(const ZaDbText* text);

  /// The text's box in its own frame (x along the baseline, y up, origin at
  /// the insertion point, before rotation), measured at `scale`; box sizes
  /// and corners flip for mirrored text; the descent comes from the font.
  struct RawExts {
    ZaGePoint3d min, max;
    double boxHeight = 0.0, boxWidth = 0.0, descent = 0.0;
  };
  RawExts getRawExts(ZaGiContext& measure, ZaGiTextStyle style, double scale) const;
  /// Transforms the own fields by `m`; a mirroring matrix toggles a mirror
  /// flag with `mirrorText` (upside down with `upsideDown`), else keeps the
  /// text readable, measured through `measure` with `style`.
  ZaResult transformText(const ZaGeMatrix3d& m, bool mirrorText, bool upsideDown, bool noVerticalTies,
                         ZaGiContext& measure, const ZaGiTextStyle& style);
  /// Transforms every per-scale data of `text` as `transformText` does
  /// the entity; the entity's own values stay as they were.
  void transformAnnotations(ZaDbText* text, const ZaGeMatrix3d& m, bool mirrorText, bool upsideDown,
                            ZaGiContext& measure, const ZaGiTextStyle& style);
  /// The four corners, top left, top right, bottom left, bottom right, in
  /// world coordinates.
  void getBoundingPoints(ZaGiContext& measure, const ZaGiTextStyle& style, ZaGePoint3d corners[4]) const;

  /// Checks height, width factor, oblique angle, modes and mirroring flags,
  /// reports each finding and repairs it when the audit fixes errors;
  /// `textSize` is the drawing's TEXTSIZE.
  void auditValues(const ZaDbObject* object, ZaAuditInfo* audit, double textSize);

  /// For files of R2010 and older, strike-through codes are taken out of
  /// the text, which is kept whole in the round-trip xrecord.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Puts the whole text back from the round-trip xrecord when the stored
  /// text is still the one saved.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbEntityImpl::composeForLoad;
  /// Restores the text from a round-trip chain; false when the extension
  /// dictionary is to be kept.
  bool processRoundTrip2013Text(const ZaResBuf* chain, ZaDb::DwgVersion version);
  void repairEightBitText();

  /// The DWG record after the entity base's fields.
  void dwgOutTextFields(ZaDbDwgFiler* filer) const;
  void dwgInTextFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id);
  /// The first subclass block of the DXF record (groups 100 to 210).
  void dxfOutTextFieldsData(ZaDbDxfFiler* filer) const;
  /// The text as the filer's version stores it.
  ZaString textForFiler(const ZaDbFiler* filer) const;
  /// The text as 8-bit text in the drawing's code page (the system's
  /// outside a drawing); under a style with a big font, converted by the
  /// text iterator for the big font's code page, characters it cannot give
  /// as codes kept as escapes. A style that does not open counts as one
  /// without a big font.
  ZaAnsiString getAnsiText() const;

  ZaDbObjectId m_textStyle;
  double m_elevation = 0.0;
  double m_height = 0.0;
  double m_rotation = 0.0;
  double m_widthFactor = 1.0;
  double m_oblique = 0.0;
  ZaGePoint2d m_position;
  ZaGePoint2d m_alignmentPoint;
  ZaString m_text;
  std::int32_t m_styleStamp = 0;
  std::uint8_t m_generationFlags = 0;
  std::uint8_t m_horizontalMode = 0;
  std::uint8_t m_verticalMode = 0;
  std::shared_ptr<ZaDbObjectContextDataManager> m_contextData = zaDbTextNewContextDataManager();
  mutable std::atomic<bool> m_contextDataRead{false};

 private:
  /// The record's last fields: the modes the data flags leave open and the style.
  void dwgInTextModes(ZaDbDwgFiler* filer, std::uint8_t flags);
};

class ZaDbText : public ZaDbEntity {
 public:
  ZA_DECLARE_MEMBERS(ZaDbText);
  ZaDbText();

  ZaGePoint3d position() const;
  void setPosition(const ZaGePoint3d& p);
  ZaGePoint3d alignmentPoint() const;
  void setAlignmentPoint(const ZaGePoint3d& p);
  bool isDefaultAlignment() const;
  ZaGeVector3d normal() const;
  /// Throws ZaError(eInvalidInput) for a vector of length 1e-10 or less.
  void setNormal(const ZaGeVector3d& v);
  double thickness() const;
  void setThickness(double t);
  double oblique() const;
  /// Stores the angle brought into [-pi, pi); throws ZaError(eInvalidInput)
  /// beyond 85 degrees either way, leaving the angle as it was.
  void setOblique(double angle);
  double rotation() const;
  void setRotation(double angle);
  double height() const;
  /// Throws ZaError(eInvalidInput) for a height of 0 or less.
  virtual void setHeight(double height);
  double widthFactor() const;
  void setWidthFactor(double factor);
  bool isMirroredInX() const;
  void mirrorInX(bool on);
  bool isMirroredInY() const;
  void mirrorInY(bool on);
  ZaString textString() const;
  /// Stores the text; field codes in it become the text's "TEXT" field
  /// (in a drawing), and the text shows the field's evaluated text.
  virtual void setTextString(const ZaString& text);
  /// A text field also sets the text to its evaluated text.
  ZaDbObjectId setField(const ZaString& name, ZaDbObject* field) override;
  /// A text field's evaluated text stays as the text.
  ZaResult removeField(const ZaDbObjectId& fieldId) override;
  using ZaDbObject::removeField;
  /// The field's code with its markers and object references by id, or
  /// the text when it has no field.
  ZaString getTextWithFieldCodes() const;
  /// Keeps the evaluated text and drops the field.
  ZaResult convertFieldToText();
  ZaDbObjectId textStyle() const;
  virtual void setTextStyle(ZaDbObjectId id);
  ZaDb::TextHorzMode horizontalMode() const;
  void setHorizontalMode(ZaDb::TextHorzMode mode);
  /// Becomes the text of `attribute`: its entity properties, its own
  /// placement, size and text values, and a copy of the text data of each
  /// of its annotation scales.
  void copyFromAttribute(const ZaDbAttribute* attribute);
  ZaDb::TextVertMode verticalMode() const;
  void setVerticalMode(ZaDb::TextVertMode mode);
  /// Throws ZaError(eNotImplementedYet).
  void correctSpelling();

  /// Places the text by its alignment point: derives the insertion point,
  /// or for aligned and fit text the rotation and the height or the width
  /// factor, from the text measured in its style. A null database means the
  /// text's own; without either, ZaError(eNoDatabase).
  virtual void adjustAlignment(ZaDbDatabase* db = nullptr);
  /// adjustAlignment measuring through `measure` with `style`, the text
  /// style record's drawing style; `defaultSize` stands in for a height of
  /// 0 or less.
  void adjustAlignmentWith(ZaGiContext& measure, ZaGiTextStyle style, double defaultSize);

  bool isPlanar() const override { return true; }
  /// The plane through the position with the normal, reported as planar.
  ZaResult getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const;
  /// The corners of the text's box at the current annotation scale in
  /// world coordinates: top left, top right, bottom left, bottom right.
  ZaResult getBoundingPoints(ZaGePoint3dArray& points) const;
  /// Always eNotApplicable: text is no other geometry.
  ZaResult explodeGeometry(ZaArray<ZaRxObjectPtr>& pieces) const;
  /// A text without a style takes TEXTSTYLE, one without a height TEXTSIZE
  /// (when the drawing has one above 0).
  void subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;

  /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and
  /// orthogonal; mirroring follows the drawing's MIRRTEXT.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// Any matrix; a mirroring one turns the copy upside down.
  ZaResult subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const override;

 protected:
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  /// A changed resident text writes its per-scale data back to the
  /// objects of its extension dictionary.
  void subClose() override;
  /// The field of the text's field codes, made and attached.
  void makeFieldFromText();
  void subViewportDraw(ZaGiViewportDraw* vd) const override;
  /// Whether a close follows a change of the graphics of a resident text,
  /// outside undo and loading: the text is placed again then.
  bool graphicsChangedOnClose() const;
  explicit ZaDbText(ZaDbTextImpl* impl);
  /// A group of the R12 record that a derived class reads itself; false
  /// leaves it to the text.
  virtual bool dxfInR12Group(ZaDbDxfFiler* filer, int code);
  ZaDbTextImpl* textImpl() const { return static_cast<ZaDbTextImpl*>(entityImpl()); }
  friend class ZaDbTextImpl;

 private:
  void dxfInTextBlock(ZaDbDxfFiler* filer);
};
