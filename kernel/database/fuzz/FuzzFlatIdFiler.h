// Pieces the object-record fuzz targets share: a flat filer with a chosen
// type and version whose ids are read as their 8 bytes (no database: null
// ids), and class registration that tolerates classes already registered.
#pragma once

#include "ZaDbDxfFiler.h"
#include "ZaFlatFiler.h"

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

/// Registers each class of `Cs` that is not registered yet, in order.
template <class... Cs>
void registerClasses() {
  ((Cs::desc() ? void() : Cs::rxInit()), ...);
}

}  // namespace zafuzz_db
