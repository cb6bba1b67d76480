// The in-memory copy filer: native values and stub addresses in a memory
// stream, read back in the order written.
#include <cstring>
#include <vector>

#include "database/filing/ZaFlatFiler.h"
#include "runtime/io/ZaMemoryStream.h"

namespace {
/// The flat filer's stream handling with native reals, full wide text and
/// ids as stub addresses. Only meaningful inside this process.
class ZaDbCopyFiler : public ZaFlatFiler {
 public:
  explicit ZaDbCopyFiler(ZaDbDatabase* database) : m_pDatabase(database) {
    setStreamBuf(ZaMemoryStream::createNew(0x1000).get());
  }

  ZaDbFilerController* controller() const override { return nullptr; }
  ZaDbDatabase* database() const override { return m_pDatabase; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override {
    if (maint) *maint = ZaDb::kMReleaseCurrent;
    return ZaDb::kDHL_CURRENT;
  }
  void addReference(const ZaDbObjectId&, ZaDb::ReferenceType) override {}

  double rdDouble() override { return native<double>(); }
  void wrDouble(double value) override { put(value); }

  ZaString rdString() override {
    std::int32_t length = native<std::int32_t>();
    if (length < 0) throw ZaError_DwgObjectImproperlyRead();
    needBytes(std::uint64_t(length) * sizeof(wchar_t));
    std::vector<wchar_t> units(std::size_t(length) + 1, L'\0');
    rdBytes(units.data(), std::uint32_t(length * sizeof(wchar_t)));
    return ZaString(units.data(), length);
  }
  void wrString(const ZaString& value) override {
    put(std::int32_t(value.getLength()));
    wrBytes(value.c_str(), std::uint32_t(value.getLength() * sizeof(wchar_t)));
  }

  ZaDbObjectId rdSoftOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardOwnershipId() override { return rdId(); }
  ZaDbObjectId rdHardPointerId() override { return rdId(); }
  ZaDbObjectId rdSoftPointerId() override { return rdId(); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { wrAddress(static_cast<ZaDbStub*>(id)); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { wrAddress(static_cast<ZaDbStub*>(id)); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { wrAddress(static_cast<ZaDbStub*>(id)); }
  void wrHardPointerId(const ZaDbObjectId& id) override { wrAddress(static_cast<ZaDbStub*>(id)); }

 private:
  template <class T>
  T native() {
    T value;
    rdBytes(&value, sizeof value);
    return value;
  }
  template <class T>
  void put(T value) {
    wrBytes(&value, sizeof value);
  }
  ZaDbObjectId rdId() { return ZaDbObjectId(static_cast<ZaDbStub*>(rdAddress())); }

  ZaDbDatabase* m_pDatabase;
};
}  // namespace

ZaSmartPtr<ZaDbDwgFiler> zadbCreateCopyFiler(ZaDbDatabase* database, std::uint32_t) {
  return ZaRxObjectImpl<ZaDbCopyFiler, ZaDbDwgFiler>::createObject(database);
}
