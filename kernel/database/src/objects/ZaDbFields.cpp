// The visitors over declared field lists.
#include "database/objects/ZaDbFields.h"

#include <cstdio>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "geometry/basics/ZaGeContext.h"

// The filer chooses the form: the DWG file stream of R2000 and later files
// writes its flagged compact form, every other filer three doubles.
ZaGeScale3d ZaDbIo::rdScale3dOpt(ZaDbDwgFiler* filer) { return filer->rdScale3d(); }
void ZaDbIo::wrScale3dOpt(ZaDbDwgFiler* filer, const ZaGeScale3d& scale) { filer->wrScale3d(scale); }

// Only a vector lying on the Z axis is changed: it is snapped to unit length by the sign of z. So
// (0, 0, -0.3) becomes (0, 0, -1), and the zero vector becomes (0, 0, 1) because 0 is not below 0.
// Anything with a nonzero x or y passes through as it is, without being normalized.
ZaGeVector3d ZaDb::fixR13Extrusion(const ZaGeVector3d& v) {
  if (v.x != 0.0 || v.y != 0.0) return v;
  return ZaGeVector3d(0.0, 0.0, v.z < 0.0 ? -1.0 : 1.0);
}

ZaGeVector3d ZaDb::rdR13Extrusion(ZaDbDwgFiler* filer) { return fixR13Extrusion(filer->rdVector3d()); }
// The same correction runs on writing and on reading, so a zero extrusion in memory is filed as +Z
// and one found in a file reaches the caller as +Z.
void ZaDb::wrR13Extrusion(ZaDbDwgFiler* filer, const ZaGeVector3d& v) { filer->wrVector3d(fixR13Extrusion(v)); }

// ----- DWG out -----
ZaDbDwgOutVisitor::ZaDbDwgOutVisitor(ZaDbDwgFiler* filer) : m_filer(filer) {}
// The gate for every field written here. A field outside the filer's version leaves no placeholder
// in the stream, so the reading visitor has to skip exactly the same fields or all later values
// would be read from the wrong position.
bool ZaDbDwgOutVisitor::wanted(const ZaDbFieldDecl& f) const { return f.in(m_filer->dwgVersion()); }
ZaDb::DwgVersion ZaDbDwgOutVisitor::filedVersion() const { return m_filer->dwgVersion(); }
void ZaDbDwgOutVisitor::boolean(const ZaDbFieldDecl& f, bool v) {
  if (wanted(f)) m_filer->wrBool(v);
}
void ZaDbDwgOutVisitor::u8(const ZaDbFieldDecl& f, std::uint8_t v) {
  if (wanted(f)) m_filer->wrUInt8(v);
}
void ZaDbDwgOutVisitor::i16(const ZaDbFieldDecl& f, std::int16_t v) {
  if (wanted(f)) m_filer->wrInt16(v);
}
void ZaDbDwgOutVisitor::i32(const ZaDbFieldDecl& f, std::int32_t v) {
  if (wanted(f)) m_filer->wrInt32(v);
}
void ZaDbDwgOutVisitor::real(const ZaDbFieldDecl& f, double v) {
  if (wanted(f)) m_filer->wrDouble(v);
}
void ZaDbDwgOutVisitor::point(const ZaDbFieldDecl& f, const ZaGePoint3d& v) {
  if (wanted(f)) m_filer->wrPoint3d(v);
}
void ZaDbDwgOutVisitor::point2d(const ZaDbFieldDecl& f, const ZaGePoint2d& v) {
  if (wanted(f)) m_filer->wrPoint2d(v);
}
void ZaDbDwgOutVisitor::hardOwnership(const ZaDbFieldDecl& f, const ZaDbObjectId& v) {
  if (wanted(f)) m_filer->wrHardOwnershipId(v);
}
void ZaDbDwgOutVisitor::vector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  if (wanted(f)) m_filer->wrVector3d(v);
}
void ZaDbDwgOutVisitor::scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v) {
  if (wanted(f)) ZaDbIo::wrScale3dOpt(m_filer, v);
}
void ZaDbDwgOutVisitor::extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  if (wanted(f)) ZaDb::wrR13Extrusion(m_filer, v);
}
void ZaDbDwgOutVisitor::hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) {
  if (wanted(f)) m_filer->wrHardPointerId(v);
}
void ZaDbDwgOutVisitor::softPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) {
  if (wanted(f)) m_filer->wrSoftPointerId(v);
}
void ZaDbDwgOutVisitor::color(const ZaDbFieldDecl& f, const ZaCmColor& v) {
  if (wanted(f)) v.dwgOut(m_filer);
}
void ZaDbDwgOutVisitor::string(const ZaDbFieldDecl& f, const ZaString& v) {
  if (wanted(f)) m_filer->wrString(v);
}
// Stands for a part of the record that has no plain value to pass. The callback runs at the
// field's place in the list, which keeps its data in stream order, and an unset callback is
// skipped.
void ZaDbDwgOutVisitor::hook(const ZaDbFieldDecl& f) {
  if (onHook && wanted(f)) onHook(f);
}

// ----- DWG in -----
ZaDbDwgInVisitor::ZaDbDwgInVisitor(ZaDbDwgFiler* filer) : m_filer(filer) {}
// Mirrors the test of the writing visitor. A field the version does not hold reads nothing and
// leaves the member at the value it had before, so members need their defaults before the visit.
bool ZaDbDwgInVisitor::wanted(const ZaDbFieldDecl& f) const { return f.in(m_filer->dwgVersion()); }
ZaDb::DwgVersion ZaDbDwgInVisitor::filedVersion() const { return m_filer->dwgVersion(); }
// The stream value is read as a signed 16-bit number and reinterpreted, so a stored -1 arrives as
// 65535.
void ZaDbDwgInVisitor::u16(const ZaDbFieldDecl& f, std::uint16_t& v) {
  if (wanted(f)) v = std::uint16_t(m_filer->rdInt16());
}
void ZaDbDwgInVisitor::boolean(const ZaDbFieldDecl& f, bool& v) {
  if (wanted(f)) v = m_filer->rdBool();
}
void ZaDbDwgInVisitor::u8(const ZaDbFieldDecl& f, std::uint8_t& v) {
  if (wanted(f)) v = m_filer->rdUInt8();
}
// The byte is read unsigned and then converted to signed: 255 becomes -1.
void ZaDbDwgInVisitor::i8(const ZaDbFieldDecl& f, std::int8_t& v) {
  if (wanted(f)) v = std::int8_t(m_filer->rdUInt8());
}
// The stream spends 16 bits on flags that live in one byte in memory. Only the low byte is kept,
// so 0x0105 gives 0x05.
void ZaDbDwgInVisitor::flags16(const ZaDbFieldDecl& f, std::uint8_t& v, std::uint8_t) {
  if (wanted(f)) v = std::uint8_t(m_filer->rdInt16() & 0xFF);
}
void ZaDbDwgInVisitor::entityColor(const ZaDbFieldDecl& f, ZaCmEntityColor& v) {
  if (wanted(f)) v.setColor(std::uint32_t(m_filer->rdInt32()));
}
void ZaDbDwgInVisitor::transparency(const ZaDbFieldDecl& f, ZaCmTransparency& v) {
  if (wanted(f)) v.serializeIn(std::uint32_t(m_filer->rdInt32()));
}
void ZaDbDwgInVisitor::i16(const ZaDbFieldDecl& f, std::int16_t& v) {
  if (wanted(f)) v = m_filer->rdInt16();
}
void ZaDbDwgInVisitor::i32(const ZaDbFieldDecl& f, std::int32_t& v) {
  if (wanted(f)) v = m_filer->rdInt32();
}
// The member is 16 bits wide but the stream holds one unsigned byte. A stored 200 therefore stays
// 200 and does not turn negative.
void ZaDbDwgInVisitor::i16Byte(const ZaDbFieldDecl& f, std::int16_t& v) {
  if (wanted(f)) v = std::int16_t(m_filer->rdUInt8());
}
// The opposite case to i16Byte: 16 bits in the stream widen to a 32-bit member and keep their
// sign, so -2 stays -2.
void ZaDbDwgInVisitor::i16Wide(const ZaDbFieldDecl& f, std::int32_t& v) {
  if (wanted(f)) v = m_filer->rdInt16();
}
void ZaDbDwgInVisitor::real(const ZaDbFieldDecl& f, double& v) {
  if (wanted(f)) v = m_filer->rdDouble();
}
void ZaDbDwgInVisitor::point(const ZaDbFieldDecl& f, ZaGePoint3d& v) {
  if (wanted(f)) v = m_filer->rdPoint3d();
}
void ZaDbDwgInVisitor::point2d(const ZaDbFieldDecl& f, ZaGePoint2d& v) {
  if (wanted(f)) v = m_filer->rdPoint2d();
}
void ZaDbDwgInVisitor::hardOwnership(const ZaDbFieldDecl& f, ZaDbObjectId& v) {
  if (wanted(f)) v = m_filer->rdHardOwnershipId();
}
void ZaDbDwgInVisitor::vector(const ZaDbFieldDecl& f, ZaGeVector3d& v) {
  if (wanted(f)) v = m_filer->rdVector3d();
}
void ZaDbDwgInVisitor::scale(const ZaDbFieldDecl& f, ZaGeScale3d& v) {
  if (wanted(f)) v = ZaDbIo::rdScale3dOpt(m_filer);
}
void ZaDbDwgInVisitor::extrusion(const ZaDbFieldDecl& f, ZaGeVector3d& v) {
  if (wanted(f)) v = ZaDb::rdR13Extrusion(m_filer);
}
void ZaDbDwgInVisitor::hardPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v) {
  if (wanted(f)) v = m_filer->rdHardPointerId();
}
void ZaDbDwgInVisitor::softPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v) {
  if (wanted(f)) v = m_filer->rdSoftPointerId();
}
// Several fields may share one flags byte, so a single bool sets or clears just the bits of the
// mask. With flags 0x05 and mask 0x04, reading false leaves 0x01.
void ZaDbDwgInVisitor::bit(const ZaDbFieldDecl& f, std::uint8_t& flags, std::uint8_t mask) {
  if (!wanted(f)) return;
  flags = std::uint8_t(m_filer->rdBool() ? flags | mask : flags & ~mask);
}
void ZaDbDwgInVisitor::color(const ZaDbFieldDecl& f, ZaCmColor& v) {
  if (wanted(f)) v.dwgIn(m_filer);
}
void ZaDbDwgInVisitor::string(const ZaDbFieldDecl& f, ZaString& v) {
  if (wanted(f)) v = m_filer->rdString();
}
void ZaDbDwgInVisitor::hook(const ZaDbFieldDecl& f) {
  if (onHook && wanted(f)) onHook(f);
}

// ----- DXF out -----
ZaDbDxfOutVisitor::ZaDbDxfOutVisitor(ZaDbDxfFiler* filer, bool always)
    : version(filer->dwgVersion()), m_filer(filer), m_always(always) {}
// Group code 0 marks a field that has no DXF form, and it is refused even when every field is to
// be written.
bool ZaDbDxfOutVisitor::wanted(const ZaDbFieldDecl& f, bool isDefault) const {
  if (f.dxfCode == 0 || !f.in(version)) return false;
  // A value equal to its default is left out unless the visitor, the field or the filer insists on
  // it. Callers that pass false for isDefault always get past this line.
  return m_always || f.dxfAlways || !isDefault || m_filer->includesDefaultValues();
}
// Groups 290 to 299 carry one-byte flags; other flag fields sit in 16-bit groups.
namespace zadb_fields {
// The group ranges decide which filer call is used for a value, and the DXF reader below asks the
// same two functions so that both sides agree on the width.
bool isBoolGroup(int code) { return code >= 290 && code <= 299; }
bool isByteGroup(int code) { return code >= 280 && code <= 289; }
}  // namespace zadb_fields

// The declared default is a double, so the flag is compared as 0.0 or 1.0.
void ZaDbDxfOutVisitor::boolean(const ZaDbFieldDecl& f, bool v) {
  if (!wanted(f, double(v) == f.dxfDefault)) return;
  if (zadb_fields::isBoolGroup(f.dxfCode)) m_filer->wrBool(f.dxfCode, v);
  else m_filer->wrInt16(f.dxfCode, v ? 1 : 0);
}
// Outside the byte groups the value goes out as a 16-bit number. i16 makes its own default test,
// so this method returns at once and does not write the field a second time.
void ZaDbDxfOutVisitor::i8(const ZaDbFieldDecl& f, std::int8_t v) {
  if (!zadb_fields::isByteGroup(f.dxfCode)) return i16(f, v);
  if (wanted(f, double(v) == f.dxfDefault)) m_filer->wrInt8(f.dxfCode, v);
}
// Widening to 16 bits keeps the unsigned value: 200 is written as 200 in either kind of group.
void ZaDbDxfOutVisitor::ubyte(const ZaDbFieldDecl& f, std::uint8_t v) {
  if (!zadb_fields::isByteGroup(f.dxfCode)) return i16(f, std::int16_t(v));
  if (wanted(f, double(v) == f.dxfDefault)) m_filer->wrUInt8(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::i16(const ZaDbFieldDecl& f, std::int16_t v) {
  if (wanted(f, double(v) == f.dxfDefault)) m_filer->wrInt16(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::i32(const ZaDbFieldDecl& f, std::int32_t v) {
  if (wanted(f, double(v) == f.dxfDefault)) m_filer->wrInt32(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::real(const ZaDbFieldDecl& f, double v) {
  if (wanted(f, v == f.dxfDefault)) m_filer->wrDouble(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::angle(const ZaDbFieldDecl& f, double v) {
  if (wanted(f, v == f.dxfDefault)) m_filer->wrAngle(f.dxfCode, v);
}
// A plain point has no default and is written whenever its group and version allow; optionalPoint
// is the variant that may drop it.
void ZaDbDxfOutVisitor::point(const ZaDbFieldDecl& f, const ZaGePoint3d& v) {
  if (wanted(f, false)) m_filer->wrPoint3d(f.dxfCode, v, f.dxfPrecision);
}
// The origin counts as the default here, compared within the global tolerance and not exactly, so
// a point very close to the origin is dropped as well.
void ZaDbDxfOutVisitor::optionalPoint(const ZaDbFieldDecl& f, const ZaGePoint3d& v) {
  if (wanted(f, v.isEqualTo(ZaGePoint3d(), ZaGeContext::gTol))) m_filer->wrPoint3d(f.dxfCode, v, f.dxfPrecision);
}
void ZaDbDxfOutVisitor::point2d(const ZaDbFieldDecl& f, const ZaGePoint2d& v) {
  if (wanted(f, false)) m_filer->wrPoint2d(f.dxfCode, v, f.dxfPrecision);
}
void ZaDbDxfOutVisitor::optionalVector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  if (wanted(f, v.isEqualTo(ZaGeVector3d(), ZaGeContext::gTol))) m_filer->wrVector3d(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::vector(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  if (wanted(f, false)) m_filer->wrVector3d(f.dxfCode, v);
}
// The components take three consecutive groups and each is tested against the one default by
// itself. With code 41, default 1 and a scale of (2, 1, 1), only group 41 is written, which is why
// the reader accepts each component separately.
void ZaDbDxfOutVisitor::scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v) {
  for (unsigned i = 0; i < 3; ++i)
    if (wanted(f, v[i] == f.dxfDefault)) m_filer->wrDouble(f.dxfCode + int(i), v[i]);
}
void ZaDbDxfOutVisitor::extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  // The default is exactly +Z, not the field's declared default. The comparison has no tolerance,
  // so a normal that is only slightly tilted is still written.
  bool isDefault = v.x == 0.0 && v.y == 0.0 && v.z == 1.0;
  if (wanted(f, isDefault)) m_filer->wrVector3d(f.dxfCode, v, 16);
}
// A null id names nothing a reader could resolve, so even a writer of every
// field leaves it out unless the filer asks for default values.
void ZaDbDxfOutVisitor::hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) {
  // This test must come before wanted(), which would let a null id through whenever the visitor
  // writes every field.
  if (v.isNull() && !f.dxfAlways && !m_filer->includesDefaultValues()) return;
  if (wanted(f, v.isNull())) m_filer->wrObjectId(f.dxfCode, v);
}
void ZaDbDxfOutVisitor::string(const ZaDbFieldDecl& f, const ZaString& v) {
  if (wanted(f, v.isEmpty())) m_filer->wrString(f.dxfCode, v);
}
// Only the version is checked. The callback is also run for fields without a group code or with
// default values, and has to decide itself what to write.
void ZaDbDxfOutVisitor::hook(const ZaDbFieldDecl& f) {
  if (onHook && f.in(version)) onHook(f);
}
void ZaDbDxfOutVisitor::color(const ZaDbFieldDecl& f, const ZaCmColor& v) {
  // Only colours given by RGB value are written here; for any other kind neither group appears.
  if (!v.isByColor() || !wanted(f, false)) return;
  // The top byte, which tells the kind of colour, is stripped: 0xC2FF8000 goes out as 0xFF8000,
  // that is 16744448. The DXF reader puts the byte back.
  m_filer->wrInt32(f.dxfCode, std::int32_t(v.color() & 0xFFFFFF));
  ZaString key = v.getDictionaryKey();
  // The dictionary key follows ten groups above the colour, for example 430 after 420, and is left
  // out when it is empty.
  if (!key.isEmpty()) m_filer->wrString(f.dxfCode + 10, key);
}

// ----- DXF in -----
bool ZaDbDxfInVisitor::take(const ZaDbFieldDecl& f) {
  // At most one field may claim the current item, so with two fields on the same code the first in
  // the list wins. Returning true commits the caller to read the value from the filer.
  if (found || f.dxfCode == 0 || f.dxfCode != m_code || f.since > version) return false;
  found = true;
  return true;
}
// Handles a y or z that arrives as an item of its own instead of following its x. For a point in
// group 10, a lone 20 sets y and a lone 30 sets z, while the other coordinates keep their values.
// It works only when loneCoordinates is set.
bool ZaDbDxfInVisitor::takeCoordinate(const ZaDbFieldDecl& f, double& y, double& z) {
  if (!loneCoordinates || found || f.dxfCode == 0 || f.since > version) return false;
  if (m_code != f.dxfCode + 10 && m_code != f.dxfCode + 20) return false;
  found = true;
  (m_code == f.dxfCode + 10 ? y : z) = m_filer->rdDouble();
  return true;
}
// Outside the flag groups any nonzero number counts as true, in contrast to flag1.
void ZaDbDxfInVisitor::boolean(const ZaDbFieldDecl& f, bool& v) {
  if (take(f)) v = zadb_fields::isBoolGroup(f.dxfCode) ? m_filer->rdBool() : m_filer->rdInt16() != 0;
}
void ZaDbDxfInVisitor::u8(const ZaDbFieldDecl& f, std::uint8_t& v) {
  if (!take(f)) return;
  v = zadb_fields::isByteGroup(f.dxfCode) ? std::uint8_t(m_filer->rdInt8()) : std::uint8_t(m_filer->rdInt16());
}
void ZaDbDxfInVisitor::ubyte(const ZaDbFieldDecl& f, std::uint8_t& v) {
  if (!take(f)) return;
  v = zadb_fields::isByteGroup(f.dxfCode) ? m_filer->rdUInt8() : std::uint8_t(m_filer->rdInt16());
}
void ZaDbDxfInVisitor::i8(const ZaDbFieldDecl& f, std::int8_t& v) {
  if (take(f)) v = zadb_fields::isByteGroup(f.dxfCode) ? m_filer->rdInt8() : std::int8_t(m_filer->rdInt16());
}
// Only the value 1 is true; 2 or -1 read as false.
void ZaDbDxfInVisitor::flag1(const ZaDbFieldDecl& f, bool& v) {
  if (take(f)) v = m_filer->rdInt16() == 1;
}
void ZaDbDxfInVisitor::flags16(const ZaDbFieldDecl& f, std::uint8_t& v, std::uint8_t) {
  if (take(f)) v = std::uint8_t(m_filer->rdInt16() & 0xFF);
}
void ZaDbDxfInVisitor::entityColor(const ZaDbFieldDecl& f, ZaCmEntityColor& v) {
  if (take(f)) v.setColor(std::uint32_t(m_filer->rdInt32()));
}
void ZaDbDxfInVisitor::transparency(const ZaDbFieldDecl& f, ZaCmTransparency& v) {
  if (take(f)) v.serializeIn(std::uint32_t(m_filer->rdInt32()));
}
void ZaDbDxfInVisitor::i16(const ZaDbFieldDecl& f, std::int16_t& v) {
  if (take(f)) v = m_filer->rdInt16();
}
void ZaDbDxfInVisitor::u16(const ZaDbFieldDecl& f, std::uint16_t& v) {
  if (take(f)) v = std::uint16_t(m_filer->rdInt16());
}
void ZaDbDxfInVisitor::i16Byte(const ZaDbFieldDecl& f, std::int16_t& v) {
  if (!take(f)) return;
  const bool byte = zadb_fields::isByteGroup(f.dxfCode);
  // Whichever group the value sits in, it is squeezed through an unsigned byte first, so the
  // result lies between 0 and 255 and a stored -1 gives 255.
  v = std::int16_t(byte ? std::uint8_t(m_filer->rdInt8()) : std::uint8_t(m_filer->rdInt16()));
}
void ZaDbDxfInVisitor::i16Wide(const ZaDbFieldDecl& f, std::int32_t& v) {
  if (take(f)) v = m_filer->rdInt16();
}
void ZaDbDxfInVisitor::i32(const ZaDbFieldDecl& f, std::int32_t& v) {
  if (take(f)) v = m_filer->rdInt32();
}
void ZaDbDxfInVisitor::real(const ZaDbFieldDecl& f, double& v) {
  if (take(f)) v = m_filer->rdDouble();
}
void ZaDbDxfInVisitor::point(const ZaDbFieldDecl& f, ZaGePoint3d& v) {
  if (take(f)) m_filer->rdPoint3d(v);
  else takeCoordinate(f, v.y, v.z);
}
void ZaDbDxfInVisitor::point2d(const ZaDbFieldDecl& f, ZaGePoint2d& v) {
  if (take(f)) m_filer->rdPoint2d(v);
}
void ZaDbDxfInVisitor::vector(const ZaDbFieldDecl& f, ZaGeVector3d& v) {
  if (take(f)) m_filer->rdVector3d(v);
  else takeCoordinate(f, v.y, v.z);
}
void ZaDbDxfInVisitor::scale(const ZaDbFieldDecl& f, ZaGeScale3d& v) {
  // The range test also keeps the index below between 0 and 2, so each of the three groups lands
  // in its own component.
  if (found || f.dxfCode == 0 || m_code < f.dxfCode || m_code > f.dxfCode + 2) return;
  found = true;
  v[unsigned(m_code - f.dxfCode)] = m_filer->rdDouble();
}
void ZaDbDxfInVisitor::extrusion(const ZaDbFieldDecl& f, ZaGeVector3d& v) {
  if (take(f)) m_filer->rdVector3d(v);
}
void ZaDbDxfInVisitor::hardPointer(const ZaDbFieldDecl& f, ZaDbObjectId& v) {
  if (take(f)) v = m_filer->rdObjectId();
}
void ZaDbDxfInVisitor::angle(const ZaDbFieldDecl& f, double& v) {
  if (take(f)) v = m_filer->rdAngle();
}
void ZaDbDxfInVisitor::string(const ZaDbFieldDecl& f, ZaString& v) {
  if (take(f)) v = m_filer->rdString();
}
void ZaDbDxfInVisitor::bit(const ZaDbFieldDecl& f, std::uint8_t& flags, std::uint8_t mask) {
  if (take(f)) flags = std::uint8_t(m_filer->rdInt16() != 0 ? flags | mask : flags & ~mask);
}
void ZaDbDxfInVisitor::color(const ZaDbFieldDecl& f, ZaCmColor& v) {
  if (!take(f)) return;
  // The colour's own reader takes the key that follows; an index group of
  // the offset would not, so the field's group is the colour's 420.
  m_filer->pushBackItem();
  // The colour is read into a temporary, so the member stays unchanged if the result is refused
  // below.
  ZaCmColor read;
  read.dxfIn(m_filer, f.dxfCode - 420, false);
  // A plain RGB value, as the writing visitor files it, has an empty top byte. Anything else is
  // some other kind of colour and is ignored.
  if ((read.color() >> 24) != 0) return;
  v.setColor(read.color() | 0xC2000000);
  v.setNames(read.colorName(), read.bookName());
}

// Each item gets a fresh visitor, and the whole field list is run against its single group code.
// Groups may thus come in any order, and a code that matches no field changes no member through
// the visitor.
void zaDbDxfInFields(ZaDbDxfFiler* filer, const std::function<void(ZaDbDxfInVisitor&)>& fields,
                     bool toExtendedData) {
  // The end tests run before nextItem(), so the marker that ends the object or starts its extended
  // data is not consumed by this loop. Without toExtendedData only the end of the file stops it.
  while (!filer->atEOF() && !(toExtendedData && (filer->atEndOfObject() || filer->atExtendedData()))) {
    ZaDbDxfInVisitor v(filer, filer->nextItem());
    fields(v);
  }
}

// ----- dump -----
namespace {
std::string zaDbFieldsNumber(double v) {
  char buf[40];
  // Seventeen significant digits are enough to restore the same double, at the price of longer
  // text: 0.1 prints as 0.10000000000000001. The longest result has 24 characters and fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
}  // namespace

void ZaDbFieldDumper::add(const ZaDbFieldDecl& f, const std::string& value) {
  lines.push_back(std::string(f.name) + " = " + value);
}
void ZaDbFieldDumper::boolean(const ZaDbFieldDecl& f, bool v) { add(f, v ? "true" : "false"); }
void ZaDbFieldDumper::integer(const ZaDbFieldDecl& f, std::int64_t v) { add(f, std::to_string(v)); }
void ZaDbFieldDumper::real(const ZaDbFieldDecl& f, double v) { add(f, zaDbFieldsNumber(v)); }
void ZaDbFieldDumper::point(const ZaDbFieldDecl& f, const ZaGePoint3d& v) {
  add(f, zaDbFieldsNumber(v.x) + "," + zaDbFieldsNumber(v.y) + "," + zaDbFieldsNumber(v.z));
}
void ZaDbFieldDumper::scale(const ZaDbFieldDecl& f, const ZaGeScale3d& v) {
  add(f, zaDbFieldsNumber(v.sx) + "," + zaDbFieldsNumber(v.sy) + "," + zaDbFieldsNumber(v.sz));
}
void ZaDbFieldDumper::extrusion(const ZaDbFieldDecl& f, const ZaGeVector3d& v) {
  add(f, zaDbFieldsNumber(v.x) + "," + zaDbFieldsNumber(v.y) + "," + zaDbFieldsNumber(v.z));
}
void ZaDbFieldDumper::hardPointer(const ZaDbFieldDecl& f, const ZaDbObjectId& v) {
  char buf[24];
  // The handle is printed as upper-case hexadecimal without a prefix, so 255 gives FF. Sixteen
  // digits and the terminator fit the buffer.
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(std::uint64_t(v.getHandle())));
  add(f, v.isNull() ? std::string("null") : std::string(buf));
}

namespace zadb_fields {
// Keeps the dump in plain ASCII: each character from 0x80 up becomes a decimal reference, so
// U+00E9 turns into &#233;. Where wchar_t has 16 bits, a surrogate pair gives two references.
std::string asciiOf(const ZaString& s) {
  std::string text;
  for (const wchar_t* c = s.c_str(); *c; ++c)
    text += *c < 0x80 ? std::string(1, char(*c)) : "&#" + std::to_string(unsigned(*c)) + ";";
  return text;
}
}  // namespace zadb_fields

void ZaDbFieldDumper::color(const ZaDbFieldDecl& f, const ZaCmColor& v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%08X", unsigned(v.color()));
  add(f, std::string(buf) + " " + zadb_fields::asciiOf(v.getDictionaryKey()));
}
void ZaDbFieldDumper::string(const ZaDbFieldDecl& f, const ZaString& v) { add(f, zadb_fields::asciiOf(v)); }

// The line break goes before each line but the first, so the text has none at its end and an empty
// dump gives an empty string.
std::string ZaDbFieldDumper::text() const {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}
