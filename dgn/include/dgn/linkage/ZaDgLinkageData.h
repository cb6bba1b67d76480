// The stored form of attribute linkages: the 32-bit linkage header word and
// the per-element container that splits a linkage area into records by
// primary id and writes them back.
#pragma once

#include <cstdint>
#include <map>

#include "database/object/ZaBinaryData.h"

/// One linkage header word: size count, size shift, flags and primary id.
class ZaDgAttributeLinkageHeader {
 public:
  /// User data set, primary id 0, size count 0 (0x00001000).
  ZaDgAttributeLinkageHeader();
  ZaDgAttributeLinkageHeader(std::uint16_t primaryId, std::uint32_t size);
  virtual ~ZaDgAttributeLinkageHeader() = default;

  virtual void set(std::uint16_t primaryId, std::uint32_t size);
  /// The id bits when the user-data flag is set, else 0.
  virtual std::uint16_t getPrimaryId() const;
  /// A nonzero id sets the user-data flag; 0 clears it.
  virtual void setPrimaryId(std::uint16_t primaryId);
  /// The whole record's size in bytes, header word included.
  virtual std::uint32_t getLinkageDataSize() const;
  /// Chooses the size fields for a record of `size` bytes.
  virtual void setLinkageDataSize(std::uint32_t size);
  virtual bool getUserDataFlag() const { return bit(12); }
  virtual bool getRemoteFlag() const { return bit(14); }
  virtual bool getModifiedFlag() const { return bit(13); }
  virtual void setModifiedFlag(bool on) { setBit(13, on); }
  virtual bool getInfoLinkageFlag() const { return bit(15); }
  virtual void setInfoLinkageFlag(bool on) { setBit(15, on); }
  virtual std::uint32_t getLinkageHeaderValue() const { return m_value; }
  virtual void setLinkageHeaderValue(std::uint32_t value) { m_value = value; }

  void setUserDataFlag(bool on) { setBit(12, on); }
  void setRemoteFlag(bool on) { setBit(14, on); }
  std::uint16_t getSizeInWords() const { return std::uint16_t(m_value & 0xFF); }
  void setSizeInWords(std::uint16_t words) { m_value = (m_value & ~0xFFu) | (words & 0xFFu); }
  std::uint16_t getSizeShift() const { return std::uint16_t((m_value >> 8) & 0xF); }
  void setSizeShift(std::uint16_t shift) { m_value = (m_value & ~0xF00u) | ((shift & 0xFu) << 8); }
  static std::uint32_t getRawDataSize() { return 4; }

 private:
  bool bit(int n) const { return (m_value >> n) & 1u; }
  void setBit(int n, bool on) { m_value = on ? (m_value | (1u << n)) : (m_value & ~(1u << n)); }

  std::uint32_t m_value;
};

/// The raw linkages of one element: records by ascending primary id, those
/// of one id in insertion order, each holding its header word and padding.
class ZaDgLinkageData {
 public:
  struct Item {
    ZaBinaryData data;
  };
  using Map = std::multimap<std::uint16_t, Item>;
  using iterator = Map::iterator;
  using const_iterator = Map::const_iterator;

  /// Replaces the content by the records of a linkage area; a record that
  /// runs past the end ends the reading and keeps the records before it.
  void readData(const std::uint8_t* data, std::uint32_t size);
  /// The linkage area: every record in container order; with `clearModified`
  /// the modified bit of each header goes, in the output and in the container.
  void writeData(ZaBinaryData& out, bool clearModified) const;
  /// Adds one whole record whose header gives exactly `size` bytes; throws
  /// ZaError(eInvalidInput) for a null record or another size.
  iterator addItem(const std::uint8_t* record, std::uint32_t size);
  /// Replaces the bytes of the entry at `pos`, with the same size check.
  void setItem(iterator pos, const std::uint8_t* record, std::uint32_t size);
  void removeItem(iterator pos) { m_items.erase(pos); }

  Map& items() { return m_items; }
  const Map& items() const { return m_items; }
  bool isEmpty() const { return m_items.empty(); }
  std::size_t count() const { return m_items.size(); }

 private:
  static ZaBinaryData checkedCopy(const std::uint8_t* record, std::uint32_t size);

  mutable Map m_items;
};
