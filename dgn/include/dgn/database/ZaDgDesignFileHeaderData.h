// The file-wide bookkeeping streams at the root of a V8 design file: the
// design-file header data record ("Dgn~H": versions, highest handle and
// model id, default model, save time, counters), and the session
// information and manifest, kept as opaque bytes.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

class ZaDgBlock;
class ZaDgChunk;
class ZaDgFile;

/// The header data record; in memory the fields of the stored record.
class ZaDgDesignFileHeaderData {
 public:
  /// Shortest stream that reads: it ends after the primary application id.
  static constexpr std::uint32_t kMinimumSize = 824;
  static constexpr std::uint32_t kRecordSize = 1596;

  ZaDgDesignFileHeaderData() { initialize(); }
  /// The values of a new record; the last save time is now.
  void initialize();
  /// Fills the record from the root "Dgn~H" stream; eInvalidInput without
  /// file, without stream or for a stream shorter than 824 bytes.
  void read(ZaDgFile* file);
  /// Fills the record from the stream's bytes (same checks).
  void read(const std::uint8_t* bytes, std::uint32_t size);

  bool getDefaultModelIs3D() const { return m_defaultModelIs3D == 1; }
  void setDefaultModelIs3D(bool is3d) { m_defaultModelIs3D = is3d ? 1 : 0; }
  std::uint32_t getVersion() const { return m_version; }
  void setVersion(std::uint32_t v) { m_version = v; }
  std::uint32_t getSubVersion() const { return m_subVersion; }
  void setSubVersion(std::uint32_t v) { m_subVersion = v; }
  std::uint32_t getFormat() const { return m_format; }
  void setFormat(std::uint32_t v) { m_format = v; }
  std::int32_t getHighestModelId() const { return m_highestModelId; }
  void setHighestModelId(std::int32_t v) { m_highestModelId = v; }
  std::int32_t getDefaultModelID() const { return m_defaultModelId; }
  void setDefaultModelID(std::int32_t v) { m_defaultModelId = v; }
  std::uint64_t getHighestUniqueId() const { return m_highestUniqueId; }
  void setHighestUniqueId(std::uint64_t v) { m_highestUniqueId = v; }
  double getLastSaveTime() const { return m_lastSaveTime; }
  void setLastSaveTime(double v) { m_lastSaveTime = v; }
  std::uint32_t getNextGraphicGroup() const { return m_nextGraphicGroup; }
  void setNextGraphicGroup(std::uint32_t v) { m_nextGraphicGroup = v; }
  std::uint32_t getNextTextNode() const { return m_nextTextNode; }
  void setNextTextNode(std::uint32_t v) { m_nextTextNode = v; }
  std::uint32_t getOriginalFormat() const { return m_originalFormat; }
  void setOriginalFormat(std::uint32_t v) { m_originalFormat = v; }
  std::uint32_t getModelSpecificDigitalSignatures() const { return m_modelSignatures; }
  void setModelSpecificDigitalSignatures(std::uint32_t v) { m_modelSignatures = v; }
  std::uint32_t getFileWideDigitalSignatures() const { return m_fileSignatures; }
  void setFileWideDigitalSignatures(std::uint32_t v) { m_fileSignatures = v; }
  std::uint32_t getPrimaryApplicationID() const { return m_primaryApplicationId; }
  void setPrimaryApplicationID(std::uint32_t v) { m_primaryApplicationId = v; }

 private:
  std::int16_t m_words[2] = {};
  std::int32_t m_words4[4] = {};
  std::uint8_t m_block16[16] = {};
  std::uint8_t m_block256[256] = {};
  std::int32_t m_defaultModelIs3D = 0;
  std::uint32_t m_version = 0;
  std::uint32_t m_subVersion = 0;
  std::uint32_t m_format = 0;
  std::int32_t m_highestModelId = 0;
  std::int32_t m_defaultModelId = 0;
  std::uint64_t m_highestUniqueId = 0;
  double m_lastSaveTime = 0.0;
  std::uint32_t m_nextGraphicGroup = 0;
  std::uint32_t m_nextTextNode = 0;
  std::int32_t m_word340 = 0;
  std::int32_t m_words113[113] = {};
  std::int32_t m_words3[3] = {};
  std::uint32_t m_originalFormat = 0;
  std::uint32_t m_modelSignatures = 0;
  std::uint32_t m_fileSignatures = 0;
  std::uint32_t m_primaryApplicationId = 0;
  std::int32_t m_extension[193] = {};
};

/// A named stream kept as its bytes.
class ZaDgProxyChunk {
 public:
  explicit ZaDgProxyChunk(const ZaString& name) : m_name(name) {}
  virtual ~ZaDgProxyChunk() = default;
  /// The whole content of the stream; eInvalidInput for null.
  void read(ZaDgChunk* chunk);
  /// The stream of this name in the storage; eInvalidInput for a null
  /// storage or a missing stream.
  void read(ZaDgBlock* block);
  const ZaArray<std::uint8_t>& data() const { return m_data; }
  const ZaString& name() const { return m_name; }

 protected:
  ZaArray<std::uint8_t> m_data;

 private:
  ZaString m_name;
};

/// "Dgn~S"; new: 208 bytes of 0xFF.
class ZaDgSessionInformation : public ZaDgProxyChunk {
 public:
  ZaDgSessionInformation();
  void initialize();
};

/// "Dgn~Mf"; new: 276 bytes, 0x10 0x01 then zeros.
class ZaDgDesignFileManifest : public ZaDgProxyChunk {
 public:
  ZaDgDesignFileManifest();
  void initialize();
};
