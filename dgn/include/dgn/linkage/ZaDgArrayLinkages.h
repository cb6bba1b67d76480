// General-purpose linkages carrying a typed array behind a small numeric
// id: raw bytes (view group display orders, for one), doubles (the clip
// rotation of reference attachments, for one) and bit masks.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/linkage/ZaDgAttributeLinkage.h"

class ZaDgByteArrayLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgByteArrayLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x5751;
  virtual std::uint16_t getArrayId() const = 0;
  virtual void setArrayId(std::uint16_t id) = 0;
  virtual void getArrayData(ZaBinaryData& data) const = 0;
  virtual void setArrayData(const ZaBinaryData& data) = 0;
};

class ZaDgByteArrayLinkageImpl : public ZaDgLinkageImplBase<ZaDgByteArrayLinkage, ZaDgByteArrayLinkage::kPrimaryId> {
 public:
  /// The reader: null (a proxy) when the count claims more bytes than the
  /// record holds.
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  void getData(ZaBinaryData& data) const override;
  std::uint16_t getArrayId() const override { return m_arrayId; }
  void setArrayId(std::uint16_t id) override { m_arrayId = id; }
  void getArrayData(ZaBinaryData& data) const override { data = m_bytes; }
  void setArrayData(const ZaBinaryData& data) override { m_bytes = data; }

  /// A whole record: ZaError(eInvalidInput) for 4 bytes or less.
  bool setItemData(const std::uint8_t* record, std::uint32_t size);
  bool setItemData(const ZaDgLinkageData::Item& item) { return setItemData(item.data.getPtr(), item.data.length()); }
  /// A payload: ZaError(eEndOfFile) below 8 bytes; false, the bytes kept,
  /// when the count runs past it.
  bool setData(const std::uint8_t* payload, std::uint32_t size);

 private:
  std::uint16_t m_arrayId = 0;
  std::uint16_t m_secondWord = 0;
  ZaBinaryData m_bytes;
};

class ZaDgDoubleArrayLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDoubleArrayLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56D5;
  /// Header word, id, count and items; ZaError(eEndOfFile) when the record
  /// ends first.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getArrayId() const = 0;
  virtual void setArrayId(std::uint32_t id) = 0;
  virtual std::uint32_t getItemCount() const = 0;
  /// 0 for an index out of range.
  virtual double getItem(std::uint32_t index) const = 0;
  /// Ignored for an index out of range, as deleteItem.
  virtual void setItem(std::uint32_t index, double value) = 0;
  virtual void addItem(double value) = 0;
  virtual void deleteItem(std::uint32_t index) = 0;
};

class ZaDgDoubleArrayLinkageImpl : public ZaDgLinkageImplBase<ZaDgDoubleArrayLinkage, ZaDgDoubleArrayLinkage::kPrimaryId> {
 public:
  /// The reader; never null.
  static ZaDgAttributeLinkagePtr createObject(const std::uint8_t* record, std::uint32_t size);
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getArrayId() const override { return m_arrayId; }
  void setArrayId(std::uint32_t id) override { m_arrayId = id; }
  std::uint32_t getItemCount() const override { return std::uint32_t(m_items.size()); }
  double getItem(std::uint32_t index) const override { return index < m_items.size() ? m_items[index] : 0.0; }
  void setItem(std::uint32_t index, double value) override;
  void addItem(double value) override { m_items.push_back(value); }
  void deleteItem(std::uint32_t index) override;

 private:
  std::vector<double> m_items;
  std::uint32_t m_arrayId = 0;
};

/// A bit mask with its bit count behind a 32-bit id. Its payload:
///   05 00 00 00  bit mask id      0C 00 00 00  bit count
///   01 00 00 00  16-bit words     FF 0F 00 00 00 00 00 00  mask, zero-filled
/// Id 6 is the white space list of a text (ZaDgTextWhiteSpaceLinkage).
class ZaDgBitMaskLinkage : public ZaDgAttributeLinkage {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBitMaskLinkage);
  static constexpr std::uint16_t kPrimaryId = 0x56D3;
  /// Header word, id, bit count, word count and mask; ZaError(eEndOfFile)
  /// when the record ends first.
  virtual void readData(const std::uint8_t* record, std::uint32_t size) = 0;
  virtual std::uint32_t getBitMaskId() const = 0;
  virtual void setBitMaskId(std::uint32_t id) = 0;
  /// As stored; not checked against the mask bytes.
  virtual std::uint32_t getBitCount() const = 0;
  virtual void setBitCount(std::uint32_t count) = 0;
  virtual ZaBinaryData getBitMaskData() const = 0;
  virtual void setBitMaskData(const ZaBinaryData& data) = 0;
};

class ZaDgBitMaskLinkageImpl : public ZaDgLinkageImplBase<ZaDgBitMaskLinkage, ZaDgBitMaskLinkage::kPrimaryId> {
 public:
  void getData(ZaBinaryData& data) const override;
  void readData(const std::uint8_t* record, std::uint32_t size) override;
  std::uint32_t getBitMaskId() const override { return m_id; }
  void setBitMaskId(std::uint32_t id) override { m_id = id; }
  std::uint32_t getBitCount() const override { return m_bitCount; }
  void setBitCount(std::uint32_t count) override { m_bitCount = count; }
  ZaBinaryData getBitMaskData() const override { return m_mask; }
  void setBitMaskData(const ZaBinaryData& data) override { m_mask = data; }

  /// readData that refuses: false (nothing kept) when the word count runs
  /// past the record; ZaError(eEndOfFile) when the four words do not fit.
  bool readRecord(const std::uint8_t* record, std::uint32_t size);

 private:
  std::uint32_t m_bitCount = 0;
  std::uint32_t m_id = 0;
  ZaBinaryData m_mask;
};

/// The reader of 0x56D3: a text white space linkage when record byte 4
/// (the low byte of the bit mask id) is 6, else a bit mask linkage; null
/// (a proxy) for a record of 4 bytes or less or one whose counts run past
/// it. ZaError(eEndOfFile) for a record too short for its fixed words.
ZaDgAttributeLinkagePtr readBitMaskLinkage(const std::uint8_t* record, std::uint32_t size);
