// The DGN text elements (type 17) and text nodes (type 7) in their 2D and
// 3D classes: their characters and properties, the point the justification
// names, their drawing (background box, underline, overline, fraction bar,
// the characters) and the font they draw with.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextExtendedProperties.h"
#include "dgn/elements/text/ZaDgTextRecords.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDgDatabase;
class ZaGiTextStyle;
class ZaDgTextStyleTableRecord;

/// The font a text draws with.
struct ZaDgTextFont {
  /// Empty: the drawing system's default font.
  ZaString name;
  bool trueType = true;
};

/// The font of a font number through the database's font table with its
/// fallbacks (the host's alternate font, then its fast font); without a
/// database, the drawing system's default TrueType font.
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
ZaGeVector3d zadgJustificationOffset(ZaDg::TextJustification justification, const ZaDgTextFrame& frame);

/// What a text draws, in world terms: the characters at `origin` along
/// `xDir` with `size` (negative upside down) and `xScale`, the decorations
/// (running along `direction`, across along `up`) as point lists. A
/// vertical text runs down `up` over `verticalExtent`, between `minX` and
/// `maxX` across. `dataField`: the box behind the characters is the grey
/// box of a text field, not the text's background.
struct ZaDgTextDrawing {
  ZaGePoint3d origin;
  ZaGeVector3d xDir, direction, up, normal;
  double size = 0.0, xScale = 1.0, width = 0.0;
  double minX = 0.0, maxX = 0.0, verticalExtent = 0.0;
  bool dataField = false;
  ZaString text;
  ZaDgTextFont font;
  std::vector<ZaGePoint3d> background, underline, overline, fractionBar;
};

/// The handler id of the text field XAttribute.
constexpr std::uint32_t kZaDgTextFieldXAttributeId = 0x57050000u;

/// The text questions both dimensions answer.
template <int Dim>
class ZaDgTextBody : public ZaDgGraphicsElement,
                     public ZaDgTextFeatureAccess<ZaDgTextExtended>,
                     public ZaDgTransformable {
 public:
  using Record = std::conditional_t<Dim == 2, EText2D, EText3D>;
  using ZaDgGraphicsElement::ZaDgGraphicsElement;
  Record* text() const { return static_cast<Record*>(m_pImpl); }

  ZaString getText() const override { return text()->GetText(); }
  /// Needs write access.
  void setText(const ZaString& s) override;
  std::uint32_t getFontEntryId() const override { return text()->m_fontId; }
  ZaDg::TextJustification getJustification() const override {
    return ZaDg::TextJustification(text()->m_justification);
  }
  ZaGePoint3d getOrigin() const { return text()->m_origin; }
  /// The stored length and height.
  double getLength() const override { return text()->m_length; }
  void setLength(double length) override;
  double getHeight() const override { return text()->m_height; }
  void setHeight(double height) override;
  /// The character height and width: 0.006 × the stored multipliers.
  double getHeightMultiplier() const override { return text()->GetCharHeight(); }
  double getLengthMultiplier() const override { return text()->GetCharWidth(); }
  /// Store value ÷ 0.006 and mark the height or width as overriding the
  /// text style (need write access).
  void setHeightMultiplier(double h) override;
  void setLengthMultiplier(double w) override;
  /// Mark the font number or the justification as overriding the text
  /// style (need write access). A font number of 256 or more that the font
  /// table of the text's database does not hold changes nothing.
  void setFontEntryId(std::uint32_t id) override;
  void setJustification(ZaDg::TextJustification justification) override;
  void setOrigin(const ZaGePoint3d& origin);
  std::uint16_t getTextEditFieldCount() const override { return std::uint16_t(text()->m_edFields.size()); }
  ZaDgTextEditField getTextEditFieldAt(std::int16_t index) const override;
  void setTextEditFieldAt(std::int16_t index, const ZaDgTextEditField& field) override;
  void addTextEditField(const ZaDgTextEditField& field) override;
  void removeTextEditFieldAt(std::int16_t index) override;
  /// A line break follows the text: a line-break count other than 0.
  bool getEndOfLineFlag() const { return getCrCount() != 0; }
  void setEndOfLineFlag(bool on) { setCrCount(on ? 1 : 0); }
  bool getUpsideDownFlag() const { return getUpsidedownFlag(); }
  void setUpsideDownFlag(bool on) { setUpsidedownFlag(on); }
  /// A non-zero angle sets the slant flag and marks the italics override.
  void setSlant(double angle) override;
  /// The text keeps a colour of its own (flag and overrides) when it has
  /// one already or follows a text style; the element colour follows in
  /// every case.
  void setColorIndex(std::uint32_t color, bool doSubents = true) override;
  std::uint32_t getColorIndex() const override { return ZaDgTextFeatureAccess::getColorIndex(); }
  /// Makes this text a copy of another of its class. Throws
  /// ZaError(eNullObjectPointer), ZaError_NotThatKindOfClass for another
  /// kind of object, ZaError(eWrongObjectType) for another class and
  /// ZaError(eWrongDatabase) for a text of another database.
  void copyFrom(const ZaRxObject* other) override;
  /// The corners of the text's box at its origin (lower left, upper left,
  /// upper right, lower right), appended: measured with its text style and
  /// font; without a database the stored length (else one width per
  /// character) by the character height; the origin four times when a
  /// size is zero or no font resolves.
  void getBoundingPoints(std::vector<ZaGePoint3d>& points) const;
  /// The indentations of the text; the setters also set its indentation
  /// override flag.
  double getFirstLineIndentationOverride() const { return text()->m_firstLineIndentation; }
  void setFirstLineIndentationOverride(double indentation);
  double getParagraphIndentationOverride() const { return text()->m_paragraphIndentation; }
  void setParagraphIndentationOverride(double indentation);
  const std::vector<double>& getTabStopArrayOverride() const { return text()->m_tabStops; }
  void setTabStopArrayOverride(const std::vector<double>& tabs);
  bool getTextIndentationOverrideFlag() const { return text()->m_indentationOverride; }
  void setTextIndentationOverrideFlag(bool on);
  /// The white space that follows the text.
  const std::vector<std::uint32_t>& getSpecialSymbolsAfterText() const { return text()->m_specialSymbols; }
  void setSpecialSymbolsAfterText(const std::vector<std::uint32_t>& symbols);
  bool getAnnotationScaleFlag() const { return text()->m_useAnnotationScale; }
  /// The stored annotation scale; one for a scale of zero.
  double getAnnotationScale() const;
  /// Makes the text annotative at `scale` or plain again (at scale 1
  /// first), keeping the justification point while the size changes with
  /// `scaleGeometry`. The current flag changes nothing, not even the scale.
  void setAnnotationScaleFlag(bool on, double scale, bool scaleGeometry = true);
  /// An annotative text takes `scale` (a zero scale: that of its model, 1
  /// without one) and, with `scaleGeometry`, its size grows by the ratio of
  /// the new scale to the old about its justification point; a plain text
  /// changes nothing. Needs write access when it changes something.
  void setAnnotationScale(double scale, bool scaleGeometry = true);
  /// Sizes, multipliers and (for a positive factor) the length-valued
  /// features times `factor`, the origin scaled about the justification
  /// point (about itself for kLeftBottom). Indentations and tab stops stay.
  /// Needs write access.
  void scaleTextByAnnotationScale(double factor);
  /// Scales about the world origin: the origin, sizes, multipliers,
  /// indentations and tab stops; the length-valued features only for a
  /// positive factor. Needs write access.
  void scale(double factor);
  /// `transformText` with the mirror-text answer of the class's
  /// ZaDgTextMirrorControlPE (false without one). Needs write access.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// Moves, turns and scales the text with `m`. A shear rewrites the slant
  /// (marking slant and italics as overriding the text style). A mirroring
  /// matrix with `mirrorText` mirrors the characters (the backwards or
  /// upside-down flag toggles); without, the text stays readable in the
  /// mirrored box. Needs write access.
  ZaResult transformText(const ZaGeMatrix3d& m, bool mirrorText);
  double getCharHeight() const { return text()->GetCharHeight(); }
  double getCharWidth() const { return text()->GetCharWidth(); }
  const TextExtendedFeatures& getTextExtendedFeatures() const { return text()->m_features; }
  /// Baseline direction, up direction (backwards and upside down turn
  /// them in 2D) and normal.
  void getAxes(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const;
  /// The point the justification names: origin plus the offset of the box
  /// measured with the font (without a database, the stored length by the
  /// character height); the origin itself when a size is zero.
  ZaGePoint3d getPosition() const;
  /// Moves the origin so that `position` is the point the justification
  /// names (needs write access); with a zero size or without a database
  /// the box is the stored length by the character height.
  void setPosition(const ZaGePoint3d& position);
  bool getBackwardsFlag() const override { return text()->m_features.backwards; }
  bool getUpsidedownFlag() const override { return text()->m_features.upsideDown; }
  /// Mirror the text along its baseline or across it, keeping the point the
  /// justification names, and mark the flag as overriding the text style
  /// (needs write access). 2D texts carry the mirroring in the signs of the
  /// multipliers, 3D texts in the rotation.
  void setBackwardsFlag(bool on) override;
  void setUpsidedownFlag(bool on) override;
  /// The effective slant flag; `angle` receives the slant angle. A text
  /// with style overrides that names a text style (its record, else the
  /// default style) takes the style's italics flag and slant where it does
  /// not override them; otherwise the text's own values.
  bool getSlantAngle(double& angle) const;
  /// What the element draws; false when a size is zero (nothing drawn).
  bool getDrawing(ZaDgTextDrawing& drawing, ZaGiContext* context) const;
  /// Copies a text style onto the text (a null id: the database's default
  /// style), its sizes converted from the units of the database's first
  /// model to those of the text's model (with `useActiveModel`, the active
  /// model for a text without one; without models, `fallbackScale` when
  /// above 0, else 1), and clears the override flags of what it copied;
  /// the width and height override flags stay set. `forceStyleSize` takes
  /// the style's height even when it is 0; otherwise a zero style height
  /// keeps the text's size, or gives a text without one the default
  /// style's (else the host's) text size. Needs write access. False only
  /// for a null id on a text without database; throws
  /// ZaError_NotThatKindOfClass when the id is no text style, and the open
  /// errors of the id.
  bool applyTextStyle(const ZaDgElementId& styleId, bool useActiveModel = true, double fallbackScale = -1.0,
                      bool forceStyleSize = true);
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;

 protected:
  /// A mirroring flag set in the record without the write check, the
  /// justification point kept: conversions turn the record around for
  /// their filing and put it back.
  void mirrorInPlace(bool on, bool backwards) const;
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// A view-independent text without thickness outside a text node draws
  /// per viewport (false here).
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  /// The text turned about its origin to face the viewer.
  void subViewportDraw(ZaGiViewportDraw* draw) const override;
  bool overrideBit(int word, int bit) const override;
  void setOverrideBit(int word, int bit, bool on) override;
  const TextExtendedFeatures& textFeatures() const override { return text()->m_features; }
  TextExtendedFeatures& featuresForWrite() override;
  std::uint32_t elementColor() const override;
  void setElementColor(std::uint32_t color, bool doSubents) override;
  ZaRxObject* textDatabase() const override { return database(); }
  /// Applies the database's default text style (entry id 0), the style's
  /// size forced.
  void subSetDatabaseDefaults(ZaRxObject* database, bool doSubElements) override;

 private:
  double textStyleScale(bool useActiveModel, double fallbackScale) const;
  void applyStyleSize(const ZaDgTextStyleTableRecord& style, double scale, bool forceStyleSize);
  /// Spacing, slant, offsets, direction, big font, colour and flags.
  void applyStyleFormat(const ZaDgTextStyleTableRecord& style);
  /// Background, underline and overline.
  void applyStyleLines(const ZaDgTextStyleTableRecord& style);
  /// The frame and box of the justification point: measured with the font
  /// when the text has a database and both sizes, else the stored length by
  /// the character height.
  ZaDgTextFrame justificationFrame() const;
  /// The box of the characters measured with the text style and font of
  /// the text (trailing spaces included); the descender drop that of the
  /// font when `descender`, else 0.3 of the height. False without database.
  bool measureBox(ZaDgTextFrame& frame, bool descender) const;
  enum class MeasuredCorners { kMeasured, kNoDatabase, kNoFont };
  /// The corners of the characters' box in the text's frame, measured with
  /// the text style and font as the bounding points take them.
  MeasuredCorners measureCorners(ZaGePoint3d& min, ZaGePoint3d& max) const;
  /// The backward and upside-down flags of a 2D text on its measuring
  /// style, the size and slant turned with them.
  void mirrorForCorners(ZaGiTextStyle& style) const;
  /// The mirroring of one flag: the multiplier to negate (2D) or the rows
  /// to turn over (3D), the override bit of word 2.
  void setMirrorFlag(bool on, bool backwards);
  /// The length of the text along its baseline: the stored length, else
  /// the measured box, else one character width per character.
  double baselineLength() const;
  /// The annotation scale taken and, with `scaleGeometry`, the text grown
  /// by the ratio; `keepJustification` scales about the origin.
  void applyAnnotationScale(double scale, bool scaleGeometry, bool keepJustification);
  /// The background, the lines and the characters as the record stands.
  bool drawText(ZaGiCommonDraw* draw, ZaGiGeometry& g) const;
  /// drawText at the annotation scale the drawing asks for.
  void drawScaled(ZaGiCommonDraw* draw, ZaGiGeometry& g) const;
  /// Sizes, multipliers and the length-valued features by the factors
  /// along and across the baseline. The record changes in place.
  void scaleSizes(double sx, double sy) const;
  /// `scaleTextByAnnotationScale` without the write check: a drawing
  /// moves the text to the scale it asks for and back.
  void scaleAboutJustification(double factor) const;
  /// The 2D and 3D forms of `transformText`.
  void transformText2d(const ZaGeMatrix3d& m, bool mirrorText);
  void transformText3d(const ZaGeMatrix3d& m, bool mirrorText);
  /// The slant of a sheared text from its transformed axes; `before` the
  /// slant it had.
  void updateShearedSlant(const ZaGeVector3d& x, const ZaGeVector3d& y, double before);
};

class ZaDgText2d : public ZaDgTextBody<2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgText2d);
  ZaDgText2d();
  explicit ZaDgText2d(ZaDgElementImpl* record) : ZaDgTextBody(record) {}
  /// A new 3D text in no database (given this text's database) with this
  /// text's rotation about z, its justification point and its mirroring
  /// flags; this text stays as it is. Throws ZaError(eNotInitializedYet)
  /// without the 3D class.
  ZaDgElementPtr convertTo3d() const;
  double getRotationAngle() const { return text()->m_angle; }
  double getRotation() const { return text()->m_angle; }
  /// Needs write access.
  void setRotation(double angle);
};

class ZaDgText3d : public ZaDgTextBody<3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgText3d);
  ZaDgText3d();
  explicit ZaDgText3d(ZaDgElementImpl* record) : ZaDgTextBody(record) {}
  /// A new 2D text of this text seen from above: the baseline projected
  /// (an unturned text gets the rotation 2π), the sizes along the
  /// projected axes, the mirroring flags; an up direction that projects
  /// clockwise of the baseline turns the text over onto its other side
  /// (the origin one character height along the new up direction). This
  /// text stays as it is. Throws ZaError(eNotInitializedYet) without the
  /// 2D class.
  ZaDgElementPtr convertTo2d() const;
  const ZaGeQuaternion& getRotation() const { return text()->m_quaternion; }
  /// Needs write access.
  void setRotation(const ZaGeQuaternion& rotation);
};

/// Whether a drawing asks an annotative text or node for an annotation
/// scale other than its own: the element lies in a model and the
/// drawing's auxiliary data (without a drawing, its database's) uses an
/// annotation scale; `modelScale` receives it (1 for a zero scale).
bool zadgDrawAnnotationScale(const ZaDgGraphicsElement& element, bool annotative, double ownScale,
                             ZaGiCommonDraw* draw, double& modelScale);

/// The text a plot style's substitution keyword stands for (compared
/// without case): "_TIME_" and "_DATE_" the local time and date, "_FILES_"
/// the database's file name without folders, "_FILEL_" that name as the
/// host finds it, "_MODELNAME_" the name of the model (empty for a null
/// id). Any other text, or a value that cannot be had, gives the text.
ZaString convertTextSubstitution(const ZaString& text, ZaDgDatabase* database, const ZaDgElementId& modelId);

/// The layout data of a text, either dimension; null for another element.
const ZaDgTextLayoutData* zadgTextLayoutOf(const ZaDgElement* element);

/// The text node questions both dimensions answer; its texts are its
/// members, placed as stored.
template <int Dim>
class ZaDgTextNodeBody : public ZaDgGraphicsElement,
                         public ZaDgTextFeatureAccess<ZaDgTextNodeInterfaces>,
                         public ZaDgTransformable {
 public:
  using Record = std::conditional_t<Dim == 2, ETextNode2D, ETextNode3D>;
  using ZaDgGraphicsElement::ZaDgGraphicsElement;
  Record* node() const { return static_cast<Record*>(m_pImpl); }
  std::uint32_t getTextNodeNumber() const { return node()->m_nodeNumber; }
  std::uint32_t getFontEntryId() const { return node()->m_fontId; }
  ZaDg::TextJustification getJustification() const { return ZaDg::TextJustification(node()->m_justification); }
  std::uint16_t getMaxLength() const { return node()->m_maxLength; }
  double getLineSpacing() const { return node()->m_lineSpacing; }
  ZaGePoint3d getOrigin() const { return node()->m_origin; }
  const TextExtendedFeatures& getTextExtendedFeatures() const { return node()->m_features; }
  bool getBackwardsFlag() const override { return node()->m_features.backwards; }
  bool getUpsidedownFlag() const override { return node()->m_features.upsideDown; }
  /// Set the flag, mark it as overriding the text style and give the
  /// node's texts the same flag (need write access). A 2D node carries the
  /// mirroring in the sign of its multiplier, a 3D node in its rotation.
  void setBackwardsFlag(bool on) override;
  void setUpsidedownFlag(bool on) override;
  /// The 3D form: `keepRotation` leaves the rotation as it is.
  void setBackwardsFlag(bool on, bool keepRotation);
  void setUpsidedownFlag(bool on, bool keepRotation);
  /// The drawing leaves out the marker. Never filed: no write access
  /// needed.
  bool getSkipTextNodeDrawFlag() const { return node()->m_skipDraw; }
  void setSkipTextNodeDrawFlag(bool on) { node()->m_skipDraw = on; }
  bool getUpsideDownFlag() const { return getUpsidedownFlag(); }
  void setUpsideDownFlag(bool on) { setUpsidedownFlag(on); }

  // The node's own properties; every setter needs write access. The texts
  // keep the places they have: the layout is not run again.
  /// A negative spacing is not stored; the override flag is set either way.
  void setLineSpacing(double spacing);
  double getFirstLineIndentation() const { return node()->m_firstLineIndentation; }
  void setFirstLineIndentation(double indentation);
  double getParagraphIndentation() const { return node()->m_paragraphIndentation; }
  void setParagraphIndentation(double indentation);
  const std::vector<double>& getTabStopArray() const { return node()->m_tabStops; }
  void setTabStopArray(const std::vector<double>& tabs);
  double getDefaultTabStep() const { return node()->getDefaultTabStep(); }
  /// The white space before the node's first text.
  const std::vector<std::uint32_t>& getTextNodeStartSpecialSymbols() const { return node()->m_specialSymbols; }
  void setTextNodeStartSpecialSymbols(const std::vector<std::uint32_t>& symbols);
  /// Marks the font number as overriding the text style; a number of 256
  /// or more that the font table of the node's database does not hold
  /// changes nothing.
  void setFontEntryId(std::uint32_t id);
  void setMaxLength(std::uint16_t length);
  /// Marks the justification as overriding the text style.
  void setJustification(ZaDg::TextJustification justification);
  void setTextNodeNumber(std::uint32_t number);
  /// The character width and height: 0.006 × the stored multipliers. The
  /// setters store value ÷ 0.006 and mark the width or height override.
  double getLengthMultiplier() const { return node()->GetCharWidth(); }
  void setLengthMultiplier(double w);
  double getHeightMultiplier() const { return node()->GetCharHeight(); }
  void setHeightMultiplier(double h);
  void setOrigin(const ZaGePoint3d& origin);
  bool getAnnotationScaleFlag() const { return node()->getUseAnnotationScale(); }
  /// The stored annotation scale; one for a scale of zero.
  double getAnnotationScale() const;
  /// Makes the node annotative at `scale` or plain again (at scale 1
  /// first); `applyToTexts` does the same to each text of the node's
  /// dimension whose flag differs. The current flag changes nothing.
  void setAnnotationScaleFlag(bool on, double scale, bool scaleGeometry = true, bool applyToTexts = false);
  /// An annotative node takes `scale` (zero: its model's, 1 without one)
  /// and, with `scaleGeometry`, its texts move by the ratio of the new
  /// scale to the old about the node's position. `applyToTexts` passes the
  /// scale to its texts whether or not the node is annotative.
  void setAnnotationScale(double scale, bool scaleGeometry = true, bool applyToTexts = false);
  /// The origins of the texts of the node's dimension scaled by `factor`
  /// about `base`, each text then justified kLeftTop. The texts change in
  /// place, without being opened for write.
  void scaleTextByAnnotationScale(double factor, const ZaGePoint3d& base) const;
  /// For one drawing at `modelScale`: the texts move to that scale about
  /// the node's position, their justifications kept; `remove` puts them
  /// back (ZaError_InvalidIndex when the node has more texts than were
  /// kept).
  void applyAnnotationScale(double modelScale) const;
  void removeAnnotationScale(double modelScale) const;
  /// The justification point of the texts as they stand: the corner of
  /// the smallest x and largest y of their origins in the node's frame,
  /// moved by the node's justification across the box of its texts. The
  /// stored origin for a node without texts.
  ZaGePoint3d getPosition() const;
  /// The rectangle around the bounding points of the node's texts in the
  /// node's frame (lower left, upper left, upper right, lower right),
  /// appended; the origin four times without texts.
  void getBoundingPoints(std::vector<ZaGePoint3d>& points) const;
  /// Scales about the world origin: the origin, multipliers, indentations,
  /// tab stops, the line spacing (unless it is an "at least" spacing), the
  /// length-valued features for a positive factor, and the texts. Needs
  /// write access.
  void scale(double factor);
  /// The node's own settings follow `m`: origin, rotation, sizes, spacing,
  /// indentations and tab stops, and the indentation overrides of its
  /// texts; the texts themselves do not move. Needs write access.
  void transformTextNodeSettings(const ZaGeMatrix3d& m);
  /// The settings, then every member. Needs write access.
  ZaResult transformBy(const ZaGeMatrix3d& m) override;
  /// Adds a text (needs write access).
  /// Appends a child; a child with an element id gets the node's item
  /// reactor and the node asks for its recalculation.
  void add(ZaDgElement* child);
  /// Lays the texts out at once, whatever the host's setting and the open
  /// transactions.
  void recalculateTextNode();
  std::vector<ZaDgElementId> children() const;
  /// The node's members from the first, erased ones skipped (the flags are
  /// accepted and change nothing).
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const;
  /// The box of the node's marker (2D: its cross, the character width
  /// along x and height along y; 3D: the width of the node number on either
  /// side along x, the height along y) and of its texts.
  ZaResult getGeomExtents(ZaGeExtents3d& extents) const override;
  using ZaDgGraphicsElement::getGeomExtents;
  /// Copies of the graphic members; the texts of the node's dimension go
  /// on the node's level.
  ZaResult explode(ZaArray<ZaRxObjectPtr>& out) const;
  /// The marker's x and y directions.
  void getMarkerAxes(ZaGeVector3d& x, ZaGeVector3d& y) const;

  /// The indentations the layout uses: the node's own when it has any,
  /// else those of its first text with an indentation override, else the
  /// values passed in. The tab stops come sorted; `paragraph` tells whether
  /// a paragraph end stands before the node's texts or after any of them.
  /// The default step is four character heights.
  void getIndentations(double& defaultStep, double& firstLine, double& paragraphIndent, std::vector<double>& tabs,
                       bool& paragraph) const;
  /// The node's own indentations, tab stops sorted.
  void getTextNodeIndentations(double& firstLine, double& paragraphIndent, std::vector<double>& tabs,
                               bool& paragraph) const;
  /// The override indentations of one of its texts (another element leaves
  /// them as passed in); `paragraph` is the node's.
  void getTextIndentations(const ZaDgElement* text, double& firstLine, double& paragraphIndent,
                           std::vector<double>& tabs, bool& paragraph) const;
  /// The next tab position after `position`: the first tab stop beyond it,
  /// else the next multiple of `step` (0 for a zero step).
  static double getTabStopOffset(double position, double step, const std::vector<double>& tabs);

 protected:
  /// The texts of the node's dimension, opened as asked.
  std::vector<ZaSmartPtr<ZaDgTextBody<Dim>>> dimensionTexts(ZaDg::OpenMode mode) const;
  /// A view-independent node without thickness draws per viewport (false
  /// here), else the marker and the texts.
  bool subWorldDraw(ZaGiWorldDraw* draw) const override;
  /// The node turned about its origin to face the viewer.
  void subViewportDraw(ZaGiViewportDraw* draw) const override;
  /// In a view: the marker box only where the view shows text nodes (a
  /// view-independent 3D marker turned with the view), then the texts as
  /// that view measures them. A 2D node starts from empty extents, a 3D
  /// one widens the given ones; a view that does not open measures as
  /// without one, another kind of object throws ZaError_NotThatKindOfClass.
  ZaResult subGetGeomExtents(const ZaDgElementId& viewId, std::uint32_t flags, ZaGeExtents3d& extents) const override;
  bool overrideBit(int word, int bit) const override;
  void setOverrideBit(int word, int bit, bool on) override;
  const TextExtendedFeatures& textFeatures() const override { return node()->m_features; }
  TextExtendedFeatures& featuresForWrite() override;
  std::uint32_t elementColor() const override;
  void setElementColor(std::uint32_t color, bool doSubents) override;
  ZaRxObject* textDatabase() const override { return database(); }
  void layoutChanged() override { node()->recalculateTextNodeAfterItemUpdate(); }

 private:
  std::vector<ZaDgElementPtr> openTexts() const;
  /// Whether the drawing shows the node's marker: not skipped, the view
  /// shows text nodes, both sizes, no note attached.
  bool showsMarker(ZaGiCommonDraw* draw) const;
  /// The cross at the origin and, in the node's font, its number at the
  /// node's justification; nothing without a database.
  void drawMarker(ZaGiCommonDraw* draw, ZaGiGeometry& geometry) const;
  /// The marker's box: its cross (2D), the number's width either side and
  /// its height (3D).
  void addMarkerBox(ZaGeExtents3d& extents, const ZaGeVector3d& x, const ZaGeVector3d& y) const;
  /// The texts' extents (in that view when one is given) at the database's
  /// annotation scale.
  void addTextExtents(ZaGeExtents3d& extents, const ZaDgElementId& viewId, std::uint32_t flags) const;
  /// The marker where shown, then the texts at the drawing's annotation
  /// scale.
  void drawTextNode(ZaGiCommonDraw* draw, ZaGiGeometry& geometry) const;
  /// The node's frame: origin, baseline, up direction and normal.
  void getFrame(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const;
  void setNodeMirrorFlag(bool on, bool backwards, bool keepRotation);
  void applyNodeAnnotationScale(double scale, bool scaleGeometry);
  void transformSettings2d(const ZaGeMatrix3d& m);
  void transformSettings3d(const ZaGeMatrix3d& m);
  /// Sizes, line spacing, indentations and tab stops by the factors; the
  /// indentation overrides of the texts by `along`.
  void scaleSettings(double along, double across, bool texts);
  void takeIndentations(const ZaDgTextLayoutData& from, double& firstLine, double& paragraphIndent,
                        std::vector<double>& tabs, bool& paragraph) const;
  bool hasParagraphBreak() const;
};

class ZaDgTextNode2d : public ZaDgTextNodeBody<2> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextNode2d);
  ZaDgTextNode2d();
  explicit ZaDgTextNode2d(ZaDgElementImpl* record) : ZaDgTextNodeBody(record) {}
  /// A new 3D node in no database with this node's rotation about z and
  /// its texts converted; this node stays as it is.
  ZaDgElementPtr convertTo3d() const;
  double getRotationAngle() const { return node()->m_angle; }
  double getRotation() const { return node()->m_angle; }
  void setRotation(double angle);
};

class ZaDgTextNode3d : public ZaDgTextNodeBody<3> {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextNode3d);
  ZaDgTextNode3d();
  explicit ZaDgTextNode3d(ZaDgElementImpl* record) : ZaDgTextNodeBody(record) {}
  /// A new 2D node of this node seen from above (an unturned node gets
  /// the rotation 2π, the sizes follow the projected axes) with its texts
  /// converted; this node stays as it is.
  ZaDgElementPtr convertTo2d() const;
  const ZaGeQuaternion& getRotation() const { return node()->m_quaternion; }
  void setRotation(const ZaGeQuaternion& rotation);
};

/// Registration in the module's order: the text nodes before the
/// design-file header, the texts after the arcs.
/// The listener every child of a text node carries: a change of the child
/// asks the node that owns it for a recalculation (when the host
/// recalculates text nodes automatically).
class ZaDgTextNodeItemReactor : public ZaDgElementReactor {
 public:
  /// Gives the child one item reactor (none more when it has one); nothing
  /// for a null id or a child that does not open.
  static void attach(const ZaDgElementId& childId);
  void modified(const ZaDgElement* child) override;
  /// As modified, erasing or not.
  void erased(const ZaDgElement* child, bool) override { modified(child); }
};

void zadgInitTextNodeClasses();
void zadgInitTextClasses();
void zadgUninitTextClasses();
void zadgUninitTextNodeClasses();
