// The file layer's compound storage: its factories on files and byte
// streams, the exceptions of failed opens, the entry iterator and exact
// stream reads, and the byte-stream callbacks' seek and truncate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DgTestModule.h"
#include "database/storage/ZaStructuredStorage.h"
#include "database/testsupport/CfbTestBuilder.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgOle2StorageTest {
using namespace zatest_CfbTestBuilder;
using zatest_DgTestModule::DgModuleTest;

// Builds a small compound file: the root holds stream Dgn~H and storage Dgn-Md, which holds stream
// $1. The 88 bytes lie below and the 5000 above the format's 4096-byte cutoff for the mini stream.
Bytes sampleFile() {
  CfbBuilder b;
  int h = b.add(u"Dgn~H", 2, Bytes(88, 0x11));
  int md = b.add(u"Dgn-Md", 1);
  int g = b.add(u"$1", 2, Bytes(5000, 0x22));
  // Entry 0 is the root. A parent points to one child only, and the others hang off that child as
  // siblings. The format orders names by length first, so Dgn~H with 5 characters comes before
  // Dgn-Md with 6 and the storage must be its right sibling.
  b.entries[0].child = h;
  b.entries[h].right = md;
  b.entries[md].child = g;
  return b.build();
}

std::string writeTemp(const char* name, const Bytes& bytes) {
  std::filesystem::path p = std::filesystem::temp_directory_path() / name;
  // The stream object lives only for this statement, so the bytes are flushed and the file closed
  // before the path is returned to a caller that opens it.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return p.string();
}

// Widens char by char without decoding, which is right for ASCII paths only.
ZaString wide(const std::string& s) { return ZaString(std::wstring(s.begin(), s.end()).c_str()); }

class DgOle2Storage : public DgModuleTest {};

TEST_F(DgOle2Storage, OpensAFileAndListsItsEntries) {
  std::string path = writeTemp("za_dg_ole2.dgn", sampleFile());
  ZaSmartPtr<ZaDgOle2Storage> root = ZaDgOle2Storage::openFileStorage(wide(path));
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(std::wstring(root->getName().c_str()), L"Root Entry");
  ZaSmartPtr<ZaRxIterator> it = root->createIterator();
  std::vector<std::wstring> names;
  for (; !it->done(); it->next()) {
    ZaRxObjectPtr o = it->object();
    // A cast to the wrong class gives null, so for each entry the cast that succeeds tells a
    // storage from a stream.
    if (auto s = ZaDgOle2Storage::cast(o.get()); !s.isNull()) names.push_back(L"storage " + std::wstring(s->getName().c_str()));
    if (auto s = ZaDgOle2Stream::cast(o.get()); !s.isNull()) names.push_back(L"stream " + std::wstring(s->getName().c_str()));
  }
  // Only direct children are listed: $1 lies one level down and does not appear.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"stream Dgn~H", L"storage Dgn-Md"}));
  EXPECT_TRUE(it->object().isNull());
  ZaSmartPtr<ZaDgOle2Storage> md = root->openStorage(L"Dgn-Md");
  ASSERT_FALSE(md.isNull());
  ZaSmartPtr<ZaDgOle2Stream> g = md->openStream(L"$1");
  ASSERT_FALSE(g.isNull());
  EXPECT_EQ(g->getSize(), 5000u);
  Bytes bytes(4999);
  g->getBytes(bytes.data(), 4999);
  EXPECT_EQ(bytes[4998], 0x22);
  // After 4999 of 5000 bytes one is left. The two-byte read must fail as a whole and leave that
  // byte in place, since the one-byte read after it has to succeed.
  EXPECT_THROW(g->getBytes(bytes.data(), 2), ZaError);  // one more than remains
  g->getBytes(bytes.data(), 1);
  EXPECT_TRUE(md->openStream(L"nothing").isNull());
  EXPECT_TRUE(md->createIterator()->next() == false);
  // $1 exists but is a stream, so opening it as a storage gives null, just as a missing name does.
  ZaSmartPtr<ZaDgOle2Storage> empty = md->openStorage(L"$1");
  EXPECT_TRUE(empty.isNull());
  // The streams and storages are let go before the file is removed, because Windows refuses to
  // delete a file that is still open.
  g.release();
  md.release();
  root.release();
  std::filesystem::remove(path);
}

TEST_F(DgOle2Storage, FailedOpensThrowOrGiveNull) {
  std::string other = writeTemp("za_dg_ole2_other.dgn", Bytes(200, 0x08));
  EXPECT_TRUE(ZaDgOle2Storage::openFileStorage(wide(other)).isNull());  // a V7 file goes on to its own reader
  std::string small = writeTemp("za_dg_ole2_small.dgn", Bytes(75, 0));
  // Caught by hand because the text of the description is checked too, and EXPECT_THROW looks at
  // the type alone.
  try {
    ZaDgOle2Storage::openFileStorage(wide(small));
    FAIL() << "no exception";
  } catch (const ZaError& e) {
    EXPECT_EQ(std::wstring(e.description().c_str()), L"openStructuredStorageEx(): error 4");
  }
  EXPECT_THROW(ZaDgOle2Storage::openFileStorage(L"/nonexistent/za.dgn"), ZaError_FileNotFound);
  EXPECT_THROW(ZaDgOle2Storage::openFileStorage(L""), ZaError_FileNotFound);
  Bytes damaged = sampleFile();
  // Offset 48 of the header holds the number of the first directory sector. The signature stays
  // intact, so the file still counts as a compound file and the open throws instead of giving
  // null.
  put32(damaged, 48, 0x00FFFFFF);  // the directory outside the table
  std::string bad = writeTemp("za_dg_ole2_bad.dgn", damaged);
  EXPECT_THROW(ZaDgOle2Storage::openFileStorage(wide(bad)), ZaError);
  for (const std::string& p : {other, small, bad}) std::filesystem::remove(p);
}

TEST_F(DgOle2Storage, OpensFromAByteStream) {
  Bytes file = sampleFile();
  ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
  buf->putBytes(file.data(), std::uint32_t(file.size()));
  buf->seek(0, ZaDb::kSeekFromStart);
  // Zeroed memory leaves the members other than context null. The context is a raw pointer to buf,
  // which is declared before root and therefore destroyed after it.
  auto* source = static_cast<SsrwInputSource*>(std::calloc(1, sizeof(SsrwInputSource)));
  source->context = buf.get();
  ZaSmartPtr<ZaDgOle2Storage> root = ZaDgOle2Storage::openFileStorage(source);
  ASSERT_FALSE(root.isNull());
  // The stored name is Dgn~H, so this lookup shows that names match without regard to case.
  ZaSmartPtr<ZaDgOle2Stream> h = root->openStream(L"dgn~h");
  ASSERT_FALSE(h.isNull());
  EXPECT_EQ(h->getSize(), 88u);
}

TEST_F(DgOle2Storage, CallbacksSeekPastTheEndAndTruncate) {
  ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
  SsrwInputSource source{buf.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // The last argument is the origin as in fseek: 0 is the start, 2 the end. Seeking to 100 in an
  // empty stream grows it to 100 bytes.
  EXPECT_EQ(ZaDgSSRWIS_Seek(&source, 100, 0), 0);
  EXPECT_EQ(buf->length(), 100u);
  EXPECT_EQ(ZaDgSSRWIS_Tell(&source), 100);
  EXPECT_EQ(ZaDgSSRWIS_Seek(&source, -50, 2), 0);  // from the end: never grows
  EXPECT_EQ(buf->length(), 100u);
  // Reading never grows the stream: past the end is a failed seek.
  EXPECT_EQ(ZaDgSSRWIS_SeekForReading(&source, 8000000000, 0), -1);
  EXPECT_EQ(ZaDgSSRWIS_SeekForReading(&source, -1, 0), -1);
  EXPECT_EQ(ZaDgSSRWIS_SeekForReading(&source, -10, 2), 0);
  EXPECT_EQ(ZaDgSSRWIS_Tell(&source), 90);
  EXPECT_EQ(buf->length(), 100u);
  ZaSmartPtr<ZaMemoryStream> ten = ZaMemoryStream::createNew(4096);
  const std::uint8_t digits[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ten->putBytes(digits, 10);
  // Position 8 lies inside the ten bytes. Growing to 16 must leave it alone, while cutting to 4
  // must pull it back to the new end.
  ten->seek(8, ZaDb::kSeekFromStart);
  SsrwInputSource s10{ten.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(ZaDgSSRWIS_Truncate(&s10, 16), 0);
  EXPECT_EQ(ten->length(), 16u);
  EXPECT_EQ(ten->tell(), 8u);
  EXPECT_EQ(ZaDgSSRWIS_Truncate(&s10, 4), 0);
  EXPECT_EQ(ten->length(), 4u);
  EXPECT_EQ(ten->tell(), 4u);
  std::uint8_t back[4] = {};
  ten->seek(0, ZaDb::kSeekFromStart);
  ten->getBytes(back, 4);
  EXPECT_EQ(back[3], 3);
  EXPECT_EQ(ZaDgSSRWIS_Close(&s10), 0);
  // Close clears the context in the source; the test's own smart pointer still holds the stream.
  EXPECT_EQ(s10.context, nullptr);
}
}  // namespace zatest_DgOle2StorageTest
