// The two records every stored DGN element begins with: the 36-byte element
// header and, for graphic elements, the 72-byte display header with its
// integer range; and the in-memory classes that hold them for an element.
#pragma once

#include <cstdint>
#include <memory>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/text/ZaString.h"

class ZaGeMatrix3d;
class ZaGePoint2d;
class ZaGePoint3d;
class ZaGeQuaternion;
class ZaGeVector2d;
class ZaGeVector3d;

namespace Dgn8 {
class Error;
struct BoundingBox;

/// 0 or 1; the setters treat every value other than 1 as false.
using Bool = std::int32_t;

/// The element header record as stored.
struct SElementHeader {
  static constexpr std::uint32_t m_rawDataSize = 36;
  std::int32_t word0 = 0;
  std::int32_t type = 0;
  std::uint16_t flags = 0;
  std::int32_t wordsToFollow = 0;
  std::int32_t attributeOffset = 0;
  std::uint32_t level = 0;
  std::uint64_t elementId = 0;
  double lastModified = 0.0;
};

/// Element header flags.
enum ElementHeaderFlags : std::uint16_t {
  kHdrNonModel = 0x0400,
  kHdrLocked = 0x0800,
  kHdrDisplayHeader = 0x1000,
  kHdrComplex = 0x2000,
  kHdrComplexComponent = 0x4000,
};

/// An integer range: low corner, then the extents, in whole units of
/// resolution. Doubles become coordinates by truncation toward zero; a
/// coordinate that does not fit 64 bits throws ZaError(eArithmeticOverflow)
/// before it changes the range.
struct SIntRange3D {
  std::int64_t lowX = 0, lowY = 0, lowZ = 0;
  std::int64_t extX = 0, extY = 0, extZ = 0;
  /// False when an extent is negative.
  bool validate() const { return extX >= 0 && extY >= 0 && extZ >= 0; }
  /// True when the values a range of this dimension uses are neither the
  /// smallest nor the largest 64-bit integer and its extents are not negative.
  bool checkForOverflow(bool is3d) const;
  /// Throws ZaError(eArithmeticOverflow) for a coordinate (or not-a-number)
  /// that does not fit a signed 64-bit integer.
  static void checkForOverflow(const ZaGePoint3d& point);

  /// The point as the low corner, extents 0.
  void assign(const ZaGePoint3d& point);
  void assign(const ZaGePoint2d& point, double z);
  void assign(const ZaGeVector3d& point);
  void assign(const ZaGeVector2d& point);
  /// Grows the range to hold the point (z 0 for the 2D forms).
  void update(const ZaGePoint3d& point);
  void update(const ZaGePoint2d& point);
  void update(const ZaGeVector3d& point);
  void update(const ZaGeVector2d& point);
  /// Grows the range to hold `other`.
  void merge(const SIntRange3D& other);
  /// The range as doubles: high = low + extent.
  void set_bounding_box(BoundingBox& box) const;

  /// A box from `origin` along the rotated extent: the corners are mapped
  /// as points; with an extent z of exactly 0 only the four corners of the
  /// base.
  void calculate(const ZaGeVector3d& origin, const ZaGePoint3d& extent, const ZaGeMatrix3d& rotation);
  void calculate(const ZaGeVector3d& origin, const ZaGePoint3d& extent, const ZaGeQuaternion& rotation);
  void calculate(const ZaGeVector2d& origin, const ZaGePoint2d& extent, double angle);
  /// A box of `size` centred on `centre`, the corner offsets rotated as
  /// vectors.
  void calculate2(const ZaGePoint3d& centre, const ZaGePoint3d& size, const ZaGeMatrix3d& rotation);
  void calculate2(const ZaGePoint3d& centre, const ZaGePoint3d& size, const ZaGeQuaternion& rotation);
  void calculate2(const ZaGePoint2d& centre, const ZaGePoint2d& size, double angle);
  /// The elliptical arc from angle a to angle b (radii r1 along the rotated
  /// X axis, r2 along its Y axis); a equal to b is the whole ellipse.
  Error calculateArc(const ZaGePoint3d& centre, double r1, double r2, const ZaGeQuaternion& rotation, double a,
                     double b);
  Error calculateEllipse(const ZaGePoint3d& centre, double r1, double r2, const ZaGeQuaternion& rotation);
};

/// A range of doubles: high = low + extent.
struct BoundingBox {
  double lowX = 0, lowY = 0, lowZ = 0, highX = 0, highY = 0, highZ = 0;
  void SetLow(const ZaGePoint3d& low);
  void SetHigh(const ZaGePoint3d& high);
  ZaGePoint3d GetLow() const;
  ZaGePoint3d GetHigh() const;
  /// Low truncated, extent (high - low) truncated, per axis.
  void SetRange3D(SIntRange3D& range) const;
};

/// The display header record as stored.
struct SDisplayHeader {
  static constexpr std::uint32_t m_rawDataSize = 72;
  std::uint32_t graphicsGroup = 0;
  std::int32_t priority = 0;
  std::uint16_t properties = 0;
  std::int16_t spare = 0;
  std::int32_t lineStyle = 0;
  std::uint32_t lineWeight = 1;
  std::uint32_t color = 0;
  SIntRange3D range;
  /// Never filed: true when the range was set in memory, false right after
  /// it was read from a file.
  bool rangeValid = true;
};

/// Properties word bits.
enum ElementProperties : std::uint16_t {
  kPropClassMask = 0x000F,
  kPropInvisible = 0x0080,
  kProp3d = 0x0800,
  kPropViewIndependent = 0x1000,
  kPropNonPlanar = 0x2000,
  kPropNotSnappable = 0x4000,
  kPropHBit = 0x8000,
};

/// The range returned for elements without a display header.
const SIntRange3D& wholeSpaceRange();
/// Reads or writes the 36 bytes in field order.
void readElementHeader(ZaDgRecordReader& in, SElementHeader& h);
void writeElementHeader(ZaDgRecordWriter& out, const SElementHeader& h);
/// Reads or writes the 72 bytes in field order; writing passes the
/// properties word through the 2D/3D filer rule.
void readDisplayHeader(ZaDgRecordReader& in, SDisplayHeader& d);
void writeDisplayHeader(ZaDgRecordWriter& out, const SDisplayHeader& d);
/// Whether a record of type `type`, flags `flags` and a fixed part of
/// `fixedBytes` bytes carries a display header.
bool hasDisplayHeader(std::int32_t type, std::uint16_t flags, std::uint32_t fixedBytes);
}  // namespace Dgn8

/// The element header of one element.
class CDGElmHeader {
 public:
  /// Zeros, with the current DGN time as last modified.
  CDGElmHeader();
  CDGElmHeader(const CDGElmHeader&) = default;
  CDGElmHeader& operator=(const CDGElmHeader&) = default;

  virtual void dgnInFields(ZaDgRecordReader& in);
  virtual void dgnOutFields(ZaDgRecordWriter& out) const;
  virtual Dgn8::Bool GetNonModel() const { return (m_header.flags & Dgn8::kHdrNonModel) ? 1 : 0; }
  virtual Dgn8::Bool GetLocked() const { return (m_header.flags & Dgn8::kHdrLocked) ? 1 : 0; }
  virtual std::uint32_t SetLocked(Dgn8::Bool locked);
  virtual std::uint32_t SetElementDeletedByComplexHeader(Dgn8::Bool) { return 0; }
  virtual Dgn8::Bool GetElementDeletedByComplexHeader() const { return 0; }
  virtual void SetElementUniqueID(std::uint64_t id) { m_header.elementId = id; }
  virtual void SetElementLevelID(std::uint32_t level) { m_header.level = level; }

  Dgn8::Bool IsComplexHeader() const { return (m_header.flags & Dgn8::kHdrComplex) ? 1 : 0; }
  Dgn8::SElementHeader& header() { return m_header; }
  const Dgn8::SElementHeader& header() const { return m_header; }

 protected:
  ~CDGElmHeader() = default;
  Dgn8::SElementHeader m_header;
};

/// The element header with the display header it may own.
class CDGDispHeader : public CDGElmHeader {
 public:
  CDGDispHeader() = default;
  /// Copies deep-copy the display header.
  CDGDispHeader(const CDGDispHeader& other);
  CDGDispHeader& operator=(const CDGDispHeader& other);
  ~CDGDispHeader() = default;

  void dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  virtual std::uint32_t GetColor() const;
  virtual std::uint32_t SetColor(std::uint32_t color);
  virtual std::uint32_t GetGraphicsGroup() const;
  virtual std::uint32_t SetGraphicsGroup(std::uint32_t group);
  virtual std::int32_t GetLineStyle() const;
  virtual std::uint32_t SetLineStyle(std::int32_t style);
  virtual std::uint32_t GetLineWeight() const;
  virtual std::uint32_t SetLineWeight(std::uint32_t weight);
  virtual ZaString GetURL() const { return ZaString(); }
  virtual std::uint32_t SetURL(const ZaString&) { return 3; }
  virtual ZaString GetURLTitle() const { return ZaString(); }
  virtual std::uint32_t SetURLTitle(const ZaString&) { return 3; }
  virtual std::uint32_t GetClass() const;
  virtual const Dgn8::SIntRange3D* GetRange() const;
  virtual std::uint32_t GetBoundingBox(Dgn8::BoundingBox* box) const;
  virtual std::uint16_t GetProperties() const;
  virtual std::uint32_t SetProperties(std::uint16_t properties);

  /// Stores `range` by the rule that keeps a file's range against an
  /// overflowing update; 3 without display header, 5 for a rejected range.
  std::uint32_t SetRange(const Dgn8::SIntRange3D& range, bool check);
  /// Makes (or resets) the display header of a new graphic element.
  std::uint32_t AttachDisplayHeader();
  /// Whether a type-35 record of this fixed size has room for a display
  /// header after its own fields.
  static bool isImplicitDisplayHeader(std::int32_t type, std::uint32_t fixedBytes);

  Dgn8::SDisplayHeader* displayData() { return m_display.get(); }
  const Dgn8::SDisplayHeader* displayData() const { return m_display.get(); }
  void freeDisplayData() { m_display.reset(); }
  /// Whether the 3D bit is to follow the owner the element gets next.
  bool take3dFromOwner() const { return m_take3dFromOwner; }
  void setTake3dFromOwner(bool take) { m_take3dFromOwner = take; }

 private:
  std::unique_ptr<Dgn8::SDisplayHeader> m_display;
  bool m_take3dFromOwner = false;
};

/// The current time in the DGN time base: whole seconds since 1970, times 1000.
double zadgCurrentDgnTime();
