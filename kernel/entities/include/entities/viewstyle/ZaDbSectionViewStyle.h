// The section view style: how a section symbol draws its cutting plane,
// end and bend lines, arrows and identifiers, and how the section view
// draws its label and hatches its cut faces. Kept in the
// "ACAD_SECTIONVIEWSTYLE" dictionary; CVIEWSECTIONSTYLE names the current
// one.
#pragma once

#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "entities/viewstyle/ZaDbModelDocViewStyle.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmTransparency.h"

class ZaDbSectionViewStyleImpl : public ZaDbModelDocViewStyleImpl {
 public:
  /// The base defaults, then the section properties by MEASUREMENT.
  void setDefault(ZaDbObject* object, ZaDbDatabase* db) override;
  /// eMakeMeProxy for an angle count the record cannot hold.
  ZaResult dwgInSection(ZaDbDwgFiler* filer);
  void dwgOutSection(ZaDbDwgFiler* filer) const;
  /// The groups after the subclass marker in their one order:
  /// eMakeMeProxy at the first deviation or for an impossible angle count.
  ZaResult dxfInSection(ZaDbDxfFiler* filer);
  void dxfOutSection(ZaDbDxfFiler* filer) const;

  std::int32_t m_sectionFlags = 0x4C;
  ZaDbObjectId m_identifierStyle;
  ZaCmColor m_identifierColor{ZaCmEntityColor::kByLayer};
  double m_identifierHeight = 0.24;
  ZaString m_excludeCharacters;
  ZaDbObjectId m_arrowStartSymbol;
  ZaDbObjectId m_arrowEndSymbol;
  ZaCmColor m_arrowSymbolColor{ZaCmEntityColor::kByLayer};
  double m_arrowSymbolSize = 0.24;
  double m_arrowExtensionLength = 0.48;
  ZaDb::LineWeight m_planeLineWeight = ZaDb::LineWeight(25);
  ZaCmColor m_planeLineColor{ZaCmEntityColor::kByLayer};
  ZaDbObjectId m_planeLinetype;
  ZaCmColor m_bendLineColor{ZaCmEntityColor::kByLayer};
  ZaDb::LineWeight m_bendLineWeight = ZaDb::LineWeight(50);
  ZaDbObjectId m_bendLinetype;
  double m_bendLineLength = 0.24;
  double m_endLineLength = 0.24;
  ZaDbObjectId m_labelTextStyle;
  ZaCmColor m_labelTextColor{ZaCmEntityColor::kByLayer};
  double m_labelTextHeight = 0.24;
  double m_labelOffset = 0.75;
  std::int32_t m_labelAttachment = 1;
  std::int32_t m_labelAlignment = 1;
  ZaString m_labelPattern;
  ZaString m_hatchPattern{ZaDbFileLiterals::ViewStyle::kHatchPattern};
  ZaCmColor m_hatchColor{ZaCmEntityColor::kByLayer};
  ZaCmColor m_hatchBackgroundColor{ZaCmEntityColor::kNone};
  double m_hatchScale = 1.0;
  ZaArray<double> m_hatchAngles;
  ZaCmTransparency m_hatchTransparency;
  bool m_reserved1 = false;  // kept as read
  bool m_reserved2 = false;  // kept as read
  std::int32_t m_viewIdentifierPosition = 3;
  double m_viewIdentifierOffset = 0.18;
  std::int32_t m_arrowPosition = 1;
  double m_endLineOvershoot = 0.0;
};

/// A section view style. Its DXF groups after the base part, in outline:
///   100 "AcDbSectionViewStyle" / 70 0 / 71 0 / 90 flags / 71 1 / ... /
///   71 4 / 62 hatch colour / 62 background / 300 "ANSI31" / 40 scale /
///   90 transparency / 290 / 290 / 90 n / 40 angle (n times)
/// with a section marker 71 0 to 4 before each group of properties;
/// colours are left out of R2000 files. Setters store any value (only the
/// exclude characters are checked) and set the recompute marker.
class ZaDbSectionViewStyle : public ZaDbModelDocViewStyle {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSectionViewStyle);
  ZaDbSectionViewStyle();

  enum IdentifierPosition : std::int32_t {
    kEndCuttingPlane = 0, kAboveDirectionArrowLine = 1, kAboveDirectionArrowSymbol = 2, kStartDirectionArrow = 3,
    kEndDirectionArrow = 4
  };
  enum ArrowDirection : std::int32_t { kTowardsCuttingPlane = 0, kAwayFromCuttingPlane = 1 };
  /// The switches of the flags word.
  enum Flags : std::int32_t {
    kContinuousLabeling = 0x01, kShowArrowheads = 0x02, kShowViewLabel = 0x04, kShowAllPlaneLines = 0x08,
    kShowAllBendIdentifiers = 0x10, kShowEndAndBendLines = 0x20, kShowHatching = 0x40
  };

  ZaDbObjectId identifierStyleId() const;
  ZaResult setIdentifierStyleId(const ZaDbObjectId& id);
  ZaCmColor identifierColor() const;
  ZaResult setIdentifierColor(const ZaCmColor& color);
  double identifierHeight() const;
  ZaResult setIdentifierHeight(double height);
  ZaString identifierExcludeCharacters() const;
  /// eInvalidInput, nothing stored, when an item between commas is more
  /// than one character once trimmed.
  ZaResult setIdentifierExcludeCharacters(const ZaString& list);
  ZaDbObjectId arrowStartSymbolId() const;
  ZaResult setArrowStartSymbolId(const ZaDbObjectId& id);
  ZaDbObjectId arrowEndSymbolId() const;
  ZaResult setArrowEndSymbolId(const ZaDbObjectId& id);
  ZaCmColor arrowSymbolColor() const;
  ZaResult setArrowSymbolColor(const ZaCmColor& color);
  double arrowSymbolSize() const;
  ZaResult setArrowSymbolSize(double size);
  double arrowSymbolExtensionLength() const;
  ZaResult setArrowSymbolExtensionLength(double length);
  ZaDb::LineWeight planeLineWeight() const;
  ZaResult setPlaneLineWeight(ZaDb::LineWeight weight);
  ZaCmColor planeLineColor() const;
  ZaResult setPlaneLineColor(const ZaCmColor& color);
  ZaDbObjectId planeLineTypeId() const;
  ZaResult setPlaneLineTypeId(const ZaDbObjectId& id);
  ZaCmColor bendLineColor() const;
  ZaResult setBendLineColor(const ZaCmColor& color);
  ZaDb::LineWeight bendLineWeight() const;
  ZaResult setBendLineWeight(ZaDb::LineWeight weight);
  ZaDbObjectId bendLineTypeId() const;
  ZaResult setBendLineTypeId(const ZaDbObjectId& id);
  double bendLineLength() const;
  ZaResult setBendLineLength(double length);
  double endLineLength() const;
  ZaResult setEndLineLength(double length);
  ZaDbObjectId viewLabelTextStyleId() const override;
  ZaResult setViewLabelTextStyleId(const ZaDbObjectId& id);
  ZaCmColor viewLabelTextColor() const override;
  ZaResult setViewLabelTextColor(const ZaCmColor& color);
  double viewLabelTextHeight() const override;
  ZaResult setViewLabelTextHeight(double height);
  double viewLabelOffset() const override;
  ZaResult setViewLabelOffset(double offset);
  AttachmentPoint viewLabelAttachment() const override;
  ZaResult setViewLabelAttachment(AttachmentPoint attachment);
  TextAlignment viewLabelAlignment() const override;
  ZaResult setViewLabelAlignment(TextAlignment alignment);
  ZaString viewLabelPattern() const override;
  /// ZaError(eNotImplementedYet) for a field.
  ZaString getViewLabelPattern(ZaDbField* field = nullptr) const;
  ZaResult setViewLabelPattern(const ZaString& pattern, const ZaDbField* field = nullptr);
  ZaString hatchPattern() const;
  ZaResult setHatchPattern(const ZaString& pattern);
  ZaCmColor hatchColor() const;
  ZaResult setHatchColor(const ZaCmColor& color);
  ZaCmColor hatchBackgroundColor() const;
  ZaResult setHatchBackgroundColor(const ZaCmColor& color);
  double hatchScale() const;
  ZaResult setHatchScale(double scale);
  const ZaArray<double>& hatchAngles() const;
  ZaResult setHatchAngles(const ZaArray<double>& angles);
  ZaCmTransparency hatchTransparency() const;
  ZaResult setHatchTransparency(const ZaCmTransparency& transparency);
  IdentifierPosition viewIdentifierPosition() const;
  ZaResult setViewIdentifierPosition(IdentifierPosition position);
  double viewIdentifierOffset() const;
  ZaResult setViewIdentifierOffset(double offset);
  ArrowDirection arrowPosition() const;
  ZaResult setArrowPosition(ArrowDirection direction);
  double endLineOvershoot() const;
  ZaResult setEndLineOvershoot(double overshoot);

  bool isContinuousLabeling() const { return flag(kContinuousLabeling); }
  ZaResult setContinuousLabeling(bool on) { return setFlag(kContinuousLabeling, on); }
  bool showArrowheads() const { return flag(kShowArrowheads); }
  ZaResult setShowArrowheads(bool on) { return setFlag(kShowArrowheads, on); }
  bool showViewLabel() const { return flag(kShowViewLabel); }
  ZaResult setShowViewLabel(bool on) { return setFlag(kShowViewLabel, on); }
  bool showAllPlaneLines() const { return flag(kShowAllPlaneLines); }
  ZaResult setShowAllPlaneLines(bool on) { return setFlag(kShowAllPlaneLines, on); }
  bool showAllBendIndentifiers() const { return flag(kShowAllBendIdentifiers); }
  ZaResult setShowAllBendIndentifiers(bool on) { return setFlag(kShowAllBendIdentifiers, on); }
  bool showEndAndBendLines() const { return flag(kShowEndAndBendLines); }
  ZaResult setShowEndAndBendLines(bool on) { return setFlag(kShowEndAndBendLines, on); }
  bool showHatching() const { return flag(kShowHatching); }
  ZaResult setShowHatching(bool on) { return setFlag(kShowHatching, on); }

  ZaDbObjectId postViewStyleToDb(ZaDbDatabase* db, const ZaString& name) override;
  /// The id in CVIEWSECTIONSTYLE when valid or not asked to create; else
  /// the standard style of the dictionary (made when missing), which
  /// becomes current.
  static ZaDbObjectId defaultSectionViewStyle(ZaDbDatabase* db, bool createIfNotFound);

  /// Cloned alone into another drawing, the style goes into that drawing's
  /// style dictionary.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSectionViewStyleImpl* sectionImpl() const {
    return static_cast<ZaDbSectionViewStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  bool flag(std::int32_t bit) const;
  ZaResult setFlag(std::int32_t bit, bool on);
};
