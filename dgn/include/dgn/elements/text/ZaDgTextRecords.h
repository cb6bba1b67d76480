// The records of DGN texts (type 17) and text nodes (type 7), in a 2D and
// a 3D form each: the fixed fields as stored, the characters (kept as
// stored bytes until first needed), the text attributes and the annotation
// scale that live in linkages.
//
// A 2D text "AB" with font 3 after the headers:
//   03 00 00 00  font     02 00  justification   02 00  byte count
//   8 doubles: length and height multipliers, length, height, angle, x, y
//   00 00  enter-data fields   41 42  the characters
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "dgn/elements/text/ZaDgTextAttributes.h"
#include "dgn/elements/text/ZaDgTextEnums.h"
#include "dgn/elements/text/ZaDgTextLayoutLinkages.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/Gi.h"


class ZaGiTextStyle;

/// What the texts and the text nodes share: the attributes, their unpacked
/// features, the annotation scale and the layout (indentations, tab stops,
/// special symbols), moved to and from the linkages.
class ZaDgTextLinkedData : public ZaDgTextLayoutData {
 public:
  /// Fills the members from the element's linkages.
  void readTextLinkages(const ZaDgLinkageData& linkages);
  /// Puts the members back into the linkages.
  void writeTextLinkages(ZaDgLinkageData& linkages) const;
  /// The annotation scale from the first 0x56F3 linkage (none: not
  /// annotative, scale 1); saved as one such linkage for an annotative
  /// element, none otherwise.
  void readAnnotationScale(const ZaDgLinkageData& linkages);
  void saveAnnotationScale(ZaDgLinkageData& linkages) const;

  double getAnnotationScale() const { return m_annotationScale; }
  /// A scale other than the stored one (beyond 1e-10) is stored and makes
  /// the element annotative; another leaves both as they are.
  void setAnnotationScale(double scale);
  bool getUseAnnotationScale() const { return m_useAnnotationScale; }
  void setUseAnnotationScale(bool on) { m_useAnnotationScale = on; }

  /// The features copied out and in; the attributes follow at the next
  /// save.
  void getTextExtendedFeatures(TextExtendedFeatures& out) const { out = m_features; }
  void setTextExtendedFeatures(const TextExtendedFeatures& in) { m_features = in; }
  /// Attributes to features (after reading the linkages) and features to
  /// attributes (before writing them).
  void initTextExtendedFeatures() { zadgFeaturesFromAttributes(m_attributes, m_features, m_nodeLayout); }
  void saveTextExtendedFeatures() const { zadgAttributesFromFeatures(m_features, m_attributes, m_nodeLayout); }

  mutable CDGAttribText m_attributes;
  TextExtendedFeatures m_features;
  double m_annotationScale = 1.0;
  bool m_useAnnotationScale = false;
};

class ZaDgLevelTableRecord;
class ZaGiContextForDgDatabase;
class ZaGiSubEntityTraits;
class ZaDbStub;

/// The traits a text's draw received, each saved once before its first
/// change by a sub-item, so that every restore returns to them.
struct ZaDgTextTraitsData {
  ZaCmEntityColor savedColor;
  ZaDbStub* savedLineType = nullptr;
  ZaGiFillType savedFillType = kZaGiFillNever;
  ZaDb::LineWeight savedLineWeight = ZaDb::LineWeight(0);
  std::uint32_t savedDrawFlags = 0;
  bool colorChanged = false, lineTypeChanged = false, lineWeightChanged = false, fillTypeChanged = false;
  bool colorSaved = false, lineTypeSaved = false, lineWeightSaved = false, fillTypeSaved = false;

  void saveColor(const ZaGiSubEntityTraits& traits);
  /// Sets the fill type, saving the one in force first.
  void setFillType(ZaGiSubEntityTraits& traits, ZaGiFillType type);
  /// Puts back whatever changed: draw flags and colour, weight, line type,
  /// fill type.
  void restore(ZaGiSubEntityTraits& traits);
};

/// The text record of one dimension (2D: an angle and x, y; 3D: a
/// quaternion and x, y, z).
template <int Dim>
class EText : public ZaDgKeptTail<CDGElementGeneral>, public ZaDgTextLinkedData {
 public:
  static constexpr std::uint32_t kFixedSize = Dim == 2 ? 66 : 98;
  using EDField = std::array<std::uint8_t, 3>;
  EText();

  ZaResult dgnInHeader(ZaDgRecordReader& in) override;
  /// Reads the fixed fields and the stored characters. A byte count past
  /// the record's fixed part keeps the bytes there (`isTextCut`); enter-data
  /// fields past the record's end are dropped and reading goes on at its end.
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  /// Throws ZaError(eInvalidInput) for more than 65535 stored bytes or
  /// enter-data fields.
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  /// The layout members follow an indentation or white space linkage
  /// added or removed through the element.
  void updateLinkageBasedData(std::uint16_t id, bool present) override;
  /// Every text field of `source`, a text of the same dimension (the
  /// characters, stored bytes, attributes, features and layout with them),
  /// then the general record's copy; another source gives eWrongObjectType
  /// and copies nothing.
  ZaResult directCopyFrom(const CDGElementGeneral* source) override;
  /// True while the text belongs to a text node, whose level it draws on.
  bool getUseOwnerLevelFlag() const override;

  /// The characters (the stored bytes decoded on first need).
  const ZaString& GetText() const;
  void SetText(const ZaString& text);
  /// The bytes the characters are stored as: the bytes read while the
  /// characters are those they decode to, else the characters encoded.
  void getText(ZaBinaryData& out) const;
  /// The code page of the characters: the code page of the attributes, else
  /// that of the font, 0 for the default.
  ZaCodePageId getCodepage() const;
  /// The stored big-font form (FF FD) as characters, ending in 0: a code
  /// the text's SHX big font draws stays, another becomes its character in
  /// the big font's code page. False (`out` empty) without a database, an
  /// SHX font, a loaded big font or its code page: the units then stand
  /// as they are.
  bool convertBigFontDataToWideChar(ZaArray<wchar_t>& out) const;
  /// The characters as big-font codes, ending in 0: a character the big
  /// font draws stays, another becomes its code in the big font's code
  /// page. False as above.
  bool convertWideCharToBigFontData(ZaArray<wchar_t>& out) const;
  bool isTextCut() const { return m_textCut; }
  const ZaBinaryData& storedBytes() const { return m_sourceBytes; }

  double GetCharWidth() const { return 0.006 * m_lengthMult; }
  double GetCharHeight() const { return 0.006 * m_heightMult; }
  void SetCharWidth(double w) { m_lengthMult = w / 0.006; }
  void SetCharHeight(double h) { m_heightMult = h / 0.006; }

  // The stored fields by name; the multipliers raw. The rotation is an
  // angle in 2D, a quaternion in 3D; a 2D origin has z = 0.
  double GetRotationAngle() const { return m_angle; }
  void SetRotationAngle(double angle) { m_angle = angle; }
  const ZaGeQuaternion& GetQuaternion() const { return m_quaternion; }
  void SetQuaternion(const ZaGeQuaternion& q) { m_quaternion = q; }
  const ZaGePoint3d& GetOrigin() const { return m_origin; }
  void SetOrigin(const ZaGePoint3d& origin) { m_origin = Dim == 2 ? ZaGePoint3d(origin.x, origin.y, 0.0) : origin; }
  ZaDg::TextJustification GetJustification() const { return ZaDg::TextJustification(m_justification); }
  void SetJustification(ZaDg::TextJustification j) { m_justification = std::uint16_t(j); }
  double GetLength() const { return m_length; }
  void SetLength(double length) { m_length = length; }
  double GetHeight() const { return m_height; }
  void SetHeight(double height) { m_height = height; }
  double GetLengthMult() const { return m_lengthMult; }
  void SetLengthMult(double m) { m_lengthMult = m; }
  double GetHeightMult() const { return m_heightMult; }
  void SetHeightMult(double m) { m_heightMult = m; }
  /// The byte count of the characters as last read or written.
  std::uint16_t getNumChars() const { return m_numChars; }
  /// The enter-data fields; an index outside them reads a zero field and
  /// changes nothing (eInvalidIndex).
  std::uint16_t GetTextEDFieldCount() const { return std::uint16_t(m_edFields.size()); }
  EDField GetTextEDFieldByIndex(std::size_t index) const;
  ZaResult SetTextEDFieldByIndex(std::size_t index, const EDField& field);
  void AddTextEDField(const EDField& field) { m_edFields.push_back(field); }
  ZaResult RemoveEDFieldAt(std::size_t index);

  /// The sub-items a text draws besides its characters.
  enum settingType { kBackgroundSetting = 0, kUnderlineSetting = 1, kOverlineSetting = 2, kDataFieldSetting = 3 };
  /// A sub-item's colour index resolved by the context (with `level`, or
  /// the traits' layer when it is in force) onto the traits: as the fill
  /// (secondary) colour with `asSecondary`. Nothing set when the colour is
  /// locked, without a context or when the index does not resolve; the
  /// memo saves the traits' colour first. A layer that opens as another
  /// class throws ZaError_NotThatKindOfClass.
  void setSubitemColor(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                       const ZaDgLevelTableRecord* level, std::uint32_t colorIndex, ZaDgTextTraitsData& memo,
                       bool asSecondary, bool levelSymbology) const;
  /// The weight index, only while the view shows line weights.
  void setSubitemLineWeight(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                            const ZaDgLevelTableRecord* level, std::uint32_t weightIndex,
                            ZaDgTextTraitsData& memo) const;
  /// The line style index, as the line type of the database's line style
  /// table.
  void setSubitemLineType(ZaGiSubEntityTraits& traits, ZaGiContextForDgDatabase* context,
                          const ZaDgLevelTableRecord* level, std::uint32_t styleIndex, ZaDgTextTraitsData& memo) const;
  /// The colours, weight and line type of one sub-item from `features`,
  /// with the text's own level: the background's fill colour (level
  /// symbology as `fillLevelSymbology`) and border; an underline or
  /// overline only when it has a style of its own; a data field's box in
  /// `rgb` (0x00BBGGRR) inside and around, weight and style 0.
  void setSubItemSettings(ZaGiSubEntityTraits& traits, const TextExtendedFeatures& features,
                          ZaDgTextTraitsData& memo, settingType type, bool fillLevelSymbology,
                          std::uint32_t rgb) const;

  std::uint32_t m_fontId = 127;
  std::uint16_t m_justification = ZaDg::kLeftTop;
  double m_lengthMult = 0.0, m_heightMult = 0.0, m_length = 0.0, m_height = 0.0;
  double m_angle = 0.0;
  ZaGeQuaternion m_quaternion;
  ZaGePoint3d m_origin;
  double m_conversionAngle = 0.0;
  ZaGeQuaternion m_conversionQuaternion;
  std::vector<EDField> m_edFields;
  std::uint16_t m_numChars = 0;

 private:
  void decodeIfNeeded() const;
  /// The text style with the loaded big font the conversions use, and the
  /// big font's code page; `ownBigFont` lets the text's big font number
  /// name the big font.
  bool bigFontStyle(bool ownBigFont, ZaGiTextStyle& style, ZaCodePageId& codepage) const;

  std::uint32_t m_start = 0;
  std::uint8_t m_pad = 0;
  bool m_textCut = false;
  /// The bytes as read and the characters they decode to.
  ZaBinaryData m_sourceBytes;
  mutable bool m_decoded = true;
  mutable ZaString m_text;
  mutable ZaString m_sourceText;
};
class EText2D : public EText<2> {};
class EText3D : public EText<3> {};

/// The text node record: a complex element whose children are its texts.
template <int Dim>
class ETextNode : public ZaDgKeptTail<CDGComplexGeneral>, public ZaDgTextLinkedData {
 public:
  static constexpr std::uint32_t kRawDataSize = Dim == 2 ? 60 : 92;
  ETextNode();
  bool allowMTInit() const override { return false; }
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  void updateLinkageBasedData(std::uint16_t id, bool present) override;

  double GetCharWidth() const { return 0.006 * m_lengthMult; }
  double GetCharHeight() const { return 0.006 * m_heightMult; }
  /// eInvalidInput (nothing changed) for a size of 0 or less.
  ZaResult SetCharWidth(double w);
  ZaResult SetCharHeight(double h);
  /// eInvalidInput (nothing changed) below 0.
  ZaResult SetLineSpacing(double spacing);
  /// Four character heights.
  double getDefaultTabStep() const { return 4.0 * GetCharHeight(); }
  /// The size of the fixed block.
  static constexpr std::uint32_t getRawDataSize() { return kRawDataSize; }
  double GetRotationAngle() const { return m_angle; }
  void SetRotationAngle(double angle) { m_angle = angle; }
  const ZaGeQuaternion& GetRotation() const { return m_quaternion; }
  void SetRotation(const ZaGeQuaternion& q) { m_quaternion = q; }
  const ZaGePoint3d& GetOrigin3D() const { return m_origin; }
  std::uint32_t GetTextNodeNumber() const { return m_nodeNumber; }
  void SetTextNodeNumber(std::uint32_t number) { m_nodeNumber = number; }
  std::uint16_t GetMaxLength() const { return m_maxLength; }
  void SetMaxLength(std::uint16_t length) { m_maxLength = length, recalculateTextNodeAfterItemUpdate(); }
  ZaDg::TextJustification GetJustification() const { return ZaDg::TextJustification(m_justification); }
  void SetJustification(ZaDg::TextJustification j) {
    m_justification = std::uint16_t(j);
    recalculateTextNodeAfterItemUpdate();
  }
  double GetLineSpacing() const { return m_lineSpacing; }
  /// The character sizes, any value (the raw multiplier is value / 0.006).
  double GetLengthMultiplier() const { return GetCharWidth(); }
  void SetLengthMultiplier(double w) { m_lengthMult = w / 0.006; }
  double GetHeightMultiplier() const { return GetCharHeight(); }
  void SetHeightMultiplier(double h) { m_heightMult = h / 0.006, recalculateTextNodeAfterItemUpdate(); }
  bool getSkipTextNodeDrawFlag() const { return m_skipDraw; }
  void setSkipTextNodeDrawFlag(bool on) { m_skipDraw = on; }

  /// Lays the texts out; nothing here: the stored layout stands until the
  /// node's layout engine takes this over.
  virtual void recalculateTextNode() {}
  /// The recalculation asked for after a change of the node or of one of
  /// its texts: nothing while one runs, for a node outside a database or
  /// while the host does not recalculate text nodes automatically; else
  /// recalculateTextNode, whose failures are dropped.
  void recalculateTextNodeAfterItemUpdate();
  /// recalculateTextNode under the recalculating mark, failures dropped.
  void runRecalculation();
  bool isRecalculating() const { return m_recalculating; }
  /// Whether a recalculation waits for the open transactions to end.
  bool isRecalculationPending() const { return m_recalculationPending; }

  std::uint32_t m_nodeNumber = 0;
  std::uint32_t m_fontId = 0;
  std::uint16_t m_maxLength = 0;
  std::uint16_t m_justification = 0;
  double m_lineSpacing = 0.0, m_lengthMult = 0.0, m_heightMult = 0.0;
  double m_angle = 0.0;
  ZaGeQuaternion m_quaternion;
  ZaGePoint3d m_origin;
  double m_conversionAngle = 0.0;
  ZaGeQuaternion m_conversionQuaternion;
  /// Never filed: the drawing leaves out the node's marker.
  bool m_skipDraw = false;
  /// Never filed: the justifications of the texts and the point they were
  /// scaled about while the annotation scale of a drawing is applied.
  std::vector<std::uint16_t> m_savedJustifications;
  ZaGePoint3d m_savedPosition;
  /// Never filed: set while recalculateTextNode runs, and while a
  /// recalculation waits for a transaction.
  bool m_recalculating = false;
  bool m_recalculationPending = false;
};
class ETextNode2D : public ETextNode<2> {};
class ETextNode3D : public ETextNode<3> {};
