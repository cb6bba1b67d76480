// The root services' units formatter: fixed, database-independent forms of
// distances and angles, and the parser of colour texts such as "BYLAYER",
// "RGB:255,128,0" or "RED".
#pragma once

#include "database/root/ZaCmColorBaseImpl.h"
#include "runtime/units/ZaUnitsFormatter.h"

/// Database-independent units formatter; the drawing database's formatter
/// derives from it. Created counted by its pseudo-constructor.
class ZaDbBaseUnitsFormatter : public ZaUnitsFormatter {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseUnitsFormatter);

  /// Throws ZaError(eNotImplementedYet).
  ZaString formatCmColor(const ZaCmColorBase& value) const override;
  /// A new true colour filled by unformatTo with kByColor; errors of the
  /// parse pass through.
  ZaSharedPtr<ZaCmColorBase> unformatCmColor(const ZaString& value) const override;
  /// Decimal with four digits: 2.5 gives "2.5000".
  ZaString formatLinear(double value) const override;
  double unformatLinear(const ZaString& string) const override;
  /// Decimal degrees without digits after the point.
  ZaString formatAngle(double value) const override;
  double unformatAngle(const ZaString& string) const override;

  /// Parses a colour text into `color`; method 0 accepts every form, a
  /// specific method only its own and answers false for others. Malformed
  /// numbers throw ZaError(eInvalidInput).
  static bool unformatTo(const ZaString& string, ZaCmColorBase& color, int colorMethod);
};
