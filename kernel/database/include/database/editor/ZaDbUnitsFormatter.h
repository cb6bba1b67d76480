// The units formatter of a drawing: lengths and angles by LUNITS, LUPREC,
// DIMZIN, UNITMODE, AUNITS, AUPREC and DIMAZIN, points as comma-separated
// lengths, colours as keywords, "RGB:" triples or indices, user angles by
// ANGBASE and ANGDIR, and the current UCS. Each database owns one
// (`zaDbFormatter`).
#pragma once

#include "database/object/ZaCmColor.h"
#include "database/root/ZaDbBaseUnitsFormatter.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"

class ZaDbDatabase;
class ZaResBuf;

class ZaDbUnitsFormatter : public ZaDbBaseUnitsFormatter {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnitsFormatter);
  virtual double toUserAngle(double value) const = 0;
  virtual double fromUserAngle(double value) const = 0;
  virtual ZaString formatPoint(const ZaGePoint3d& point) const = 0;
  virtual ZaGePoint3d unformatPoint(const ZaString& text) const = 0;
  virtual ZaGePoint3d toUCS(const ZaGePoint3d& world) const = 0;
  virtual ZaGePoint3d fromUCS(const ZaGePoint3d& user) const = 0;
  virtual void UCS2WCS(ZaGeMatrix3d& matrix) const = 0;

  /// "BYLAYER", "BYBLOCK", "RGB:r,g,b", the index, "NONE"; other methods
  /// give the empty string.
  static ZaString formatColor(const ZaCmColor& color);
  /// The inverse, quotes trimmed and case ignored; also "." (none), colour
  /// names and "r,g,b". ZaError(eInvalidInput) for anything else.
  static ZaCmColor unformatColor(const ZaString& text);
};

/// The formatter bound to one database (none: the defaults of decimal
/// lengths with four places and whole degrees).
class ZaDbUnitsFormatterImpl : public ZaDbUnitsFormatter {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnitsFormatterImpl);
  void setDatabase(ZaDbDatabase* db) { m_db = db; }

  ZaString formatCmColor(const ZaCmColorBase& value) const override;
  ZaSharedPtr<ZaCmColorBase> unformatCmColor(const ZaString& value) const override;
  ZaString formatLinear(double value) const override;
  double unformatLinear(const ZaString& string) const override;
  /// As passed: ANGBASE and ANGDIR are not applied.
  ZaString formatAngle(double value) const override;
  /// Radians in [0, 2pi); a bare number is in the units of AUNITS.
  double unformatAngle(const ZaString& string) const override;
  double toUserAngle(double value) const override;
  double fromUserAngle(double value) const override;
  ZaString formatPoint(const ZaGePoint3d& point) const override;
  /// Up to three comma-separated lengths; missing ones are 0.
  ZaGePoint3d unformatPoint(const ZaString& text) const override;
  ZaGePoint3d toUCS(const ZaGePoint3d& world) const override;
  ZaGePoint3d fromUCS(const ZaGePoint3d& user) const override;
  /// The model UCS with TILEMODE on or in a floating viewport, else the
  /// paper one.
  void UCS2WCS(ZaGeMatrix3d& matrix) const override;

 private:
  ZaDbDatabase* m_db = nullptr;
};

/// The formatter of `db`, made and bound on first use; it lives as long as
/// the database.
ZaDbUnitsFormatter& zaDbFormatter(ZaDbDatabase* db);
/// A system-variable value as text by its type code, with the settings of
/// `db`.
ZaString ZaAutoFormatVariable(ZaDbDatabase* db, const ZaResBuf* value);
