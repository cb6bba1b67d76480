// Fill descriptors handed to drawing with the sub-entity traits: the plain
// fill, hatch patterns (families of parallel lines, chained) and the fill
// hatch that also caches the evaluated strokes of a hatch entity.
#pragma once

#include <cstdint>

#include "runtime/gi/GiPlainGeometry.h"
#include "runtime/rx/RxClass.h"
#include "runtime/base/ZaArray.h"
#include "runtime/base/ZaBasicArrays.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/base/ZaResult.h"
#include "runtime/base/ZaSharedPtr.h"

class ZaByteReader;
class ZaGeShellData;  // geometry library; held only through a shared pointer

/// One family of parallel pattern lines: angle, base point, offset between
/// lines and dash lengths (an empty dash array is a continuous line).
struct ZaHatchPatternLine {
  double m_dLineAngle = 0.0;
  ZaGiPlainPoint2d m_basePoint;
  ZaGiPlainVector2d m_patternOffset;
  ZaDoubleArray m_dashes;
};
using ZaHatchPattern = ZaArray<ZaHatchPatternLine>;
using ZaGiPoint2dArray = ZaArray<ZaGiPlainPoint2d, ZaMemoryAllocator<ZaGiPlainPoint2d>>;

/// The base fill: one value, the deviation.
///
/// Fills serialize to a compact byte record of raw little-endian values. A
/// plain fill with deviation 0.5 becomes
///   00                        marker, always 0
///   00 00 00 00 00 00 E0 3F   deviation (binary64)
/// Readers check every field against the end of the buffer.
class ZaGiFill : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGiFill);

  double deviation() const { return m_dDeviation; }
  void setDeviation(double deviation) { m_dDeviation = deviation; }

  /// Copies the deviation; throws ZaError(eNotApplicable) when `other` is
  /// not a fill, leaving this one unchanged.
  void copyFrom(const ZaRxObject* other) override;
  /// Same run-time class and deviations within 1e-10.
  virtual bool operator==(const ZaGiFill& other) const;
  virtual bool operator!=(const ZaGiFill& other) const { return !(*this == other); }
  /// Appends the byte record to `bytes`.
  virtual void saveBytes(ZaUInt8Array& bytes) const;
  /// Reads a record at `cursor` (never past `end`) and leaves the cursor
  /// behind it. Throws ZaError(eInvalidInput) for a damaged record and
  /// ZaError(eEndOfFile) for one cut short; fields of the record may have
  /// changed then.
  virtual void loadBytes(const std::uint8_t*& cursor, const std::uint8_t* end);

 protected:
  static void pushDbl(ZaUInt8Array& bytes, double value);
  static void pushInt(ZaUInt8Array& bytes, std::uint32_t value);
  static void pushByte(ZaUInt8Array& bytes, std::uint8_t value);
  /// Throws ZaError(eEndOfFile) when a read of `reader` ran past the end.
  static void requireRead(const ZaByteReader& reader);
  /// The marker byte and deviation; a marker other than 0 throws eInvalidInput.
  void loadFillRecord(ZaByteReader& reader);
  void saveFillRecord(ZaUInt8Array& bytes) const;
  bool fillEqual(const ZaGiFill& other) const;

  double m_dDeviation = 0.0;
};

/// A fill drawn as families of parallel pattern lines with its own colour,
/// lineweight, transparency, scale and flags. A hatch pattern may hold a next
/// pattern drawn with it; the chain never loops (setNextPattern refuses a
/// link that would close one), so every walk along it ends.
///
/// Its byte record (version 4) is: version, flags, scale, lineweight, colour,
/// transparency alpha, next-pattern flag, line count, the lines (5 doubles,
/// dash count, dashes), the fill record, then the next pattern's own record.
class ZaGiHatchPattern : public ZaGiFill {
 public:
  ZA_DECLARE_MEMBERS(ZaGiHatchPattern);

  ZaGiHatchPattern();
  /// Releases the chain iteratively, so a long chain cannot exhaust the stack.
  ~ZaGiHatchPattern() override;

  const ZaHatchPattern& hatchPatternLines() const { return m_aPatternLines; }
  void setHatchPatternLines(const ZaHatchPattern& lines) { m_aPatternLines = lines; }
  double patternScale() const { return m_dPatternScale; }
  void setPatternScale(double scale) { m_dPatternScale = scale; }
  std::int32_t lineWeight() const { return m_nLineWeight; }
  void setLineWeight(std::int32_t lineWeight) { m_nLineWeight = lineWeight; }
  const ZaCmEntityColor& color() const { return m_color; }
  void setColor(const ZaCmEntityColor& color) { m_color = color; }
  /// The packed transparency word: method in the top byte, alpha in the low.
  std::uint32_t transparency() const { return m_transparency; }
  void setTransparency(std::uint32_t transparency) { m_transparency = transparency; }
  std::uint32_t flags() const { return m_nFlags; }
  void setFlags(std::uint32_t flags) { m_nFlags = flags; }
  ZaGiHatchPattern* nextPattern() const { return m_pNextPattern.get(); }
  /// Holds `next` (null clears). Returns false and changes nothing when
  /// `next` is this pattern or leads back to it, which would close a loop.
  bool setNextPattern(ZaGiHatchPattern* next);

  /// Copies the source's chain deep (when it has one), then its colour,
  /// lineweight, flags, scale, transparency, lines (shared) and deviation.
  /// Throws ZaError(eNotApplicable) for a source that is not a hatch
  /// pattern, eNotInitializedYet when the class is not registered; the
  /// target is unchanged then.
  void copyFrom(const ZaRxObject* other) override;
  bool operator==(const ZaGiFill& other) const override;
  bool operator!=(const ZaGiFill& other) const override { return !(*this == other); }
  void saveBytes(ZaUInt8Array& bytes) const override;
  /// Reads versions 1 to 4; another version throws eInvalidInput before
  /// anything else is read. See ZaGiFill::loadBytes for the other failures.
  void loadBytes(const std::uint8_t*& cursor, const std::uint8_t* end) override;

 protected:
  struct Pending;
  void copyOwnFrom(const ZaGiHatchPattern& source);
  bool ownEqual(const ZaGiHatchPattern& other) const;
  void saveOwnRecord(ZaUInt8Array& bytes) const;
  bool loadOwnRecord(ZaByteReader& reader, Pending& pending);
  void loadLines(ZaByteReader& reader);
  void loadChain(ZaByteReader& reader);

  ZaHatchPattern m_aPatternLines;
  double m_dPatternScale = 1.0;
  std::int32_t m_nLineWeight = -1;
  ZaCmEntityColor m_color{ZaCmEntityColor::kNone};
  std::uint32_t m_transparency = 0x020000FF;
  ZaSmartPtr<ZaGiHatchPattern> m_pNextPattern;
  std::uint32_t m_nFlags = 0;
};

/// A hatch pattern that also carries the evaluation parameters of a hatch
/// entity and the cache of its evaluated result (stroke segments or a
/// shell), so that a hatch is stroked once and redrawn from the cache. Only
/// the hatch-pattern part is ever serialized. Geometry values are kept as
/// plain doubles in the geometry layout (see GiPlainGeometry.h); the island
/// style is kept as its 32-bit value.
class ZaGiFillHatch : public ZaGiHatchPattern {
 public:
  ZA_DECLARE_MEMBERS(ZaGiFillHatch);

  /// Evaluation state; 0 until the drawing code sets another value.
  enum EvaluateEnum : std::int32_t {};

  double deviation() const { return m_dHatchDeviation; }
  double viewRotation() const { return m_dViewRotation; }
  double elevation() const { return m_dElevation; }
  std::uint32_t hatchDensity() const { return m_nHatchDensity; }
  std::uint32_t pointLimit() const { return m_nPointLimit; }
  std::uint32_t maxDrawPoints() const { return m_nMaxDrawPoints; }
  std::int16_t smoothHatch() const { return m_nSmoothHatch; }
  bool isSolidFill() const { return m_bSolidFill; }
  bool isHatchTooDense() const { return m_bHatchTooDense; }
  bool isGradientFill() const { return m_bGradientFill; }
  bool isDrawCache() const { return m_bDrawCache; }
  bool isMPolygon() const { return m_bMPolygon; }
  bool isDBRO() const { return m_bDBRO; }
  ZaResult getResult() const { return m_result; }
  void setResult(ZaResult result) { m_result = result; }
  EvaluateEnum getEvaluateData() const { return m_evaluateData; }
  void setEvaluateData(EvaluateEnum data) { m_evaluateData = data; }
  ZaUInt32Array getLoopsFlags() const { return m_aLoopsFlags; }
  void setLoopsFlags(const ZaUInt32Array& flags) { m_aLoopsFlags = flags; }
  ZaUInt32Array getLoopsMarker() const { return m_aLoopsMarker; }
  void setLoopsMarker(const ZaUInt32Array& marker) { m_aLoopsMarker = marker; }
  std::int32_t getStyle() const { return m_style; }
  const ZaGiPlainExtents3d& getExtents() const { return m_extents; }
  void setExtents(const ZaGiPlainExtents3d& extents) { m_extents = extents; }
  const ZaGiPlainTol& getTolerance() const { return m_tol; }
  void setTolerance(const ZaGiPlainTol& tol) { m_tol = tol; }
  void getPoints(ZaGiPoint2dArray& startPoints, ZaGiPoint2dArray& endPoints) const;
  void setPoints(const ZaGiPoint2dArray& startPoints, const ZaGiPoint2dArray& endPoints);
  /// The held shell with one more count (null when none).
  ZaSharedPtr<ZaGeShellData> getShellData() const { return m_pShellData; }
  /// Shares `shell`, dropping this hatch's count on the one held before; the
  /// same shell changes nothing.
  void setShellData(const ZaSharedPtr<ZaGeShellData>& shell);
  /// The hatch entity's own pattern lines (separate from the inherited ones).
  ZaHatchPattern& patternLines() { return m_aOwnPatternLines; }
  void setHatchTooDense(bool on) { m_bHatchTooDense = on; }
  void setDrawCache(bool on) { m_bDrawCache = on; }
  /// True with stroke segments; else, for a solid or too dense hatch, when
  /// a shell is held; else false.
  bool hasCache() const;

  /// Stores each argument in its field (arrays shared); the draw-cache
  /// flag, result, evaluation state, extents, tolerance, points, shell and
  /// hatch-pattern fields stay as they are.
  void set(double deviation, double viewRotation, double elevation, std::uint32_t hatchDensity,
           std::uint32_t pointLimit, std::uint32_t maxDrawPoints, std::int16_t smoothHatch,
           bool hatchTooDense, bool solidFill, bool gradientFill, bool mPolygon, bool dbro,
           const ZaUInt32Array& loopsFlags, const ZaUInt32Array& loopsMarker,
           std::int32_t islandStyle, const ZaHatchPattern& patternLines);

  /// Copies parameters, flags, loops, result, style, own lines, extents,
  /// tolerance, the extra arrays and points, then the hatch-pattern part;
  /// never the shell or the evaluation state. Throws ZaError(eNotApplicable)
  /// for a source that is not a fill hatch, leaving this one unchanged.
  void copyFrom(const ZaRxObject* other) override;
  /// Any two fill hatches compare equal: only the run-time class is compared.
  bool operator==(const ZaGiFill& other) const override;
  bool operator!=(const ZaGiFill& other) const override { return !(*this == other); }

 private:
  ZaSharedPtr<ZaGeShellData> m_pShellData;
  ZaUInt32Array m_aLoopsFlags;
  ZaUInt32Array m_aLoopsMarker;
  ZaGiPoint2dArray m_aStartPoints;
  ZaGiPoint2dArray m_aEndPoints;
  ZaUInt8Array m_aExtra1;
  ZaUInt8Array m_aExtra2;
  ZaHatchPattern m_aOwnPatternLines;
  ZaGiPlainExtents3d m_extents;
  ZaGiPlainTol m_tol;
  std::int32_t m_style = 0;
  ZaResult m_result = eInvalidInput;
  EvaluateEnum m_evaluateData{};
  double m_dHatchDeviation = 0.0;
  double m_dViewRotation = 0.0;
  double m_dElevation = 0.0;
  std::uint32_t m_nHatchDensity = 0;
  std::uint32_t m_nPointLimit = 0;
  std::uint32_t m_nMaxDrawPoints = 0;
  std::int16_t m_nSmoothHatch = 0;
  bool m_bHatchTooDense = false;
  bool m_bSolidFill = false;
  bool m_bGradientFill = false;
  bool m_bDrawCache = false;
  bool m_bMPolygon = false;
  bool m_bDBRO = false;
};
