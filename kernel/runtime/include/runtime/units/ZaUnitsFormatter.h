// The units formatter: distances, areas and angles to display text and
// back in the unit styles of drawings, and the abstract colour/length/angle
// formatter that the databases implement from their own unit settings.
#pragma once

#include <atomic>

#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaSharedPtr.h"
#include "runtime/text/ZaString.h"

class ZaCmColorBase;

/// Abstract formatter of colours, lengths and angles; the databases derive
/// from it and fill the unit settings. Its static routines do the work from
/// explicit settings. Lengths are drawing units (inches for the feet-and-inches
/// styles); angles are radians. Formatting never fails: a value a style
/// cannot show is written in scientific form. Parsing throws
/// ZaError(eInvalidInput) for any text it does not accept.
class ZaUnitsFormatter : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaUnitsFormatter);

  /// Linear unit styles, numbered as stored in drawings.
  enum LUnits { kScientific = 1, kDecimal = 2, kEngineering = 3, kArchitectural = 4, kFractional = 5 };
  /// Angular unit styles; every value outside 1..4 is decimal degrees.
  enum AUnits { kDegrees = 0, kDegMinSec = 1, kGrads = 2, kRadians = 3, kSurveyors = 4 };

  virtual ZaString formatCmColor(const ZaCmColorBase& value) const = 0;
  virtual ZaSharedPtr<ZaCmColorBase> unformatCmColor(const ZaString& value) const = 0;
  virtual ZaString formatLinear(double value) const = 0;
  virtual double unformatLinear(const ZaString& string) const = 0;
  virtual ZaString formatAngle(double value) const = 0;
  virtual double unformatAngle(const ZaString& string) const = 0;

  /// A length in style `units` (`LUnits`). `precision`: decimals, or for the
  /// architectural and fractional styles the power of two of the smallest
  /// fraction (capped at 30). `zeroFlags`: value & 3 feet/inches zero
  /// suppression, 4 no leading zero, 8 no trailing zeros. `inputForm` other
  /// than 0 writes text as it would be typed. Null or empty separators mean
  /// none. `round` rounds decimals to the precision first.
  static ZaString formatL(double value, int units, int precision, int zeroFlags, int inputForm,
                          const wchar_t* decSep = nullptr, const wchar_t* thSep = nullptr, bool round = true);
  /// An area in square drawing units; the feet-and-inches styles give
  /// "<in> sq. in. (<ft> sq. ft.)".
  static ZaString formatArea(double value, int units, int precision, int zeroFlags, int inputForm,
                             const wchar_t* decSep = nullptr, const wchar_t* thSep = nullptr);
  /// The length formatter; `area` makes a foot 144 units instead of 12.
  static ZaString _formatL(double value, bool area, int units, int precision, int zeroFlags, int inputForm,
                           const wchar_t* decSep, const wchar_t* thSep, bool round);
  /// An angle in radians in style `units` (`AUnits`), normalised into one turn.
  /// `zeroFlags` 0..3 mean 1 no leading, 2 no trailing zeros (shifted to the
  /// length flags' bits); larger values are the length flags themselves.
  static ZaString formatA(double value, int units, int precision, int zeroFlags, int inputForm,
                          const wchar_t* decSep = nullptr);
  /// As formatA without normalising.
  static ZaString formatA_unnorm(double value, int units, int precision, int zeroFlags, int inputForm,
                                 const wchar_t* decSep = nullptr);
  /// The angle formatter over a fraction of a full turn.
  static ZaString _formatA(double turns, int units, int precision, int zeroFlags, int inputForm,
                           const wchar_t* decSep);

  /// Parses a length ("12", "1'-6 1/2\"", "2 3/4", "1e3"); throws
  /// ZaError(eInvalidInput) on any text it does not accept or whose value is
  /// not finite.
  static double unformatL(const ZaString& string);
  /// Parses an angle into radians in [0, 2π); throws ZaError(eInvalidInput).
  static double unformatA(const ZaString& string);
  /// Parses an angle into radians without normalising ("-45", "N45dE",
  /// "100g", "1.5r", "45d30'"); `strict` refuses minutes or seconds after a
  /// part written with a point. Throws ZaError(eInvalidInput).
  static double unformatA_unnorm(const ZaString& string, bool strict);

  /// Rounds `value` half away from zero to `precision` decimals; precisions
  /// outside 0..15 count as the nearest bound.
  static void roundValue(double& value, int precision);
  /// Feet/inches zero suppression, two-bit code: 0 suppresses both, 1 shows
  /// both, 2 shows zero feet only, 3 shows zero inches only.
  static bool isZeroFeetSuppressed(int zeroFlags);
  static bool isZeroInchesSuppressed(int zeroFlags);
  /// Feet/inches zero suppression, independent bits 1 (feet) and 2 (inches).
  static bool isZeroFeetSuppressed2(int zeroFlags);
  static bool isZeroInchesSuppressed2(int zeroFlags);
};

/// The process-wide switch between the two encodings of the feet/inches
/// zero-suppression bits. The field formatter switches to the independent
/// bits around its own calls; other threads formatting feet and inches at the
/// same time see its setting.
class UnitsProcessingHelper {
 public:
  enum FeetInchesProcessing { kTwoBitCode = 0, kIndependentBits = 1 };
  /// Stores kIndependentBits for mode 1 and kTwoBitCode for anything else.
  static void setFeetInchesProcessing(int mode);
  static FeetInchesProcessing getFeetInchesProcessing();

 private:
  static std::atomic<FeetInchesProcessing> m_type;
};

/// The routines under the units formatter's static members. The parsing
/// routines move a cursor over a zero-terminated text and throw
/// ZaError(eInvalidInput) where they find no valid input.
class ZaUnitsFormatterTool {
 public:
  /// |value| as fixed-point text with `precision` decimals, the zero flags 4
  /// and 8 applied, the separators put in, and "-" before negative values.
  static ZaString formatDecimal(double value, int precision, int zeroFlags, const wchar_t* decSep,
                                const wchar_t* thSep);
  /// True when `value` shows as zero at `precision` decimals.
  static bool isZero(double value, int precision);
  /// Feet and fractional inches, with the sign; see formatL.
  static ZaString formatArchitectural(bool negative, int feet, int inches, int numerator, int denominator,
                                      int zeroFlags, int inputForm);
  /// Splits `value` into a whole part and a reduced fraction of 2^precision
  /// parts (precision clamped to 0..30).
  static void fraction(double value, int& whole, int& numerator, int& denominator, int precision);
  /// Splits degrees into degrees, minutes and seconds at the resolution of
  /// `denominator(precision)`.
  static void decomp(double degrees, double& d, double& m, double& s, int precision);
  /// Degree text: "45d" (precision 0), "45d30'" (1, 2), "45d30'15\"" (3 and
  /// above, with precision - 4 decimals of seconds).
  static ZaString format(double d, double m, double s, int precision);
  /// Parts per degree of the degree split: 1, 60, 3600, then × 10 per step.
  static double denominator(int precision);
  /// base^n (1 for n <= 0).
  static double base_denominator(int n, double base);
  /// 10^n.
  static double linear_denominator(int n);
  /// True for "0" to "9" only.
  static bool digit(wchar_t c);
  /// Skips one "+", then a "-", answering whether the "-" was there.
  static bool negative(const wchar_t*& cursor);
  /// One or more digits; throws ZaError(eInvalidInput) when there is none.
  static double integer(const wchar_t*& cursor);
  /// An unsigned decimal number with optional point and exponent; throws
  /// ZaError(eInvalidInput) when it holds no digit. The flags report a point
  /// and an exponent letter.
  static double number(const wchar_t*& cursor, bool* hadPoint = nullptr, bool* hadExponent = nullptr);
  /// Degrees, minutes and seconds ("45d30'15\"") or a bare number, in
  /// degrees; throws ZaError(eInvalidInput) for parts out of order, repeated
  /// or mixed with a bare number, or for no number at all.
  static double angle(const wchar_t*& cursor, bool strict);
  /// An optional sign followed by digits only, within [min, max]; anything
  /// else throws ZaError(eInvalidInput).
  static int toInt(const ZaString& text, int min, int max);
};
