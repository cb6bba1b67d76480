// The chunks of a V8 design file: one named buffer per stream, stored as it
// is or, for the zip chunks, as a plain header followed by one zlib stream.
// The stream's name picks the chunk's class.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "database/object/ZaBinaryData.h"
#include "runtime/base/ZaResult.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDgOle2Stream;
class ZaDgElementId;
class ZaDgXAttributeSet;
class ZaGeExtents3d;
class ZaStreamBuf;

class ZaDgChunk : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgChunk);
  virtual ZaString getName() const = 0;
  virtual void setName(const ZaString& name) = 0;
  virtual const std::uint8_t* getRawData() const = 0;
  virtual std::uint32_t getRawDataSize() const = 0;
  virtual ZaResult writeRawData(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t length) = 0;
  virtual void writeRawData(std::uint32_t offset, ZaStreamBuf* stream, std::uint32_t length) = 0;
  /// Reads the whole stream and runs the after-load processing.
  virtual ZaResult Load(ZaDgOle2Stream* stream) = 0;
  /// Reads the stream's bytes only.
  virtual ZaResult LoadBase(ZaDgOle2Stream* stream) = 0;
  virtual ZaResult InitAfterLoad() = 0;
  virtual ZaResult Save(ZaDgOle2Stream* stream) = 0;
  virtual void setXAttributeChunk(ZaDgChunk* chunk) = 0;
  virtual ZaSmartPtr<ZaDgChunk> getXAttributeChunk() const = 0;
  virtual std::uint32_t getChunkId() const = 0;
  virtual void setChunkId(std::uint32_t id) = 0;
  virtual std::uint8_t* getRawData() = 0;
  virtual ZaResult SetRawDataSize(std::uint32_t size) = 0;

  /// The chunk class the stream name gives; never null.
  static ZaSmartPtr<ZaDgChunk> create(const ZaString& name);
  /// A chunk made and loaded (raw only, or fully) from the stream; a chunk
  /// whose loading fails is returned holding what it read.
  static ZaSmartPtr<ZaDgChunk> createFromStream(ZaDgOle2Stream* stream, bool rawOnly);
};

/// Stores its bytes as they are.
class ZaDgBaseChunk : public ZaDgChunk {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBaseChunk);
  explicit ZaDgBaseChunk(const ZaString& name = ZaString()) : m_name(name) {}
  static ZaSmartPtr<ZaDgBaseChunk> createObject(const ZaString& name);
  ZaString getName() const override { return m_name; }
  void setName(const ZaString& name) override { m_name = name; }
  const std::uint8_t* getRawData() const override { return m_data.isEmpty() ? nullptr : m_data.getPtr(); }
  std::uint32_t getRawDataSize() const override { return std::uint32_t(m_data.length()); }
  ZaResult writeRawData(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t length) override;
  void writeRawData(std::uint32_t offset, ZaStreamBuf* stream, std::uint32_t length) override;
  ZaResult Load(ZaDgOle2Stream* stream) override;
  ZaResult LoadBase(ZaDgOle2Stream* stream) override { return ZaDgBaseChunk::Load(stream); }
  ZaResult InitAfterLoad() override { return eOk; }
  ZaResult Save(ZaDgOle2Stream* stream) override;
  void setXAttributeChunk(ZaDgChunk* chunk) override { m_xattributes = chunk; }
  ZaSmartPtr<ZaDgChunk> getXAttributeChunk() const override { return m_xattributes; }
  std::uint32_t getChunkId() const override { return m_id; }
  void setChunkId(std::uint32_t id) override { m_id = id; }
  std::uint8_t* getRawData() override { return m_data.isEmpty() ? nullptr : m_data.asArrayPtr(); }
  ZaResult SetRawDataSize(std::uint32_t size) override;

 private:
  ZaString m_name;
  ZaBinaryData m_data;
  std::uint32_t m_id = 0;
  ZaSmartPtr<ZaDgChunk> m_xattributes;
};

/// A plain header of fixed length, then everything else as one zlib stream.
class ZaDgZipChunk : public ZaDgBaseChunk {
 public:
  ZA_DECLARE_MEMBERS(ZaDgZipChunk);
  explicit ZaDgZipChunk(const ZaString& name = ZaString(), std::uint32_t headerLength = 0) : ZaDgBaseChunk(name), m_headerLength(headerLength) {}
  static ZaSmartPtr<ZaDgZipChunk> createObject(const ZaString& name, std::uint32_t headerLength);
  std::uint32_t headerLength() const { return m_headerLength; }
  ZaResult Load(ZaDgOle2Stream* stream) override;
  ZaResult InitAfterLoad() override;
  ZaResult Save(ZaDgOle2Stream* stream) override;

  /// Compresses `length` bytes; the caller frees *out with free().
  static ZaResult _zip(const std::uint8_t* bytes, std::uint32_t length, std::uint8_t** out, std::uint32_t* outLength);
  /// Inflates one zlib stream in one pass. Deflate cannot expand more than
  /// about 1032 to 1, so output beyond that ratio marks damaged data: the
  /// cost of a hostile chunk stays linear in its size.
  static ZaResult _unzip(const std::uint8_t* bytes, std::uint32_t length, ZaBinaryData& out);

 private:
  std::uint32_t m_headerLength;
};

/// The element records of a model or of the non-model elements.
class ZaDgElementChunk : public ZaDgZipChunk {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementChunk);
  explicit ZaDgElementChunk(const ZaString& name = ZaString()) : ZaDgZipChunk(name, 16) {}
  static ZaSmartPtr<ZaDgElementChunk> createObject(const ZaString& name);
  /// The record count its header gives (0 before it is loaded).
  std::uint32_t getElementsCount() const;
  /// The record map: the offset of each whole record from offset 16, for at
  /// most the header's count, ending before a record whose first word is
  /// not 0 or whose size runs past the data.
  std::vector<std::uint32_t> getElementOffsets() const;
  /// Bit 0 of the header's flags: no chunk of a higher number is loaded.
  bool isLastChunk() const;
  /// Bit 2 of the header's flags; kept and reported only.
  bool isEncryptedChunk() const;
  /// Loads the element whose stub holds a resolver (flag 0x20000000) from
  /// the record at the resolver's offset; nothing for a stub already
  /// loaded. A record that does not read erases the stub permanently and
  /// leaves its owner's list. `keepChunkPlace` makes the element remember
  /// its chunk id and offset. A stub object that is no resolver throws
  /// ZaError_NotThatKindOfClass.
  void restoreElement(const ZaDgElementId& id, bool keepChunkPlace, bool unused);
  /// The range of an unloaded element read from its record's display
  /// header, in the working units of its model; eInvalidExtents for a
  /// loaded stub, a record without display header or an empty range.
  ZaResult getElementRange(const ZaDgElementId& id, ZaGeExtents3d& extents) const;
};

/// The XAttribute sets paired with an element chunk of the same name.
class ZaDgXAttributeChunk : public ZaDgZipChunk {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXAttributeChunk);
  explicit ZaDgXAttributeChunk(const ZaString& name = ZaString()) : ZaDgZipChunk(name, 16) {}
  static ZaSmartPtr<ZaDgXAttributeChunk> createObject(const ZaString& name);
  /// The set of the element with that handle (the last one read or added).
  ZaSmartPtr<ZaDgXAttributeSet> getXAttributeSetByHandle(std::uint64_t handle) const;
  void addXAttributeSet(ZaDgXAttributeSet* set);
  std::uint32_t setCount() const { return std::uint32_t(m_sets.size()); }
  ZaResult Load(ZaDgOle2Stream* stream) override;
  /// Inflates, then reads the header words and the sets; a set that does
  /// not read ends the sets without an error.
  ZaResult InitAfterLoad() override;
  ZaResult Save(ZaDgOle2Stream* stream) override;

 private:
  std::uint32_t m_words[3] = {};
  std::vector<ZaSmartPtr<ZaDgXAttributeSet>> m_sets;
  std::map<std::uint64_t, std::size_t> m_index;
};
