// What the progress meter of an R13 to R2000 read shows: the object map
// ("Loading Handles...", one step per 2032 bytes of it), the arrow names
// of files up to R14 ("Pre-Loading R14 .dwg file...") and the objects
// ("Loading from <name> ..." or "Loading .dwg file..."), the last not
// for a partial open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database/ZaDbHostAppServices.h"
#include "dwgio/testsupport/DwgTestSupport.h"
#include "runtime/io/ZaFlatMemStream.h"

namespace zatest_ZaDwgLoadMeterTest {

class Meter : public ZaDbHostAppProgressMeter {
 public:
  void start(const ZaString& text) override { texts.push_back(text.c_str()); }
  void stop() override {}
  void meterProgress() override {}
  void setLimit(int max) override { limits.push_back(max); }
  std::vector<std::wstring> texts;
  std::vector<int> limits;
};

class Host : public ZaDbHostAppServices {
 public:
  ZaDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter*) override {}
  Meter meter;
};

struct Runtime : DwgLoaderRuntime<DxfRuntime> {
  ZaStaticRxObject<Host> host;
};

/// The meter texts of a read of the corpus file `name`.
std::vector<std::wstring> textsOf(Runtime& rt, const char* name, bool partial, std::vector<int>* limits = nullptr) {
  std::string bytes = dwgFileBytes(std::string(ZA_CORPUS_DIR) + "/dwg/" + name);
  rt.host.meter = Meter();
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&rt.host);
  ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
  ZaDbReadOptions options;
  options.partial = partial;
  zadbReadDrawing(db.get(), s.get(), nullptr, ZaString(), options);
  if (limits) *limits = rt.host.meter.limits;
  return rt.host.meter.texts;
}

/// The first `n` texts (later steps of the read start the meter too).
std::vector<std::wstring> first(std::vector<std::wstring> texts, std::size_t n) {
  if (texts.size() > n) texts.resize(n);
  return texts;
}

TEST(ZaDwgLoadMeter, TextsOfEachStep) {
  Runtime rt;
  if (dwgFileBytes(std::string(ZA_CORPUS_DIR) + "/dwg/example_2000.dwg").empty()) GTEST_SKIP() << "no corpus";
  using Texts = std::vector<std::wstring>;
  std::vector<int> limits;
  EXPECT_EQ(first(textsOf(rt, "example_2000.dwg", false, &limits), 2),
            (Texts{L"Loading Handles...", L"Loading .dwg file..."}));
  // The base's limit, then the map's: at least one block.
  ASSERT_GE(limits.size(), 2u);
  EXPECT_GE(limits[1], 1);
  EXPECT_EQ(first(textsOf(rt, "example_r13.dwg", false), 3),
            (Texts{L"Loading Handles...", L"Loading .dwg file...", L"Pre-Loading R14 .dwg file..."}));
  const Texts partial = textsOf(rt, "example_2000.dwg", true);
  EXPECT_EQ(first(partial, 1), (Texts{L"Loading Handles..."}));
  for (const std::wstring& text : partial) EXPECT_NE(text, L"Loading .dwg file...");
}

}  // namespace zatest_ZaDwgLoadMeterTest
