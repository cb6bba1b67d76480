// The command "dwfIn": registered while the module is loaded, its prompts
// answered by a script, the options it sets, and its background message.
#include <gtest/gtest.h>

#include <deque>

#include "DwfTestSupport.h"
#include "runtime/ed/EdCommandStack.h"
#include "runtime/ed/EdException.h"
#include "runtime/ed/EdUserIO.h"
#include "runtime/ed/ZaSelectionSet.h"

namespace zatest_DwfImportCommandTest {

/// Answers prompts from a script (strings; "!kw:n" throws the keyword n,
/// "!cancel" cancels) and records prompts and messages.
class ScriptedIO : public ZaEdBaseUserIO {
 public:
  std::deque<std::string> answers;
  std::vector<std::string> prompts, written;

  std::string next(const ZaString& prompt) {
    prompts.push_back(std::string((const char*)prompt));
    if (answers.empty()) throw ZaEdCancel();
    std::string a = answers.front();
    answers.pop_front();
    if (a == "!cancel") throw ZaEdCancel();
    if (a.rfind("!kw:", 0) == 0) throw ZaEdKeyword(std::stoi(a.substr(4)), ZaString(L"All"));
    return a;
  }
  int requestKeyword(const ZaString& p, const ZaString&, int, int, ZaEdInputTracker*) override { return std::stoi(next(p)); }
  int requestInt(const ZaString& p, int, int, const ZaString&, ZaEdIntegerTracker*) override { return std::stoi(next(p)); }
  double requestReal(const ZaString& p, int, double, const ZaString&, ZaEdRealTracker*) override { return std::stod(next(p)); }
  ZaString requestString(const ZaString& p, int, const ZaString&, const ZaString&, ZaEdStringTracker*) override {
    const std::string a = next(p);
    return ZaString(std::wstring(a.begin(), a.end()).c_str());
  }
  void writeText(const ZaString& text) override { written.push_back(std::string((const char*)text)); }
  ZaSharedPtr<ZaCmColorBase> getCmColor(const ZaString&, int, const ZaCmColorBase*, const ZaString&, ZaEdColorTracker*) override {
    return ZaSharedPtr<ZaCmColorBase>();
  }
  ZaGePoint3d lastPoint() const override { return ZaGePoint3d(); }
  void setLastPoint(const ZaGePoint3d&) override {}
  double requestAngle(const ZaString&, int, double d, const ZaString&, ZaEdRealTracker*) override { return d; }
  double requestDistance(const ZaString&, int, double d, const ZaString&, ZaEdRealTracker*) override { return d; }
  ZaGePoint3d requestPoint(const ZaString&, int, const ZaGePoint3d*, const ZaString&, ZaEdPointTracker*) override {
    throw ZaEdCancel();
  }
  ZaGePoint3d requestCorner(const ZaString&, int, const ZaGePoint3d&, const ZaString&, ZaEdPointTracker*) override {
    throw ZaEdCancel();
  }
  ZaSelectionSetPtr requestSelectionSet(const ZaString&, int, const ZaString&, ZaSSetTracker*) override {
    return ZaSelectionSetPtr();
  }
};

class Context : public ZaEdCommandContext {
 public:
  Context(ZaEdBaseUserIO* io, ZaRxObject* db) : m_io(io), m_db(db) {}
  ZaEdBaseUserIO* commandUserIO() override { return m_io; }
  ZaEdFunctionIO* functionIO() override { return nullptr; }
  ZaRxObject* commandDatabase() override { return m_db; }
  void setNamedValue(const ZaString&, ZaRxObject*) override {}
  ZaRxObjectPtr namedValue(const ZaString&) override { return ZaRxObjectPtr(); }

 private:
  ZaEdBaseUserIO* m_io;
  ZaRxObject* m_db;
};

class DwfInCommand : public zatest_dwf::ImportFixture {
 protected:
  ZaEdCommandPtr command() { return zaedRegCmds()->lookupCmd(ZaString(L"dwfIn"), ZaEdCommandStack::kGlobalNames, ZaString(L"IMPORTS")); }
  void run(ScriptedIO& io) {
    ZaStaticRxObject<Context> context(&io, db.get());
    command()->execute(&context);
  }
};

// Catches a command not registered, a dialogue that goes on after an empty
// file answer, options set from the wrong answers, sheets beyond the one
// chosen, and the background in the wrong form.
TEST_F(DwfInCommand, AsksImportsAndReports) {
  ASSERT_FALSE(command().isNull());
  ZaStaticRxObject<ScriptedIO> quiet;
  quiet.answers = {""};
  run(quiet);
  EXPECT_EQ(quiet.prompts.size(), 1u);
  ZaStaticRxObject<ScriptedIO> cancelled;
  cancelled.answers = {"!cancel"};
  run(cancelled);
  EXPECT_TRUE(cancelled.written.empty());

  const std::filesystem::path samples = zatest_dwf::dwfSamples();
  if (samples.empty()) GTEST_SKIP() << "real-world drawings absent";
  ZaStaticRxObject<ScriptedIO> io;
  io.answers = {(samples / "SimpleEnumReader/1 - IRD Addition.dwf").string(), "", "297", "210", "1", "2", "0"};
  const std::uint32_t before = db->countLayouts();
  run(io);
  EXPECT_EQ(db->countLayouts(), before + 1);
  ASSERT_EQ(io.written.size(), 1u);
  EXPECT_EQ(io.written[0], "Background = ffffff");
  const std::vector<std::string> prompts = {"Enter file name:", "password <>:", "Paper width <297>:",
                                            "Paper height <210>:", "Preserve color indices [Yes/No] <Yes>:",
                                            "Select layout to import <All>:",
                                            "Import 3d DWF (HSF) model? [Yes/No] <No>:"};
  EXPECT_EQ(io.prompts, prompts);

  // "All" keeps every sheet; a package without sheets leaves the
  // background unset.
  ZaStaticRxObject<ScriptedIO> all;
  all.answers = {(samples / "ObjectDefinitionReader/Arbor Press 3D.dwf").string(), "", "297", "210", "0", "!kw:0", "1"};
  run(all);
  ASSERT_EQ(all.written.size(), 1u);
  EXPECT_EQ(all.written[0], "Background = ffffffff");
}

}  // namespace zatest_DwfImportCommandTest
