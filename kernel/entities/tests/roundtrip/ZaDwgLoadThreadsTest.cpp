// Pages of paged drawings decoded on several threads: the same bytes, the
// same first error and the same loaded drawing as on one thread, for every
// corpus drawing of the R2004 and R2007 containers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zatest_ZaDwgLoadThreadsTest {
using Bytes = std::vector<std::uint8_t>;
using ThreadsRuntime = DwgLoaderRuntime<DxfEntityRuntime>;

std::vector<std::string> r18CorpusFiles() {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& v) {
    return v == "AC1018" || v == "AC1024" || v == "AC1027" || v == "AC1032";
  });
}

std::vector<std::string> pagedCorpusFiles() {
  return dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& v) {
    return v == "AC1018" || v == "AC1021" || v == "AC1024" || v == "AC1027" || v == "AC1032";
  });
}

/// Every section of `file` decoded on `threads` threads, or the error code
/// of the first that fails.
struct Decoded {
  std::vector<Bytes> sections;
  std::optional<int> error;
};

template <class Controller = ZaDwgR18FileController>
Decoded decodeAll(const Bytes& file, unsigned threads) {
  Decoded d;
  try {
    Controller c(file);
    c.loadMetadata();
    c.setDecodeThreads(threads);
    for (const auto& s : c.sections()) {
      d.sections.emplace_back();
      c.readSection(s, d.sections.back());
    }
  } catch (const ZaError& e) {
    d.error = int(e.code());
  }
  return d;
}

/// What a load gives: per handle of the map the record type and the
/// record as kept, and the counts of objects read and kept as stand-ins.
struct Loaded {
  std::vector<std::tuple<std::uint64_t, std::int16_t, Bytes>> records;
  std::size_t real = 0, standIns = 0;
  bool operator==(const Loaded&) const = default;
};

Loaded load(Bytes file, unsigned threads) {
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(file.data(), file.size());
  ZaSmartPtr<ZaDbFilerControllerImpl> controller = zadbCreateInputController(s.get(), false);
  auto* loader = dynamic_cast<ZaDwgFileLoader*>(controller.get());
  if (!loader) throw ZaError(eNotThatKindOfClass);
  loader->setLoadThreads(threads);
  loader->startDbLoading(db.get(), nullptr);
  loader->closeInput();
  EXPECT_FALSE(db->isMultiThreadedMode());
  Loaded l;
  for (const auto& [handle, offset] : loader->objectMap()) {
    Bytes data;
    std::uint64_t bits = 0;
    loader->unchangedRecord(handle, data, bits);
    l.records.emplace_back(handle, loader->recordType(handle), data);
  }
  l.real = loader->realObjects();
  l.standIns = loader->standIns();
  return l;
}

}  // namespace zatest_ZaDwgLoadThreadsTest
namespace zatest_ZaDwgLoadThreadsTest {

TEST(DwgLoadThreads, SectionsDecodeAlikeOnFourThreads) {
  const std::vector<std::string> files = pagedCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no paged DWG in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string text = dwgFileBytes(path);
    Bytes file(text.begin(), text.end());
    const bool r2007 = text.compare(0, 6, "AC1021") == 0;
    const Decoded one = r2007 ? decodeAll<ZaDwgR21FileController>(file, 1) : decodeAll(file, 1);
    const Decoded four = r2007 ? decodeAll<ZaDwgR21FileController>(file, 4) : decodeAll(file, 4);
    EXPECT_EQ(one.error, four.error);
    EXPECT_TRUE(one.sections == four.sections);
  }
}

// A damaged page in the middle of a section: the first failing page gives
// the error on any number of threads.
TEST(DwgLoadThreads, DamagedPagesFailAlike) {
  const std::vector<std::string> files = r18CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no paged DWG in " ZA_CORPUS_DIR;
  std::size_t tried = 0;
  for (const std::string& path : files) {
    const std::string text = dwgFileBytes(path);
    Bytes file(text.begin(), text.end());
    ZaDwgR18FileController c(file);
    c.loadMetadata();
    const ZaDwgR18FileSection* objects = c.findSection("AcDb:AcDbObjects");
    if (!objects || objects->pages.size() < 4) continue;
    SCOPED_TRACE(path);
    for (std::size_t at : {std::size_t(1), objects->pages.size() - 1}) {
      Bytes damaged = file;
      const std::int32_t id = objects->pages[at].id;
      damaged[std::size_t(c.pageList()[c.pageIndex().at(id)].offset) + 40] ^= 0x5A;
      const Decoded one = decodeAll(damaged, 1), four = decodeAll(damaged, 4);
      ASSERT_TRUE(one.error.has_value());
      EXPECT_EQ(one.error, four.error);
    }
    if (++tried == 3) break;
  }
  if (tried == 0) GTEST_SKIP() << "no paged DWG with four object pages";
}

// Drawings loaded with their pages decoded on four threads hold what a
// load on one thread gives.
TEST(DwgLoadThreads, DrawingsLoadAlikeOnFourThreads) {
  ThreadsRuntime rt;
  const std::vector<std::string> files = pagedCorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no paged DWG in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string text = dwgFileBytes(path);
    Bytes file(text.begin(), text.end());
    std::optional<Loaded> one, four;
    std::optional<int> oneError, fourError;
    try {
      one = load(file, 1);
    } catch (const ZaError& e) {
      oneError = int(e.code());
    }
    try {
      four = load(file, 4);
    } catch (const ZaError& e) {
      fourError = int(e.code());
    }
    EXPECT_EQ(oneError, fourError);
    EXPECT_EQ(one.has_value(), four.has_value());
    if (one && four) {
      EXPECT_EQ(one->records.size(), four->records.size());
      EXPECT_TRUE(*one == *four);
    }
  }
}

}  // namespace zatest_ZaDwgLoadThreadsTest
