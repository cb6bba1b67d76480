// The structured-storage reader on compound files the test lays out itself
// (regular and mini streams, storages, damaged tables and directories) and
// on the real-world V8 design files, whose streams are checked against a
// table taken once with libgsf's "gsf list" and "gsf cat" (which lists an
// empty storage as a file of 0 bytes with a date: counted as a storage).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "database/storage/ZaStructuredStorage.h"
#include "database/testsupport/CfbTestBuilder.h"

namespace zatest_ZaStructuredStorageTest {
using namespace zatest_CfbTestBuilder;

// Yields a repeatable byte run whose sectors differ. Since 512 * 7 is a multiple of 256, the i * 7
// term alone would make each 512-byte sector the same, and a reader that mixed up sectors would
// still pass. The i / 251 term prevents that: with seed 1, byte 0 is 1 and byte 512 is 1 + 0 + 2 =
// 3.
Bytes pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(seed + i * 7 + i / 251);
  return b;
}

// The CRC-32 of zip and zlib, bit by bit.
std::uint32_t crc32Update(std::uint32_t crc, const Bytes& data) {
  // The inversion here undoes the one made on return, so calls chain: start with 0, pass each
  // result to the next call, and the outcome is the CRC of the pieces joined together. An empty
  // piece leaves the value as it was.
  crc = ~crc;
  for (std::uint8_t byte : data) {
    crc ^= byte;
    // The mask 0u - (crc & 1u) is all ones when the bit about to be shifted out is 1 and zero
    // otherwise, so the polynomial is applied only for a 1 bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// An open document over a copy of the bytes, closed at the end.
struct Doc {
  // The reader is handed the address of this object's own bytes, which therefore have to stay in
  // place until the destructor has closed root. If the open fails, rc keeps its code and top stays
  // null, so a test checks rc before using top.
  explicit Doc(Bytes bytes) : data(std::move(bytes)) {
    buffer = data.data();
    rc = openStructuredStorageInBuf(&buffer, data.size(), STG_READ, &root);
    if (rc == SSTG_OK) getStorageFromRoot(root, &top);
  }
  ~Doc() {
    // Root is still null after a failed open, and closing a null root is an illegal call.
    if (root) closeStructuredStorage(&root);
  }
  // Reads a whole stream by name, asking for the available byte count first and then reading that
  // many. The optional code receives the open's result if that fails, otherwise the read's, so
  // callers can't tell from it which step failed. A failed open gives an empty result.
  Bytes read(SsrwStorage* in, const wchar_t* name, int* code = nullptr) {
    SsrwStream* s = nullptr;
    int c = openStream(in, name, &s);
    if (code) *code = c;
    if (c != SSTG_OK) return {};
    std::uint64_t n = 0;
    streamGetBytesAvailableToRead64(s, &n);
    Bytes out(static_cast<std::size_t>(n));
    std::uint32_t count = std::uint32_t(n);
    // An empty stream counts as read without a call, since data() of an empty vector may be null.
    // Count goes in as the room and comes back as the bytes delivered, which is why the result is
    // cut to it below.
    c = n ? streamRead(s, out.data(), &count) : SSTG_OK;
    if (code) *code = c;
    out.resize(count);
    closeStream(&s);
    return out;
  }
  Bytes data;
  void* buffer = nullptr;
  SsrwRootStorage* root = nullptr;
  // Borrowed from root: it goes away with the document and is not closed on its own.
  SsrwStorage* top = nullptr;
  int rc = -1;
};

// Root: "A" (5000 bytes, regular), "B" (100, mini), "S" holding "C" (4096,
// regular) and "D" (4095, mini). Each child tree is a right-linked chain in
// name order (shorter names first).
CfbBuilder sample() {
  CfbBuilder b;
  // Entries are numbered in the order they are added, after the root at 0: A is 1, B 2, S 3, C 4
  // and D 5. The damage table and the loop test address entries by these numbers, so a new entry
  // belongs at the end.
  int a = b.add(u"A", 2, pattern(5000, 1));
  int bb = b.add(u"B", 2, pattern(100, 2));
  int s = b.add(u"S", 1);
  // C and D sit on either side of the 4096-byte cutoff: a stream of 4096 bytes has regular
  // sectors, one of 4095 bytes lives in the mini stream. An off-by-one in the reader's choice
  // breaks one of the two.
  int c = b.add(u"C", 2, pattern(4096, 3));
  int d = b.add(u"D", 2, pattern(4095, 4));
  b.entries[0].child = a;
  b.entries[a].right = bb;
  b.entries[bb].right = s;
  b.entries[s].child = c;
  b.entries[c].right = d;
  return b;
}

// Covers chains of several lengths: A's 5000 bytes take ten 512-byte sectors and C's 4096 exactly
// eight, while B's 100 bytes take two 64-byte mini sectors and D's 4095 take 64, the last one
// short by a byte.
TEST(StructuredStorage, ReadsRegularAndMiniStreamsAndStorages) {
  CfbBuilder b = sample();
  Doc doc(b.build());
  ASSERT_EQ(doc.rc, SSTG_OK);
  std::uint32_t sector = 0;
  EXPECT_EQ(structuredStorageGetSectorSize(doc.root, &sector), SSTG_OK);
  EXPECT_EQ(sector, 512u);
  EXPECT_EQ(doc.read(doc.top, L"A"), pattern(5000, 1));
  EXPECT_EQ(doc.read(doc.top, L"b"), pattern(100, 2));  // names compare without case
  SsrwStorage* s = nullptr;
  ASSERT_EQ(openStorage(doc.top, L"S", &s), SSTG_OK);
  EXPECT_EQ(doc.read(s, L"C"), pattern(4096, 3));
  EXPECT_EQ(doc.read(s, L"D"), pattern(4095, 4));
  StgInfo* info = nullptr;
  int count = 0;
  // The call hands over an array that the caller gives back with freeInfo and the same count;
  // freeInfo also nulls the pointer.
  ASSERT_EQ(getChildrenInfo(doc.top, &info, &count), SSTG_OK);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(std::wstring(info[0].name), L"A");
  EXPECT_EQ(info[0].size, 5000u);
  EXPECT_EQ(info[1].size, 100u);
  // These type numbers are not those of the directory entries: here 0 is a storage and 1 a stream,
  // while the builder and the file use 1 for a storage and 2 for a stream.
  EXPECT_EQ(info[1].type, 1u);
  EXPECT_EQ(info[2].type, 0u);
  EXPECT_EQ(freeInfo(&info, count), SSTG_OK);
  EXPECT_EQ(info, nullptr);
  std::uint32_t n = 0;
  EXPECT_EQ(countChildren(s, &n), SSTG_OK);
  EXPECT_EQ(n, 2u);
  // A storage obtained from openStorage belongs to the caller and is closed by it, unlike the top
  // one from getStorageFromRoot.
  EXPECT_EQ(closeStorage(&s), SSTG_OK);
  EXPECT_EQ(closeStorage(&doc.top), SSTG_ERROR_ILLEGAL_CALL);  // only the document closes its root
}

// An entry of the wrong kind, a missing entry and an unusable name each have their own code, so a
// caller can tell "not there" from "there, but something else".
TEST(StructuredStorage, LookupAndOpenErrors) {
  CfbBuilder b = sample();
  Doc doc(b.build());
  ASSERT_EQ(doc.rc, SSTG_OK);
  SsrwStorage* s = nullptr;
  SsrwStream* st = nullptr;
  EXPECT_EQ(openStorage(doc.top, L"A", &s), SSTG_ERROR_NOT_A_STORAGE);
  EXPECT_EQ(openStream(doc.top, L"S", &st), SSTG_ERROR_NOT_A_STREAM);
  EXPECT_EQ(openStream(doc.top, L"Q", &st), SSTG_ERROR_NO_SUCH_ENTRY);
  EXPECT_EQ(openStream(doc.top, L"", &st), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(openStream(doc.top, nullptr, &st), SSTG_ERROR_ILLEGAL_CALL);
  SsrwRootStorage* root = nullptr;
  void* p = doc.data.data();
  // The bytes are the ones Doc has just opened for reading, so the mode is the only thing left to
  // refuse.
  EXPECT_EQ(openStructuredStorageInBuf(&p, doc.data.size(), STG_WRITE, &root), SSTG_ERROR_ACCESS_DENIED);
  EXPECT_EQ(openStructuredStorageInBuf(nullptr, 0, STG_READ, &root), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(openStructuredStorageEx(L"", STG_READ, &root), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(openStructuredStorageEx(L"/nonexistent/x.dgn", STG_READ, &root), SSTG_ERROR_OPEN_FAILED);
  // None of the four failed opens above may leave something in root, which callers such as Doc
  // rely on when they decide whether to close.
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(closeStructuredStorage(&root), SSTG_ERROR_ILLEGAL_CALL);
}

TEST(StructuredStorage, ReadPositionSeekAndTypedReads) {
  CfbBuilder b;
  // Little-endian values laid end to end: 78 56 34 12 is 0x12345678, FE FF is 0xFFFE or -2 as a
  // short, and the last four bytes are two 16-bit characters, 'h' and zero. That is 4 + 2 + 4 = 10
  // bytes.
  Bytes ten = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 'h', 0, 0, 0};
  b.entries[0].child = b.add(u"T", 2, ten);
  Doc doc(b.build());
  ASSERT_EQ(doc.rc, SSTG_OK);
  SsrwStream* s = nullptr;
  ASSERT_EQ(openStream(doc.top, L"T", &s), SSTG_OK);
  std::uint8_t buf[20];
  std::uint32_t n = 20;
  // Asking for more than is left succeeds and lowers n to what was delivered. Only a read that
  // starts at the end, like the next one, gives the end-of-stream code.
  EXPECT_EQ(streamRead(s, buf, &n), SSTG_OK);
  EXPECT_EQ(n, 10u);
  n = 20;
  EXPECT_EQ(streamRead(s, buf, &n), SSTG_ERROR_END_OF_STREAM);
  EXPECT_EQ(n, 0u);
  // The position is 10 and origin 1 counts from there, so -11 would land at -1, before the start.
  // Origin 0 counts from the start and 2 from the end; 3 is no origin.
  EXPECT_EQ(streamSeek(s, -11, 1), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(streamSeek(s, 0, 3), SSTG_ERROR_ILLEGAL_CALL);
  EXPECT_EQ(streamSeek(s, 100, 2), SSTG_OK);  // past the end is allowed
  // Starts at 1 so that a call that leaves it untouched fails the check. With the position 100
  // bytes past the end, the remainder has to come out as 0 and not wrap round to a huge unsigned
  // number.
  std::uint32_t avail = 1;
  EXPECT_EQ(streamGetBytesAvailableToRead(s, &avail), SSTG_OK);
  EXPECT_EQ(avail, 0u);
  ASSERT_EQ(streamSeek(s, 0, 0), SSTG_OK);
  std::int32_t l = 0;
  std::int16_t sh = 0;
  wchar_t w[4] = {};
  EXPECT_EQ(readLElong(s, &l), SSTG_OK);
  EXPECT_EQ(l, 0x12345678);
  EXPECT_EQ(readLEshort(s, &sh), SSTG_OK);
  EXPECT_EQ(sh, -2);
  // In: the room in w, in characters. Out: the characters taken from the stream, the final zero
  // included. Each takes two bytes in the stream whatever the size of wchar_t, so the position
  // ends at 6 + 4 = 10.
  std::int32_t count = 4;
  EXPECT_EQ(readLEwstring(s, &count, w), SSTG_OK);
  EXPECT_EQ(count, 2);  // 'h' and the zero that ends it
  EXPECT_EQ(w[0], L'h');
  std::uint32_t pos = 0;
  streamGetPos(s, &pos);
  EXPECT_EQ(pos, 10u);
  double d = 0;
  EXPECT_EQ(readLEdouble(s, &d), SSTG_ERROR_END_OF_STREAM);
  // Position 9 leaves one byte for a four-byte value. Unlike streamRead, the typed reads don't
  // settle for a part of what was asked.
  ASSERT_EQ(streamSeek(s, -1, 2), SSTG_OK);
  std::uint32_t dw = 0;
  EXPECT_EQ(readLEdword(s, &dw), SSTG_ERROR_END_OF_STREAM);  // one byte left
  EXPECT_EQ(closeStream(&s), SSTG_OK);
  EXPECT_EQ(s, nullptr);
}

// Damage made to a built file, and the code the open or the stream read gives.
struct Damage {
  const char* what;
  // Patches the finished file bytes; the builder is passed along to say where sectors, table
  // entries and directory entries lie. The lambdas capture nothing, which lets them convert to
  // this plain function pointer.
  void (*apply)(CfbBuilder&, Bytes&);
  int openCode;
  // Null where the open itself is expected to fail, as there is then nothing to read from.
  const wchar_t* stream;  // read after a successful open
  int streamCode;
};

// Bare offsets are header fields: 44 the number of FAT sectors, 48 the first directory sector, 68
// and 72 the first DIFAT sector and their number. Added to entryAt they are directory entry
// fields: 66 the type, 116 the start sector, 120 the size. The root's size is that of the mini
// stream, so setting it to 64 leaves one mini sector where B needs two.
const Damage kDamages[] = {
    {"bad signature", [](CfbBuilder&, Bytes& f) { f[0] = 0; }, SSTG_ERROR_NOT_COMPOUND_FILE, nullptr, 0},
    {"bad byte order", [](CfbBuilder&, Bytes& f) { f[28] = 0; }, SSTG_ERROR_NOT_COMPOUND_FILE, nullptr, 0},
    {"class id not zero", [](CfbBuilder&, Bytes& f) { f[10] = 1; }, SSTG_ERROR_IO, nullptr, 0},
    {"sector shift 40", [](CfbBuilder&, Bytes& f) { f[30] = 40; }, SSTG_ERROR_NOT_COMPOUND_FILE, nullptr, 0},
    {"half a header", [](CfbBuilder&, Bytes& f) { f.resize(300); }, SSTG_ERROR_IO, nullptr, 0},
    {"shorter than 76 bytes", [](CfbBuilder&, Bytes& f) { f.resize(75); }, SSTG_ERROR_IO, nullptr, 0},
    {"76 bytes of something else", [](CfbBuilder&, Bytes& f) { f.assign(76, 'x'); }, SSTG_ERROR_NOT_COMPOUND_FILE, nullptr, 0},
    {"more FAT sectors than the file", [](CfbBuilder&, Bytes& f) { put32(f, 44, 0x40000000); }, SSTG_ERROR_CORRUPT_FILE, nullptr, 0},
    {"DIFAT count disagrees", [](CfbBuilder&, Bytes& f) {
       // The header has room for 109 FAT sector numbers, so 110 calls for one DIFAT sector, which
       // the count at 72 does not announce.
       put32(f, 44, 110);
       // Growing the file makes 110 FAT sectors plausible for its length; otherwise the damage
       // would resemble the row with more FAT sectors than the file.
       f.resize(600 * 512);
     }, SSTG_ERROR_IO, nullptr, 0},
    {"DIFAT past the end", [](CfbBuilder&, Bytes& f) {
       put32(f, 44, 110);
       put32(f, 72, 1);
       // The count now agrees, one DIFAT sector for the 110th number, but sector 5000 lies far
       // outside a file of 600 * 512 bytes.
       put32(f, 68, 5000);
       f.resize(600 * 512);
     }, SSTG_ERROR_CORRUPT_FILE, nullptr, 0},
    {"directory chain loops", [](CfbBuilder& b, Bytes& f) { put32(f, b.fatEntryAt(b.dirStart), b.dirStart); }, SSTG_ERROR_CORRUPT_FILE, nullptr, 0},
    {"directory starts outside", [](CfbBuilder&, Bytes& f) { put32(f, 48, 0x00FFFFFF); }, SSTG_ERROR_CORRUPT_FILE, nullptr, 0},
    {"entry type 3", [](CfbBuilder& b, Bytes& f) { f[b.entryAt(2) + 66] = 3; }, SSTG_ERROR_ILLEGAL_CALL, nullptr, 0},
    {"entry 0 a stream", [](CfbBuilder& b, Bytes& f) { f[b.entryAt(0) + 66] = 2; }, SSTG_ERROR_NOT_A_STORAGE, nullptr, 0},
    {"stream chain loops", [](CfbBuilder& b, Bytes& f) {
       std::uint32_t s = b.entries[1].start;
       // The chain now runs s, s+1, s+2, s+3 and back to s+1. Ten sectors could still be gathered
       // by going round, so the reader has to notice the repetition and not just count up to the
       // stream's size.
       put32(f, b.fatEntryAt(s + 3), s + 1);
     }, SSTG_OK, L"A", SSTG_ERROR_CORRUPT_FILE},
    {"stream chain ends early", [](CfbBuilder& b, Bytes& f) { put32(f, b.fatEntryAt(b.entries[1].start + 2), kEnd); }, SSTG_OK, L"A", SSTG_ERROR_CORRUPT_FILE},
    {"stream chain into a free sector", [](CfbBuilder& b, Bytes& f) {
       std::uint32_t s = b.entries[1].start;
       // 0xFFFFFFFF marks a free sector. It is not the end mark, so a chain that arrives at it is
       // broken, not finished.
       put32(f, b.fatEntryAt(s + 1), 0xFFFFFFFFu);
     }, SSTG_OK, L"A", SSTG_ERROR_CORRUPT_FILE},
    {"stream chain outside the table", [](CfbBuilder& b, Bytes& f) { put32(f, b.fatEntryAt(b.entries[1].start), 100000); }, SSTG_OK, L"A", SSTG_ERROR_CORRUPT_FILE},
    {"stream longer than the table", [](CfbBuilder& b, Bytes& f) { put32(f, b.entryAt(1) + 120, 0x7FFFFFFF); }, SSTG_OK, L"A", SSTG_ERROR_IO},
    {"mini chain loops", [](CfbBuilder& b, Bytes& f) {
       // The header fills the first 512 bytes, so sector n begins at (n + 1) * 512.
       std::size_t at = std::size_t(b.miniFatStart + 1) * 512;
       // B's first mini sector names itself as its successor. With 100 bytes B needs a second mini
       // sector, so the reader does follow this link.
       put32(f, at + 4 * b.entries[2].start, b.entries[2].start);
     }, SSTG_OK, L"B", SSTG_ERROR_CORRUPT_FILE},
    {"mini sector past the mini stream", [](CfbBuilder& b, Bytes& f) { put32(f, b.entryAt(0) + 120, 64); }, SSTG_OK, L"B", SSTG_ERROR_END_OF_STREAM},
    {"file cut before the FAT", [](CfbBuilder& b, Bytes& f) { f.resize(std::size_t(b.dirStart + 2) * 512); }, SSTG_ERROR_IO, nullptr, 0},
    {"stream sectors cut off", [](CfbBuilder& b, Bytes& f) {
       // The FAT moved to sector 0's place and "A"'s first sector past the end.
       put32(f, b.entryAt(1) + 116, b.fatStart + 5);
     }, SSTG_OK, L"A", SSTG_ERROR_CORRUPT_FILE},
};

TEST(StructuredStorage, DamagedFilesGiveTheirCodes) {
  for (const Damage& d : kDamages) {
    // Each row starts from a new builder and file, so no damage carries over to the next.
    CfbBuilder b = sample();
    // The build comes before apply, which alters the finished bytes; patching the builder
    // afterwards would have no effect on them.
    Bytes file = b.build();
    d.apply(b, file);
    Doc doc(file);
    EXPECT_EQ(doc.rc, d.openCode) << d.what;
    // A file that did not open has no top storage to read from, even when the row names a stream.
    if (doc.rc != SSTG_OK || !d.stream) continue;
    int code = -1;
    doc.read(doc.top, d.stream, &code);
    EXPECT_EQ(code, d.streamCode) << d.what;
  }
}

TEST(StructuredStorage, DirectoryLoopsAreCut) {
  // "C" links right to "D", whose left and right lead back to the root and
  // to "S"; "B" links left to "A", which is then reached twice. The looping
  // links are cut and every name is still found.
  CfbBuilder b = sample();
  Bytes file = b.build();
  // Offsets 68 and 72 of a directory entry are its left and right links. D, entry 5, gets S (3),
  // its own parent, on the right and the root (0) on the left.
  put32(file, b.entryAt(5) + 72, 3);
  put32(file, b.entryAt(5) + 68, 0);
  // A's right link already leads to B, so B's left link back to A closes a circle of two.
  put32(file, b.entryAt(2) + 68, 1);
  Doc doc(file);
  ASSERT_EQ(doc.rc, SSTG_OK);
  SsrwStorage* s = nullptr;
  ASSERT_EQ(openStorage(doc.top, L"S", &s), SSTG_OK);
  EXPECT_EQ(doc.read(s, L"D"), pattern(4095, 4));
  std::uint32_t n = 0;
  countChildren(doc.top, &n);
  // Three and two are the counts of the undamaged sample: cutting a link may neither lose a name
  // nor count one twice.
  EXPECT_EQ(n, 3u);
  countChildren(s, &n);
  EXPECT_EQ(n, 2u);
}

TEST(StructuredStorage, UtilitiesAndFiles) {
  std::uint64_t ft = 0;
  WindowsTimeFromTime_t(1, &ft);
  // Windows counts 100-nanosecond steps from 1601, and 1970 begins at 116444736000000000. One
  // second adds 10000000.
  EXPECT_EQ(ft, 116444736010000000ull);
  std::int64_t t = -1;
  time_tFromWindowsTime(ft, &t);
  EXPECT_EQ(t, 1);
  time_tFromWindowsTime(0, &t);
  // A Windows time of 0 is treated as "no time" and gives 0, not the large negative number that
  // 1601 would be in seconds from 1970.
  EXPECT_EQ(t, 0);
  EXPECT_EQ(SsrwUINTLog2(512), 9u);
  EXPECT_EQ(SsrwUINTLog2(1), 0u);
  CfbBuilder b = sample();
  Bytes file = b.build();
  std::filesystem::path path = std::filesystem::temp_directory_path() / "za_storage_test.cfb";
  // The stream is a temporary that ends with this statement, so the file is flushed and closed
  // before it is opened below.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  SsrwRootStorage* root = nullptr;
  ASSERT_EQ(openStructuredStorage(path.string().c_str(), STG_READ, &root), SSTG_OK);
  EXPECT_EQ(closeStructuredStorage(&root), SSTG_OK);
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  ASSERT_EQ(openStructuredStorageInStream(f, STG_READ, &root), SSTG_OK);
  EXPECT_EQ(closeStructuredStorage(&root), SSTG_OK);
  // Shows that closing the root left the caller's FILE alone: the seek still works, and the test
  // closes the file itself, before removing it, since Windows may refuse to delete an open file.
  EXPECT_EQ(std::fseek(f, 0, SEEK_SET), 0);  // an external file stays open
  std::fclose(f);
  std::filesystem::remove(path);
}

// Per file (its path in the manifest): storages, streams, bytes of all streams, and the CRC-32 of all
// stream contents in the order of their paths ("/"-joined).
struct RealFile {
  // Has to match the first column of the manifest letter for letter, as it is the key for the
  // lookup.
  const char* name;
  // Counted through all levels; the top storage itself is not included.
  int storages, streams;
  std::uint64_t bytes;
  std::uint32_t crc;
};

// Each row has to be present in the manifest with the type DGN-V8, or the test stops there. The
// reverse is not checked: a manifest file without a row here is passed over.
const RealFile kRealFiles[] = {
  {"microstationpython/MSPythonSamples/data/GlassColor.dgn", 10, 50, 3270371, 0xCF3FF788u},
  {"microstationpython/MSPythonSamples/data/ExchangeDataBetweenExcelAndItemType.dgn", 11, 21, 231615, 0x97C09587u},
  {"microstationpython/MSPythonSamples/data/CellsCountSample.dgn", 20, 31, 115801, 0x70A20776u},
  {"microstationpython/MSPythonSamples/data/PlaceCell.dgn", 10, 16, 177235, 0x18996790u},
  {"microstationpython/MSPythonSamples/data/Solidmodeling.dgn", 10, 17, 63522, 0x282035A2u},
  {"microstationpython/MSPythonSamples/data/SurfaceCreateTool.dgn", 10, 17, 27241, 0xEAA8E044u},
  {"microstationpython/MSPythonSamples/data/Constraint3d.dgn", 10, 17, 48377, 0xA9750B16u},
  {"microstationpython/MSPythonSamples/data/DisplaySetExample.dgn", 21, 32, 46244, 0xCAC50183u},
  {"microstationpython/MSPythonSamples/data/SelectExample.dgn", 21, 32, 46170, 0x6FEB90BBu},
  {"microstationpython/MSPythonSamples/data/Reference.dgn", 9, 14, 37658, 0x0899FB8Fu},
  {"microstationpython/MSPythonSamples/data/CreateSectionAndModel.dgn", 9, 15, 28707, 0xC0B87AF6u},
  {"microstationpython/MSPythonSamples/data/PythonMeasuringAngleExample.dgn", 10, 16, 37181, 0x49C36AB5u},
  {"microstationpython/MSPythonSamples/data/PythonMeasuringDistanceExample.dgn", 9, 15, 38290, 0x0FB8F63Fu},
  {"microstationpython/MSPythonSamples/data/ECQuerySample.dgn", 10, 16, 33518, 0x399788EEu},
  {"microstationpython/MSPythonSamples/data/ParametricCellOnCurveSample.dgn", 14, 24, 31027, 0x0EA930B1u},
  {"microstationpython/MSPythonSamples/data/Modify Elements Dataset.dgn", 9, 16, 22213, 0x283710C1u},
  {"microstationpython/MSPythonSamples/data/FindMultiLinesByScanCriteria.dgn", 13, 21, 26081, 0xDF4358AFu},
  {"microstationpython/MSPythonTests/MstnPlatformTests/Tests/data/AddURLLink_Test.dgn", 9, 19, 70570, 0xF1345DDDu},
  {"microstationpython/MSPythonTests/MstnPlatformTests/Tests/data/ReadTableDetails_Test.dgn", 10, 17, 34621, 0x7816D1CEu},
  {"microstationpython/MSPythonTests/MstnPlatformTests/Tests/data/BooleanOpOnCurverVector.dgn", 7, 13, 19289, 0xBDE5B768u},
  {"microstationpython/MSPythonTests/PlatformTests/data/Building.i.dgn", 209, 365, 2023394, 0x16EFE09Du},
  {"microstationpython/MSPythonTests/PlatformTests/data/problem_dims.dgn", 10, 57, 1136041, 0x725795A7u},
  {"microstationpython/MSPythonTests/PlatformTests/data/TerrainVolumeWithHoles.dgn", 15, 24, 352406, 0xA4592B22u},
  {"microstationpython/MSPythonTests/PlatformTests/data/AnnotationAttachment_Section_Plan_Elevantion.dgn", 59, 84, 153082, 0x955E1AF5u},
  {"microstationpython/MSPythonTests/PlatformTests/data/Blank.dgn", 12, 19, 238373, 0x925E790Fu},
  {"microstationpython/MSPythonTests/PlatformTests/data/DgnMaterialsLxoPreset_081107.dgn", 9, 15, 167257, 0xA981E7B7u},
  {"microstationpython/MSPythonTests/PlatformTests/data/ref4.dgn", 58, 115, 90355, 0x80F8DDDEu},
  {"microstationpython/MSPythonTests/PlatformTests/data/Complex Element Sample dataset.dgn", 9, 24, 61203, 0x9ECC09F4u},
  {"microstationpython/MSPythonTests/PlatformTests/data/DgnMaterials_081107.dgn", 9, 17, 88799, 0x09FF6D8Eu},
  {"microstationpython/MSPythonTests/PlatformTests/data/REFERENCE.dgn", 8, 15, 49447, 0x2203D8C7u},
  {"microstationpython/MSPythonTests/PlatformTests/data/LevelOverrideAssignments.dgn", 9, 17, 64541, 0xA8825C19u},
  {"microstationpython/MSPythonTests/PlatformTests/data/Attach_081107.dgn", 9, 15, 52849, 0x401EB1BAu},
  {"microstationpython/MSPythonTests/PlatformTests/data/leader.dgn", 14, 20, 49562, 0x791ACBDFu},
  {"microstationpython/MSPythonTests/PlatformTests/data/DgnLegacyProceduralTextures081109.dgn", 9, 15, 48049, 0x88EAF7F8u},
  {"microstationpython/MSPythonTests/PlatformTests/data/HasDigitalSignatureFileScope.dgn", 12, 17, 49144, 0x58023FEBu},
  {"microstationpython/MSPythonTests/PlatformTests/data/LevelAssignments.dgn", 9, 17, 43101, 0xD1E5A469u},
  {"microstationpython/MSPythonTests/PlatformTests/data/RasterOverrides.dgn", 22, 30, 41436, 0x6EEF009Bu},
  {"microstationpython/MSPythonTests/PlatformTests/data/rasteroverrides_empty.dgn", 22, 30, 40991, 0x6A357D0Cu},
  {"microstationpython/MSPythonTests/PlatformTests/data/PalMaterialTableRGBAssignments_081109.dgn", 9, 17, 43220, 0xA82014E5u},
  {"microstationpython/MSPythonTests/PlatformTests/data/PalMaterialTable_081107.dgn", 9, 17, 41787, 0x407E7965u},
  {"microstationpython/MSPythonTests/PlatformTests/data/Dgn081109RGBMaterialAssignment.dgn", 9, 15, 42755, 0x482A46D9u},
  {"microstationpython/MSPythonTests/PlatformTests/data/DgnMaterialAttachments.dgn", 9, 15, 34070, 0x3E9D69C2u},
  {"microstationpython/MSPythonTests/PlatformTests/data/LightSetup.dgn", 9, 15, 35642, 0x86612FC8u},
  {"microstationpython/MSPythonTests/PlatformTests/data/ChangeTrack.dgn", 10, 16, 38799, 0xB9A99F94u},
  {"microstationpython/MSPythonTests/PlatformTests/data/HasDigitalSignatureModelScope.dgn", 11, 16, 43348, 0xADF370B3u},
  {"microstationpython/MSPythonTests/PlatformTests/data/HasDigitalSignatureModelScope2.dgn", 11, 16, 43893, 0xD1ED6720u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_with_dflt_txt_and_zero_style_size.dgn", 7, 14, 27695, 0x3FF8C412u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_ord_from_export.dgn", 7, 13, 31577, 0xFA392E11u},
  {"microstationpython/MSPythonTests/PlatformTests/data/leader_only.dgn", 8, 13, 41251, 0x7F59E7ABu},
  {"microstationpython/MSPythonTests/PlatformTests/data/SeedWithElements.dgn", 14, 16, 36154, 0x62BC4AD4u},
  {"microstationpython/MSPythonTests/PlatformTests/data/MasterA.dgn.i.dgn", 13, 20, 33434, 0x1F1EB08Au},
  {"microstationpython/MSPythonTests/PlatformTests/data/Attach_080904.dgn", 8, 13, 25280, 0xE44C55ACu},
  {"microstationpython/MSPythonTests/PlatformTests/data/DgnMaterials_080904.dgn", 8, 13, 26259, 0xCC08068Du},
  {"microstationpython/MSPythonTests/PlatformTests/data/Modify Elements Dataset.dgn", 9, 16, 21913, 0xF4461315u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_cust_text.dgn", 7, 13, 29930, 0x822B4E79u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_center.dgn", 7, 13, 28816, 0x572EA0EEu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_radial_center.dgn", 7, 13, 28813, 0x32616104u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dim_radial_note.dgn", 7, 13, 28879, 0x38FDD1DCu},
  {"microstationpython/MSPythonTests/PlatformTests/data/tags.dgn", 8, 13, 26163, 0xBED3342Fu},
  {"microstationpython/MSPythonTests/PlatformTests/data/3dMetricGeneral.dgn", 6, 11, 26903, 0x0A6FD4AAu},
  {"microstationpython/MSPythonTests/PlatformTests/data/noStyleSeed.dgn", 7, 11, 25682, 0x803BE6D9u},
  {"microstationpython/MSPythonTests/PlatformTests/data/2dMetricGeneral.dgn", 7, 13, 22230, 0x93256E0Eu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A3.dgn.i.dgn", 13, 20, 27888, 0x797F67F7u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A4.dgn.i.dgn", 13, 20, 27893, 0x8094AFAAu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A5.dgn.i.dgn", 13, 20, 27883, 0x91AFBCD6u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A6.dgn.i.dgn", 13, 20, 27888, 0x52EC67E0u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A7.dgn.i.dgn", 13, 20, 27900, 0xDB38C49Fu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A8.dgn.i.dgn", 13, 20, 27899, 0x4CBC4CBEu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A.dgn.i.dgn", 13, 20, 27770, 0x92E65ED1u},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A1.dgn.i.dgn", 13, 20, 27821, 0x605EBB0Fu},
  {"microstationpython/MSPythonTests/PlatformTests/data/dms00909/A2.dgn.i.dgn", 13, 20, 27780, 0xC9F92B03u},
};

#ifdef ZA_CORPUS_DIR
const std::string kRealWorld = std::string(ZA_CORPUS_DIR) + "/../realworld";
#else
// Relative to the working directory. Run from elsewhere, the manifest is not found and the
// real-world test is skipped.
const std::string kRealWorld = "../shared/realworld";
#endif

struct Walk {
  int storages = 0;
  // Keyed by the full path because the map's order decides the order in which the CRC is taken,
  // whatever the order of the directory. The comparison is over the whole joined path: "S-x" comes
  // before "S/C", since '-' sorts before '/'. New table values have to be taken in that same
  // order.
  std::map<std::wstring, Bytes> streams;
  int failures = 0;
};

// Adds everything below one storage to out, calling itself for each child storage. The function
// returns void because ASSERT_EQ needs that. A failed assertion leaves only the current level; the
// callers go on with their remaining children.
void walkStorage(SsrwStorage* storage, const std::wstring& path, Walk& out) {
  StgInfo* info = nullptr;
  int count = 0;
  ASSERT_EQ(getChildrenInfo(storage, &info, &count), SSTG_OK);
  for (int i = 0; i < count; ++i) {
    std::wstring name = info[i].name, full = path.empty() ? name : path + L"/" + name;
    if (info[i].type == 0) {
      SsrwStorage* child = nullptr;
      // Counted before the open, so a storage that can't be opened shows up as a failure and does
      // not also upset the storage count.
      ++out.storages;
      if (openStorage(storage, name.c_str(), &child) != SSTG_OK) {
        ++out.failures;
        continue;
      }
      walkStorage(child, full, out);
      closeStorage(&child);
      continue;
    }
    SsrwStream* s = nullptr;
    if (openStream(storage, name.c_str(), &s) != SSTG_OK) {
      ++out.failures;
      continue;
    }
    Bytes bytes(std::size_t(info[i].size));
    std::uint32_t n = std::uint32_t(bytes.size());
    if (n && streamRead(s, bytes.data(), &n) != SSTG_OK) ++out.failures;
    // After a short read only the delivered bytes are kept, so the byte total and the CRC reveal
    // it even if the read reported success.
    bytes.resize(n);
    out.streams[full] = std::move(bytes);
    closeStream(&s);
  }
  // The entries are used until the loop ends, so the array is released only here.
  freeInfo(&info, count);
}

// Maps each V8 file's manifest path to its place on disk. A missing manifest gives an empty map,
// which the test takes as the sign to skip.
std::map<std::string, std::string> v8Paths() {
  std::map<std::string, std::string> paths;
  std::ifstream manifest(kRealWorld + "/MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    std::size_t tab = line.find('\t');
    // The type has to be the very last column: the seven characters compared are the tab and
    // "DGN-V8". The length check comes first so that size() - 7 can't wrap round on a short line.
    if (tab != std::string::npos && line.size() > 7 && line.compare(line.size() - 7, 7, "\tDGN-V8") == 0)
      paths[line.substr(0, tab)] = kRealWorld + "/" + line.substr(0, tab);
  }
  return paths;
}

TEST(StructuredStorage, RealWorldV8FilesMatchTheirTable) {
  std::map<std::string, std::string> paths = v8Paths();
  if (paths.empty()) GTEST_SKIP() << "no real-world drawings at " << kRealWorld;
  for (const RealFile& expect : kRealFiles) {
    SCOPED_TRACE(expect.name);
    ASSERT_TRUE(paths.count(expect.name));
    SsrwRootStorage* root = nullptr;
    ASSERT_EQ(openStructuredStorage(paths[expect.name].c_str(), STG_READ, &root), SSTG_OK);
    SsrwStorage* top = nullptr;
    getStorageFromRoot(root, &top);
    Walk walk;
    walkStorage(top, L"", walk);
    // The walk holds copies of the stream contents, so the file can be closed before they are
    // summed up. This line is reached even if an assertion inside walkStorage fails.
    closeStructuredStorage(&root);
    std::uint64_t bytes = 0;
    std::uint32_t crc = 0;
    for (const auto& [path, data] : walk.streams) {
      bytes += data.size();
      crc = crc32Update(crc, data);
    }
    // The checks from here on are EXPECTs, so one mismatch still shows the other figures and the
    // loop goes on to the next file; the ASSERTs above end the whole test.
    EXPECT_EQ(walk.failures, 0);
    EXPECT_EQ(walk.storages, expect.storages);
    EXPECT_EQ(int(walk.streams.size()), expect.streams);
    EXPECT_EQ(bytes, expect.bytes);
    EXPECT_EQ(crc, expect.crc);
  }
}
}  // namespace zatest_ZaStructuredStorageTest
