// Run-time class and defaults of the DWG filer interface, and the
// transparency's DWG form.
#include "database/filing/ZaDbDwgFiler.h"

#include <cstring>

#include "runtime/color/ZaCmTransparency.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbDwgFiler, ZaDbFiler)

static_assert(sizeof(void*) <= 8, "addresses are filed in eight bytes");

void* ZaDbDwgFiler::rdAddress() {
  std::uint64_t word = 0;
  rdBytes(&word, 8);
  void* address = nullptr;
  std::memcpy(&address, &word, sizeof address);
  return address;
}

void ZaDbDwgFiler::wrAddress(const void* address) {
  std::uint64_t word = 0;
  std::memcpy(&word, &address, sizeof address);
  wrBytes(&word, 8);
}

void ZaDbDwgFiler::wrRelativeSoftPointerId(const ZaDbObjectId& /*baseId*/, const ZaDbObjectId& id) {
  wrSoftPointerId(id);
}

double ZaDbDwgFiler::rdDoubleNoCheck() { return rdDouble(); }
double ZaDbDwgFiler::rdThickness() { return rdDouble(); }
ZaGeVector3d ZaDbDwgFiler::rdExtrusion() { return rdVector3d(); }
void ZaDbDwgFiler::wrThickness(double value) { wrDouble(value); }
void ZaDbDwgFiler::wrExtrusion(const ZaGeVector3d& value) { wrVector3d(value); }

bool ZaDbDwgFiler::wrDefaultBit(bool) { return false; }
bool ZaDbDwgFiler::rdDefaultBit() { return false; }
std::uint8_t ZaDbDwgFiler::wrDefaultFlags(std::uint8_t) { return 0; }
std::uint8_t ZaDbDwgFiler::rdDefaultFlags() { return 0; }
void ZaDbDwgFiler::wrFullDouble(double value) { wrDouble(value); }
double ZaDbDwgFiler::rdFullDouble() { return rdDouble(); }
void ZaDbDwgFiler::wrPoint2dWithDefault(const ZaGePoint2d& value, const ZaGePoint2d&) { wrPoint2d(value); }
ZaGePoint2d ZaDbDwgFiler::rdPoint2dWithDefault(const ZaGePoint2d&) { return rdPoint2d(); }
void ZaDbDwgFiler::wrPoint3dWithDefault(const ZaGePoint3d& value, const ZaGePoint3d&) { wrPoint3d(value); }
ZaGePoint3d ZaDbDwgFiler::rdPoint3dWithDefault(const ZaGePoint3d&) { return rdPoint3d(); }
void ZaDbDwgFiler::wrPoint3dFlaggedZ(const ZaGePoint3d& value) { wrPoint3d(value); }
ZaGePoint3d ZaDbDwgFiler::rdPoint3dFlaggedZ() { return rdPoint3d(); }

void ZaDbDwgFiler::wrPoint3dPair(const ZaGePoint3d& first, const ZaGePoint3d& second) {
  wrPoint3d(first);
  wrPoint3d(second);
}

void ZaDbDwgFiler::rdPoint3dPair(ZaGePoint3d& first, ZaGePoint3d& second) {
  first = rdPoint3d();
  second = rdPoint3d();
}

void ZaDbDwgFiler::addReference(const ZaDbObjectId& id, ZaDb::ReferenceType type) {
  if (ZaDbFilerController* c = controller()) c->addReference(id, type);
}

void zadbCheckCount(const ZaDbDwgFiler* filer, std::int64_t count, std::uint32_t minBytes) {
  if (count < 0) throw ZaError_DwgObjectImproperlyRead();
  std::uint64_t left = filer->bytesLeft();
  if (minBytes != 0 && std::uint64_t(count) > left / minBytes) throw ZaError_DwgObjectImproperlyRead();
}

void ZaCmTransparency::dwgIn(ZaDbDwgFiler* filer) { serializeIn(std::uint32_t(filer->rdInt32())); }

void ZaCmTransparency::dwgOut(ZaDbDwgFiler* filer) const { filer->wrInt32(std::int32_t(serializeOut())); }
