// The per-scale data of annotative single-line text: where the text sits,
// how it is aligned and turned under one annotation scale.
#pragma once

#include "database/annotation/ZaDbObjectContextData.h"
#include "entities/text/ZaDbTextEnums.h"
#include "geometry/basics/ZaGePoint2d.h"

/// The code of the next group of a context data's own section; -1 at its
/// end (end of object, extended data, a subclass or embedded-object
/// marker), the group that ends it left unread.
int zaDbContextDataNextGroup(ZaDbDxfFiler* filer);

/// Horizontal mode, rotation, alignment point and position (both in the
/// text's object coordinates) of one annotation scale.
class ZaDbTextObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  std::int16_t m_horizontalMode = 0;
  double m_rotation = 0.0;
  ZaGePoint2d m_alignmentPoint;
  ZaGePoint2d m_position;
};

/// A text's values under one annotation scale. Getters need read access,
/// setters write access; no setter checks its value.
class ZaDbTextObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTextObjectContextData);
  ZaDbTextObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbTextObjectContextDataImpl) {}

  virtual ZaGePoint2d alignmentPointInEcs() const;
  virtual ZaDb::TextHorzMode horizontalMode() const;
  virtual ZaGePoint2d positionInEcs() const;
  virtual double rotation() const;
  virtual void setAlignmentPointInEcs(const ZaGePoint2d& point);
  virtual void setHorizontalMode(ZaDb::TextHorzMode mode);
  virtual void setPositionInEcs(const ZaGePoint2d& point);
  virtual void setRotation(double rotation);
  /// From data of this class: its DWG record; from a text (or an attribute
  /// or attribute definition): the text's own four values; from anything
  /// else: nothing.
  void copyFrom(const ZaRxObject* source) override;

  /// Groups 70 horizontal mode, 50 rotation, 10 position, 11 alignment
  /// point after the scale section.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 protected:
  explicit ZaDbTextObjectContextData(ZaDbTextObjectContextDataImpl* impl) : ZaDbAnnotScaleObjectContextData(impl) {}
  /// Reads one of the four text groups; false for any other code.
  bool dxfInTextGroup(ZaDbDxfFiler* filer, int code);

 private:
  ZaDbTextObjectContextDataImpl* textDataImpl() const {
    return static_cast<ZaDbTextObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
