// Annotation scale contexts: the object contexts of annotative objects, a
// name and a ratio of paper units to drawing units, normally bound by id to
// a scale list entry whose name and units they read and write through.
#pragma once

#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbScale.h"

/// An annotation scale context. Unbound and temporary when new (empty
/// name, units 1 and 1). A bound entry that cannot be opened raises the
/// opening error (eWasErased for an erased one).
class ZaDbAnnotationScale : public ZaDbObjectContext {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScale);

  /// The stored name; when empty, the bound entry's name.
  ZaString getName() const override;
  /// Stores the name and renames the bound entry; always eOk.
  ZaResult setName(const ZaString& name) override;
  /// The bound entry's id as an integer; 0 when unbound.
  std::intptr_t uniqueIdentifier() const override;
  ZaString collectionName() const override;

  /// The bound entry's units, else the stored ones.
  virtual double getPaperUnits() const;
  /// A value of 0 or less: eInvalidInput, nothing changes; the bound
  /// entry gets the value too.
  virtual ZaResult setPaperUnits(double units);
  virtual double getDrawingUnits() const;
  virtual ZaResult setDrawingUnits(double units);
  /// The bound entry's scale; else paper over drawing units, or
  /// eArithmeticOverflow (result unchanged) for drawing units near 0.
  virtual ZaResult getScale(double& scale) const;
  /// The stored temporary flag, never the entry's.
  virtual bool getIsTemporaryScale() const;
  virtual bool matchScaleId(std::intptr_t id) const;
  /// From another annotation scale: its whole record (bound to the same
  /// entry); from a scale list entry: its record, unbound; else nothing.
  void copyFrom(const ZaRxObject* source) override;

  ZaDbAnnotationScaleImpl& record() { return m_record; }
  const ZaDbAnnotationScaleImpl& record() const { return m_record; }

 private:
  /// The bound entry opened in `mode`; null when unbound.
  ZaSmartPtr<ZaDbScale> entry(ZaDb::OpenMode mode) const;
  ZaDbAnnotationScaleImpl m_record;
};

/// The same context as views see it; it belongs to the view collection.
class ZaDbAnnotationScaleView : public ZaDbAnnotationScale {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScaleView);
  ZaString collectionName() const override;
};
