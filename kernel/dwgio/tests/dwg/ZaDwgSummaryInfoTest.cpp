// The summary information section: its two text forms, the stamps it
// carries without touching the reader's, damaged sections, and the
// sections of real drawings read and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbSummaryInfo.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/ZaDwgSummaryInfo.h"
#include "runtime/rx/ZaError.h"

namespace zatest_ZaDwgSummaryInfoTest {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct SummaryRuntime : DxfRuntime {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
};

ZaDbDate summaryStamp(std::uint32_t day, std::uint32_t msecs) {
  ZaDbDate date;
  date.timeStamp().setJulianDate(day, msecs);
  return date;
}

void fillSummary(ZaDbDatabase* db) {
  ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(db);
  info->setTitle(L"Gr\u00FCndriss");
  info->setAuthor(L"A");
  info->setHyperlinkBase(L"http://x/");
  info->addCustomSummaryInfo(L"k1", L"v1");
  info->addCustomSummaryInfo(L"", L"only value");
  zadbPutSummaryInfo(info.get());
}

ZaResult summaryReadError(ZaDbDatabase* db, const Bytes& bytes, bool wide) {
  try {
    zadwgReadSummaryInfo(db, bytes, wide);
  } catch (const ZaError& e) {
    return e.code();
  }
  return eOk;
}

std::string summaryFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The summary section of a paged file (empty when it has none).
Bytes summarySectionOf(const std::string& file) {
  Bytes out;
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  if (file.compare(0, 6, "AC1021") == 0) {
    ZaDwgR21FileController c(bytes);
    c.loadMetadata();
    if (const auto* s = c.findSection(ZaDbFileLiterals::kDwgSectionSummaryInfo)) c.readSection(*s, out);
  } else {
    ZaDwgR18FileController c(bytes);
    c.loadMetadata();
    if (const auto* s = c.findSection(ZaDbFileLiterals::kDwgSectionSummaryInfo)) c.readSection(*s, out);
  }
  return out;
}

/// Length of the section's eight texts, walked apart from the code under test.
std::size_t summaryTextsLength(const Bytes& s, bool wide) {
  std::size_t at = 0;
  for (int i = 0; i < 8 && at + 2 <= s.size(); ++i) at += 2 + std::size_t(s[at] | (s[at + 1] << 8)) * (wide ? 2 : 1);
  return at;
}

std::vector<std::string> pagedCorpusFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(ZA_CORPUS_DIR, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    const std::string v = head;
    if (v == "AC1018" || v == "AC1021" || v == "AC1024" || v == "AC1027" || v == "AC1032")
      files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace zatest_ZaDwgSummaryInfoTest
namespace zatest_ZaDwgSummaryInfoTest {

// Catches a text count without its terminator, the wrong unit size for
// either form, pairs out of order, and stamps that leak into the reader.
TEST(ZaDwgSummaryInfo, SectionRoundTripsInBothForms) {
  SummaryRuntime rt;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "16-bit units" : "code page");
    ZaSmartPtr<ZaDbDatabase> from = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl::getImpl(from.get())->setDWGCODEPAGE(30);
    ZaDbDatabaseImpl::getImpl(from.get())->setTDUCREATE(summaryStamp(2451545, 1000));
    fillSummary(from.get());
    const Bytes bytes = zadwgWriteSummaryInfo(from.get(), wide, {0x12345678u, 7u});
    // Title "Grundriss" with u-umlaut: 9 characters and the terminator.
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2 + 2 * (wide ? 2 : 1)], 0xFC);
    // The creation stamp follows the texts and the two words kept.
    const std::size_t stampAt = summaryTextsLength(bytes, wide) + 8;
    ASSERT_GE(bytes.size(), stampAt + 8);
    EXPECT_EQ(bytes[stampAt] | (bytes[stampAt + 1] << 8) | (bytes[stampAt + 2] << 16), 2451545);
    EXPECT_EQ(bytes[stampAt + 4] | (bytes[stampAt + 5] << 8), 1000);
    ZaSmartPtr<ZaDbDatabase> to = ZaDbDatabase::createObject();
    ZaDbDatabaseImpl::getImpl(to.get())->setDWGCODEPAGE(30);
    const ZaDbDate ownStamp = summaryStamp(2460000, 5);
    ZaDbDatabaseImpl::getImpl(to.get())->setTDUCREATE(ownStamp);
    const ZaDwgSummaryWords words = zadwgReadSummaryInfo(to.get(), bytes, wide);
    EXPECT_EQ(words.first, 0x12345678u);
    EXPECT_EQ(words.second, 7u);
    ZaDbDatabaseSummaryInfoPtr got = zadbGetSummaryInfo(to.get());
    EXPECT_EQ(got->getTitle(), ZaString(L"Gr\u00FCndriss"));
    EXPECT_EQ(got->getAuthor(), ZaString(L"A"));
    EXPECT_EQ(got->getHyperlinkBase(), ZaString(L"http://x/"));
    ASSERT_EQ(got->numCustomInfo(), 2);
    ZaString key, value;
    got->getCustomSummaryInfo(1, key, value);
    EXPECT_TRUE(key.isEmpty());
    EXPECT_EQ(value, ZaString(L"only value"));
    EXPECT_EQ(ZaDbDatabaseImpl::getImpl(to.get())->getTDUCREATE(), ownStamp);
  }
}

// Catches a reader that trusts a negative or overlong count, or changes
// the stored copy before it fails.
TEST(ZaDwgSummaryInfo, DamagedSectionsAreRefused) {
  SummaryRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  fillSummary(db.get());
  const Bytes good = zadwgWriteSummaryInfo(db.get(), false);
  struct Row {
    const char* what;
    Bytes bytes;
    bool wide;
  };
  Bytes negativeText = good;
  negativeText[1] = 0x80;
  Bytes negativePairs = good;
  const std::size_t countAt = summaryTextsLength(good, false) + 24;
  negativePairs[countAt + 1] = 0xFF;
  Bytes longWide = zadwgWriteSummaryInfo(db.get(), true);
  longWide[0] = 0xFF;
  longWide[1] = 0xFF;
  const Row rows[] = {{"negative text count", negativeText, false},
                      {"negative pair count", negativePairs, false},
                      {"cut inside the pairs", Bytes(good.begin(), good.begin() + long(countAt) + 5), false},
                      {"wide count past the end", longWide, true},
                      {"empty", {}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(summaryReadError(db.get(), row.bytes, row.wide), eDwgObjectImproperlyRead);
    ZaDbDatabaseSummaryInfoPtr kept = zadbGetSummaryInfo(db.get());
    EXPECT_EQ(kept->getAuthor(), ZaString(L"A"));
    EXPECT_EQ(kept->numCustomInfo(), 2);
  }
}

// Catches texts or pairs of real files lost or changed on reading, and a
// save that writes the section's old bytes instead of the database's.
TEST(ZaDwgSummaryInfo, CorpusSectionsReadAndSaveAgain) {
  SummaryRuntime rt;
  int withTexts = 0;
  for (const std::string& path : pagedCorpusFiles()) {
    const std::string file = summaryFileBytes(path);
    const Bytes section = summarySectionOf(file);
    if (section.empty()) continue;
    SCOPED_TRACE(path);
    const bool wide = file.compare(0, 6, "AC1018") != 0;
    ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(const_cast<char*>(file.data()), file.size());
    ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbReadDrawing(db.get(), s.get(), nullptr);
    const Bytes again = zadwgWriteSummaryInfo(db.get(), wide);
    const std::size_t texts = summaryTextsLength(section, wide);
    ASSERT_GE(again.size(), texts);
    EXPECT_TRUE(std::equal(section.begin(), section.begin() + long(texts), again.begin()));
    if (texts > 16 * (wide ? 2 : 1)) ++withTexts;
    ZaDbDatabaseSummaryInfoPtr info = zadbGetSummaryInfo(db.get());
    info->setComments(L"saved again");
    zadbPutSummaryInfo(info.get());
    Bytes saved;
    zadwgWritePaged(db.get(), *dynamic_cast<ZaDwgFileLoader*>(controller.get()), saved, 0x5EED);
    ZaSmartPtr<ZaDbDatabase> reread = ZaDbDatabase::createObject();
    ZaSmartPtr<ZaFlatMemStream> s2 = ZaFlatMemStream::createNew(saved.data(), saved.size());
    zadbReadDrawing(reread.get(), s2.get(), nullptr);
    ZaDbDatabaseSummaryInfoPtr back = zadbGetSummaryInfo(reread.get());
    EXPECT_EQ(back->getComments(), ZaString(L"saved again"));
    EXPECT_EQ(back->getTitle(), info->getTitle());
    EXPECT_EQ(back->numCustomInfo(), info->numCustomInfo());
  }
  if (withTexts == 0) GTEST_SKIP() << "no paged corpus drawing with document properties";
}

}  // namespace zatest_ZaDwgSummaryInfoTest
