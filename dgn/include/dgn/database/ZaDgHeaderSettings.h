// The settings of the design-file header as one table: each row names a
// setting's getter and setter, how its value is stored and where in the
// 10,312-byte field block. The header element expands the table into its
// accessors; the value types the accessors pass live here too.
//
// Bytes to values: a field block with 0x01 0x0A 0x00 0x66 at offset 5496
// (the solar time word 0x66000A01) reads as day 1, hour 10, minute 0,
// month 6, daylight saving and current time on, PM off.
#pragma once

#include <cstdint>

#include "geometry/basics/ZaGePoint3d.h"
#include "runtime/text/ZaString.h"

namespace ZaDg {
/// The design centre unit kinds, stored in 16 bits; only 0 to 20 are valid.
enum ZaDgDesignCenterUnits : std::uint16_t { kDesignCenterUnitsFirst = 0, kDesignCenterUnitsLast = 20 };
}  // namespace ZaDg

/// The active line style's modifiers, scale, shift and widths.
class ZaDgLineStyleInfo {
 public:
  // Rows of the settings table pass this class by const reference, so a caller may hand in a
  // derived object. The virtual destructor keeps deletion through a base pointer well defined.
  virtual ~ZaDgLineStyleInfo() = default;
  // The getters are virtual because storing a style calls them on the object given, so an override
  // decides what reaches the block. Reading a style back returns this base class by value, so
  // nothing of a derived class comes back.
  virtual std::uint32_t getModifiers() const { return m_modifiers; }
  virtual void setModifiers(std::uint32_t modifiers) { m_modifiers = modifiers; }
  // This scale lives inside the line style record, at 220 + 20 = 240 in the block. The header's
  // getLineStyleScale reads a different double at 272, and setting one does not change the other.
  virtual double getScale() const { return m_scale; }
  virtual void setScale(double scale) { m_scale = scale; }
  virtual double getShift() const { return m_shift; }
  virtual void setShift(double shift) { m_shift = shift; }
  virtual double getStartWidth() const { return m_startWidth; }
  virtual void setStartWidth(double width) { m_startWidth = width; }
  virtual double getEndWidth() const { return m_endWidth; }
  virtual void setEndWidth(double width) { m_endWidth = width; }

 private:
  // A default object holds zeros throughout, also for the scale. Storing it unchanged therefore
  // writes a scale of 0, not 1, so fill in the scale before passing a new object to setLineStyle.
  std::uint32_t m_modifiers = 0;
  double m_scale = 0.0, m_shift = 0.0, m_startWidth = 0.0, m_endWidth = 0.0;
};

/// A light's colour and intensity scale.
struct ZaDgLightColor {
  // The components are plain doubles with no range check or clamping. The intensity survives a
  // round trip only through the four-double storage kind; with the three-double kind it comes back
  // as 0 whatever was set.
  double red = 0.0, green = 0.0, blue = 0.0, intensity = 0.0;
};

/// A geographic angle as degrees, minutes and seconds.
struct ZaAngleCoordinate {
  // Only the degrees carry a sign. With degrees -10, minutes 30 and seconds 0, toDegrees gives -10
  // + 0.5 = -9.5.
  std::int16_t degrees = 0;
  // Both are unsigned bytes and nothing limits them to 59. As an example, 40 degrees, 30 minutes
  // and 36 seconds give 40 + 0.5 + 0.01 = 40.51.
  std::uint8_t minutes = 0, seconds = 0;
  /// Minutes and seconds add to the degrees also when those are negative.
  double toDegrees() const { return degrees + minutes / 60.0 + seconds / 3600.0; }
};

/// How a setting is stored: each kind reads its value from the bytes at the
/// setting's offset and writes it back there. Little-endian throughout.
namespace ZaDgHeaderStore {
// The result is always 64 bits wide, and the caller narrows it to the type it wants. For instance
// the bytes 01 0A 00 66 read with a count of 4 give 0x66000A01. No block length is passed, so the
// caller must make sure that the offset plus the count stays inside the field block.
std::uint64_t readLE(const std::uint8_t* at, unsigned bytes);
// The count decides how many bytes of the block change, not the size of the value, so it must
// match the width of the stored field. A count that is too large would run into the next setting.
void writeLE(std::uint8_t* at, std::uint64_t value, unsigned bytes);
/// As the file filer reads doubles: not finite, subnormal or -0 give 0.
double readDouble(const std::uint8_t* at);
// A set followed by a get does not return every double: a NaN, an infinity, a subnormal or -0
// given to a setter comes back as 0, because the reading side replaces them.
void writeDouble(std::uint8_t* at, double value);

/// An integer (or enumeration) field of its own width.
template <class T>
struct Plain {
  using Value = T;
  using Param = T;
  // The width of T is the width of the field, so the type in a table row is part of the file
  // layout. Changing a row from 16 to 32 bits at offset 12 would also take in the lock flags at
  // offset 14.
  static T get(const std::uint8_t* at) { return T(readLE(at, sizeof(T))); }
  // Going through 64 bits is harmless for negative values: -1 as a 32-bit integer becomes all one
  // bits, and the four low bytes written are FF FF FF FF, which read back as -1.
  static void set(std::uint8_t* at, T value) { writeLE(at, std::uint64_t(value), sizeof(T)); }
};

// Doubles need their own version because the general one would convert the stored bits as an
// integer number. The value 1.0 is stored as 0x3FF0000000000000 and would come out as about
// 4.6e18. The specialization has to be declared before anything uses Plain<double>, so keep it
// ahead of the code that expands the table.
template <>
struct Plain<double> {
  using Value = double;
  using Param = double;
  // Getters of double settings inherit the cleaning of readDouble, so a 0 may mean a stored 0 or
  // bits that are not a usable number. The bytes in the block are not corrected by reading them.
  static double get(const std::uint8_t* at) { return readDouble(at); }
  static void set(std::uint8_t* at, double value) { writeDouble(at, value); }
};

/// A 16-bit value kept in a 32-bit field, zero-extended.
struct Widened16 {
  using Value = std::uint16_t;
  using Param = std::uint16_t;
  // All four bytes are read but the cast keeps the low 16 bits, so a stored 0x00010002 reads as 2.
  static std::uint16_t get(const std::uint8_t* at) { return std::uint16_t(readLE(at, 4)); }
  // Writing four bytes clears the upper half of the field. Using the plain 16-bit kind here would
  // leave old upper bytes in place.
  static void set(std::uint8_t* at, std::uint16_t value) { writeLE(at, value, 4); }
};

/// `Width` bits from bit `Shift` of a packed word; the setter changes only
/// those bits and keeps the argument's low `Width` bits.
template <class Word, unsigned Shift, unsigned Width, class T>
struct BitRun {
  using Value = T;
  using Param = T;
  // Widths 1, 4 and 8 give masks 0x1, 0xF and 0xFF. The 64-bit one keeps the shift from
  // overflowing an int. Width must stay below 64, and Shift + Width must not exceed the bits of
  // Word, or part of the run would fall outside the bytes that are written.
  static constexpr std::uint64_t kMask = (std::uint64_t(1) << Width) - 1;
  // The run is moved down to bit 0 before masking, so the mask is independent of Shift. For the
  // hour in 0x66000A01, shifting right by 8 gives 0x66000A, and the mask 0xFF leaves 0x0A, which
  // is 10.
  static T get(const std::uint8_t* at) { return T((readLE(at, sizeof(Word)) >> Shift) & kMask); }
  // This is a read, change and write of the whole word, since several settings share it. Writing
  // only the new value would reset the neighbouring flags and numbers.
  static void set(std::uint8_t* at, T value) {
    // The old run is cleared first, because OR alone could only add bits. Setting month 12 in
    // 0x66000A01 first gives 0x60000A01, and the next step makes it 0x6C000A01, with both flags,
    // the hour and the day untouched.
    const std::uint64_t word = readLE(at, sizeof(Word)) & ~(kMask << Shift);
    // Masking the argument keeps an oversized value out of the bits above the run. A month of 18
    // (0x12) is stored as 2; without the mask its bit 4 would land on bit 28, the PM flag. The
    // shift binds tighter than the OR, so the masked value is moved into place before it is
    // merged.
    writeLE(at, word | (std::uint64_t(value) & kMask) << Shift, sizeof(Word));
  }
};
// Bit counts from 0, the lowest, up to 15. Five flags share the word at 5480, so switching on bit
// 0 in 0x0082 gives 0x0083 and keeps bits 1 and 7. The one-argument alias also matters for the
// table: the preprocessor splits macro arguments at commas even inside angle brackets, so a BitRun
// with its four arguments could not be written directly in a row.
template <unsigned Bit>
using Flag16 = BitRun<std::uint16_t, Bit, 1, bool>;
// These flags sit above the four month bits, at 28, 29 and 30. The top byte 0x66 is 0110 0110 in
// binary, so bits 30 and 29 are on, bit 28 is off, and the low four bits give month 6.
template <unsigned Bit>
using SolarFlag = BitRun<std::uint32_t, Bit, 1, bool>;
// Day, hour and minute each take a whole byte, at shifts 0, 8 and 16. Nothing checks the calendar
// or the clock: an hour of 25 is stored and read back as 25.
template <unsigned Shift>
using SolarByte = BitRun<std::uint32_t, Shift, 8, std::uint8_t>;
using SolarMonth = BitRun<std::uint32_t, 24, 4, std::uint8_t>;

/// Three doubles.
struct Point3d {
  using Value = ZaGePoint3d;
  using Param = const ZaGePoint3d&;
  // The value takes 24 bytes from the offset. That is why the low point at 144 is followed by the
  // high point at 168; a new row after a point must leave the same room.
  static ZaGePoint3d get(const std::uint8_t* at);
  // All three coordinates are replaced together. To change one of them, get the point, alter it
  // and set it again.
  static void set(std::uint8_t* at, const ZaGePoint3d& point);
};

/// Red, green, blue and intensity, four doubles.
struct LightColor {
  using Value = ZaDgLightColor;
  using Param = const ZaDgLightColor&;
  // Four doubles take 32 bytes, which is the spacing of the solar, ambient and flash rows at 5560,
  // 5592 and 5624. The near depth density follows directly at 5656.
  static ZaDgLightColor get(const std::uint8_t* at);
  // The intensity is written along with the colour, so a caller who only wants another colour must
  // first read the current value and keep its intensity.
  static void set(std::uint8_t* at, const ZaDgLightColor& color);
};

/// Red, green and blue only: the intensity reads 0 and is not stored.
struct RgbColor {
  using Value = ZaDgLightColor;
  using Param = const ZaDgLightColor&;
  // The haze colour at 5680 has room for three doubles only, as the shadow tolerance starts at
  // 5680 + 24 = 5704. Reading it with the four-double kind would return that tolerance as an
  // intensity.
  static ZaDgLightColor get(const std::uint8_t* at);
  // Leaving out the intensity protects the setting next door: a fourth double written from 5680
  // would overwrite the shadow tolerance. An intensity set by the caller is dropped without an
  // error.
  static void set(std::uint8_t* at, const ZaDgLightColor& color);
};

/// Degrees (int16), minutes and seconds (uint8 each).
struct AngleCoordinate {
  using Value = ZaAngleCoordinate;
  using Param = const ZaAngleCoordinate&;
  // The value takes four bytes, so latitude at 5488, longitude at 5492 and the solar time at 5496
  // lie side by side. The bytes 28 00 1E 24 read as 40 degrees, 30 minutes and 36 seconds.
  static ZaAngleCoordinate get(const std::uint8_t* at);
  // The three parts are stored as they are, not as a decimal angle, so a caller with decimal
  // degrees has to split them first. toDegrees covers only the other direction.
  static void set(std::uint8_t* at, const ZaAngleCoordinate& angle);
};

/// 512 16-bit code units: the text up to the first zero unit. The setter
/// stores at most 511 characters and a zero unit; the units after it stay.
struct WideName {
  // The field covers 512 * 2 = 1024 bytes. The active cell at 720 therefore ends where the
  // terminator cell begins, at 1744, and that one ends at 2768, where its scale is stored.
  // Changing this number would move names over their neighbours.
  static constexpr unsigned kUnits = 512;
  using Value = ZaString;
  using Param = const ZaString&;
  // Units behind the first zero unit are not part of the value, so leftovers of an earlier, longer
  // name do not show in the text.
  static ZaString get(const std::uint8_t* at);
  // Text beyond 511 characters is cut without an error, so what is read back can be shorter than
  // what was set. Because old units stay behind the zero, two headers with equal names can still
  // differ in their bytes; compare the text, not the block.
  static void set(std::uint8_t* at, const ZaString& text);
};

/// 256 bytes of narrow text, at most 255 of them text, then a zero byte.
struct NarrowName {
  // The background file name starts at 6160 and its 256 bytes end right before the tool settings
  // record at 6416, so the field has no room to grow.
  static constexpr unsigned kBytes = 256;
  using Value = ZaString;
  using Param = const ZaString&;
  // The text is narrow in the block and becomes a ZaString here, unlike the cell names, which are
  // kept as 16-bit units.
  static ZaString get(const std::uint8_t* at);
  // The limit counts stored bytes, and the zero byte needs one of the 256. A longer file name is
  // shortened, so a path near the limit may not come back whole.
  static void set(std::uint8_t* at, const ZaString& text);
};

/// The active line style: modifiers at 0, scale, shift, start and end width
/// as doubles at 20, 28, 36 and 44. The setter asks the given object
/// through its virtual getters.
struct LineStyle {
  using Value = ZaDgLineStyleInfo;
  using Param = const ZaDgLineStyleInfo&;
  // The record spans 52 bytes: the end width at 44 takes up to byte 51, and 220 + 52 = 272 is
  // where the separate line style scale begins. Bytes 4 to 19 belong to none of the five values,
  // so the returned object says nothing about them.
  static ZaDgLineStyleInfo get(const std::uint8_t* at);
  // Here the object's overrides take effect, so a derived style may compute its values at the
  // moment it is stored. Later changes to that object do not reach the header until it is set
  // again.
  static void set(std::uint8_t* at, const ZaDgLineStyleInfo& style);
};

/// A 16-bit design centre unit kind; a stored value past 20 reads as 0.
struct DesignCenterUnits {
  using Value = ZaDg::ZaDgDesignCenterUnits;
  using Param = ZaDg::ZaDgDesignCenterUnits;
  // The check keeps callers from receiving an enumerator outside the valid range: 20 reads as 20,
  // while 21 reads as 0. The block keeps the 21, so the raw bytes and the getter can disagree.
  static ZaDg::ZaDgDesignCenterUnits get(const std::uint8_t* at);
  // The setter does not apply the limit. A value past 20 forced into the enumeration is written as
  // it is, and the getter then reports 0.
  static void set(std::uint8_t* at, ZaDg::ZaDgDesignCenterUnits value) { writeLE(at, value, 2); }
};
}  // namespace ZaDgHeaderStore

/// Marks the accessor pairs that are ordinary member functions.
#define ZA_DG_NONVIRTUAL

// The table, in the order of the accessors: X(virtual or not, getter,
// setter, storage kind, block offset). The solar time parts stand apart
// because their getters come as one run before their setters.
#define ZA_DG_HEADER_SETTINGS_FIRST(X)                                                             \
  X(virtual, getMajorVersion, setMajorVersion, Plain<std::uint32_t>, 0)                            \
  X(virtual, getMinorVersion, setMinorVersion, Plain<std::uint32_t>, 4)                            \
  X(virtual, getControl, setControl, Plain<std::uint32_t>, 8)                                      \
  X(virtual, getControl1Flags, setCntrll, Plain<std::uint16_t>, 12)                                \
  X(virtual, getLockFlags, setFbfdcn, Plain<std::uint16_t>, 14)                                    \
  X(virtual, getExtLockFlags, setExt_locks, Plain<std::uint32_t>, 16)                              \
  X(virtual, getExtLock2Flags, setExt_locks2, Plain<std::uint32_t>, 20)                            \
  X(virtual, getActAngle, setActAngle, Plain<double>, 56)                                          \
  X(virtual, getAnglernd, setAnglernd, Plain<double>, 64)                                          \
  X(virtual, getXActScale, setXActScale, Plain<double>, 72)                                        \
  X(virtual, getYActScale, setYActScale, Plain<double>, 80)                                        \
  X(virtual, getZActScale, setZActScale, Plain<double>, 88)                                        \
  X(virtual, getRoundScale, setRoundScale, Plain<double>, 96)                                      \
  X(virtual, getAzimuth, setAzimuth, Plain<double>, 104)                                           \
  X(virtual, getLow, setLow, Point3d, 144)                                                         \
  X(virtual, getHigh, setHigh, Point3d, 168)                                                       \
  X(virtual, getActiveLevelEntryId, setActiveLevelEntryId, Plain<std::uint32_t>, 192)              \
  X(virtual, getActiveLineStyleEntryId, setActiveLineStyleEntryId, Plain<std::int32_t>, 196)       \
  X(virtual, getActiveLineWeight, setActiveLineWeight, Plain<std::uint32_t>, 200)                  \
  X(virtual, getActiveColorIndex, setActiveColorIndex, Plain<std::uint32_t>, 204)                  \
  X(virtual, getFillColorIndex, setFillColorIndex, Plain<std::uint32_t>, 208)                      \
  X(virtual, getActiveProps, setActiveProps, Plain<std::uint16_t>, 212)                            \
  X(virtual, getLineStyle, setLineStyle, LineStyle, 220)                                           \
  X(virtual, getLineStyleScale, setLineStyleScale, Plain<double>, 272)                             \
  X(virtual, getMultiLineFlags, setMultiLineFlags, Plain<std::uint16_t>, 280)                      \
  X(virtual, getTextStyleEntryId, setTextStyleEntryId, Plain<std::uint32_t>, 504)                  \
  X(virtual, getTextScaleLock, setTextScaleLock, Plain<std::uint16_t>, 508)                        \
  X(virtual, getActiveViewGroupId, setActiveViewGroupId, Plain<std::uint64_t>, 552)                \
  X(virtual, getActiveModelIndex, setActiveModelIndex, Plain<std::uint32_t>, 560)                  \
  X(virtual, getAngleFormat, setAngleFormat, Plain<std::uint16_t>, 564)                            \
  X(virtual, getAngleReadoutPrec, setAngleReadoutPrec, Plain<std::uint16_t>, 566)                  \
  X(virtual, getTentativeMode, setTentativeMode, Plain<std::uint16_t>, 568)                        \
  X(virtual, getTentativeSubMode, setTentativeSubMode, Plain<std::uint16_t>, 570)                  \
  X(virtual, getKeyPointDividend, setKeyPointDividend, Plain<std::uint16_t>, 572)                  \
  X(virtual, getDefaultSnapMode, setDefaultSnapMode, Plain<std::uint16_t>, 574)                    \
  X(virtual, getSystemClass, setSystemClass, Plain<std::uint16_t>, 576)                            \
  X(virtual, getDMRSFlag, setDMRSFlag, Plain<std::uint8_t>, 578)                                   \
  X(virtual, getAngleReadoutDirectionMode, setAngleReadoutDirectionMode, Widened16, 704)           \
  X(virtual, getAngleReadoutBaseAngle, setAngleReadoutBaseAngle, Plain<double>, 712)               \
  X(virtual, getAngleReadoutClockwiseFlag, setAngleReadoutClockwiseFlag, Flag16<0>, 710)           \
  X(virtual, getDMRSLinkageGenerationMode, setDMRSLinkageGenerationMode, Plain<std::uint16_t>, 580) \
  X(virtual, getAutoDimFlags, setAutoDimFlags, Plain<std::uint16_t>, 584)                          \
  X(virtual, getAssocLockMask, setAssocLockMask, Plain<std::uint16_t>, 586)                        \
  X(virtual, getActiveCell, setActiveCell, WideName, 720)                                          \
  X(virtual, getActiveTermCell, setActiveTermCell, WideName, 1744)                                 \
  X(virtual, getActiveTermScale, setActiveTermScale, Plain<double>, 2768)                          \
  X(virtual, getActivePatternCell, setActivePatternCell, WideName, 2776)                           \
  X(virtual, getActivePatternScale, setActivePatternScale, Plain<double>, 3800)                    \
  X(virtual, getActivePatternAngle, setActivePatternAngle, Plain<double>, 3808)                    \
  X(virtual, getActivePatternAngle2, setActivePatternAngle2, Plain<double>, 3816)                  \
  X(virtual, getActivePatternRowSpacing, setActivePatternRowSpacing, Plain<double>, 3824)          \
  X(virtual, getActivePatternColumnSpacing, setActivePatternColumnSpacing, Plain<double>, 3832)    \
  X(virtual, getPatternTolerance, setPatternTolerance, Plain<double>, 3840)                        \
  X(virtual, getActivePointType, setActivePointType, Plain<std::uint32_t>, 3848)                   \
  X(virtual, getActivePointSymbol, setActivePointSymbol, Plain<std::uint16_t>, 3852)               \
  X(virtual, getActivePointCell, setActivePointCell, WideName, 3854)                               \
  X(virtual, getAreaPatternAngle, setAreaPatternAngle, Plain<double>, 4880)                        \
  X(virtual, getAreaPatternRowSpacing, setAreaPatternRowSpacing, Plain<double>, 4888)              \
  X(virtual, getAreaPatternColumnSpacing, setAreaPatternColumnSpacing, Plain<double>, 4896)        \
  X(virtual, getReservedCell, setReservedCell, Plain<double>, 4904)                                \
  X(virtual, getZRange2dLow, setZRange2dLow, Plain<double>, 5008)                                  \
  X(virtual, getZRange2dHigh, setZRange2dHigh, Plain<double>, 5016)                                \
  X(virtual, getStreamDelta, setStreamDelta, Plain<double>, 5024)                                  \
  X(virtual, getStreamTolerance, setStreamTolerance, Plain<double>, 5032)                          \
  X(virtual, getAngleTolerance, setAngleTolerance, Plain<double>, 5040)                            \
  X(virtual, getAreaTolerance, setAreaTolerance, Plain<double>, 5048)                              \
  X(virtual, getHighlightColorIndex, setHighlightColorIndex, Plain<std::uint32_t>, 5080)           \
  X(virtual, getXorColorIndex, setXorColorIndex, Plain<std::uint32_t>, 5084)                       \
  X(virtual, getAxisLockAngle, setAxisLockAngle, Plain<double>, 5088)                              \
  X(virtual, getAxisLockOrigin, setAxisLockOrigin, Plain<double>, 5096)                            \
  X(virtual, getChamfer_dist1, setChamfer_dist1, Plain<double>, 5104)                              \
  X(virtual, getChamfer_dist2, setChamfer_dist2, Plain<double>, 5112)                              \
  X(virtual, getAutochain_tolerance, setAutochain_tolerance, Plain<double>, 5120)                  \
  X(virtual, getConsline_distance, setConsline_distance, Plain<double>, 5128)                      \
  X(virtual, getArc_radius, setArc_radius, Plain<double>, 5136)                                    \
  X(virtual, getArc_length, setArc_length, Plain<double>, 5144)                                    \
  X(virtual, getCone_radius1, setCone_radius1, Plain<double>, 5152)                                \
  X(virtual, getCone_radius2, setCone_radius2, Plain<double>, 5160)                                \
  X(virtual, getPolygon_radius, setPolygon_radius, Plain<double>, 5168)                            \
  X(virtual, getSurrev_angle, setSurrev_angle, Plain<double>, 5176)                                \
  X(virtual, getExtend_distance, setExtend_distance, Plain<double>, 5184)                          \
  X(virtual, getFillet_radius, setFillet_radius, Plain<double>, 5192)                              \
  X(virtual, getCoppar_distance, setCoppar_distance, Plain<double>, 5200)                          \
  X(virtual, getArray_row_distance, setArray_row_distance, Plain<double>, 5208)                    \
  X(virtual, getArray_column_distance, setArray_column_distance, Plain<double>, 5216)              \
  X(virtual, getArray_fillangle, setArray_fillangle, Plain<double>, 5224)                          \
  X(virtual, getPoint_distance, setPoint_distance, Plain<double>, 5232)                            \
  X(virtual, getPolygon_edges, setPolygon_edges, Plain<std::uint16_t>, 5240)                       \
  X(virtual, getPoints_between, setPoints_between, Plain<std::uint16_t>, 5242)                     \
  X(virtual, getArray_numitems, setArray_numitems, Plain<std::uint16_t>, 5244)                     \
  X(virtual, getArray_numrows, setArray_numrows, Plain<std::uint16_t>, 5246)                       \
  X(virtual, getArray_numcols, setArray_numcols, Plain<std::uint16_t>, 5248)                       \
  X(virtual, getArray_rotate, setArray_rotate, Plain<std::uint8_t>, 5250)                          \
  X(virtual, getBspline_order, setBspline_order, Plain<std::uint8_t>, 5251)                        \
  X(virtual, getDisp_attr_type, setDisp_attr_type, Plain<std::uint8_t>, 5252)                      \
  X(ZA_DG_NONVIRTUAL, getAmbientFlag, setAmbientFlag, Flag16<0>, 5480)                             \
  X(ZA_DG_NONVIRTUAL, getFlashbulbFlag, setFlashbulbFlag, Flag16<2>, 5480)                         \
  X(ZA_DG_NONVIRTUAL, getSolarFlag, setSolarFlag, Flag16<1>, 5480)                                 \
  X(ZA_DG_NONVIRTUAL, getSolarShadowsFlag, setSolarShadowsFlag, Flag16<7>, 5480)                   \
  X(ZA_DG_NONVIRTUAL, getSolarShadowResolution, setSolarShadowResolution, Plain<std::uint16_t>, 5484) \
  X(ZA_DG_NONVIRTUAL, getKeepSolarDirectionFlag, setKeepSolarDirectionFlag, Flag16<12>, 5480)      \
  X(virtual, getLatitude, setLatitude, AngleCoordinate, 5488)                                      \
  X(virtual, getLongitude, setLongitude, AngleCoordinate, 5492)                                    \
  X(virtual, getSolarTime, setSolarTime, Plain<std::uint32_t>, 5496)                               \
  X(virtual, getSolarYear, setSolarYear, Plain<std::uint32_t>, 5500)

// All these rows address the word that getSolarTime and setSolarTime handle as a whole, so
// setSolarTime replaces every part at once, while a setter here changes only its own bits.
// Switching the PM flag on in 0x66000A01 gives 0x76000A01, and the hour stays 10. The rows are
// expanded twice, getters first, and their order fixes the order of the virtual functions;
// reordering them breaks callers that are not rebuilt.
#define ZA_DG_HEADER_SOLAR_TIME_PARTS(X)                                            \
  X(virtual, getCurrentTimeFlag, setCurrentTimeFlag, SolarFlag<30>, 5496)           \
  X(virtual, getDaylightSavingsTimeFlag, setDaylightSavingsTimeFlag, SolarFlag<29>, 5496) \
  X(virtual, getPMTimeFlag, setPMTimeFlag, SolarFlag<28>, 5496)                     \
  X(virtual, getMonth, setMonth, SolarMonth, 5496)                                  \
  X(virtual, getMinute, setMinute, SolarByte<16>, 5496)                             \
  X(virtual, getHour, setHour, SolarByte<8>, 5496)                                  \
  X(virtual, getDay, setDay, SolarByte<0>, 5496)

// Rows follow the order of the accessors, not of the offsets, so the jump to 9684 and back to 5896
// is no reason to sort them. No row is checked against the block size or its neighbours: a new one
// must fit its stored width below 10312 and clear of other fields. Do not put a line comment
// inside the list, because the backslash joins the lines first and the comment would swallow the
// remaining rows.
#define ZA_DG_HEADER_SETTINGS_LAST(X)                                                                  \
  X(virtual, getGMTOffset, setGMTOffset, Plain<double>, 5504)                                          \
  X(virtual, getSolarDirection, setSolarDirection, Point3d, 5512)                                      \
  X(virtual, getSolarVectorOverride, setSolarVectorOverride, Point3d, 5536)                            \
  X(virtual, getSolarIntensity, setSolarIntensity, LightColor, 5560)                                   \
  X(virtual, getAmbientIntensity, setAmbientIntensity, LightColor, 5592)                               \
  X(virtual, getFlashIntensity, setFlashIntensity, LightColor, 5624)                                   \
  X(virtual, getNearDepthDensity, setNearDepthDensity, Plain<double>, 5656)                            \
  X(virtual, getFarDepthDensity, setFarDepthDensity, Plain<double>, 5664)                              \
  X(virtual, getNearDepthDistance, setNearDepthDistance, Plain<double>, 5672)                          \
  X(virtual, getHazeColor, setHazeColor, RgbColor, 5680)                                               \
  X(virtual, getShadowTolerance, setShadowTolerance, Plain<double>, 5704)                              \
  X(virtual, getStrokeTolerance, setStrokeTolerance, Plain<double>, 5712)                              \
  X(virtual, getMaxPolygonSize, setMaxPolygonSize, Plain<std::int16_t>, 5720)                          \
  X(virtual, getArcMinimum, setArcMinimum, Plain<std::int16_t>, 5722)                                  \
  X(virtual, getExactHLineAccuracy, setExactHLineAccuracy, Plain<std::uint32_t>, 5724)                 \
  X(virtual, getExactHLineTolerance, setExactHLineTolerance, Plain<double>, 5728)                      \
  X(virtual, getGridOrientation, setGridOrientation, Plain<std::uint32_t>, 9684)                       \
  X(virtual, getSelectionHighlightOverride, setSelectionHighlightOverride, Plain<std::uint32_t>, 5896) \
  X(virtual, getSelectionHighlightColor, setSelectionHighlightColor, Plain<std::uint32_t>, 5900)       \
  X(virtual, getCellFileName, setCellFileName, WideName, 3854)                                         \
  X(virtual, getBackgroundFile, setBackgroundFile, NarrowName, 6160)                                   \
  X(virtual, getDesignCenterUnits, setDesignCenterUnits, DesignCenterUnits, 9692)                      \
  X(virtual, getRootDictionaryId, setRootDictionaryId, Plain<std::uint64_t>, 9592)
