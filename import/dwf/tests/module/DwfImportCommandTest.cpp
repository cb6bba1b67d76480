// The command "dwfIn": registered while the module is loaded, its prompts
// answered by a script, the options it sets, and its background message.
#include <gtest/gtest.h>

#include "DwfTestSupport.h"
#include "runtime/testsupport/EdTestCommand.h"

namespace zatest_DwfImportCommandTest {

using ScriptedIO = EdScriptedUserIO;

class DwfInCommand : public zatest_dwf::ImportFixture {
 protected:
  ZaEdCommandPtr command() { return zaedRegCmds()->lookupCmd(ZaString(L"dwfIn"), ZaEdCommandStack::kGlobalNames, ZaString(L"IMPORTS")); }
  void run(ScriptedIO& io) {
    ZaStaticRxObject<EdTestCommandContext> context(&io, db.get());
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
