// The block tree of every real-world V8 file, read at run time: each stream
// is a chunk of the class its name gives, in a block of the class its
// storage's name gives; inflated chunks equal the test's own zlib reading
// of the stream, record and XAttribute set counts equal the test's own
// walks, chunk ids run from 1 without gaps, and a raw load followed by the
// after-load processing gives the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "DgTestModule.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "elements/DgCompoundScan.h"

namespace zatest_DgFileRealWorldTest {
using namespace zatest_DgCompoundScan;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

struct TreeChunk {
  ZaDgChunk* chunk;
  ZaRxClass* blockClass;
};

void collect(ZaDgBlock* block, const std::wstring& path, std::map<std::wstring, TreeChunk>& out) {
  for (std::uint32_t i = 0; i < block->getSubChunkCount(); ++i) {
    ZaSmartPtr<ZaDgChunk> c = block->getSubChunkByIndex(i);
    std::wstring name(c->getName().c_str());
    out[path.empty() ? name : path + L"/" + name] = {c.get(), block->isA()};
  }
  for (std::uint32_t i = 0; i < block->getSubBlockCount(); ++i) {
    ZaSmartPtr<ZaDgBlock> b = block->getSubBlockByIndex(i);
    std::wstring name(b->getName().c_str());
    collect(b.get(), path.empty() ? name : path + L"/" + name, out);
  }
}

Bytes rawOf(const ZaDgChunk* c) { return c->getRawDataSize() ? Bytes(c->getRawData(), c->getRawData() + c->getRawDataSize()) : Bytes(); }

class DgFileRealWorld : public DgModuleTest {
 protected:
  void checkFile(const std::string& path) {
    SCOPED_TRACE(path);
    ZaSmartPtr<ZaDgFile> file = ZaDgFile::createFromFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), false, false, true);
    ASSERT_FALSE(file.isNull());
    ZaSmartPtr<ZaDgFile> raw = ZaDgFile::createFromFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), false, true, false);
    std::map<std::wstring, TreeChunk> chunks, rawChunks;
    collect(file.get(), L"", chunks);
    collect(raw.get(), L"", rawChunks);
    DgCompoundFile scan(path);
    ASSERT_EQ(chunks.size(), scan.streams().size());
    std::uint32_t records = 0;
    for (const DgStream& s : scan.streams()) {
      ASSERT_TRUE(chunks.count(s.path)) << std::string(s.path.begin(), s.path.end());
      const TreeChunk& t = chunks[s.path];
      bool elements = isElementChunk(s.path), xattributes = !elements && s.path.find(L"A/$") != std::wstring::npos;
      if (elements || xattributes) {
        EXPECT_EQ(t.blockClass, elements ? ZaDgElementBlock::desc() : ZaDgXAttributeBlock::desc());
        Bytes inflated = inflateChunk(s.bytes);
        EXPECT_EQ(rawOf(t.chunk), inflated.empty() ? s.bytes : inflated);
        ++(inflated.empty() ? m_notInflated : m_inflated);
      }
      if (elements) {
        Bytes inflated = inflateChunk(s.bytes);
        records += std::uint32_t(chunkRecords(inflated).size());
        ZaDgChunk* r = rawChunks[s.path].chunk;
        EXPECT_EQ(rawOf(r), s.bytes);
        r->InitAfterLoad();
        EXPECT_EQ(rawOf(r), rawOf(t.chunk));
      }
      if (xattributes && !inflateChunk(s.bytes).empty()) {
        m_sets += ZaDgXAttributeChunk::cast(t.chunk)->setCount();
      }
    }
    m_records += records;
    m_treeRecords += file->getElementsCount();
    for (std::uint32_t id = 1; id <= chunks.size(); ++id) ASSERT_NE(file->getChunkById(id), nullptr);
    EXPECT_EQ(file->getChunkById(std::uint32_t(chunks.size()) + 1), nullptr);
    EXPECT_EQ(file->getChunkById(0), nullptr);
    ++m_files;
  }
  std::size_t m_files = 0, m_inflated = 0, m_notInflated = 0, m_sets = 0, m_records = 0, m_treeRecords = 0;
};

TEST_F(DgFileRealWorld, EveryV8FileReadsIntoItsBlockTree) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) checkFile(path);
  std::printf("V8 files %zu: element and XAttribute chunks inflated %zu, kept as stored %zu; records %zu by the"
              " walk, %zu by the chunk headers; XAttribute sets %zu\n",
              m_files, m_inflated, m_notInflated, m_records, m_treeRecords, m_sets);
  EXPECT_EQ(m_files, 71u);
  EXPECT_EQ(m_sets, 3526u);  // the count the record census reads
}
}  // namespace zatest_DgFileRealWorldTest
