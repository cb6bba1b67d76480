// The abstract units formatter that turns colours, distances and angles
// into text and back.
//
// TODO-INTEGRATION: MINIMAL VERSION until the runtime supplies the units
// formatter: the interface, and decimal-only forms of the distance and
// angle formatters and parsers.
#pragma once

#include "RxClass.h"
#include "ZaSharedPtr.h"

class ZaCmColorBase;

/// Colours, distances and angles to text and back.
class ZaUnitsFormatter : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaUnitsFormatter);
  virtual ZaString formatCmColor(const ZaCmColorBase& value) const = 0;
  virtual ZaSharedPtr<ZaCmColorBase> unformatCmColor(const ZaString& value) const = 0;
  virtual ZaString formatLinear(double value) const = 0;
  virtual double unformatLinear(const ZaString& string) const = 0;
  virtual ZaString formatAngle(double value) const = 0;
  virtual double unformatAngle(const ZaString& string) const = 0;

  /// `value` in decimal notation with `precision` digits after the point
  /// (units format 2 only in this version).
  static ZaString formatL(double value, int lUnits, int precision, int dimzin, int unitMode,
                          const wchar_t* decSep = nullptr, const wchar_t* thSep = nullptr,
                          bool roundToPrecision = true);
  /// A decimal number; throws ZaError(eInvalidInput) for anything else.
  static double unformatL(const ZaString& string);
  /// Radians as decimal degrees with `precision` digits (units 0 only).
  static ZaString formatA(double value, int aUnits, int precision, int dimzin, int unitMode,
                          const wchar_t* decSep = nullptr);
  /// Decimal degrees to radians in [0, 2pi); throws ZaError(eInvalidInput).
  static double unformatA(const ZaString& string);
};
