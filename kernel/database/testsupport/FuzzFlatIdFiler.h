// Pieces the object-record fuzz targets share: a flat filer with a chosen
// type and version whose ids are read as their 8 bytes (no database: null
// ids), reading and writing a record through it, and class registration
// that tolerates classes already registered.
#pragma once

#include <cstdint>
#include <vector>

#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaDbObject.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zafuzz_db {

class FuzzFlatIdFiler : public ZaStaticRxObject<ZaFlatFiler> {
 public:
  ZaDb::FilerType type = ZaDb::kCopyFiler;
  ZaDb::DwgVersion version = ZaDb::kDHL_CURRENT;
  ZaDb::FilerType filerType() const override { return type; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer*) const override { return version; }
  ZaDbFilerController* controller() const override { return nullptr; }
  void addReference(const ZaDbObjectId&, ZaDb::ReferenceType) override {}
  ZaDbObjectId rdSoftOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardPointerId() override { return rdId(); }
  ZaDbObjectId rdSoftPointerId() override { return rdId(); }
  void wrSoftOwnershipId(const ZaDbObjectId&) override { wrDbHandle(ZaDbHandle()); }
  void wrHardOwnershipId(const ZaDbObjectId&) override { wrDbHandle(ZaDbHandle()); }
  void wrHardPointerId(const ZaDbObjectId&) override { wrDbHandle(ZaDbHandle()); }
  void wrSoftPointerId(const ZaDbObjectId&) override { wrDbHandle(ZaDbHandle()); }

 private:
  ZaDbObjectId rdId() {
    rdDbHandle();
    return ZaDbObjectId();
  }
};

/// Reads `object` from `bytes` through a flat filer of `type` and
/// `version`; false when the reading failed with an error.
inline bool flatDwgIn(ZaDbObject* object, std::vector<std::uint8_t>& bytes, ZaDb::FilerType type,
                      ZaDb::DwgVersion version) {
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  try {
    object->dwgIn(&filer);
  } catch (const ZaError&) {
    return false;
  }
  return true;
}

/// The bytes `object` writes through a flat filer of `type` and `version`.
inline std::vector<std::uint8_t> flatDwgOut(const ZaDbObject* object, ZaDb::FilerType type,
                                            ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> stream = ZaMemoryStream::createNew(4096);
  FuzzFlatIdFiler filer;
  filer.type = type;
  filer.version = version;
  filer.setStreamBuf(stream.get());
  object->dwgOut(&filer);
  std::vector<std::uint8_t> out(std::size_t(stream->length()));
  stream->seek(0, ZaDb::kSeekFromStart);
  if (!out.empty()) stream->getBytes(out.data(), std::uint32_t(out.size()));
  return out;
}

/// Registers each class of `Cs` that is not registered yet, in order.
template <class... Cs>
void registerClasses() {
  ((Cs::desc() ? void() : Cs::rxInit()), ...);
}

}  // namespace zafuzz_db
