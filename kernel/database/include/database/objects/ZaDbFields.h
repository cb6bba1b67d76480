// One declaration of a record's fields, walked by every filer that files
// them in the same order: the in-memory and file DWG forms, the DXF form,
// the dump and the round-trip comparer.
//
// A record states its fields once, as a function template over a visitor:
//
//   template <class Self, class V>
//   static void placementFields(Self& r, V& v) {
//     v.point(kPosition, r.m_position);     // {"position", 10}
//     v.scale(kScale, r.m_scale);           // {"scale", 41}: 41, 42, 43
//     v.angle(kRotation, r.m_rotation);     // {"rotation", 50}
//     v.extrusion(kNormal, r.m_normal);     // {"normal", 210}
//   }
//
// `Self` is the record, const for the writers. Each call names the encoding
// (point, scale, angle, extrusion, hard pointer ...) and a ZaDbFieldDecl with the
// field's name, DXF group code, default and the first file version that
// carries it; the version gate is data, tested by the visitor. Encodings
// convert themselves (an extrusion with x = y = 0 forces z to +-1 on DWG).
// Special cases that are not fields are named hooks (`v.hook(field)`): each
// filer visitor hands a hook of its version to its `onHook` callback, if the
// record gives one (the DXF reader only when the hook's group code is the
// current item's); the dump skips them.
//
// A field whose getter answers a default for an unset value (a null id that
// reads as the drawing's default record) is filed through `zaDbFiled`: the
// writers see the getter's value, the readers the storage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <type_traits>

#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/color/ZaCmTransparency.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeScale3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbDwgFiler;
class ZaDbDxfFiler;

/// What the visitors know of one field.
struct ZaDbFieldDecl {
  const char* name;
  /// DXF group code; 0 for a field without a DXF group.
  int dxfCode = 0;
  /// The value a DXF writer may omit (for scales: each component).
  double dxfDefault = 0.0;
  /// The first file version carrying the field.
  ZaDb::DwgVersion since = ZaDb::kDHL_MC0_0;
  /// The last file version carrying the field.
  ZaDb::DwgVersion until = ZaDb::kDHL_Max;
  /// The DXF writers write the field even at its default (an id even when
  /// null, as handle 0).
  bool dxfAlways = false;
  /// Digits of the reals of a text DXF point; -1 the filer's own.
  int dxfPrecision = -1;
  /// True when the field is in a filer of `version`.
  bool in(ZaDb::DwgVersion version) const { return version >= since && version <= until; }
};

/// `d` written by the DXF writers even at its default.
constexpr ZaDbFieldDecl zaDbDxfAlways(ZaDbFieldDecl d) {
  d.dxfAlways = true;
  return d;
}

/// `d` whose points text DXF writes with `digits` digits.
constexpr ZaDbFieldDecl zaDbDxfDigits(ZaDbFieldDecl d, int digits) {
  d.dxfPrecision = digits;
  return d;
}

/// What a filer files of a field with a defaulting getter: a writer (const
/// `Self`) the getter's answer, a reader the storage itself.
template <class Self, class T, class Record>
decltype(auto) zaDbFiled(Self& r, T& storage, T (Record::*get)() const) {
  if constexpr (std::is_const_v<Self>) return T((r.*get)());
  else return (storage);
}

namespace ZaDbIo {
/// The block reference's scale encoding, as the filer files a scale: the
/// DWG file stream of R2000 and later files uses its flagged compact form
/// (two flag bits, raw and defaulted doubles), other filers three doubles.
/// Throws what the filer throws.
ZaGeScale3d rdScale3dOpt(ZaDbDwgFiler* filer);
void wrScale3dOpt(ZaDbDwgFiler* filer, const ZaGeScale3d& scale);
}  // namespace ZaDbIo

namespace ZaDb {
/// A normal whose x and y are exactly 0 gets z = +1 or -1 by its sign.
ZaGeVector3d fixR13Extrusion(const ZaGeVector3d& v);
ZaGeVector3d rdR13Extrusion(ZaDbDwgFiler* filer);
void wrR13Extrusion(ZaDbDwgFiler* filer, const ZaGeVector3d& v);
}  // namespace ZaDb

/// Writes each field of its version to a DWG filer.
class ZaDbDwgOutVisitor {
 public:
  explicit ZaDbDwgOutVisitor(ZaDbDwgFiler* filer);
  void boolean(const ZaDbFieldDecl& f, bool v);
  void u8(const ZaDbFieldDecl& f, std::uint8_t v);
  /// An unsigned byte (unsigned in DXF): as u8.
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t v) { u8(f, v); }
  void i8(const ZaDbFieldDecl& f, std::int8_t v) { u8(f, std::uint8_t(v)); }
  void i16(const ZaDbFieldDecl& f, std::int16_t v);
  void i32(const ZaDbFieldDecl& f, std::int32_t v);
  /// A 32-bit value the file keeps in 16 bits.
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t v) { i16(f, std::int16_t(v)); }
  void u16(const ZaDbFieldDecl& f, std::uint16_t v) { i16(f, std::int16_t(v)); }
  /// A 16-bit value the file keeps in one unsigned byte.
  void i16Byte(const ZaDbFieldDecl& f, std::int16_t v) { u8(f, std::uint8_t(v)); }
  /// The version filed, for the fields whose gate is not a range.
  ZaDb::DwgVersion filedVersion() const;
  /// A byte written as 16 bits, masked.
  void flags16(const ZaDbFieldDecl& f, std::uint8_t v, std::uint8_t mask) { i16(f, std::int16_t(v & mask)); }
  void entityColor(const ZaDbFieldDecl& f, const ZaCmEntityColor& v) { i32(f, std::int32_t(v.color())); }
  void transparency(const ZaDbFieldDecl& f, const ZaCmTransparency& v) { i32(f, std::int32_t(v.serializeOut())); }
  void real(const ZaDbFieldDecl& f, double v);
  void angle(const ZaDbFieldDecl& f, double v) { real(f, v); }
  void point(const ZaDbFieldDecl& f, const ZaGePoint3d& v);
  void optionalPoint(const ZaDbFieldDecl& f, const ZaGePoint3d& v) { point(f, v); }
  void point2d(const ZaDbFieldDecl& f, const ZaGePoint2d& v);
  void vector(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void optionalVector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) { vector(f, v); }
  void scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v);
  void extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v);
  void softPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v);
  void hardOwnership(const ZaDbFieldDecl& f, const ZaDbObjectId& v);
  /// One bit of a flags byte, as a bit of the stream.
  void bit(const ZaDbFieldDecl& f, std::uint8_t flags, std::uint8_t mask) { boolean(f, (flags & mask) != 0); }
  /// A flag whose DXF group sets it by the value 1 alone.
  void flag1(const ZaDbFieldDecl& f, bool v) { boolean(f, v); }
  /// The colour's DWG form of the filer's version.
  void color(const ZaDbFieldDecl& f, const ZaCmColor& v);
  void string(const ZaDbFieldDecl& f, const ZaString& v);
  std::function<void(const ZaDbFieldDecl&)> onHook;
  void hook(const ZaDbFieldDecl& f);

 private:
  bool wanted(const ZaDbFieldDecl& f) const;
  ZaDbDwgFiler* m_filer;
};

/// Reads each field of its version from a DWG filer.
class ZaDbDwgInVisitor {
 public:
  explicit ZaDbDwgInVisitor(ZaDbDwgFiler* filer);
  void boolean(const ZaDbFieldDecl& f, bool& v);
  void u8(const ZaDbFieldDecl& f, std::uint8_t& v);
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t& v) { u8(f, v); }
  void i8(const ZaDbFieldDecl& f, std::int8_t& v);
  void i16(const ZaDbFieldDecl& f, std::int16_t& v);
  void i32(const ZaDbFieldDecl& f, std::int32_t& v);
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t& v);
  void u16(const ZaDbFieldDecl& f, std::uint16_t& v);
  /// The unsigned byte the file keeps.
  void i16Byte(const ZaDbFieldDecl& f, std::int16_t& v);
  ZaDb::DwgVersion filedVersion() const;
  /// The low byte of 16 bits.
  void flags16(const ZaDbFieldDecl& f, std::uint8_t& v, std::uint8_t mask);
  /// An invalid colour method throws ZaError(eInvalidInput).
  void entityColor(const ZaDbFieldDecl& f, ZaCmEntityColor& v);
  void transparency(const ZaDbFieldDecl& f, ZaCmTransparency& v);
  void real(const ZaDbFieldDecl& f, double& v);
  void angle(const ZaDbFieldDecl& f, double& v) { real(f, v); }
  void point(const ZaDbFieldDecl& f, ZaGePoint3d& v);
  void optionalPoint(const ZaDbFieldDecl& f, ZaGePoint3d& v) { point(f, v); }
  void point2d(const ZaDbFieldDecl& f, ZaGePoint2d& v);
  void vector(const ZaDbFieldDecl& f, ZaGeVector3d& v);
  void optionalVector(const ZaDbFieldDecl& f, ZaGeVector3d& v) { vector(f, v); }
  void scale(const ZaDbFieldDecl& f, ZaGeScale3d& v);
  void extrusion(const ZaDbFieldDecl& f, ZaGeVector3d& v);
  void hardPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v);
  void softPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v);
  void hardOwnership(const ZaDbFieldDecl& f, ZaDbObjectId& v);
  void bit(const ZaDbFieldDecl& f, std::uint8_t& flags, std::uint8_t mask);
  void flag1(const ZaDbFieldDecl& f, bool& v) { boolean(f, v); }
  /// The colour's DWG form, with the colour reader's own repairs.
  void color(const ZaDbFieldDecl& f, ZaCmColor& v);
  void string(const ZaDbFieldDecl& f, ZaString& v);
  std::function<void(const ZaDbFieldDecl&)> onHook;
  void hook(const ZaDbFieldDecl& f);

 private:
  bool wanted(const ZaDbFieldDecl& f) const;
  ZaDbDwgFiler* m_filer;
};

/// Writes the fields with a DXF group code as groups; a field equal to its
/// default is left out unless `always` (or the filer includes defaults).
/// Scales write three groups from the field's code on; ids write their
/// handle, a null one only when the filer includes defaults. Hooks of the
/// visitor's version go to `onHook`.
class ZaDbDxfOutVisitor {
 public:
  ZaDbDxfOutVisitor(ZaDbDxfFiler* filer, bool always);
  std::function<void(const ZaDbFieldDecl&)> onHook;
  /// The file version whose fields are written: the filer's, unless an R12
  /// form asks for its own.
  ZaDb::DwgVersion version;
  void boolean(const ZaDbFieldDecl& f, bool v);
  /// Groups 280 to 289 carry 8 bits, others 16.
  void u8(const ZaDbFieldDecl& f, std::uint8_t v) { i8(f, std::int8_t(v)); }
  /// As u8, but groups 280 to 289 written unsigned.
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t v);
  void i8(const ZaDbFieldDecl& f, std::int8_t v);
  void i16(const ZaDbFieldDecl& f, std::int16_t v);
  void flags16(const ZaDbFieldDecl& f, std::uint8_t v, std::uint8_t mask) { i16(f, std::int16_t(v & mask)); }
  void entityColor(const ZaDbFieldDecl& f, const ZaCmEntityColor& v) { i32(f, std::int32_t(v.color())); }
  void transparency(const ZaDbFieldDecl& f, const ZaCmTransparency& v) { i32(f, std::int32_t(v.serializeOut())); }
  void i32(const ZaDbFieldDecl& f, std::int32_t v);
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t v) { i16(f, std::int16_t(v)); }
  void u16(const ZaDbFieldDecl& f, std::uint16_t v) { i16(f, std::int16_t(v)); }
  /// The low byte, in an 8-bit group for groups 280 to 289.
  void i16Byte(const ZaDbFieldDecl& f, std::int16_t v) { i8(f, std::int8_t(v)); }
  ZaDb::DwgVersion filedVersion() const { return version; }
  void real(const ZaDbFieldDecl& f, double v);
  void angle(const ZaDbFieldDecl& f, double v);
  /// Points and vectors are always written; the optional ones are left
  /// out at zero (within the global tolerance) as other defaults are.
  void point(const ZaDbFieldDecl& f, const ZaGePoint3d& v);
  void optionalPoint(const ZaDbFieldDecl& f, const ZaGePoint3d& v);
  void point2d(const ZaDbFieldDecl& f, const ZaGePoint2d& v);
  void vector(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void optionalVector(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v);
  void extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v);
  void softPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  void hardOwnership(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  void bit(const ZaDbFieldDecl& f, std::uint8_t flags, std::uint8_t mask) { boolean(f, (flags & mask) != 0); }
  /// 1 or 0 in a 16-bit group.
  void flag1(const ZaDbFieldDecl& f, bool v) { i16(f, v ? 1 : 0); }
  /// A true colour as the field's group (the red, green and blue of the
  /// word) and, when it is named, the dictionary key in the group 10 on;
  /// nothing for other colours (their index is the record's group).
  void color(const ZaDbFieldDecl& f, const ZaCmColor& v);
  /// An empty string is the default.
  void string(const ZaDbFieldDecl& f, const ZaString& v);
  void hook(const ZaDbFieldDecl& f);

 private:
  bool wanted(const ZaDbFieldDecl& f, bool isDefault) const;
  ZaDbDxfFiler* m_filer;
  bool m_always;
};

/// Reads the one field whose group code the filer's current item has;
/// `found` tells whether a field took it. A scale takes its own code and
/// the two after it.
class ZaDbDxfInVisitor {
 public:
  ZaDbDxfInVisitor(ZaDbDxfFiler* filer, int code) : m_filer(filer), m_code(code) {}
  bool found = false;
  /// Fields first carried after this version are not read (the R12 forms
  /// set it; other files are read whatever their version).
  ZaDb::DwgVersion version = ZaDb::kDHL_Max;
  /// A point or vector also takes its Y and Z groups (code + 10, + 20)
  /// when they come alone, as R12 writers may give them.
  bool loneCoordinates = false;
  void boolean(const ZaDbFieldDecl& f, bool& v);
  void u8(const ZaDbFieldDecl& f, std::uint8_t& v);
  /// As u8, but groups 280 to 289 read unsigned.
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t& v);
  void i8(const ZaDbFieldDecl& f, std::int8_t& v);
  void i16(const ZaDbFieldDecl& f, std::int16_t& v);
  void i32(const ZaDbFieldDecl& f, std::int32_t& v);
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t& v);
  void u16(const ZaDbFieldDecl& f, std::uint16_t& v);
  /// The group's value as an unsigned byte.
  void i16Byte(const ZaDbFieldDecl& f, std::int16_t& v);
  ZaDb::DwgVersion filedVersion() const { return version; }
  void flags16(const ZaDbFieldDecl& f, std::uint8_t& v, std::uint8_t);
  void entityColor(const ZaDbFieldDecl& f, ZaCmEntityColor& v);
  void transparency(const ZaDbFieldDecl& f, ZaCmTransparency& v);
  void real(const ZaDbFieldDecl& f, double& v);
  /// The filer's angle reading (degrees of the file to radians).
  void angle(const ZaDbFieldDecl& f, double& v);
  void point(const ZaDbFieldDecl& f, ZaGePoint3d& v);
  void optionalPoint(const ZaDbFieldDecl& f, ZaGePoint3d& v) { point(f, v); }
  void point2d(const ZaDbFieldDecl& f, ZaGePoint2d& v);
  void vector(const ZaDbFieldDecl& f, ZaGeVector3d& v);
  void optionalVector(const ZaDbFieldDecl& f, ZaGeVector3d& v) { vector(f, v); }
  void scale(const ZaDbFieldDecl& f, ZaGeScale3d& v);
  void extrusion(const ZaDbFieldDecl& f, ZaGeVector3d& v);
  void hardPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v);
  void softPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v) { hardPointer(f, v); }
  void hardOwnership(const ZaDbFieldDecl& f, ZaDbObjectId& v) { hardPointer(f, v); }
  void string(const ZaDbFieldDecl& f, ZaString& v);
  void bit(const ZaDbFieldDecl& f, std::uint8_t& flags, std::uint8_t mask);
  /// Set by the value 1 alone.
  void flag1(const ZaDbFieldDecl& f, bool& v);
  /// At the field's group: the true colour and a colour-book key that
  /// follows it. A value with a colour method in its top byte is not a
  /// file's true colour and leaves the colour alone.
  void color(const ZaDbFieldDecl& f, ZaCmColor& v);
  std::function<void(const ZaDbFieldDecl&)> onHook;
  void hook(const ZaDbFieldDecl& f) {
    if (onHook && take(f)) onHook(f);
  }

 private:
  bool take(const ZaDbFieldDecl& f);
  /// A lone Y or Z group of the field; true when it was taken.
  bool takeCoordinate(const ZaDbFieldDecl& f, double& y, double& z);
  ZaDbDxfFiler* m_filer;
  int m_code;
};

/// Reads the groups up to the end of the object's data, each through a
/// visitor at its code that `fields` runs over the record's field list; a
/// group no field takes is passed over. With `toExtendedData` the reading
/// also ends at the object's end or its extended data.
void zaDbDxfInFields(ZaDbDxfFiler* filer, const std::function<void(ZaDbDxfInVisitor&)>& fields,
                     bool toExtendedData = false);

/// One line "name = value" per field, values in the classic locale with
/// 17 significant digits, ids as their hexadecimal handle.
class ZaDbFieldDumper {
 public:
  std::vector<std::string> lines;
  void boolean(const ZaDbFieldDecl& f, bool v);
  void u8(const ZaDbFieldDecl& f, std::uint8_t v) { integer(f, v); }
  void ubyte(const ZaDbFieldDecl& f, std::uint8_t v) { integer(f, v); }
  void i8(const ZaDbFieldDecl& f, std::int8_t v) { integer(f, v); }
  void i16(const ZaDbFieldDecl& f, std::int16_t v) { integer(f, v); }
  void flags16(const ZaDbFieldDecl& f, std::uint8_t v, std::uint8_t mask) { integer(f, v & mask); }
  void entityColor(const ZaDbFieldDecl& f, const ZaCmEntityColor& v) { integer(f, v.color()); }
  void transparency(const ZaDbFieldDecl& f, const ZaCmTransparency& v) { integer(f, v.serializeOut()); }
  void i32(const ZaDbFieldDecl& f, std::int32_t v) { integer(f, v); }
  void i16Wide(const ZaDbFieldDecl& f, std::int32_t v) { integer(f, std::int16_t(v)); }
  void u16(const ZaDbFieldDecl& f, std::uint16_t v) { integer(f, v); }
  void i16Byte(const ZaDbFieldDecl& f, std::int16_t v) { integer(f, v); }
  /// Every field whatever its version.
  ZaDb::DwgVersion filedVersion() const { return ZaDb::kDHL_Max; }
  void real(const ZaDbFieldDecl& f, double v);
  void angle(const ZaDbFieldDecl& f, double v) { real(f, v); }
  void point(const ZaDbFieldDecl& f, const ZaGePoint3d& v);
  void vector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) { extrusion(f, v); }
  void optionalVector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) { extrusion(f, v); }
  void optionalPoint(const ZaDbFieldDecl& f, const ZaGePoint3d& v) { point(f, v); }
  void point2d(const ZaDbFieldDecl& f, const ZaGePoint2d& v) { point(f, ZaGePoint3d(v.x, v.y, 0.0)); }
  void scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v);
  void extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v);
  void hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v);
  void softPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  void hardOwnership(const ZaDbFieldDecl& f, const ZaDbObjectId& v) { hardPointer(f, v); }
  void bit(const ZaDbFieldDecl& f, std::uint8_t flags, std::uint8_t mask) { boolean(f, (flags & mask) != 0); }
  void flag1(const ZaDbFieldDecl& f, bool v) { boolean(f, v); }
  /// The colour word in hexadecimal, then its dictionary key.
  void color(const ZaDbFieldDecl& f, const ZaCmColor& v);
  /// Characters outside ASCII as "&#n;".
  void string(const ZaDbFieldDecl& f, const ZaString& v);
  void hook(const ZaDbFieldDecl&) {}
  /// All lines joined by "\n".
  std::string text() const;

 private:
  void integer(const ZaDbFieldDecl& f, std::int64_t v);
  void add(const ZaDbFieldDecl& f, const std::string& value);
};

/// Runs `fields` over two records and lists the names of the fields that
/// differ (doubles compared exactly, ids by identity).
template <class Record, class Fields>
std::vector<std::string> zaDbFieldDifferences(const Record& a, const Record& b, Fields fields) {
  ZaDbFieldDumper da, db;
  fields(a, da);
  fields(b, db);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < da.lines.size() && i < db.lines.size(); ++i)
    if (da.lines[i] != db.lines[i]) out.push_back(da.lines[i].substr(0, da.lines[i].find(" = ")));
  return out;
}
