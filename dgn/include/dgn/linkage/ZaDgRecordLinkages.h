// Three small typed linkages: the string linkage (a numbered text), the
// element version linkage and the B-rep linkage of cells that carry a solid
// body. Their classes create nothing by name; element code and the readers
// make them.
#pragma once

#include <cstdint>

#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "runtime/text/ZaString.h"

class ZaDgStringLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgStringLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56D2;
  virtual std::uint32_t getStringId() const = 0;
  virtual void setStringId(std::uint32_t id) = 0;
  virtual ZaString getString() const = 0;
  virtual void setString(ZaString text) = 0;
  /// A string linkage of the id with an empty text.
  static ZaSmartPtr<ZaDgStringLinkage> createObject(std::uint32_t stringId);
};

class ZaDgStringLinkageImpl : public ZaDgLinkageImplBase<ZaDgStringLinkage, ZaDgStringLinkage::kPrimaryId, true> {
 public:
  /// The reader: string id and text in any of the three stored forms.
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  /// Always the wide form, padded to the record's size.
  void getData(ZaBinaryData& data) const override;
  std::uint32_t getStringId() const override { return m_stringId; }
  void setStringId(std::uint32_t id) override { m_stringId = id; }
  ZaString getString() const override { return m_text; }
  void setString(ZaString text) override { m_text = text; }

 private:
  std::uint32_t m_stringId = 0;
  ZaString m_text;
};

class ZaDgElementVersionLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementVersionLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x5228;
  /// Header word and version; throws ZaError(eEndOfFile) for fewer than 8
  /// bytes.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getVersion() const = 0;
  virtual void setVersion(std::uint32_t version) = 0;
};

class ZaDgElementVersionLinkageImpl : public ZaDgLinkageImplBase<ZaDgElementVersionLinkage, ZaDgElementVersionLinkage::kPrimaryId, true> {
 public:
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getVersion() const override { return m_version; }
  void setVersion(std::uint32_t version) override { m_version = version; }

 private:
  std::uint32_t m_version = 0;
};

class ZaDgBrepLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBrepLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x522E;
  virtual std::uint16_t getFlag1() const = 0;
  virtual std::uint16_t getFlag2() const = 0;
  virtual double getScale() const = 0;
  virtual void setFlag1(std::uint16_t flag) = 0;
  virtual void setFlag2(std::uint16_t flag) = 0;
  virtual void setScale(double scale) = 0;
  /// A B-rep linkage with the three values.
  static ZaDgAttributeLinkagePtr createObject(std::uint16_t flag1, std::uint16_t flag2, double scale);
};

class ZaDgBrepLinkageImpl : public ZaDgLinkageImplBase<ZaDgBrepLinkage, ZaDgBrepLinkage::kPrimaryId, true> {
 public:
  /// The reader: a record shorter than 16 bytes leaves flag1 4, flag2 0
  /// and scale 0.
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  void getData(ZaBinaryData& data) const override;
  std::uint16_t getFlag1() const override { return m_flag1; }
  std::uint16_t getFlag2() const override { return m_flag2; }
  double getScale() const override { return m_scale; }
  void setFlag1(std::uint16_t flag) override { m_flag1 = flag; }
  void setFlag2(std::uint16_t flag) override { m_flag2 = flag; }
  void setScale(double scale) override { m_scale = scale; }

 private:
  std::uint16_t m_flag1 = 4;
  std::uint16_t m_flag2 = 0;
  double m_scale = 0.0;
};

/// The text of a whole string linkage record (header word at 0), its length
/// bounded by the record's bytes.
ZaString zadgStringLinkageText(const std::uint8_t* record, std::uint32_t size);
/// The whole record of a string linkage in the wide form, padded to 8.
ZaBinaryData zadgStringLinkageRecord(std::uint32_t stringId, const ZaString& text);
