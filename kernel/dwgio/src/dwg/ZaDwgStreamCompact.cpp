// The compact forms of the bit stream: the fields that files of R2000 and
// later code against their defaults; other streams file them plainly.
#include "dwgio/dwg/ZaDwgStream.h"

// Chooses, call by call, between the short coded form of a field and the plain form of the base
// class ZaDbDwgFiler. This one test stands behind each choice and needs both a file filer and a
// version of at least kDHL_1500. A writer and its reader must ask the same test and use the same
// order, or the reader loses its place in the bits. The coding of the values is left to the
// stream's own bit, double and point methods.
bool ZaDwgStream::compactForms() const {
  return filerType() == ZaDb::kFileFiler && dwgVersion() >= ZaDb::kDHL_1500;
}

bool ZaDwgStream::wrDefaultBit(bool isDefault) {
  if (!compactForms()) return ZaDbDwgFiler::wrDefaultBit(isDefault);
  wrBool(isDefault);
  // In the compact form the result is the bit just filed, the same one rdDefaultBit returns, so
  // both sides can branch alike.
  return isDefault;
}

bool ZaDwgStream::rdDefaultBit() { return compactForms() ? rdBool() : ZaDbDwgFiler::rdDefaultBit(); }

std::uint8_t ZaDwgStream::wrDefaultFlags(std::uint8_t flags) {
  if (!compactForms()) return ZaDbDwgFiler::wrDefaultFlags(flags);
  wrUInt8(flags);
  return flags;
}

std::uint8_t ZaDwgStream::rdDefaultFlags() { return compactForms() ? rdUInt8() : ZaDbDwgFiler::rdDefaultFlags(); }

void ZaDwgStream::wrFullDouble(double value) {
  if (compactForms()) wrRawDouble(value);
  else ZaDbDwgFiler::wrFullDouble(value);
}

double ZaDwgStream::rdFullDouble() { return compactForms() ? rdRawDouble() : ZaDbDwgFiler::rdFullDouble(); }

void ZaDwgStream::wrPoint2dWithDefault(const ZaGePoint2d& value, const ZaGePoint2d& defaultValue) {
  if (!compactForms()) return ZaDbDwgFiler::wrPoint2dWithDefault(value, defaultValue);
  wrDoubleWithDefault(value.x, defaultValue.x);
  wrDoubleWithDefault(value.y, defaultValue.y);
}

ZaGePoint2d ZaDwgStream::rdPoint2dWithDefault(const ZaGePoint2d& defaultValue) {
  if (!compactForms()) return ZaDbDwgFiler::rdPoint2dWithDefault(defaultValue);
  // Held in a local so that x is read before y; two reads inside one argument list would have no
  // fixed order.
  const double x = rdDoubleWithDefault(defaultValue.x);
  return ZaGePoint2d(x, rdDoubleWithDefault(defaultValue.y));
}

void ZaDwgStream::wrPoint3dWithDefault(const ZaGePoint3d& value, const ZaGePoint3d& defaultValue) {
  if (compactForms()) wrPointWithDefault(value, defaultValue);
  else ZaDbDwgFiler::wrPoint3dWithDefault(value, defaultValue);
}

ZaGePoint3d ZaDwgStream::rdPoint3dWithDefault(const ZaGePoint3d& defaultValue) {
  return compactForms() ? rdPointWithDefault(defaultValue) : ZaDbDwgFiler::rdPoint3dWithDefault(defaultValue);
}

// A bit (z is 0), x and y raw, z raw when the bit is clear.
void ZaDwgStream::wrPoint3dFlaggedZ(const ZaGePoint3d& value) {
  if (!compactForms()) return ZaDbDwgFiler::wrPoint3dFlaggedZ(value);
  // Negative zero passes this test as well and comes back as 0.0.
  const bool zZero = value.z == 0.0;
  wrBool(zZero);
  wrPoint2d(value.convert2d());
  if (!zZero) wrRawDouble(value.z);
}

ZaGePoint3d ZaDwgStream::rdPoint3dFlaggedZ() {
  if (!compactForms()) return ZaDbDwgFiler::rdPoint3dFlaggedZ();
  const bool zZero = rdBool();
  const ZaGePoint2d p = rdPoint2d();
  // When the flag is set no z was filed, so reading one would eat into the next field.
  return ZaGePoint3d(p.x, p.y, zZero ? 0.0 : rdRawDouble());
}

void ZaDwgStream::wrPoint3dPair(const ZaGePoint3d& first, const ZaGePoint3d& second) {
  if (compactForms()) wrPoint3PairWDef(first, second);
  else ZaDbDwgFiler::wrPoint3dPair(first, second);
}

void ZaDwgStream::rdPoint3dPair(ZaGePoint3d& first, ZaGePoint3d& second) {
  if (compactForms()) rdPoint3PairWDef(first, second);
  else ZaDbDwgFiler::rdPoint3dPair(first, second);
}
