// The module "PlotSettingsValidator": its devices and papers as the
// validator sees them, and the plot style tables found in the folders of
// QDPLOTSTYLEPATHS.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "raster/PlotSettingsValidatorCustomMedia.h"
#include "raster/PlotSettingsValidatorModule.h"
#include "raster/PlotSettingsValidatorPrinterPapers.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "runtime/text/ZaAnsiString.h"

namespace zatest_PlotSettingsValidatorModuleTest {
// The result is copied into a std::string before the temporary ZaAnsiString, which owns the
// characters, is destroyed at the end of the statement.
std::string narrow(const ZaString& text) { return ZaAnsiString(text, CP_UTF_8).c_str(); }

// `runtime` is declared before `module`, so it is constructed first and destroyed last. SetUp
// registers the two validator classes before it starts the module, and TearDown undoes the steps
// in reverse. A test that stops the module itself has to start it again, because TearDown calls
// uninitApp() regardless.
struct PsvModuleFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ZaRxStaticModule<ZaPlotSettingsValidatorModule> module{ZaString(L"PlotSettingsValidator")};
  void SetUp() override {
    ZaDbPlotSettingsValidator::rxInit();
    ZaDbPlotSettingsValidatorPE::rxInit();
    module.initApp();
  }
  void TearDown() override {
    module.uninitApp();
    ZaDbPlotSettingsValidatorPE::rxUninit();
    ZaDbPlotSettingsValidator::rxUninit();
  }
  // Custom media hangs on the descriptor of the PE class, not on that of the validator, so this is
  // a second lookup beside extension(). The smart pointer lets go on return, so the raw pointer
  // relies on the registration to keep the object alive and must be fetched again after a module
  // reload.
  static ZaDbPlotSettingsValidatorCustomMediaPE* customMedia() {
    ZaRxObjectPtr x = ZaDbPlotSettingsValidatorPE::desc()->getX(ZaDbPlotSettingsValidatorCustomMediaPE::desc());
    return dynamic_cast<ZaDbPlotSettingsValidatorCustomMediaPE*>(x.get());
  }
  // Only the name, width and side margins vary between tests. The height is fixed at 100, and the
  // top and bottom margins keep their defaults. The two names differ on purpose: paper(L"B", 200,
  // 0, 0) has the canonical name "B" and the display name "Paper B", so a lookup by the wrong one
  // fails.
  static ZaDbPlotPaperInfo paper(const wchar_t* name, double width, double left, double right) {
    ZaDbPlotPaperInfo p;
    p.canonicalName = name;
    p.localeName = ZaString(L"Paper ") + name;
    p.width = width, p.height = 100.0;
    p.leftMargin = left, p.rightMargin = right;
    return p;
  }
  // Null once the module is stopped; the cast passes a null pointer through unchanged.
  static ZaDbPlotSettingsValidatorPE* extension() {
    ZaRxObjectPtr x = ZaDbPlotSettingsValidator::desc()->getX(ZaDbPlotSettingsValidatorPE::desc());
    return static_cast<ZaDbPlotSettingsValidatorPE*>(x.get());
  }
};
}  // namespace zatest_PlotSettingsValidatorModuleTest
namespace zatest_PlotSettingsValidatorModuleTest {

// The validator lists its own "None" first, then the module's devices;
// without the module only "None" is left.
TEST_F(PsvModuleFixture, ValidatorSeesTheDevicesWhileLoaded) {
  ZaRxObjectPtr object = ZaRxObjectImpl<ZaDbPlotSettingsValidatorImpl>::createObject();
  auto* validator = static_cast<ZaDbPlotSettingsValidator*>(object.get());
  validator->refreshLists(nullptr);
  // The list holds pointers to strings, not copies, so it is emptied and filled again after the
  // second refreshLists().
  std::vector<const ZaString*> devices;
  validator->plotDeviceList(devices);
  ASSERT_EQ(devices.size(), 4u);
  EXPECT_EQ(narrow(*devices[1]), "DWG To PDF.pc3");
  EXPECT_EQ(narrow(*devices[2]), "DWF6 ePlot.pc3");
  EXPECT_EQ(narrow(*devices[3]), "Custom Device");
  module.uninitApp();
  EXPECT_EQ(extension(), nullptr);
  validator->refreshLists(nullptr);
  devices.clear();
  validator->plotDeviceList(devices);
  EXPECT_EQ(devices.size(), 1u);
  // Pairs with the uninitApp() that TearDown is about to make.
  module.initApp();
}

// Rows of the paper table as the device's documentation gives them
// (display name; millimetres; left, top, right, bottom margins).
TEST_F(PsvModuleFixture, PapersOfBothDevices) {
  struct Row {
    std::size_t index;
    const wchar_t* name;
    double width, height, left, top, right, bottom;
  };
  // Inch papers are expected in millimetres: 30 x 25.4 = 762. The long side of ARCH E1 would be 42
  // x 25.4 = 1066.8, but the table holds 1066.800049, and EXPECT_DOUBLE_EQ allows only a few units
  // in the last place, so these decimals must not be tidied. Indices 0 and 92 are the two ends of
  // the list.
  const Row rows[] = {
      {0, L"ISO full bleed B5 (250.00 x 176.00 MM)", 250.0, 176.0, 0, 0, 0, 0},
      {25, L"ARCH full bleed E1 (30.00 x 42.00 Inches)", 762.0, 1066.800049, 0, 0, 0, 0},
      {45, L"ISO expand A0 (841.00 x 1189.00 MM)", 841.0, 1189.0, 5, 10, 5, 10},
      {62, L"ISO A4 (210.00 x 297.00 MM)", 210.0, 297.0, 5, 17, 5, 17},
      {91, L"ANSI A (11.00 x 8.50 Inches)", 279.399994, 215.899994, 5, 17, 5, 17},
      {92, L"ANSI A (8.50 x 11.00 Inches)", 215.899994, 279.399994, 5, 17, 5, 17},
  };
  // The second name is written in another case than the device list gives it, so this also shows
  // that getMediaList() ignores case. Both devices must return the same 93 papers.
  for (const wchar_t* device : {L"DWG To PDF.pc3", L"dwf6 eplot.PC3"}) {
    std::vector<ZaDbPlotPaperInfo> papers;
    ASSERT_EQ(extension()->getMediaList(device, papers, false), eOk);
    // An assertion rather than an expectation, since the rows index up to 92.
    ASSERT_EQ(papers.size(), 93u);
    for (const Row& row : rows) {
      SCOPED_TRACE(narrow(row.name));
      const ZaDbPlotPaperInfo& p = papers[row.index];
      EXPECT_EQ(p.localeName, ZaString(row.name));
      EXPECT_EQ(p.units, ZaDbPlotSettings::kMillimeters);
      EXPECT_DOUBLE_EQ(p.width, row.width);
      EXPECT_DOUBLE_EQ(p.height, row.height);
      // Comparing the margins as one vector prints all four on a failure, in the order left, top,
      // right, bottom.
      EXPECT_EQ(std::vector<double>({p.leftMargin, p.topMargin, p.rightMargin, p.bottomMargin}),
                std::vector<double>({row.left, row.top, row.right, row.bottom}));
    }
  }
  std::vector<ZaDbPlotPaperInfo> papers;
  EXPECT_EQ(extension()->getMediaList(L"Other.pc3", papers, false), eExtendedError);
  getPDFMediaList(papers);
  // The canonical name is the display name with each space turned into an underscore.
  EXPECT_EQ(narrow(papers[92].canonicalName), "ANSI_A_(8.50_x_11.00_Inches)");
}

// Printer papers by number: names and units as the printing interface's
// paper numbers define them, user papers, and numbers past the table.
TEST(PrinterPapers, NamesAndUnitsByNumber) {
  using namespace PE_PAPER;
  struct Row {
    std::uint16_t number;
    kPaperType type;
    const char* expected;
  };
  // 118 is the last predefined number with a name; 119 falls back to the name passed in, while 0
  // gives an empty one. User papers are built from the number, with no bound at the table's end,
  // so 500 works. A type value of 2 also returns the given name, even for number 7.
  const Row names[] = {
      {9, kPredefined, "A4"},          {0, kPredefined, ""},
      {38, kPredefined, "6 3/4 Envelope"}, {95, kPredefined, "PRC 32K(Big)"},
      {118, kPredefined, "PRC Envelope #10 Rotated"}, {119, kPredefined, "given"},
      {7, kUserDefined, "USER7"},      {500, kUserDefined, "USER500"},
      {7, kPaperType(2), "given"},
  };
  for (const Row& row : names)
    EXPECT_EQ(narrow(getCanonicalNameForDevice(row.number, row.type, L"given")), row.expected) << row.number;
  // The pairs 0/1 and 14/15 sit on either side of lookups that are easy to shift by one: 14 is in
  // inches, 15 in millimetres. A number past the table, such as 500, counts as millimetres.
  const std::pair<std::uint16_t, ZaDbPlotSettings::PlotPaperUnits> units[] = {
      {9, ZaDbPlotSettings::kMillimeters},  {0, ZaDbPlotSettings::kInches},
      {1, ZaDbPlotSettings::kInches},       {14, ZaDbPlotSettings::kInches},
      {15, ZaDbPlotSettings::kMillimeters}, {48, ZaDbPlotSettings::kInches},
      {118, ZaDbPlotSettings::kMillimeters}, {500, ZaDbPlotSettings::kMillimeters},
  };
  for (const auto& [number, expected] : units) EXPECT_EQ(getUnitsForDevice(number), expected) << number;
  // A checksum over the whole table: switching the unit of a single entry changes the count.
  int millimetres = 0;
  for (const PaperInfo& paper : predefinedPaperInfo) millimetres += paper.units == ZaDbPlotSettings::kMillimeters;
  EXPECT_EQ(millimetres, 70);
}

// Device names are matched without regard to case for the default paper, but exactly for margins.
// The default comes back as a display name, with spaces.
TEST_F(PsvModuleFixture, DefaultMediaAndMargins) {
  ZaString media(L"unchanged");
  EXPECT_EQ(extension()->getDefaultMedia(L"dwg to pdf.pc3", media), eOk);
  EXPECT_EQ(narrow(media), "ANSI A (11.00 x 8.50 Inches)");
  EXPECT_EQ(extension()->getDefaultMedia(L"DWF6 ePlot.pc3", media), eOk);
  EXPECT_EQ(narrow(media), "ANSI A (8.50 x 11.00 Inches)");
  // "None" is the validator's own entry, so the module does not know it.
  EXPECT_EQ(extension()->getDefaultMedia(L"None", media), eExtendedError);

  ZaDbPlotPaperInfo paper;
  // The display name is the search key; the canonical name and margins are filled in from the
  // paper found.
  paper.localeName = L"ISO A4 (210.00 x 297.00 MM)";
  EXPECT_EQ(extension()->getMediaMargins(L"DWG To PDF.pc3", paper), eOk);
  EXPECT_EQ(narrow(paper.canonicalName), "ISO_A4_(210.00_x_297.00_MM)");
  EXPECT_EQ(paper.topMargin, 17.0);
  EXPECT_EQ(extension()->getMediaMargins(L"dwg to pdf.pc3", paper), eInvalidInput);  // exact names only
  // An unknown paper on a known device gives a different error from an unknown device name.
  paper.localeName = L"No such paper";
  EXPECT_EQ(extension()->getMediaMargins(L"DWF6 ePlot.pc3", paper), eNoMatchingMedia);
}

// Folders in order, ".ctb" before ".stb" in each, bare names, other files
// ignored, an empty folder entry or a trailing ";" harmless.
TEST_F(PsvModuleFixture, StyleTablesOfTheSearchFolders) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("zapsv_" + std::to_string(::getpid()));
  fs::create_directories(root / "one");
  fs::create_directories(root / "two");
  // "b.stb" is created before "a.ctb", so the expected order cannot come from the order of
  // creation. Each temporary stream closes its file at the end of its statement.
  for (const char* name : {"one/b.stb", "one/a.ctb", "one/c.txt", "two/z.ctb"}) std::ofstream(root / name) << "x";
  const std::string paths = (root / "two").string() + ";" + (root / "one").string() + ";";
  zarxSystemServices()->setEnvVar(L"QDPLOTSTYLEPATHS", ZaString(paths.c_str(), CP_UTF_8));
  // The entry already present must survive, as names are appended.
  std::vector<ZaString> names{ZaString(L"kept")};
  EXPECT_EQ(extension()->getPlotStyleSheetList(names, static_cast<ZaRxObject*>(nullptr)), eOk);
  std::string listed;
  for (const ZaString& n : names) listed += narrow(n) + ";";
  // Folder "two" comes first in the path, giving z.ctb; then "one" gives a.ctb and b.stb, and
  // c.txt is skipped.
  EXPECT_EQ(listed, "kept;z.ctb;a.ctb;b.stb;");
  // Emptied before the folders go, so the search path does not keep naming deleted folders.
  zarxSystemServices()->setEnvVar(L"QDPLOTSTYLEPATHS", ZaString());
  fs::remove_all(root);
}

// Before any paper the custom device has none and keeps a default name.
TEST_F(PsvModuleFixture, CustomDeviceWithoutPapers) {
  ZaDbPlotSettingsValidatorCustomMediaPE* media = customMedia();
  ASSERT_NE(media, nullptr);
  ZaDbPlotPaperInfo p;
  // The cast selects the lookup by index. A bad index and an unknown name report different errors.
  EXPECT_EQ(media->getMedia(std::uint16_t(0), p), eOutOfRange);
  EXPECT_EQ(media->getMedia(ZaString(L"A"), p), eNoMatchingMedia);
  EXPECT_EQ(media->editMedia(paper(L"A", 100, 0, 0)), eNoMatchingMedia);
  EXPECT_EQ(media->removeMedia(ZaString(L"A")), eNoMatchingMedia);
  EXPECT_EQ(media->size(), 0u);
  EXPECT_EQ(media->clear(), eOk);
  // Starts with one element to show that the list is emptied even when the device has no papers to
  // put in it.
  std::vector<ZaDbPlotPaperInfo> papers(1);
  EXPECT_EQ(extension()->getMediaList(ZaString(L"custom device"), papers, false), eOk);
  EXPECT_TRUE(papers.empty());
  // The call succeeds yet leaves the name alone, so eOk alone does not tell a caller that a
  // default exists.
  ZaString name(L"kept");
  EXPECT_EQ(extension()->getDefaultMedia(ZaString(L"Custom Device"), name), eOk);
  EXPECT_EQ(narrow(name), "kept");
}

// Papers are checked, keyed by canonical name in insertion order, shared
// by the device's lists, and gone when the module is unloaded.
TEST_F(PsvModuleFixture, CustomDevicePapers) {
  ZaDbPlotSettingsValidatorCustomMediaPE* media = customMedia();
  ASSERT_NE(media, nullptr);
  // 60 + 50 = 110 exceeds the width of 100; the same margins on a width of 110 are accepted below.
  EXPECT_EQ(media->addMedia(paper(L"A", 100, 60, 50)), eInvalidInput) << "margins wider than the paper";
  EXPECT_EQ(media->addMedia(paper(L"A", 0.0005, 0, 0)), eInvalidInput);
  EXPECT_EQ(media->addMedia(paper(L"", 100, 0, 0)), eInvalidInput);
  EXPECT_EQ(media->addMedia(paper(L"A", 110, 60, 50)), eOk) << "margins may fill the paper";
  EXPECT_EQ(media->addMedia(paper(L"B", 200, 0, 0)), eOk);
  // "A" keeps index 0 and takes the new width of 120. Because it does not move to the end, "B"
  // stays the last paper and so the default.
  EXPECT_EQ(media->addMedia(paper(L"A", 120, 0, 0)), eOk) << "replaced in place";
  ASSERT_EQ(media->size(), 2u);
  ZaDbPlotPaperInfo p;
  ASSERT_EQ(media->getMedia(std::uint16_t(0), p), eOk);
  EXPECT_EQ(narrow(p.canonicalName), "A");
  EXPECT_EQ(p.width, 120.0);
  ZaString name;
  EXPECT_EQ(extension()->getDefaultMedia(ZaString(L"Custom Device"), name), eOk);
  EXPECT_EQ(narrow(name), "Paper B") << "the last paper";
  // Only the display name is set; the width of 200 read below shows that the whole record is
  // filled in, not just its margins.
  ZaDbPlotPaperInfo margins;
  margins.localeName = L"Paper B";
  EXPECT_EQ(extension()->getMediaMargins(ZaString(L"Custom Device"), margins), eOk);
  EXPECT_EQ(margins.width, 200.0);
  EXPECT_EQ(extension()->getMediaMargins(ZaString(L"custom device"), margins), eInvalidInput);
  // Later papers move down: "B" goes from index 1 to 0, and index 1 is then out of range.
  EXPECT_EQ(media->removeMedia(ZaString(L"A")), eOk);
  ASSERT_EQ(media->getMedia(std::uint16_t(0), p), eOk);
  EXPECT_EQ(narrow(p.canonicalName), "B");
  EXPECT_EQ(media->getMedia(std::uint16_t(1), p), eOutOfRange);
  EXPECT_EQ(media->clear(), eOk);
  // Unlike a list that never held a paper, which returns eOk and leaves the name alone, one that
  // was filled and then cleared throws.
  EXPECT_THROW(extension()->getDefaultMedia(ZaString(L"Custom Device"), name), ZaError) << "a list emptied";
  // Gives the unload below a paper to free; without it the final count of 0 would prove nothing.
  EXPECT_EQ(media->addMedia(paper(L"C", 100, 0, 0)), eOk);
  module.uninitApp();
  module.initApp();
  // Fetched anew, since `media` belongs to the registration that has just ended.
  EXPECT_EQ(customMedia()->size(), 0u) << "unloading frees the papers";
}

}  // namespace zatest_PlotSettingsValidatorModuleTest
