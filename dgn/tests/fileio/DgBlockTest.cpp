// The block tree on compound files the test lays out: the class each
// storage name gives, loading in full, raw or summary only, lookups, the
// chunk numbering, the element count and the XAttribute block's own chunks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DgTestModule.h"
#include "database/testsupport/CfbTestBuilder.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgBlockTest {
using namespace zatest_CfbTestBuilder;
using zatest_DgTestModule::DgModuleTest;

// Packs the words through put32 as consecutive 32-bit values, four bytes each, so le32s({3, 0, 0,
// 3}) gives a 16-byte header with the second 3 at offset 12.
Bytes le32s(std::initializer_list<std::uint32_t> words) {
  Bytes b(words.size() * 4);
  std::size_t at = 0;
  for (std::uint32_t w : words) put32(b, at, w), at += 4;
  return b;
}

// The header stays uncompressed in front and only the payload goes through zlib. n enters compress
// as the capacity of out and comes back as the length used, so only that many bytes are appended.
Bytes zipped(Bytes header, const Bytes& payload) {
  uLongf n = compressBound(uLong(payload.size()));
  Bytes out(n);
  compress(out.data(), &n, payload.data(), uLong(payload.size()));
  header.insert(header.end(), out.begin(), out.begin() + long(n));
  return header;
}

// Root: "Dgn~H", the summary stream, "Dgn^Nm" ("$1" of 3 records by its
// header), "Dgn^NmA" ("$1" with one set, "^AH"), "Dgn-Md" with "#000000"
// holding "Dgn^G" ("$1", 2 records), and an empty "Dgn-Cm".
Bytes sampleFile() {
  CfbBuilder b;
  // Chains the kids as right siblings under the parent's child link. The list must not be empty,
  // since kids[0] is read unchecked, and it must already be in directory name order, because
  // nothing here sorts it.
  auto link = [&](int parent, std::vector<int> kids) {
    b.entries[std::size_t(parent)].child = kids[0];
    for (std::size_t i = 0; i + 1 < kids.size(); ++i) b.entries[std::size_t(kids[i])].right = kids[i + 1];
  };
  ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
  set->setElementHandle(0x42);
  ZaDgRecordWriter w;
  set->write(w);
  Bytes setBytes(w.data().getPtr(), w.data().getPtr() + w.data().length());
  // The payload is the written set followed by one further 32-bit word, 1.
  Bytes xpayload = setBytes;
  for (std::uint8_t c : le32s({1})) xpayload.push_back(c);
  // Inflates to 20 + 100 = 120 bytes; the tests tell a raw load from a full one by that size.
  int h = b.add(u"Dgn~H", 2, zipped(Bytes(20, 1), Bytes(100, 2)));
  int si = b.add(u"\x05SummaryInformation", 2, Bytes(48, 3));
  int nm = b.add(u"Dgn^Nm", 1);
  int nm1 = b.add(u"$1", 2, zipped(le32s({3, 0, 0, 3}), Bytes(50, 0)));
  int nma = b.add(u"Dgn^NmA", 1);
  int x1 = b.add(u"$1", 2, zipped(le32s({1, 2, 0, 1}), xpayload));
  int ah = b.add(u"^AH", 2, le32s({1}));
  int md = b.add(u"Dgn-Md", 1);
  int m0 = b.add(u"#000000", 1);
  int g = b.add(u"Dgn^G", 1);
  int g1 = b.add(u"$1", 2, zipped(le32s({2, 0, 0, 2}), Bytes(30, 0)));
  // Never passed to link as a parent, so this storage has no child entry and loads as a block
  // without chunks.
  int cm = b.add(u"Dgn-Cm", 1);
  link(0, {h, cm, md, nm, nma, si});  // names in order: shorter first, "-" before "^"
  link(nm, {nm1});
  link(nma, {x1, ah});
  link(md, {m0});
  link(m0, {g});
  link(g, {g1});
  return b.build();
}

class DgBlock : public DgModuleTest {
 protected:
  // Loads the sample from a memory stream, which m_buf holds so that it outlives the file object
  // in a test body.
  ZaSmartPtr<ZaDgFile> load(bool rawOnly) {
    Bytes file = sampleFile();
    m_buf = ZaMemoryStream::createNew(4096);
    m_buf->putBytes(file.data(), std::uint32_t(file.size()));
    return ZaDgFile::createFromStream(m_buf.get(), rawOnly, true);
  }
  ZaSmartPtr<ZaMemoryStream> m_buf;
};

// A leading "#" is enough for a model block, even without digits. The listed "Dgn^" names give
// element blocks and, with a final "A", XAttribute blocks. The other names in the table, the empty
// one included, fall back to the base block. Case matters: "dgn^g" is not taken for "Dgn^G".
TEST_F(DgBlock, StorageNamesPickTheBlockClass) {
  const std::pair<const wchar_t*, ZaRxClass*> cases[] = {
      {L"", ZaDgBaseBlock::desc()},          {L"#00001a", ZaDgModelBlock::desc()},  {L"#", ZaDgModelBlock::desc()},
      {L"Dgn^Nm", ZaDgElementBlock::desc()}, {L"Dgn^G", ZaDgElementBlock::desc()},  {L"Dgn^C", ZaDgElementBlock::desc()},
      {L"Dgn^NmA", ZaDgXAttributeBlock::desc()}, {L"Dgn^GA", ZaDgXAttributeBlock::desc()}, {L"Dgn^CA", ZaDgXAttributeBlock::desc()},
      {L"Dgn-Md", ZaDgBaseBlock::desc()},    {L"dgn^g", ZaDgBaseBlock::desc()},     {L".Embedded", ZaDgBaseBlock::desc()},
  };
  for (const auto& [name, cls] : cases) EXPECT_EQ(ZaDgBlock::create(name)->isA(), cls) << ZaString(name).c_str();
}

TEST_F(DgBlock, LoadsTheTreeNumbersChunksAndCountsElements) {
  ZaSmartPtr<ZaDgFile> file = load(false);
  ASSERT_FALSE(file.isNull());
  // Streams become chunks and storages become blocks, so the root has two chunks, "Dgn~H" and the
  // summary, beside its four storages.
  EXPECT_EQ(file->getSubChunkCount(), 2u);
  EXPECT_EQ(file->getSubBlockCount(), 4u);
  EXPECT_EQ(file->getSubChunkByName(L"Dgn~H")->getRawDataSize(), 120u);
  ZaSmartPtr<ZaDgBlock> md = file->getSubBlockByName(L"Dgn-Md");
  ZaSmartPtr<ZaDgBlock> model = md->getSubBlockByIndex(0);
  EXPECT_EQ(model->isA(), ZaDgModelBlock::desc());
  // The 16 header bytes plus 30 inflated ones; a raw load would not give this size.
  EXPECT_EQ(model->getSubBlockByName(L"Dgn^G")->getSubChunkByName(L"$1")->getRawDataSize(), 46u);
  // 3 records in "Dgn^Nm" plus 2 in "Dgn^G", which lies below "Dgn-Md" and "#000000", so the count
  // has to descend through nested blocks. The "$1" of the XAttribute block adds nothing.
  EXPECT_EQ(file->getElementsCount(), 5u);
  EXPECT_EQ(file->getSubBlockByName(L"Dgn-Cm")->getSubChunkCount(), 0u);
  EXPECT_TRUE(file->getSubBlockByName(L"nothing").isNull());
  // With four sub-blocks the last index is 3. A bad index throws, whereas an unknown name gives
  // null.
  EXPECT_THROW(file->getSubBlockByIndex(4), ZaError);
  EXPECT_THROW(file->addSubBlock(nullptr), ZaError);
  // Own chunks first, then the sub-blocks' in order, from 1.
  EXPECT_EQ(file->getChunkById(1), file->getSubChunkByIndex(0).get());
  EXPECT_EQ(file->getChunkById(2), file->getSubChunkByIndex(1).get());
  // The tree has six chunks: two in the root and one in "Dgn^Nm", two in "Dgn^NmA" and one in
  // "Dgn^G". Id 6 is therefore the last, and 7 gives null.
  EXPECT_EQ(file->getChunkById(7), nullptr);
  EXPECT_NE(file->getChunkById(6), nullptr);
  ZaSmartPtr<ZaDgBlock> xa = file->getSubBlockByName(L"Dgn^NmA");
  // The block decides the class here: by its name alone "$1" would be an element chunk, but inside
  // an XAttribute block it must cast to an XAttribute chunk.
  ZaSmartPtr<ZaDgXAttributeChunk> x1 = ZaDgXAttributeChunk::cast(xa->getSubChunkByName(L"$1").get());
  ASSERT_FALSE(x1.isNull());
  EXPECT_EQ(x1->setCount(), 1u);
  EXPECT_FALSE(x1->getXAttributeSetByHandle(0x42).isNull());
  EXPECT_TRUE(x1->getXAttributeSetByHandle(0x43).isNull());
  EXPECT_EQ(xa->getSubChunkByName(L"^AH")->isA(), ZaDgBaseChunk::desc());
}

TEST_F(DgBlock, RawAndSummaryLoads) {
  ZaSmartPtr<ZaDgFile> raw = load(true);
  ZaSmartPtr<ZaDgChunk> h = raw->getSubChunkByName(L"Dgn~H");
  EXPECT_LT(h->getRawDataSize(), 120u);  // as stored
  // Inflates the stored bytes in place, so the raw chunk ends up the same size as after a full
  // load.
  EXPECT_EQ(h->InitAfterLoad(), eOk);
  EXPECT_EQ(h->getRawDataSize(), 120u);
  // XAttribute chunks load in full whatever the flag says.
  EXPECT_EQ(ZaDgXAttributeChunk::cast(raw->getSubBlockByName(L"Dgn^NmA")->getSubChunkByName(L"$1").get())->setCount(), 1u);
  Bytes bytes = sampleFile();
  std::string path = (std::filesystem::temp_directory_path() / "za_dg_blocks.dgn").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before createFromFile opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // With these flags only the summary stream is loaded: no blocks, and a single chunk of 48 bytes.
  // The path is widened byte by byte, which presumes an ASCII path.
  ZaSmartPtr<ZaDgFile> summary = ZaDgFile::createFromFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), true, false, false);
  ASSERT_FALSE(summary.isNull());
  EXPECT_EQ(summary->getSubBlockCount(), 0u);
  ASSERT_EQ(summary->getSubChunkCount(), 1u);
  EXPECT_EQ(summary->getSubChunkByIndex(0)->getRawDataSize(), 48u);
  std::filesystem::remove(path);
}

TEST_F(DgBlock, XAttributeBlockMakesItsOwnChunks) {
  ZaSmartPtr<ZaDgXAttributeBlock> block = ZaDgXAttributeBlock::createObject(L"Dgn^GA");
  ZaSmartPtr<ZaDgChunk> element = ZaDgChunk::create(L"$4");
  // The new chunk takes over the element chunk's name and is also set as its XAttribute chunk, so
  // the two are tied by name and by pointer.
  ZaSmartPtr<ZaDgXAttributeChunk> x = block->addXAttributeChunk(element.get());
  EXPECT_EQ(std::wstring(x->getName().c_str()), L"$4");
  EXPECT_EQ(element->getXAttributeChunk().get(), x.get());
  block->addAHChunk();
  // Index 0 is the XAttribute chunk added above. This one holds four bytes starting with 1, like
  // the "^AH" stream of the sample file.
  ZaSmartPtr<ZaDgChunk> ah = block->getSubChunkByIndex(1);
  ASSERT_EQ(ah->getRawDataSize(), 4u);
  EXPECT_EQ(ah->getRawData()[0], 1);
  EXPECT_THROW(block->addSubChunkFromStream(nullptr, false), ZaError);
}

// 512 bytes are enough for a compound file header, but a run of 0x08 lacks its signature. The
// content is thus what gets refused, and the answer is null, not an exception.
TEST_F(DgBlock, NoCompoundFileGivesNull) {
  ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
  Bytes v7(512, 0x08);
  buf->putBytes(v7.data(), 512);
  EXPECT_TRUE(ZaDgFile::createFromStream(buf.get(), false, false).isNull());
}
}  // namespace zatest_DgBlockTest
