// A DWG filer that keeps its data in an in-memory copy filer: every value
// goes to and comes from the wrapped filer, so derived filers replace only
// the id operations they care about.
#pragma once

#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaFlatFiler.h"

template <class Base>
class ZaDbCopyFilerWrap : public Base {
 public:
  explicit ZaDbCopyFilerWrap(ZaDbDatabase* database) : m_pInner(zadbCreateCopyFiler(database)), m_pDb(database) {}

  ZaDbDatabase* database() const override { return m_pDb; }
  void setDatabase(ZaDbDatabase* database) { m_pDb = database; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override {
    return m_pInner->dwgVersion(maint);
  }
  ZaDbFilerController* controller() const override { return nullptr; }
  bool usesReferences() const override { return false; }
  void addReference(const ZaDbObjectId&, ZaDb::ReferenceType) override {}
  std::uint64_t bytesLeft() const override { return m_pInner->bytesLeft(); }
  void seek(std::int64_t offset, ZaDb::FilerSeekType from) override { m_pInner->seek(offset, from); }
  std::int64_t tell() const override { return m_pInner->tell(); }
  // Every value and id goes through the inner filer; the compact forms keep
  // their plain defaults, which reach it through these.
#define ZA_FILER_METHOD(Name, ReadType, ReadParams, ReadArgs, WriteType, WriteParams, WriteArgs) \
  ReadType rd##Name ReadParams override { return m_pInner->rd##Name ReadArgs; }                 \
  WriteType wr##Name WriteParams override { return m_pInner->wr##Name WriteArgs; }
#include "database/filing/ZaDbDwgFilerMethods.def"

 private:
  ZaSmartPtr<ZaDbDwgFiler> m_pInner;
  ZaDbDatabase* m_pDb;
};
