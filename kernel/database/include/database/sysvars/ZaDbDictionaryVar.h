// The dictionary variable: one drawing setting kept as text (with a schema
// number) in the variable dictionary of the named-objects dictionary, under
// the variable's name. It carries settings without a header field, and
// newer header variables through files of older versions.
#pragma once

#include "database/object/ZaDbObject.h"
#include "database/objects/ZaDbFields.h"

class ZaGePoint2d;
class ZaGePoint3d;

/// Record of a dictionary variable: schema 0 and an empty text when new.
class ZaDbDictionaryVarImpl : public ZaDbObjectImpl {
 public:
  std::int16_t m_schema = 0;
  ZaString m_value;

  /// The fields, in the same order for DWG and DXF.
  template <class Self, class V>
  static void fields(Self& r, V& v) {
    v.i16Byte(ZaDbFieldDecl{"schema", 280}, r.m_schema);
    v.string(ZaDbFieldDecl{"value", 1}, r.m_value);
  }
};

/// Reading needs read access, setting write access (errors of the object
/// base otherwise).
class ZaDbDictionaryVar : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDictionaryVar);
  ZaDbDictionaryVar() : ZaDbObject(new ZaDbDictionaryVarImpl) {}

  std::int16_t getSchema() const;
  void setSchema(std::int16_t schema);
  ZaString value() const;
  void setValue(const ZaString& value);
  /// A text literal is stored as written (without this overload it would
  /// convert to bool).
  void setValue(const wchar_t* value);

  /// The text read as a number or point; false (the argument untouched)
  /// for an empty text. Integers read as wcstol does, reals and the
  /// coordinates of points (one separator character between them) as
  /// zaStrToD; a point is true only when every coordinate was read.
  bool valueAs(int& value) const;
  bool valueAs(bool& value) const;
  bool valueAs(double& value) const;
  bool valueAs(ZaGePoint2d& value) const;
  bool valueAs(ZaGePoint3d& value) const;
  /// Stores "%d", "1"/"0", six decimals, or coordinates joined by ";". A
  /// magnitude of 1e100 or more is refused with ZaError_InvalidSysvarValue
  /// naming the variable (ZaError(eInvalidInput) without a database).
  void setValue(int value);
  void setValue(bool value);
  void setValue(double value);
  void setValue(const ZaGePoint2d& value);
  void setValue(const ZaGePoint3d& value);

  /// The schema's low 8 bits, then the text.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Subclass "DictionaryVariables", 280 schema, 1 text (both always
  /// written); other groups are passed over on reading.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbDictionaryVarImpl* varImpl() const {
    return static_cast<ZaDbDictionaryVarImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};

class ZaDbDatabase;
/// The dictionary variable `name` of the drawing's variable dictionary,
/// opened in `mode`; null when the drawing has no such variable (or the
/// entry is of another class or does not open).
ZaSmartPtr<ZaDbDictionaryVar> zaDbGetDictionaryVar(const ZaDbDatabase* db, const ZaString& name,
                                                   ZaDb::OpenMode mode = ZaDb::kForRead);
