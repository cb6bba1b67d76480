// The block tree of a V8 design file: one block per storage, its chunks
// one per stream, the class of each block picked by its storage's name, and
// the file block at the root, which reads the tree and numbers its chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/fileio/ZaDgChunk.h"
#include "runtime/base/ZaResult.h"
#include "runtime/rx/RxClass.h"
#include "runtime/text/ZaString.h"

class ZaDgOle2Storage;
class ZaDgOle2Stream;
class ZaStreamBuf;

class ZaDgBlock : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBlock);
  virtual ZaString getName() const = 0;
  virtual void setName(const ZaString& name) = 0;
  virtual std::uint32_t getSubBlockCount() const = 0;
  virtual ZaSmartPtr<ZaDgBlock> getSubBlockByIndex(std::uint32_t i) const = 0;
  virtual ZaSmartPtr<ZaDgBlock> getSubBlockByName(const ZaString& name) const = 0;
  virtual std::uint32_t getSubChunkCount() const = 0;
  virtual ZaSmartPtr<ZaDgChunk> getSubChunkByIndex(std::uint32_t i) const = 0;
  virtual ZaSmartPtr<ZaDgChunk> getSubChunkByName(const ZaString& name) const = 0;
  virtual void addSubBlock(ZaDgBlock* block) = 0;
  virtual void addSubChunk(ZaDgChunk* chunk) = 0;
  virtual void addSubChunkFromStream(ZaDgOle2Stream* stream, bool rawOnly) = 0;
  virtual ZaResult Load(ZaDgOle2Storage* storage, bool summaryOnly, bool rawOnly) = 0;
  virtual ZaResult Save(ZaDgOle2Storage* storage) = 0;

  /// The block class the storage name gives; never null.
  static ZaSmartPtr<ZaDgBlock> create(const ZaString& name);
  static ZaSmartPtr<ZaDgBlock> createFromStorage(ZaDgOle2Storage* storage, bool rawOnly);
};

class ZaDgBaseBlock : public ZaDgBlock {
 public:
  ZA_DECLARE_MEMBERS(ZaDgBaseBlock);
  explicit ZaDgBaseBlock(const ZaString& name = ZaString()) : m_name(name) {}
  static ZaSmartPtr<ZaDgBaseBlock> createObject(const ZaString& name);
  ZaString getName() const override { return m_name; }
  void setName(const ZaString& name) override { m_name = name; }
  std::uint32_t getSubBlockCount() const override { return std::uint32_t(m_blocks.size()); }
  ZaSmartPtr<ZaDgBlock> getSubBlockByIndex(std::uint32_t i) const override;
  ZaSmartPtr<ZaDgBlock> getSubBlockByName(const ZaString& name) const override;
  std::uint32_t getSubChunkCount() const override { return std::uint32_t(m_chunks.size()); }
  ZaSmartPtr<ZaDgChunk> getSubChunkByIndex(std::uint32_t i) const override;
  ZaSmartPtr<ZaDgChunk> getSubChunkByName(const ZaString& name) const override;
  void addSubBlock(ZaDgBlock* block) override;
  void addSubChunk(ZaDgChunk* chunk) override;
  void addSubChunkFromStream(ZaDgOle2Stream* stream, bool rawOnly) override;
  ZaResult Load(ZaDgOle2Storage* storage, bool summaryOnly, bool rawOnly) override;
  ZaResult Save(ZaDgOle2Storage* storage) override;
  /// The element records of the subtree, by the counts of its element chunks.
  virtual std::uint32_t getElementsCount() const;

 private:
  std::vector<ZaSmartPtr<ZaDgBlock>> m_blocks;
  std::vector<ZaSmartPtr<ZaDgChunk>> m_chunks;
  ZaString m_name;
};

/// One model ("#" and its entry id).
class ZaDgModelBlock : public ZaDgBaseBlock {
 public:
  ZA_DECLARE_MEMBERS(ZaDgModelBlock);
  using ZaDgBaseBlock::ZaDgBaseBlock;
  static ZaSmartPtr<ZaDgModelBlock> createObject(const ZaString& name);
};

/// "Dgn^Nm", "Dgn^G" or "Dgn^C": element chunks.
class ZaDgElementBlock : public ZaDgBaseBlock {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementBlock);
  using ZaDgBaseBlock::ZaDgBaseBlock;
  static ZaSmartPtr<ZaDgElementBlock> createObject(const ZaString& name);
};

/// "Dgn^NmA", "Dgn^GA" or "Dgn^CA": the XAttribute chunks of the element
/// chunks of the same names, and "^AH".
class ZaDgXAttributeBlock : public ZaDgBaseBlock {
 public:
  ZA_DECLARE_MEMBERS(ZaDgXAttributeBlock);
  using ZaDgBaseBlock::ZaDgBaseBlock;
  static ZaSmartPtr<ZaDgXAttributeBlock> createObject(const ZaString& name);
  /// Always loads in full: XAttribute chunks are parsed as the block loads.
  void addSubChunkFromStream(ZaDgOle2Stream* stream, bool rawOnly) override;
  ZaSmartPtr<ZaDgXAttributeChunk> addXAttributeChunk(ZaDgChunk* elementChunk);
  void addAHChunk();
};

/// The root block: the whole file, its chunks numbered from 1.
class ZaDgFile : public ZaDgBaseBlock {
 public:
  ZA_DECLARE_MEMBERS(ZaDgFile);
  using ZaDgBaseBlock::ZaDgBaseBlock;
  static ZaSmartPtr<ZaDgFile> createObject(const ZaString& name);
  /// The tree of the compound file, or null when it is none; errors of the
  /// compound storage are thrown.
  static ZaSmartPtr<ZaDgFile> createFromFile(const ZaString& path, bool summaryOnly, bool rawOnly, bool markChunks);
  static ZaSmartPtr<ZaDgFile> createFromStream(ZaStreamBuf* stream, bool rawOnly, bool markChunks);
  virtual void setChunkArray(const std::vector<ZaDgChunk*>& chunks) { m_chunkList = chunks; }
  virtual void clearChunkArray() { m_chunkList.clear(); }
  /// Null for 0 or an id past the numbered chunks; no reference is added.
  virtual ZaDgChunk* getChunkById(std::uint32_t id) const;
  static void markFileChunks(ZaDgFile* file);
  static void markFileBlock(ZaDgBlock* block, std::vector<ZaDgChunk*>& list);

 private:
  std::vector<ZaDgChunk*> m_chunkList;
};
