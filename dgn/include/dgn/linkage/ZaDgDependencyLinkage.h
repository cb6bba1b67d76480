// Dependency linkages: an application id and value, a flags word and a list
// of roots an element depends on. The element-id kind (roots are element
// handles) is built; the reader for primary id 22224 returns it for that
// kind and leaves the other kinds to the proxy linkage.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/linkage/ZaDgAttributeLinkage.h"

class ZaDgDependencyLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDependencyLinkage);
  using CopyOptions = std::uint16_t;
  static constexpr std::uint16_t kPrimaryId = 22224;

  virtual std::uint16_t getAppId() const = 0;
  virtual void setAppId(std::uint16_t id) = 0;
  virtual std::uint16_t getAppValue() const = 0;
  virtual void setAppValue(std::uint16_t value) = 0;
  virtual bool getDeleteRootsFlag() const = 0;
  virtual bool getDontNeedAppForDeleteFlag() const = 0;
  virtual bool getRequireApplicationFlag() const = 0;
  virtual bool getDisabledFlag() const = 0;
  virtual CopyOptions getCopyOptions() const = 0;
  virtual void setDeleteRootsFlag(bool on) = 0;
  virtual void setDontNeedAppForDeleteFlag(bool on) = 0;
  virtual void setRequireApplicationFlag(bool on) = 0;
  virtual void setDisabledFlag(bool on) = 0;
  virtual void setCopyOptions(CopyOptions options) = 0;
  virtual std::uint16_t getRootDataType() const = 0;
};
using ZaDgDependencyLinkagePtr = ZaSmartPtr<ZaDgDependencyLinkage>;

/// Roots are 64-bit element handles (root data type 0).
class ZaDgDepLinkageElementId : public ZaDgDependencyLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDepLinkageElementId);
  virtual std::uint32_t getCount() const = 0;
  /// Throws ZaError_InvalidIndex past the end.
  virtual std::uint64_t getAt(std::uint32_t index) const = 0;
  virtual void setAt(std::uint32_t index, std::uint64_t id) = 0;
  virtual void deleteAt(std::uint32_t index) = 0;
  virtual void add(std::uint64_t id) = 0;
};
using ZaDgDepLinkageElementIdPtr = ZaSmartPtr<ZaDgDepLinkageElementId>;

class ZaDgDepLinkageElementIdImpl : public ZaDgDepLinkageElementId {
 public:
  static constexpr std::uint16_t kRootDataType = 0;
  /// Copy options 1, application id and value 0, header word 0x56d01000,
  /// no roots.
  ZaDgDepLinkageElementIdImpl() { m_header.setPrimaryId(kPrimaryId); }

  std::uint16_t getPrimaryId() const override { return kPrimaryId; }
  /// The serialized linkage without its header word, padded to the size the
  /// header declares; brings the stored header's size fields up to date.
  void getData(ZaBinaryData& data) const override;
  ZaDgAttributeLinkageHeader getLinkageHeader(bool recompute) const override;
  /// Takes the info-linkage and modified flags only.
  void setLinkageHeader(const ZaDgAttributeLinkageHeader& header) override;

  std::uint16_t getAppId() const override { return m_appId; }
  void setAppId(std::uint16_t id) override { m_appId = id; }
  std::uint16_t getAppValue() const override { return m_appValue; }
  void setAppValue(std::uint16_t value) override { m_appValue = value; }
  bool getDeleteRootsFlag() const override { return bit(1); }
  bool getDontNeedAppForDeleteFlag() const override { return bit(2); }
  bool getRequireApplicationFlag() const override { return bit(14); }
  bool getDisabledFlag() const override { return bit(15); }
  CopyOptions getCopyOptions() const override { return CopyOptions((m_flags >> 8) & 3u); }
  void setDeleteRootsFlag(bool on) override { setBit(1, on); }
  void setDontNeedAppForDeleteFlag(bool on) override { setBit(2, on); }
  void setRequireApplicationFlag(bool on) override { setBit(14, on); }
  void setDisabledFlag(bool on) override { setBit(15, on); }
  void setCopyOptions(CopyOptions options) override {
    m_flags = std::uint16_t((m_flags & ~0x300u) | ((options & 3u) << 8));
  }
  std::uint16_t getRootDataType() const override { return kRootDataType; }

  std::uint32_t getCount() const override { return std::uint32_t(m_roots.size()); }
  std::uint64_t getAt(std::uint32_t index) const override;
  void setAt(std::uint32_t index, std::uint64_t id) override;
  void deleteAt(std::uint32_t index) override;
  void add(std::uint64_t id) override { m_roots.push_back(id); }

  /// Reads a whole linkage, header word included; false for another kind,
  /// a root count past the bytes or fewer than 12 bytes.
  bool read(const std::uint8_t* bytes, std::uint32_t size);

 private:
  bool bit(int n) const { return (m_flags >> n) & 1u; }
  void setBit(int n, bool on) { m_flags = std::uint16_t(on ? (m_flags | (1u << n)) : (m_flags & ~(1u << n))); }
  void checkIndex(std::uint32_t index) const;

  std::uint16_t m_flags = 0x0100;
  std::uint16_t m_appId = 0;
  std::uint16_t m_appValue = 0;
  mutable ZaDgAttributeLinkageHeader m_header;
  std::vector<std::uint64_t> m_roots;
};

/// The reader for primary id 22224: the element-id kind, or null (a proxy)
/// for the other kinds and for damaged bytes.
ZaDgAttributeLinkagePtr zadgReadDependencyLinkage(const std::uint8_t* record, std::uint32_t size);
