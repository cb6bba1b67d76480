// The structured-storage writer: documents created in memory and in files,
// changed in read-write mode and read back; the bytes of every stream must
// come back as written, with regular and mini streams where the format puts
// them, and real V8 design files copied stream by stream must read equal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "database/storage/ZaStructuredStorage.h"

namespace zatest_ZaSsrwWriteTest {
using Bytes = std::vector<std::uint8_t>;
using Tree = std::map<std::wstring, Bytes>;

Bytes pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(seed + i * 13 + i / 509);
  return b;
}

std::size_t gLastSize = 0;
void* recordingRealloc(void* p, std::size_t n) {
  gLastSize = n;
  return std::realloc(p, n);
}

// A document written into a malloc'ed buffer; the bytes once it is closed.
struct MemDoc {
  explicit MemDoc(std::uint32_t sectorSize = 0, std::uint32_t mode = STG_WRITE) {
    buffer = std::malloc(64);
    rc = createStructuredStorageInBufEx(&buffer, 64, recordingRealloc, mode, &root, sectorSize);
    if (rc == SSTG_OK) getStorageFromRoot(root, &top);
  }
  ~MemDoc() { std::free(buffer); }
  Bytes close() {
    gLastSize = 0;
    closeRc = closeStructuredStorage(&root);
    auto* p = static_cast<std::uint8_t*>(buffer);
    return Bytes(p, p + gLastSize);
  }
  void* buffer = nullptr;
  SsrwRootStorage* root = nullptr;
  SsrwStorage* top = nullptr;
  int rc = -1, closeRc = -1;
};

int put(SsrwStorage* storage, const wchar_t* name, const Bytes& data) {
  std::uint32_t n = std::uint32_t(data.size());
  return flushStream(storage, name, data.data(), &n);
}

void walk(SsrwStorage* storage, const std::wstring& path, Tree& out) {
  StgInfo* info = nullptr;
  int count = 0;
  ASSERT_EQ(getChildrenInfo(storage, &info, &count), SSTG_OK);
  for (int i = 0; i < count; ++i) {
    std::wstring name = info[i].name, full = path + L"/" + name;
    if (info[i].type == 0) {
      SsrwStorage* child = nullptr;
      ASSERT_EQ(openStorage(storage, name.c_str(), &child), SSTG_OK);
      out[full + L"/"] = {};
      walk(child, full, out);
      closeStorage(&child);
      continue;
    }
    SsrwStream* s = nullptr;
    ASSERT_EQ(openStream(storage, name.c_str(), &s), SSTG_OK) << std::string(full.begin(), full.end());
    Bytes bytes(std::size_t(info[i].size));
    std::uint32_t n = std::uint32_t(bytes.size());
    if (n) { EXPECT_EQ(streamRead(s, bytes.data(), &n), SSTG_OK); }
    bytes.resize(n);
    out[full] = std::move(bytes);
    EXPECT_EQ(closeStream(&s), SSTG_OK);
  }
  freeInfo(&info, count);
}

Tree readTree(Bytes data, int* code = nullptr) {
  Tree tree;
  void* p = data.data();
  SsrwRootStorage* root = nullptr;
  int rc = openStructuredStorageInBuf(&p, data.size(), STG_READ, &root);
  if (code) *code = rc;
  if (rc != SSTG_OK) return tree;
  SsrwStorage* top = nullptr;
  getStorageFromRoot(root, &top);
  walk(top, L"", tree);
  closeStructuredStorage(&root);
  return tree;
}

std::uint64_t rootSize(Bytes data) {
  void* p = data.data();
  SsrwRootStorage* root = nullptr;
  if (openStructuredStorageInBuf(&p, data.size(), STG_READ, &root) != SSTG_OK) return ~0ull;
  SsrwStorage* top = nullptr;
  getStorageFromRoot(root, &top);
  StgInfo* info = nullptr;
  getStorageInfo(top, &info);
  std::uint64_t size = info->size;
  freeInfo(&info, 1);
  closeStructuredStorage(&root);
  return size;
}

std::uint32_t le32(const Bytes& b, std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24; }

// Catches streams that lose bytes on the way into or out of the mini stream,
// and a root entry whose size does not cover the mini sectors in use.
TEST(SsrwWrite, CreatedDocumentReadsBackRegularAndMiniStreams) {
  MemDoc doc;
  ASSERT_EQ(doc.rc, SSTG_OK);
  EXPECT_EQ(put(doc.top, L"A", pattern(5000, 1)), SSTG_OK);
  EXPECT_EQ(put(doc.top, L"B", pattern(100, 2)), SSTG_OK);
  SsrwStorage* s = nullptr;
  ASSERT_EQ(createStorage(doc.top, L"S", &s), SSTG_OK);
  EXPECT_EQ(put(s, L"C", pattern(4096, 3)), SSTG_OK);
  EXPECT_EQ(put(s, L"D", pattern(4095, 4)), SSTG_OK);
  EXPECT_EQ(put(s, L"E", {}), SSTG_OK);
  Bytes bytes = doc.close();
  EXPECT_EQ(doc.closeRc, SSTG_OK);
  ASSERT_GT(bytes.size(), 512u);
  EXPECT_EQ(bytes.size() % 512, 0u);
  Tree tree = readTree(bytes);
  Tree expect{{L"/A", pattern(5000, 1)}, {L"/B", pattern(100, 2)}, {L"/S/", {}}, {L"/S/C", pattern(4096, 3)}, {L"/S/D", pattern(4095, 4)}, {L"/S/E", {}}};
  EXPECT_EQ(tree, expect);
  // B takes mini sectors 0 and 1, D the next 64: 2 + 64 sectors of 64 bytes.
  EXPECT_EQ(rootSize(bytes), 64u * (2 + 64));
  EXPECT_EQ(le32(bytes, 60) != 0xFFFFFFFEu, true);  // a mini FAT was written
}

// Catches a writer whose one stream of 100 bytes does not end at mini
// sector 0 with a root entry of 128 bytes.
TEST(SsrwWrite, OneSmallStreamLandsInTheMiniStream) {
  MemDoc doc;
  ASSERT_EQ(put(doc.top, L"X", pattern(100, 9)), SSTG_OK);
  Bytes bytes = doc.close();
  EXPECT_EQ(rootSize(bytes), 128u);
  std::size_t dir = (std::size_t(le32(bytes, 48)) + 1) * 512;
  ASSERT_LT(dir + 256, bytes.size());
  EXPECT_EQ(le32(bytes, dir + 128 + 116), 0u);  // the stream's start: mini sector 0
  EXPECT_EQ(le32(bytes, dir + 128 + 120), 100u);
}

// Catches argument and mode checks that let a wrong call through.
TEST(SsrwWrite, ModesNamesAndArgumentsAreChecked) {
  Bytes empty(16);
  void* p = std::malloc(16);
  SsrwRootStorage* root = nullptr;
  EXPECT_EQ(openStructuredStorageInBuf(&p, 16, STG_WRITE, &root), SSTG_ERROR_ACCESS_DENIED);
  EXPECT_EQ(createStructuredStorageInBuf(&p, 16, recordingRealloc, STG_READ, &root), SSTG_ERROR_ACCESS_DENIED);
  EXPECT_EQ(createStructuredStorageInBufEx(&p, 16, recordingRealloc, STG_WRITE, &root, 1000), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(createStructuredStorageInBufEx(&p, 16, recordingRealloc, STG_WRITE, &root, 64), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(createStructuredStorageInBuf(&p, 16, nullptr, STG_WRITE, &root), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(root, nullptr);
  std::free(p);
  MemDoc doc;
  SsrwStream* s = nullptr;
  EXPECT_EQ(createStream(doc.top, std::wstring(31, L'n').c_str(), &s), SSTG_OK);
  EXPECT_EQ(closeStream(&s), SSTG_OK);
  EXPECT_EQ(createStream(doc.top, std::wstring(32, L'n').c_str(), &s), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(createStream(doc.top, L"Name", &s), SSTG_OK);
  EXPECT_EQ(closeStream(&s), SSTG_OK);
  EXPECT_EQ(createStream(doc.top, L"NAME", &s), SSTG_ERROR_ACCESS_DENIED);
  SsrwStorage* st = nullptr;
  EXPECT_EQ(createStorage(doc.top, L"name", &st), SSTG_ERROR_ACCESS_DENIED);
  EXPECT_EQ(openStream(doc.top, L"Name", &s), SSTG_ERROR_ACCESS_DENIED);  // write only
  Tree tree = readTree(doc.close());
  EXPECT_EQ(tree.size(), 2u);
  EXPECT_TRUE(tree.count(L"/Name"));
}

// Catches seeks and writes past the end that leave old bytes in the gap, and
// typed writes of the wrong width.
TEST(SsrwWrite, SeeksWritesAndTypedValues) {
  MemDoc doc(0, STG_RW);
  SsrwStream* s = nullptr;
  ASSERT_EQ(createStream(doc.top, L"T", &s), SSTG_OK);
  EXPECT_EQ(writeLElong(s, -2), SSTG_OK);
  EXPECT_EQ(writeLEdouble(s, 1.5), SSTG_OK);
  std::int32_t n = 0;
  EXPECT_EQ(writeLEwstring(s, L"ab", &n), SSTG_OK);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(streamSeek(s, -100, 1), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(streamSeek(s, 100, 2), SSTG_OK);
  EXPECT_EQ(writeLEword(s, 0xBEEF), SSTG_OK);
  EXPECT_EQ(streamSeek(s, 0, 0), SSTG_OK);
  std::int32_t l = 0;
  double d = 0;
  EXPECT_EQ(readLElong(s, &l), SSTG_OK);
  EXPECT_EQ(readLEdouble(s, &d), SSTG_OK);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(d, 1.5);
  // Cut and grown again: the cut bytes read as zeros.
  EXPECT_EQ(streamResize(s, 6), SSTG_OK);
  EXPECT_EQ(streamResize(s, 10), SSTG_OK);
  EXPECT_EQ(closeStream(&s), SSTG_OK);
  Bytes t = readTree(doc.close())[L"/T"];
  Bytes expect{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(t, expect);
}

// Catches an earlier, longer stream's bytes showing through a grown gap, and
// sizes lost when a write crosses sector ends.
TEST(SsrwWrite, GapsReadAsZeros) {
  MemDoc doc(0, STG_RW);
  SsrwStream* s = nullptr;
  ASSERT_EQ(createStream(doc.top, L"G", &s), SSTG_OK);
  Bytes head = pattern(5000, 5);
  std::uint32_t n = std::uint32_t(head.size());
  EXPECT_EQ(streamWrite(s, head.data(), &n), SSTG_OK);
  EXPECT_EQ(streamResize(s, 4100), SSTG_OK);
  EXPECT_EQ(streamSeek(s, 6000, 0), SSTG_OK);
  std::uint8_t one = 7;
  n = 1;
  EXPECT_EQ(streamWrite(s, &one, &n), SSTG_OK);
  EXPECT_EQ(closeStream(&s), SSTG_OK);
  Bytes expect(6001, 0);
  std::copy(head.begin(), head.begin() + 4100, expect.begin());
  expect[6000] = 7;
  EXPECT_EQ(readTree(doc.close())[L"/G"], expect);
}

Bytes destroyed(bool refill) {
  MemDoc doc;
  SsrwStorage* s = nullptr;
  SsrwStorage* inner = nullptr;
  EXPECT_EQ(createStorage(doc.top, L"S", &s), SSTG_OK);
  put(s, L"a", pattern(10, 1));
  put(s, L"b", pattern(9000, 2));
  EXPECT_EQ(createStorage(s, L"in", &inner), SSTG_OK);
  put(inner, L"c", pattern(300, 3));
  closeStorage(&inner);
  closeStorage(&s);
  put(doc.top, L"keep", pattern(200, 4));
  EXPECT_EQ(destroy(doc.top, L"missing"), SSTG_ERROR_NO_SUCH_ENTRY);
  EXPECT_EQ(destroy(doc.top, L"S"), SSTG_OK);
  EXPECT_EQ(openStorage(doc.top, L"S", &s), SSTG_ERROR_ILLEGAL_CALL);  // write-only storage
  if (refill) put(doc.top, L"again", pattern(9000, 5));
  return doc.close();
}

// Catches a destroy that leaves entries behind or does not give the
// stream's sectors back for reuse.
TEST(SsrwWrite, DestroyRemovesAStorageAndEverythingUnderIt) {
  Bytes bytes = destroyed(false);
  Tree expect{{L"/keep", pattern(200, 4)}};
  EXPECT_EQ(readTree(bytes), expect);
  // The 18 sectors of the 9000 bytes are free: a new stream of that size
  // takes them, and the document grows by at most the directory's two
  // sectors that no longer fit into those holes.
  Bytes refilled = destroyed(true);
  EXPECT_LE(refilled.size(), bytes.size() + 2 * 512);
  EXPECT_EQ(readTree(refilled)[L"/again"], pattern(9000, 5));
}

// Catches a DIFAT that is not written once the FAT outgrows the header's
// 109 sector numbers, and sector sizes other than 512.
TEST(SsrwWrite, LargeDocumentsAndLargeSectors) {
  for (std::uint32_t sectorSize : {512u, 4096u}) {
    SCOPED_TRACE(sectorSize);
    MemDoc doc(sectorSize);
    Bytes big = pattern(sectorSize == 512 ? 7300000 : 300000, 6);
    EXPECT_EQ(put(doc.top, L"big", big), SSTG_OK);
    EXPECT_EQ(put(doc.top, L"small", pattern(33, 7)), SSTG_OK);
    Bytes bytes = doc.close();
    EXPECT_EQ(doc.closeRc, SSTG_OK);
    if (sectorSize == 512) { EXPECT_GT(le32(bytes, 72), 0u); }  // DIFAT sectors
    Tree expect{{L"/big", big}, {L"/small", pattern(33, 7)}};
    EXPECT_EQ(readTree(bytes), expect);
  }
}

/// A file of this process alone: test runs of several builds share the folder.
std::string tempPath(const char* name) {
  const std::string file = "zassrw_" + std::to_string(::getpid()) + "_" + name;
  return (std::filesystem::temp_directory_path() / file).string();
}

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void copyTree(SsrwStorage* from, SsrwStorage* to) {
  StgInfo* info = nullptr;
  int count = 0;
  ASSERT_EQ(getChildrenInfo(from, &info, &count), SSTG_OK);
  for (int i = 0; i < count; ++i) {
    if (info[i].type == 0) {
      SsrwStorage *a = nullptr, *b = nullptr;
      ASSERT_EQ(openStorage(from, info[i].name, &a), SSTG_OK);
      ASSERT_EQ(createStorage(to, info[i].name, &b), SSTG_OK);
      copyTree(a, b);
      closeStorage(&a);
      closeStorage(&b);
      continue;
    }
    SsrwStream* s = nullptr;
    ASSERT_EQ(openStream(from, info[i].name, &s), SSTG_OK);
    Bytes bytes(std::size_t(info[i].size));
    std::uint32_t n = std::uint32_t(bytes.size());
    if (n) streamRead(s, bytes.data(), &n);
    closeStream(&s);
    EXPECT_EQ(put(to, info[i].name, bytes), SSTG_OK);
  }
  freeInfo(&info, count);
}

#ifdef ZA_CORPUS_DIR
const std::string kRealWorld = std::string(ZA_CORPUS_DIR) + "/../realworld";
#else
const std::string kRealWorld = "../shared/realworld";
#endif

std::vector<std::string> v8Files(std::size_t most) {
  std::vector<std::string> paths;
  std::ifstream manifest(kRealWorld + "/MANIFEST.tsv");
  std::string line;
  while (paths.size() < most && std::getline(manifest, line)) {
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos && line.size() > 7 && line.compare(line.size() - 7, 7, "\tDGN-V8") == 0) paths.push_back(kRealWorld + "/" + line.substr(0, tab));
  }
  return paths;
}

// Catches a writer that cannot carry a real design file's streams: each is
// copied into a new document, and read back equal; the file itself opened
// read-write, one stream opened (which moves a small one to regular
// sectors) and closed reads back equal too.
TEST(SsrwWrite, RealV8FilesCopyAndRewriteWithEqualStreams) {
  std::vector<std::string> files = v8Files(1000);  // every V8 file: a few seconds
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRealWorld;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    Bytes original = fileBytes(path);
    Tree before = readTree(original);
    ASSERT_FALSE(before.empty());
    SsrwRootStorage* src = nullptr;
    ASSERT_EQ(openStructuredStorage(path.c_str(), STG_READ, &src), SSTG_OK);
    SsrwStorage* from = nullptr;
    getStorageFromRoot(src, &from);
    MemDoc copy;
    copyTree(from, copy.top);
    closeStructuredStorage(&src);
    EXPECT_EQ(readTree(copy.close()), before);

    std::string temp = tempPath("rewrite.dgn");
    std::filesystem::copy_file(path, temp, std::filesystem::copy_options::overwrite_existing);
    SsrwRootStorage* rw = nullptr;
    ASSERT_EQ(openStructuredStorage(temp.c_str(), STG_RW, &rw), SSTG_OK);
    EXPECT_EQ(closeStructuredStorage(&rw), SSTG_OK);
    EXPECT_EQ(fileBytes(temp), original);  // nothing changed, nothing written
    ASSERT_EQ(openStructuredStorage(temp.c_str(), STG_RW, &rw), SSTG_OK);
    SsrwStorage* top = nullptr;
    getStorageFromRoot(rw, &top);
    Tree changed;
    walk(top, L"", changed);
    EXPECT_EQ(closeStructuredStorage(&rw), SSTG_OK);
    EXPECT_EQ(readTree(fileBytes(temp)), before);
    std::filesystem::remove(temp);
  }
}
}  // namespace zatest_ZaSsrwWriteTest

namespace zatest_ZaSsrwWriteTest {
// Catches properties lost between the set and the written stream, values of
// the wrong width, and the argument, mode and count checks.
TEST(SsrwWrite, DocumentPropertiesRoundTrip) {
  MemDoc doc(0, STG_RW);
  std::int32_t answer = -42;
  std::int16_t small = 7;
  std::uint64_t when = 0x01D9000011112222ull;
  EXPECT_EQ(setDocumentProperty(doc.root, 1, 2, SSRW_VT_LPSTR, "A title"), SSTG_OK);
  EXPECT_EQ(setDocumentProperty(doc.root, 2, 5, SSRW_VT_I4, &answer), SSTG_OK);
  EXPECT_EQ(setDocumentProperty(doc.root, 2, 6, SSRW_VT_I2, &small), SSTG_OK);
  EXPECT_EQ(setDocumentProperty(doc.root, 2, 7, SSRW_VT_LPWSTR, L"wide"), SSTG_OK);
  EXPECT_EQ(setDocumentProperty(doc.root, 1, 12, SSRW_VT_FILETIME, &when), SSTG_OK);
  EXPECT_EQ(setDocumentProperty(doc.root, 3, 2, SSRW_VT_I4, &answer), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(setDocumentProperty(doc.root, 1, 2, 65, &answer), SSTG_ERROR_PROPERTY_SET_FORMAT);
  for (std::uint32_t id = 100; id < 120; ++id) setDocumentProperty(doc.root, 2, id, SSRW_VT_I4, &answer);
  EXPECT_EQ(setDocumentProperty(doc.root, 2, 200, SSRW_VT_I4, &answer), SSTG_ERROR_PROPERTY_SET_FORMAT);  // past 20
  Bytes bytes = doc.close();
  ASSERT_EQ(doc.closeRc, SSTG_OK);
  void* p = bytes.data();
  SsrwRootStorage* root = nullptr;
  ASSERT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_READ, &root), SSTG_OK);
  std::uint32_t type = 0;
  void* value = nullptr;
  ASSERT_EQ(getDocumentProperty(root, 1, 2, &type, &value), SSTG_OK);
  EXPECT_EQ(type, SSRW_VT_LPSTR);
  EXPECT_STREQ(static_cast<char*>(value), "A title");
  freeDocumentProperty(&value);
  EXPECT_EQ(value, nullptr);
  ASSERT_EQ(getDocumentProperty(root, 2, 5, &type, &value), SSTG_OK);
  EXPECT_EQ(*static_cast<std::int32_t*>(value), -42);
  freeDocumentProperty(&value);
  ASSERT_EQ(getDocumentProperty(root, 2, 6, &type, &value), SSTG_OK);
  EXPECT_EQ(*static_cast<std::int16_t*>(value), 7);
  freeDocumentProperty(&value);
  ASSERT_EQ(getDocumentProperty(root, 2, 7, &type, &value), SSTG_OK);
  EXPECT_STREQ(static_cast<wchar_t*>(value), L"wide");
  freeDocumentProperty(&value);
  ASSERT_EQ(getDocumentProperty(root, 1, 12, &type, &value), SSTG_OK);
  EXPECT_EQ(*static_cast<std::uint64_t*>(value), when);
  freeDocumentProperty(&value);
  ASSERT_EQ(getDocumentProperty(root, 1, 1, &type, &value), SSTG_OK);  // the code page every set gets
  EXPECT_EQ(*static_cast<std::int16_t*>(value), 1252);
  freeDocumentProperty(&value);
  EXPECT_EQ(getDocumentProperty(root, 1, 99, &type, &value), SSTG_ERROR_NO_SUCH_PROPERTY);
  closeStructuredStorage(&root);
  // A read-only document without the streams has no sets to read.
  MemDoc bare;
  Bytes empty = bare.close();
  p = empty.data();
  ASSERT_EQ(openStructuredStorageInBuf(&p, empty.size(), STG_READ, &root), SSTG_OK);
  EXPECT_EQ(getDocumentProperty(root, 1, 2, &type, &value), SSTG_ERROR_NO_SUCH_PROPERTY);
  closeStructuredStorage(&root);
}

// Catches default properties other than the ones new documents carry.
TEST(SsrwWrite, DefaultDocumentProperties) {
  MemDoc doc;
  EXPECT_EQ(setDefaultDocumentProperties(doc.root), SSTG_OK);
  EXPECT_EQ(setDefaultDocumentProperties(doc.root), SSTG_ERROR_ILLEGAL_CALL);  // the set is in use
  Bytes bytes = doc.close();
  void* p = bytes.data();
  SsrwRootStorage* root = nullptr;
  ASSERT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_READ, &root), SSTG_OK);
  const struct {
    std::uint32_t id;
    const char* text;
  } texts[] = {{2, "No title"}, {4, " Auto-generated"}, {3, "unknown"}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.id);
    std::uint32_t type = 0;
    void* value = nullptr;
    ASSERT_EQ(getDocumentProperty(root, 1, t.id, &type, &value), SSTG_OK);
    EXPECT_STREQ(static_cast<char*>(value), t.text);
    freeDocumentProperty(&value);
  }
  std::uint32_t type = 0;
  void* value = nullptr;
  ASSERT_EQ(getDocumentProperty(root, 1, 18, &type, &value), SSTG_OK);
  EXPECT_NE(std::string(static_cast<char*>(value)).find("3.0"), std::string::npos);
  freeDocumentProperty(&value);
  ASSERT_EQ(getDocumentProperty(root, 1, 19, &type, &value), SSTG_OK);
  EXPECT_EQ(*static_cast<std::int32_t*>(value), 0);
  freeDocumentProperty(&value);
  EXPECT_EQ(getDocumentProperty(root, 1, 12, &type, &value), SSTG_OK);
  EXPECT_EQ(type, SSRW_VT_FILETIME);
  freeDocumentProperty(&value);
  closeStructuredStorage(&root);
}
}  // namespace zatest_ZaSsrwWriteTest

#include "storage/ZaSsrwImpl.h"

namespace zatest_ZaSsrwWriteTest {
// Catches a directory written with other links, colours or tree parents
// than it had in memory, after inserts and removals rebalanced its trees.
TEST(SsrwWrite, DirectoryTreeWrittenAndReadBackIsTheSame) {
  MemDoc doc;
  SsrwStorage* s = nullptr;
  ASSERT_EQ(createStorage(doc.top, L"store", &s), SSTG_OK);
  for (const wchar_t* name : {L"B", L"A", L"C", L"AA", L"Q", L"ZZZ", L"m", L"n1", L"n2", L"x"}) put(s, name, pattern(3, 1));
  for (const wchar_t* name : {L"B", L"m"}) EXPECT_EQ(destroy(s, name), SSTG_OK);
  put(doc.top, L"top", pattern(3, 2));
  closeStorage(&s);
  struct Link {
    std::int32_t left, right, child, parent;
    std::uint8_t colour, type;
    std::wstring name;
    bool operator==(const Link&) const = default;
  };
  std::vector<Link> before;
  for (const ZaSsrw::DirEntry& e : doc.root->toc) before.push_back({e.left, e.right, e.child, e.parent, e.colour, e.type, e.name});
  Bytes bytes = doc.close();
  void* p = bytes.data();
  SsrwRootStorage* root = nullptr;
  ASSERT_EQ(openStructuredStorageInBuf(&p, bytes.size(), STG_READ, &root), SSTG_OK);
  std::vector<Link> after;
  for (const ZaSsrw::DirEntry& e : root->toc) after.push_back({e.left, e.right, e.child, e.parent, e.colour, e.type, e.name});
  closeStructuredStorage(&root);
  // The file rounds the directory up to whole sectors of unused entries.
  ASSERT_GE(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    if (before[i].type == 0) continue;  // freed entries keep no links
    EXPECT_EQ(after[i], before[i]);
  }
}
}  // namespace zatest_ZaSsrwWriteTest
