// The per-scale data of annotative MText (placement, box and columns under
// one annotation scale) and of attributes (the text's values, with the
// embedded MText's data for a multiline attribute).
#pragma once

#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbTextObjectContextData.h"

/// A complete layout record and column record of the MText; only the
/// placement, the box sizes and the column values are filed.
class ZaDbMTextObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  ZaMTextRendererData m_render;
  ZaColumnsData m_columns;
};

/// An MText's values under one annotation scale. Getters need read access,
/// setters write access.
class ZaDbMTextObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextObjectContextData);
  ZaDbMTextObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbMTextObjectContextDataImpl) {}
  /// New data filled from `mtext` as copyFrom does it, without context.
  static ZaSmartPtr<ZaDbMTextObjectContextData> getMTextAnnoScaleDefaultContextData(const ZaDbMText* mtext);

  ZaGePoint3d location() const;
  void setLocation(const ZaGePoint3d& p);
  ZaGeVector3d direction() const;
  /// Stored as given, not normalised.
  void setDirection(const ZaGeVector3d& v);
  ZaGeVector3d normal() const;
  /// Stored as a unit vector; ZaError(eInvalidInput) for a zero vector.
  void setNormal(const ZaGeVector3d& v);
  double actualHeight() const;
  void setActualHeight(double v);
  double actualWidth() const;
  void setActualWidth(double v);
  double definedHeight() const;
  void setDefinedHeight(double v);
  double definedWidth() const;
  void setDefinedWidth(double v);
  ZaDbMText::AttachmentPoint attachment() const;
  /// Stored in 8 bits without a range test.
  void setAttachment(ZaDbMText::AttachmentPoint a);
  /// The attachment's column and row (left and top outside 1 to 9).
  ZaDb::TextHorzMode horizontalMode() const;
  ZaDb::TextVertMode verticalMode() const;
  /// Move the attachment within its row or column; ZaError(eNotApplicable)
  /// for a mode other than left, centre, right (top, middle, bottom).
  void setHorizontalMode(ZaDb::TextHorzMode mode);
  void setVerticalMode(ZaDb::TextVertMode mode);

  ZaDbMText::ColumnType columnType() const;
  void setColumnType(ZaDbMText::ColumnType type);
  int columnCount() const;
  /// 0 to 100 (else ZaError(eInvalidInput), nothing changed); the heights
  /// follow the count, new ones 0.
  void setColumnCount(int count);
  double columnGutter() const;
  void setColumnGutter(double v);
  double columnWidth() const;
  void setColumnWidth(double v);
  bool columnAutoHeight() const;
  void setColumnAutoHeight(bool v);
  bool columnFlowReversed() const;
  void setColumnFlowReversed(bool v);
  /// ZaError(eInvalidIndex) outside the stored heights.
  double columnHeight(int index) const;
  void setColumnHeight(int index, double height);

  /// The whole record of the implementation (for layouts at this scale).
  const ZaMTextRendererData& renderData() const;
  const ZaColumnsData& columnsData() const;

  /// From data of this class: its DWG record; from an MText: its whole
  /// layout and column records; from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Heights of dynamic columns without auto height are made as many as
  /// the columns (missing ones the defined height).
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 private:
  ZaDbMTextObjectContextDataImpl* mtextDataImpl() const {
    return static_cast<ZaDbMTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

/// The text data and, for a multiline attribute, the MText data it owns.
class ZaDbMTextAttributeObjectContextDataImpl : public ZaDbTextObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;
  /// Binds the embedded data to this data's context; the alignment point
  /// takes the embedded location's x and y.
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  using ZaDbTextObjectContextDataImpl::composeForLoad;

  ZaSmartPtr<ZaDbMTextObjectContextData> m_mtextData;
};

/// An attribute's (or attribute definition's) values under one scale.
class ZaDbMTextAttributeObjectContextData : public ZaDbTextObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMTextAttributeObjectContextData);
  ZaDbMTextAttributeObjectContextData();
  /// Null for a single-line attribute; no access check.
  virtual ZaSmartPtr<ZaDbMTextObjectContextData> getMTextObjectContextData() const;
  virtual void setMTextObjectContextData(ZaDbMTextObjectContextData* data);
  /// This data's context and the embedded data's.
  void setContext(const ZaDbObjectContext& context) override;

  /// From data of this class: its DWG record; from an attribute or a
  /// definition: the text values and the MText's data when multiline.
  void copyFrom(const ZaRxObject* source) override;
  /// The text groups, 290 and the embedded data as an embedded object.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 private:
  ZaDbMTextAttributeObjectContextDataImpl* attrDataImpl() const {
    return static_cast<ZaDbMTextAttributeObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
