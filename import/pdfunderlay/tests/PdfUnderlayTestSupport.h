// What the underlay tests share: test PDFs written as plain objects and
// made into files by qpdf (which also encrypts them), the kernel brought up
// with the raster services and "PDFiumModule", pictures rendered by poppler
// (pdftoppm) as the independent reference, and a plain scan of a file's
// optional content groups.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "gi/vectorizer/GiModule.h"
#include "pdfunderlay/module/PdfUnderlay.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxDynamicLinker.h"

namespace zatest_pdfunderlay {

/// A path for a scratch file of this process.
inline std::string scratch(const std::string& name) {
  return testing::TempDir() + "pdfu_" + std::to_string(::getpid()) + "_" + name;
}

inline int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

/// Writes objects 1..n (object 1 the catalog) with a cross-reference table
/// and lets qpdf rewrite the file; qpdfArgs may encrypt it.
inline std::string makePdf(const std::string& name, const std::vector<std::string>& objects,
                           const std::string& qpdfArgs = "") {
  std::string raw = scratch(name + ".raw.pdf"), out = scratch(name + ".pdf");
  std::ostringstream pdf;
  pdf << "%PDF-1.7\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(std::size_t(pdf.tellp()));
    pdf << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
  }
  std::size_t xref = std::size_t(pdf.tellp());
  pdf << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
  for (std::size_t o : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf << line;
  }
  pdf << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
  std::ofstream(raw, std::ios::binary) << pdf.str();
  int rc = run("qpdf " + qpdfArgs + " " + raw + " " + out);
  EXPECT_TRUE(rc == 0 || WEXITSTATUS(rc) == 3) << "qpdf failed on " << name;
  return out;
}

/// A stream object with its length.
inline std::string stream(const std::string& dict, const std::string& data) {
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

/// The content of page 1 of the sample: a red filled box, a blue line of
/// width 4, "Hello" in Helvetica 36, a green box in layer "Walls", a black
/// box in layer "Doors", a 2 × 2 image and a grey Bezier curve.
inline const char* kSamplePage1 =
    "q 1 0 0 rg 50 600 200 100 re f Q\n"
    "q 0 0 1 RG 4 w 50 500 m 550 500 l S Q\n"
    "BT /F1 36 Tf 0 g 60 400 Td (Hello) Tj ET\n"
    "/OC /oc1 BDC q 0 1 0 rg 300 600 200 100 re f Q EMC\n"
    "/OC /oc2 BDC q 0 0 0 rg 300 450 100 100 re f Q EMC\n"
    "q 100 0 0 100 50 200 cm /Im1 Do Q\n"
    "q 0.5 0.5 0.5 RG 2 w 300 300 m 350 400 450 200 500 300 c S Q";

/// The sample document: three pages. Page 1 (612 × 792) with the content
/// above, two groups and a URI link; page 2 (792 × 612 media box, turned
/// by 90 degrees) with a viewport measure of factor 0.5; page 3 plain.
inline std::vector<std::string> sampleObjects(const std::string& ocConfig = "/D << /OFF [] >>") {
  return {
      "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] " + ocConfig + " >> >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 8 0 R /Annots [11 0 R] "
      "/Resources << /Font << /F1 9 0 R >> /XObject << /Im1 10 0 R >> /Properties << /oc1 6 0 R /oc2 7 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 792 612] /Rotate 90 /Contents 12 0 R "
      "/VP [<< /Type /Viewport /BBox [0 0 100 100] /Measure << /Type /Measure /Subtype /RL /R (1 in = 1 in) "
      "/X [<< /Type /NumberFormat /U (in) /C 0.5 >>] >> >>] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 12 0 R >>",
      "<< /Type /OCG /Name (Walls) >>",
      "<< /Type /OCG /Name (Doors) >>",
      stream("", kSamplePage1),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/Filter /ASCIIHexDecode",
             "FF0000 00FF00 0000FF FFFFFF>"),
      "<< /Type /Annot /Subtype /Link /Rect [50 600 250 700] /Border [0 0 0] "
      "/A << /S /URI /URI (https://example.com/a) >> >>",
      stream("", "q 1 0 0 rg 100 100 200 200 re f Q"),
  };
}

/// A picture with 3 bytes per pixel (red, green, blue), rows top-down.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

/// Reads a binary PPM (P6, maxval 255) as pdftoppm writes it.
inline RgbPicture readPpm(const std::string& path) {
  RgbPicture p;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> p.width >> p.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return {};
  p.rgb.resize(std::size_t(p.width) * p.height * 3);
  in.read(reinterpret_cast<char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
  return p;
}

/// Poppler's rendering of a page region (pixels of the page at `dpi`),
/// without anti-aliasing, as our own renders are drawn.
inline RgbPicture popplerRender(const std::string& pdf, int page, int dpi, int x, int y, int w, int h) {
  std::string base = scratch("poppler");
  std::ostringstream cmd;
  cmd << "pdftoppm -r " << dpi << " -aa no -aaVector no -f " << page << " -l " << page << " -x " << x << " -y " << y
      << " -W " << w << " -H " << h << " -singlefile " << pdf << " " << base;
  if (run(cmd.str()) != 0) return {};
  return readPpm(base + ".ppm");
}

/// The "Name" texts of the groups listed in /OCProperties /OCGs, read from
/// qpdf's uncompressed form of the file by a plain text scan.
inline std::vector<std::string> scanGroupNames(const std::string& pdf) {
  std::string qdf = scratch("scan.qdf.pdf");
  run("qpdf --qdf --object-streams=disable " + pdf + " " + qdf);
  std::ifstream in(qdf, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch m;
  std::vector<std::string> names;
  if (!std::regex_search(text, m, std::regex(R"(/OCGs\s*\[([^\]]*)\])"))) return names;
  std::string list = m[1];
  std::regex ref(R"((\d+)\s+0\s+R)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), ref); it != std::sregex_iterator(); ++it) {
    std::regex obj("\\n" + (*it)[1].str() + R"( 0 obj\s*<<[^>]*?/Name \(([^)]*)\))");
    std::smatch om;
    if (std::regex_search(text, om, obj)) names.push_back(om[1]);
  }
  return names;
}

inline const STATIC_MODULE_DESC* modules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {L"PDFiumModule", zarxCreateModuleObject_For_PdfUnderlayModule},
      {nullptr, nullptr},
  };
  return map;
}

/// The kernel with "PDFiumModule" loaded for one test.
class KernelFixture : public ::testing::Test {
 protected:
  KernelFixture() {
    zarxInitStaticModuleMap(modules());
    zaInitialize(&system);
    module = zarxDynamicLinker()->loadModule(L"PDFiumModule", false);
  }
  ~KernelFixture() override {
    module = ZaRxModulePtr();
    zaUninitialize();
  }
  ZaStaticRxObject<RxSystemServicesImpl> system;
  ZaRxModulePtr module;
};

}  // namespace zatest_pdfunderlay
