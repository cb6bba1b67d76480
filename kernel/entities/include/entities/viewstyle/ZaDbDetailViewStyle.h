// The detail view style: how a detail symbol draws its boundary,
// identifier, arrows and leader, and how the detail view draws its label,
// border and connection line. Kept in the "ACAD_DETAILVIEWSTYLE"
// dictionary; CVIEWDETAILSTYLE names the current one.
#pragma once

#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"
#include "entities/viewstyle/ZaDbModelDocViewStyle.h"

class ZaDbDetailViewStyleImpl : public ZaDbModelDocViewStyleImpl {
 public:
  /// The base defaults, then the detail properties by MEASUREMENT.
  void setDefault(ZaDbObject* object, ZaDbDatabase* db) override;
  void dwgInDetail(ZaDbDwgFiler* filer);
  void dwgOutDetail(ZaDbDwgFiler* filer) const;
  /// The groups after the subclass marker in their one order:
  /// eMakeMeProxy at the first deviation.
  ZaResult dxfInDetail(ZaDbDxfFiler* filer);
  void dxfOutDetail(ZaDbDxfFiler* filer) const;

  std::int32_t m_detailFlags = 3;  // bit 1: show the view label
  ZaDbObjectId m_identifierStyle;
  ZaCmColor m_identifierColor{ZaCmEntityColor::kByLayer};
  double m_identifierHeight = 0.24;
  ZaDbObjectId m_arrowSymbol;
  ZaCmColor m_arrowSymbolColor{ZaCmEntityColor::kByLayer};
  double m_arrowSymbolSize = 0.24;
  ZaString m_reservedText;  // kept as read
  double m_identifierOffset = 0.36;
  std::int32_t m_identifierPlacement = 3;
  ZaDbObjectId m_boundaryLinetype;
  ZaDb::LineWeight m_boundaryLineWeight = ZaDb::LineWeight(25);
  ZaCmColor m_boundaryColor{ZaCmEntityColor::kByLayer};
  ZaDbObjectId m_labelTextStyle;
  ZaCmColor m_labelTextColor{ZaCmEntityColor::kByLayer};
  double m_labelTextHeight = 0.24;
  std::int32_t m_labelAttachment = 1;
  double m_labelOffset = 0.75;
  std::int32_t m_labelAlignment = 1;
  ZaString m_labelPattern;
  ZaDbObjectId m_connectionLinetype;
  ZaDb::LineWeight m_connectionLineWeight = ZaDb::LineWeight(25);
  ZaCmColor m_connectionColor{ZaCmEntityColor::kByLayer};
  ZaDbObjectId m_borderLinetype;
  ZaDb::LineWeight m_borderLineWeight = ZaDb::LineWeight(25);
  ZaCmColor m_borderColor{ZaCmEntityColor::kByLayer};
  std::int32_t m_modelEdge = 0;
};

/// A detail view style. Its DXF groups after the base part, in outline:
///   100 "AcDbDetailViewStyle" / 70 0 / 71 0 / 90 flags / 71 1 /
///   340 identifier style / 62 colour / 40 height / ... / 71 4 / ...
///   280 model edge
/// with a section marker 71 0 to 4 before each group of properties;
/// colours are left out of R2000 files. Setters store any value and set
/// the recompute marker.
class ZaDbDetailViewStyle : public ZaDbModelDocViewStyle {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDetailViewStyle);
  ZaDbDetailViewStyle();

  enum IdentifierPlacement : std::int32_t {
    kOutsideBoundary = 0, kOutsideBoundaryWithLeader = 1, kOnBoundary = 2, kOnBoundaryWithLeader = 3
  };
  enum ModelEdge : std::int32_t { kSmooth = 0, kSmoothWithBorder = 1, kSmoothWithConnectionLine = 2, kJagged = 3 };

  ZaDbObjectId identifierStyleId() const;
  ZaResult setIdentifierStyleId(const ZaDbObjectId& id);
  ZaCmColor identifierColor() const;
  ZaResult setIdentifierColor(const ZaCmColor& color);
  double identifierHeight() const;
  ZaResult setIdentifierHeight(double height);
  double identifierOffset() const;
  ZaResult setIdentifierOffset(double offset);
  IdentifierPlacement identifierPlacement() const;
  ZaResult setIdentifierPlacement(IdentifierPlacement placement);
  ZaDbObjectId arrowSymbolId() const;
  ZaResult setArrowSymbolId(const ZaDbObjectId& id);
  ZaCmColor arrowSymbolColor() const;
  ZaResult setArrowSymbolColor(const ZaCmColor& color);
  double arrowSymbolSize() const;
  ZaResult setArrowSymbolSize(double size);
  /// Bit 1 of the identifier placement: the two placements on the boundary.
  bool showArrows() const;
  ZaResult setShowArrows(bool on);
  ZaDb::LineWeight boundaryLineWeight() const;
  ZaResult setBoundaryLineWeight(ZaDb::LineWeight weight);
  ZaCmColor boundaryLineColor() const;
  ZaResult setBoundaryLineColor(const ZaCmColor& color);
  ZaDbObjectId boundaryLineTypeId() const;
  ZaResult setBoundaryLineTypeId(const ZaDbObjectId& id);
  ZaDb::LineWeight connectionLineWeight() const;
  ZaResult setConnectionLineWeight(ZaDb::LineWeight weight);
  ZaCmColor connectionLineColor() const;
  ZaResult setConnectionLineColor(const ZaCmColor& color);
  ZaDbObjectId connectionLineTypeId() const;
  ZaResult setConnectionLineTypeId(const ZaDbObjectId& id);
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
  /// Bit 1 of the flags.
  bool showViewLabel() const;
  ZaResult setShowViewLabel(bool on);
  ModelEdge modelEdge() const;
  ZaResult setModelEdge(ModelEdge edge);
  ZaDb::LineWeight borderLineWeight() const;
  ZaResult setBorderLineWeight(ZaDb::LineWeight weight);
  ZaCmColor borderLineColor() const;
  ZaResult setBorderLineColor(const ZaCmColor& color);
  ZaDbObjectId borderLineTypeId() const;
  ZaResult setBorderLineTypeId(const ZaDbObjectId& id);

  ZaDbObjectId postViewStyleToDb(ZaDbDatabase* db, const ZaString& name) override;
  /// The id in CVIEWDETAILSTYLE when valid or not asked to create; else
  /// the standard style of the dictionary (made when missing), which
  /// becomes current.
  static ZaDbObjectId defaultDetailViewStyle(ZaDbDatabase* db, bool createIfNotFound);

  /// Cloned alone into another drawing, the style goes into that drawing's
  /// style dictionary.
  ZaSmartPtr<ZaDbObject> subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbDetailViewStyleImpl* detailImpl() const {
    return static_cast<ZaDbDetailViewStyleImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
