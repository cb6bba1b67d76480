// The id filer: a DWG filer that stores nothing, so that derived filers see
// only the object ids an object files (purge, id removal, ownership walks).
#pragma once

#include "database/filing/ZaDbDwgFiler.h"

/// Answers every read with a neutral value (false, 0, empty text, null
/// handle and ids, origin, zero vectors, scale 1) and drops every value
/// written. The four id writes stay abstract: each derived filer decides
/// what it collects. Never fails; seeking and telling do nothing.
class ZaIdFiler : public ZaDbDwgFiler {
 public:
  ZaDb::FilerType filerType() const override { return ZaDb::kIdFiler; }
  ZaResult filerStatus() const override { return eOk; }
  void resetFilerStatus() override {}
  /// Version 33 with maintenance release 1.
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* maint = nullptr) const override;
  void setController(ZaDbFilerController* controller) override { m_pController = controller; }
  ZaDbFilerController* controller() const override { return m_pController; }
  void seek(std::int64_t, ZaDb::FilerSeekType) override {}
  std::int64_t tell() const override { return 0; }

  bool rdBool() override { return false; }
  ZaString rdString() override { return ZaString(); }
  void rdBytes(void*, std::uint32_t) override {}
  std::int8_t rdInt8() override { return 0; }
  std::uint8_t rdUInt8() override { return 0; }
  std::int16_t rdInt16() override { return 0; }
  std::int32_t rdInt32() override { return 0; }
  std::int64_t rdInt64() override { return 0; }
  double rdDouble() override { return 0.0; }
  ZaDbHandle rdDbHandle() override { return ZaDbHandle(); }
  ZaDbObjectId rdSoftOwnershipId() override { return ZaDbObjectId(); }
  ZaDbObjectId rdHardOwnershipId() override { return ZaDbObjectId(); }
  ZaDbObjectId rdHardPointerId() override { return ZaDbObjectId(); }
  ZaDbObjectId rdSoftPointerId() override { return ZaDbObjectId(); }
  ZaGePoint2d rdPoint2d() override { return ZaGePoint2d(); }
  ZaGePoint3d rdPoint3d() override { return ZaGePoint3d(); }
  ZaGeVector2d rdVector2d() override { return ZaGeVector2d(); }
  ZaGeVector3d rdVector3d() override { return ZaGeVector3d(); }
  ZaGeScale3d rdScale3d() override { return ZaGeScale3d(1.0, 1.0, 1.0); }

  void wrBool(bool) override {}
  void wrString(const ZaString&) override {}
  void wrBytes(const void*, std::uint32_t) override {}
  void wrInt8(std::int8_t) override {}
  void wrUInt8(std::uint8_t) override {}
  void wrInt16(std::int16_t) override {}
  void wrInt32(std::int32_t) override {}
  void wrInt64(std::int64_t) override {}
  void wrDouble(double) override {}
  void wrDbHandle(const ZaDbHandle&) override {}
  void wrPoint2d(const ZaGePoint2d&) override {}
  void wrPoint3d(const ZaGePoint3d&) override {}
  void wrVector2d(const ZaGeVector2d&) override {}
  void wrVector3d(const ZaGeVector3d&) override {}
  void wrScale3d(const ZaGeScale3d&) override {}

 private:
  ZaDbFilerController* m_pController = nullptr;
};
