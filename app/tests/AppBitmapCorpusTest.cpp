// The software bitmap device draws what the PDF draws: every page the
// converter writes for a corpus drawing (zoomed to its extents, model
// included), rasterized by pdftoppm, against the device's picture of the
// same layout at the page's pixel size, placed as the PDF export places it.
// Both are reduced to ink and background; the figure of a page is the
// smaller of the two shares of ink pixels that have ink of the other
// picture within one pixel. At 40 dpi every corpus page scores 0.85 or
// more and the median page 0.99: the PDF's thin lines come out two pixels
// wide, the device's one, and small text is shaped a little differently.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "app/ZaAppDrawingAccess.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaGsLayoutHelper.h"
#include "database/root/ZaDbBaseDatabasePE.h"
#include "entities/module/ZaDbSpaceExtents.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/color/ColorMapping.h"
#include "runtime/db/DbLib.h"
#include "runtime/gi/GiRasterImage.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

namespace zatest_AppBitmapCorpusTest {

namespace fs = std::filesystem;

constexpr double kDpi = 40.0;
constexpr double kMmPerInch = 25.4;

/// The converter: given by the build, else the program beside this one.
std::string converterProgram() {
#ifdef ZA_APP_PROGRAM
  return ZA_APP_PROGRAM;
#else
  std::error_code error;
  return (fs::read_symlink("/proc/self/exe", error).parent_path() / "zapdf").string();
#endif
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string shellOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

/// A picture as ink (true) and background, row 0 at the top.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * width + x]; }
  std::size_t count() const { return std::size_t(std::count(ink.begin(), ink.end(), true)); }
};

/// A pixel is ink when a channel is clearly below white.
bool inkColour(int r, int g, int b) { return std::min({r, g, b}) < 250; }

/// A binary PPM (P6) of pdftoppm.
Ink inkOfPpm(const std::string& bytes) {
  Ink out;
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  in >> magic >> out.width >> out.height >> maxValue;
  in.get();
  if (magic != "P6" || out.width <= 0 || out.height <= 0 || maxValue != 255) return Ink{};
  const std::size_t start = std::size_t(in.tellg());
  if (bytes.size() < start + 3 * std::size_t(out.width) * out.height) return Ink{};
  out.ink.resize(std::size_t(out.width) * out.height);
  for (std::size_t i = 0; i < out.ink.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start + 3 * i);
    out.ink[i] = inkColour(p[0], p[1], p[2]);
  }
  return out;
}

/// The device's 24-bit picture; its memory rows run from the bottom up.
Ink inkOfImage(const ZaGiRasterImage& image) {
  Ink out;
  out.width = int(image.pixelWidth());
  out.height = int(image.pixelHeight());
  out.ink.resize(std::size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* p = image.scanLines() + std::size_t(y) * image.scanLineSize() + 3 * std::size_t(x);
      out.ink[std::size_t(out.height - 1 - y) * out.width + x] = inkColour(p[0], p[1], p[2]);
    }
  return out;
}

/// The share of `a`'s ink pixels with ink of `b` within one pixel (1 when
/// `a` has none).
double coveredShare(const Ink& a, const Ink& b) {
  std::size_t inked = 0, covered = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!a.at(x, y)) continue;
      ++inked;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = b.at(x + dx, y + dy);
      covered += near;
    }
  return inked ? double(covered) / double(inked) : 1.0;
}

double agreement(const Ink& device, const Ink& pdf) {
  if (device.width != pdf.width || device.height != pdf.height) return 0.0;
  return std::min(coveredShare(device, pdf), coveredShare(pdf, device));
}

/// One converted page: its layout and its size in points.
struct Page {
  std::string label;
  double widthPt = 0, heightPt = 0;
  Ink pdf;
};

/// Converts the drawing zoomed to its extents, model included, and
/// rasterizes its pages; none when the converter refuses the drawing.
std::vector<Page> convertedPages(const fs::path& input, const fs::path& dir, int& exitCode) {
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  std::ofstream(dir / "job.json", std::ios::binary)
      << R"({"Input-options":{"Input-file":")" << input.string()
      << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp"},)"
      << R"("User-options":{"ZoomToExtents":true,"IncludeModel":true}})";
  const std::string cd = "cd '" + dir.string() + "' && ";
  exitCode = std::system((cd + "'" + converterProgram() + "' job.json > /dev/null 2>&1").c_str());
  std::vector<Page> pages;
  const nlohmann::json report = nlohmann::json::parse(slurp(dir / "report.json"), nullptr, false);
  if (exitCode != 0 || !report.is_object() || !report.contains("pages_data")) return pages;
  for (const auto& page : report["pages_data"]) pages.push_back(Page{page["label"].get<std::string>(), 0.0, 0.0, Ink{}});
  const std::string info = shellOutput(cd + "pdfinfo -f 1 -l " + std::to_string(pages.size()) + " out.pdf");
  static const std::regex size(R"(Page\s+(\d+) size:\s+([0-9.]+) x ([0-9.]+) pts)");
  for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it) {
    const std::size_t index = std::stoul((*it)[1].str()) - 1;
    if (index >= pages.size()) continue;
    pages[index].widthPt = std::stod((*it)[2].str());
    pages[index].heightPt = std::stod((*it)[3].str());
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string run = cd + "pdftoppm -q -aa no -aaVector no -r " + std::to_string(int(kDpi)) + " -f " + n +
                            " -l " + n + " -singlefile out.pdf page";
    if (std::system(run.c_str()) == 0) pages[i].pdf = inkOfPpm(slurp(dir / "page.ppm"));
  }
  return pages;
}

/// The axes a view looks along: x across, y up, z from the target to the eye.
struct EyeFrame {
  ZaGeVector3d x = ZaGeVector3d::kXAxis, y = ZaGeVector3d::kYAxis, z = ZaGeVector3d::kZAxis;
  bool plan() const { return z.isCodirectionalTo(ZaGeVector3d::kZAxis) && y.isCodirectionalTo(ZaGeVector3d::kYAxis); }
};

EyeFrame eyeFrame(const ZaGsView& view) {
  EyeFrame f;
  ZaGeVector3d dir = view.position() - view.target(), up = view.upVector();
  if (dir.isZeroLength()) return f;
  dir = dir.normal();
  up = up - dir * up.dotProduct(dir);
  if (up.isZeroLength()) return f;
  f.z = dir;
  f.y = up.normal();
  f.x = f.y.crossProduct(f.z);
  return f;
}

/// The box of the extents on the view's plane: minX, minY, maxX, maxY.
struct Window {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  void add(double u, double v) {
    minX = std::min(minX, u), minY = std::min(minY, v), maxX = std::max(maxX, u), maxY = std::max(maxY, v);
  }
};

Window seenWindow(ZaDbDatabase* db, const ZaDbBlockTableRecord& space, const EyeFrame& f, const ZaGsView& view) {
  Window w;
  ZaGeExtents3d extents = zaDbSpaceDrawnExtents(db, space);
  EyeFrame along = f;
  if (!f.plan() && extents.isValidExtents()) {
    ZaGeMatrix3d eye;
    eye.setCoordSystem(ZaGePoint3d::kOrigin, f.x, f.y, f.z);
    extents = zaDbSpaceDrawnExtents(db, space, eye.invert());
    along = EyeFrame();
  }
  if (!extents.isValidExtents()) {
    const ZaGeVector3d t = view.target().asVector();
    w.add(t.dotProduct(f.x) - view.fieldWidth() / 2, t.dotProduct(f.y) - view.fieldHeight() / 2);
    w.add(t.dotProduct(f.x) + view.fieldWidth() / 2, t.dotProduct(f.y) + view.fieldHeight() / 2);
    return w;
  }
  const ZaGePoint3d& lo = extents.minPoint();
  const ZaGePoint3d& hi = extents.maxPoint();
  for (int corner = 0; corner < 8; ++corner) {
    const ZaGeVector3d p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
    w.add(p.dotProduct(along.x), p.dotProduct(along.y));
  }
  return w;
}

/// The converter's services with the kernel up, for reading drawings.
class BitmapCorpus : public ::testing::Test {
 protected:
  BitmapCorpus() {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    // The converter's font folders: its own, then the system's.
    const std::string program = fs::path(converterProgram()).parent_path().string() + "/";
    for (const std::string& folder : {program, program + "fonts/", std::string("/usr/share/fonts"),
                                      std::string("/usr/share/fonts/truetype")})
      services.fontFolders.push_back(folder);
    services.loadFontSubstitutionInfoFromJsonFile(program + "fonts/substitution.json");
    // Underlay definitions look for their host module once per process,
    // not once per kernel session: loaded here, a drawing read after an
    // earlier session of the process draws its underlays as the converter
    // does (a missing file as its message, not as a bare frame).
    underlays = zarxDynamicLinker()->loadModule(ZaString(L"PDFiumModule"), true);
  }
  ~BitmapCorpus() override {
    underlays.release();
    zaUninitialize();
  }

  /// The device's picture of the page's layout at the page's pixel size,
  /// zoomed to its extents as the PDF export zooms; none when the layout
  /// or its plot view is missing.
  Ink render(ZaDbDatabase* db, const Page& page);

  CVXPdfExport services;
  ZaRxModulePtr underlays;
};

Ink BitmapCorpus::render(ZaDbDatabase* db, const Page& page) {
  ZaSmartPtr<ZaDbBaseDatabasePE> pe = ZaDbBaseDatabasePE::cast(db);
  ZaDbStub* layoutId = pe->findLayoutNamed(db, zaAppWide(page.label));
  ZaSmartPtr<ZaGsDevice> device = services.gsBitmapDevice(nullptr, db, 0);
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::createObject();
  if (!layoutId || !device || !context) return Ink{};
  context->setDatabase(db, true);
  context->setPlotGeneration(true);
  context->setPaletteBackground(0xFFFFFF);
  pe->loadPlotstyleTableForActiveLayout(context.get(), db);
  ZaSmartPtr<ZaGsDevice> helper = pe->setupLayoutView(device.get(), context.get(), layoutId);
  helper->setBackgroundColor(0xFFFFFF);
  helper->setLogicalPalette(zacmZevuPalette(0xFFFFFF), 256);
  auto paper = ZaGsPaperLayoutHelper::cast(helper.get());
  ZaSmartPtr<ZaGsView> view;
  if (paper) view = paper->overallView();
  else if (auto layoutHelper = ZaGsLayoutHelper::cast(helper.get())) view = layoutHelper->activeView();
  if (view.isNull()) return Ink{};
  ZaRxObjectPtr layoutObject = pe->openObject(layoutId);
  auto* layout = dynamic_cast<ZaDbLayout*>(layoutObject.get());
  if (!layout) return Ink{};
  ZaRxObjectPtr spaceObject = pe->openObject(layout->getBlockTableRecordId());
  auto space = ZaDbBlockTableRecord::cast(spaceObject.get());
  if (!space) return Ink{};
  const EyeFrame f = eyeFrame(*view);
  const Window w = seenWindow(db, *space, f, *view);
  // The page in pixels, zoomed to the extents with the export's margin:
  // 2 mm, or a tenth of the shorter side when that is less.
  const double pageW = page.widthPt * kDpi / 72, pageH = page.heightPt * kDpi / 72;
  const double margin = std::min(2 * kDpi / kMmPerInch, std::min(pageW, pageH) / 10);
  const double fieldW = std::max(w.maxX - w.minX, 1e-9), fieldH = std::max(w.maxY - w.minY, 1e-9);
  const double perUnit = std::min((pageW - 2 * margin) / fieldW, (pageH - 2 * margin) / fieldH);
  // The picture's whole pixels reach past the page's right and lower
  // edges by under a pixel; its middle lies that much off the page's.
  const int width = page.pdf.width, height = page.pdf.height;
  const double offX = (width - pageW) / 2 / perUnit, offY = (height - pageH) / 2 / perUnit;
  const double depth = view->target().asVector().dotProduct(f.z);
  const ZaGePoint3d target = ZaGePoint3d::kOrigin + f.x * ((w.minX + w.maxX) / 2 + offX) +
                             f.y * ((w.minY + w.maxY) / 2 - offY) + f.z * depth;
  view->setView(target + f.z, target, f.y, width / perUnit, height / perUnit);
  if (!paper) view->setViewport(ZaGePoint2d(0.0, 0.0), ZaGePoint2d(1.0, 1.0));
  helper->onSize(ZaGsDCRect{0, height, width, 0});
  helper->update();
  const auto* image = dynamic_cast<const ZaGiRasterImage*>(device.get());
  return image && image->scanLines() ? inkOfImage(*image) : Ink{};
}

/// First six bytes of a file.
std::string fileVersion(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char head[7] = {};
  in.read(head, 6);
  return head;
}

/// Drawings the reader rightly refuses: DWG files of the R1.x and R2.x
/// generation and the pre-DXF text form of R1.4.
bool refusedByTheReader(const fs::path& path) {
  const std::string version = fileVersion(path);
  if (path.extension() == ".dwg") return version.size() > 3 && version[3] == '.';
  return path.parent_path().filename() == "r1.4";
}

/// The least figure of every page, and of the median page of a folder.
constexpr double kLeastPage = 0.80;
constexpr double kLeastMedian = 0.95;

/// The DWG or the DXF drawings of one release folder of the corpus, so
/// that the shards share the work.
class BitmapCorpusFolder : public BitmapCorpus,
                           public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(BitmapCorpusFolder, DevicePictureMatchesThePdfPage) {
  const auto [release, extension] = GetParam();
  const fs::path folder = fs::path(ZA_CORPUS_DIR) / "dwg" / release;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  if (std::system("command -v pdftoppm pdfinfo > /dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  const fs::path dir = fs::temp_directory_path() / ("zapdf_bitmapcorpus_" + std::to_string(::getpid()));
  std::vector<double> figures;
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    int exitCode = 0;
    const std::vector<Page> pages = convertedPages(input, dir, exitCode);
    if (refusedByTheReader(input)) continue;
    ASSERT_EQ(exitCode, 0);
    bool recovered = false;
    ZaSmartPtr<ZaDbDatabase> db = zaAppReadDrawing(services, input.string(), recovered);
    ASSERT_TRUE(db);
    overwriteShapeFontsInStyles(db.get(), services);
    for (const Page& page : pages) {
      const Ink device = render(db.get(), page);
      const double figure = agreement(device, page.pdf);
      figures.push_back(figure);
      EXPECT_GE(figure, kLeastPage) << page.label << ": " << device.count() << " ink pixels drawn, "
                                    << page.pdf.count() << " on the page";
    }
  }
  fs::remove_all(dir);
  if (figures.empty()) return;
  std::sort(figures.begin(), figures.end());
  EXPECT_GE(figures[figures.size() / 2], kLeastMedian);
}

INSTANTIATE_TEST_SUITE_P(Releases, BitmapCorpusFolder,
                         ::testing::Combine(::testing::Values("", "r1.4", "r2.6", "r2.10", "r9", "r10", "r11", "r12",
                                                              "r13", "r14", "2000", "2004", "2007", "2010", "2013",
                                                              "2018"),
                                            ::testing::Values(".dwg", ".dxf")),
                         [](const auto& info) {
                           const char* release = std::get<0>(info.param);
                           std::string name = std::string(*release ? release : "top") + std::get<1>(info.param);
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace zatest_AppBitmapCorpusTest
