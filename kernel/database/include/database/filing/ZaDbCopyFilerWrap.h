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
  ZaDbObjectId rdSoftOwnershipId() override { return m_pInner->rdSoftOwnershipId(); }
  ZaDbObjectId rdHardOwnershipId() override { return m_pInner->rdHardOwnershipId(); }
  ZaDbObjectId rdHardPointerId() override { return m_pInner->rdHardPointerId(); }
  ZaDbObjectId rdSoftPointerId() override { return m_pInner->rdSoftPointerId(); }
  void wrSoftOwnershipId(const ZaDbObjectId& id) override { m_pInner->wrSoftOwnershipId(id); }
  void wrHardOwnershipId(const ZaDbObjectId& id) override { m_pInner->wrHardOwnershipId(id); }
  void wrSoftPointerId(const ZaDbObjectId& id) override { m_pInner->wrSoftPointerId(id); }
  void wrHardPointerId(const ZaDbObjectId& id) override { m_pInner->wrHardPointerId(id); }

  bool rdBool() override { return m_pInner->rdBool(); }
  ZaString rdString() override { return m_pInner->rdString(); }
  void rdBytes(void* buffer, std::uint32_t count) override { m_pInner->rdBytes(buffer, count); }
  std::int8_t rdInt8() override { return m_pInner->rdInt8(); }
  std::uint8_t rdUInt8() override { return m_pInner->rdUInt8(); }
  std::int16_t rdInt16() override { return m_pInner->rdInt16(); }
  std::int32_t rdInt32() override { return m_pInner->rdInt32(); }
  std::int64_t rdInt64() override { return m_pInner->rdInt64(); }
  double rdDouble() override { return m_pInner->rdDouble(); }
  ZaDbHandle rdDbHandle() override { return m_pInner->rdDbHandle(); }
  ZaGePoint2d rdPoint2d() override { return m_pInner->rdPoint2d(); }
  ZaGePoint3d rdPoint3d() override { return m_pInner->rdPoint3d(); }
  ZaGeVector2d rdVector2d() override { return m_pInner->rdVector2d(); }
  ZaGeVector3d rdVector3d() override { return m_pInner->rdVector3d(); }
  ZaGeScale3d rdScale3d() override { return m_pInner->rdScale3d(); }
  void wrBool(bool value) override { m_pInner->wrBool(value); }
  void wrString(const ZaString& value) override { m_pInner->wrString(value); }
  void wrBytes(const void* buffer, std::uint32_t count) override { m_pInner->wrBytes(buffer, count); }
  void wrInt8(std::int8_t value) override { m_pInner->wrInt8(value); }
  void wrUInt8(std::uint8_t value) override { m_pInner->wrUInt8(value); }
  void wrInt16(std::int16_t value) override { m_pInner->wrInt16(value); }
  void wrInt32(std::int32_t value) override { m_pInner->wrInt32(value); }
  void wrInt64(std::int64_t value) override { m_pInner->wrInt64(value); }
  void wrDouble(double value) override { m_pInner->wrDouble(value); }
  void wrDbHandle(const ZaDbHandle& value) override { m_pInner->wrDbHandle(value); }
  void wrPoint2d(const ZaGePoint2d& value) override { m_pInner->wrPoint2d(value); }
  void wrPoint3d(const ZaGePoint3d& value) override { m_pInner->wrPoint3d(value); }
  void wrVector2d(const ZaGeVector2d& value) override { m_pInner->wrVector2d(value); }
  void wrVector3d(const ZaGeVector3d& value) override { m_pInner->wrVector3d(value); }
  void wrScale3d(const ZaGeScale3d& value) override { m_pInner->wrScale3d(value); }

 private:
  ZaSmartPtr<ZaDbDwgFiler> m_pInner;
  ZaDbDatabase* m_pDb;
};
