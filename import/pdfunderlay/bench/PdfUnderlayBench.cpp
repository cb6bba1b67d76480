// Benchmark: writes a 100-page A0 PDF (each page 2,000 stroked lines, 500
// curves, 200 filled boxes and 50 text lines; qpdf makes the file), then
// prints the best time of a few runs and the process's peak resident
// memory for: opening the file, drawing one page as the underlay picture
// (the whole page at 150 pixels per inch, capped as the underlay drawing
// caps it) and importing the page's geometry into a grabber.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdfunderlay/import/ZaPdfImport.h"
#include "pdfunderlay/library/ZaPdfLibrary.h"
#include "pdfunderlay/wrapper/PdfPageRegionRender.h"

namespace {

// Page size in points, 72 to the inch, so about 33.1 by 46.8 inches. The MediaBox in writeDocument
// repeats both numbers as literals, so change them together.
constexpr double kA0Width = 2384, kA0Height = 3370;

// Seeding with the page number gives each page its own content, and the same content on every run
// with the same C library, so timings stay comparable.
std::string pageContent(int page) {
  std::ostringstream c;
  std::srand(unsigned(page) + 1);
  auto r = [](double max) { return std::rand() / double(RAND_MAX) * max; };
  c << "0.3 w\n";
  for (int i = 0; i < 2000; ++i)
    c << r(kA0Width) << ' ' << r(kA0Height) << " m " << r(kA0Width) << ' ' << r(kA0Height) << " l S\n";
  for (int i = 0; i < 500; ++i)
    c << r(kA0Width) << ' ' << r(kA0Height) << " m " << r(kA0Width) << ' ' << r(kA0Height) << ' ' << r(kA0Width) << ' '
      << r(kA0Height) << ' ' << r(kA0Width) << ' ' << r(kA0Height) << " c S\n";
  // The grey set here is the fill colour only. It leaves the strokes black and carries over to the
  // text written after the boxes. A box that starts near the right or top edge runs past the page.
  for (int i = 0; i < 200; ++i) c << "0.8 g " << r(kA0Width) << ' ' << r(kA0Height) << " 40 30 re f\n";
  for (int i = 0; i < 50; ++i)
    c << "BT /F1 12 Tf " << r(kA0Width) << ' ' << r(kA0Height) << " Td (Sheet text " << i << ") Tj ET\n";
  return c.str();
}

// An object's number is its index in the vector plus one: 1 is the catalog, 2 the page tree, 3 the
// font. Page p then takes 4 + 2p and its content 5 + 2p, so page 57 is object 118.
std::string writeDocument(const std::string& dir) {
  const int pages = 100;
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (int p = 0; p < pages; ++p) {
    int pageObj = int(objects.size()) + 1;
    kids += std::to_string(pageObj) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2384 3370] /Contents " +
                      std::to_string(pageObj + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    std::string content = pageContent(p);
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  // Object 2 keeps its slot empty until now because its Kids list needs every page's number.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::ostringstream pdf;
  pdf << "%PDF-1.7\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is written, since the cross-reference table needs the byte where
    // each object begins.
    offsets.push_back(std::size_t(pdf.tellp()));
    pdf << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
  }
  std::size_t xref = std::size_t(pdf.tellp());
  // The extra entry is number 0, the head of the free list: 203 objects give 204 entries. Every
  // entry must be exactly 20 bytes, hence the space before each newline.
  pdf << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
  for (std::size_t o : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    pdf << line;
  }
  pdf << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
  std::string raw = dir + "/bench-raw.pdf", out = dir + "/bench-a0.pdf";
  // The unnamed stream closes at the end of this statement, so the data is on disk before qpdf
  // reads it. A named stream could still hold part of it in its buffer.
  std::ofstream(raw, std::ios::binary) << pdf.str();
  std::system(("qpdf --compress-streams=y " + raw + " " + out + " >/dev/null 2>&1").c_str());
  return out;
}

// Accepts graphics only and counts them; text, images and shadings keep the base class's refusal.
struct CountingGrabber : ZaPdfImportBaseObjectGrabber {
  std::size_t paths = 0, points = 0;
  bool needToAddGraphics(bool*) override { return true; }
  void addPath(const ZaPdfImportPathData*, unsigned long count, const ZaPdfImportColor*, const ZaPdfImportColor*,
               const float*, bool, const wchar_t*, bool, const LineTypeInfo*, const char*, bool) override {
    ++paths;
    points += count;
  }
  bool isClippingEnabled() const override { return true; }
  float getWidth() override { return float(kA0Width); }
  float getHeight() override { return float(-kA0Height); }
};

// The minimum is the run least disturbed by other load: 12, 9 and 10 ms give 9.
template <class F>
double bestOf(int runs, F&& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// A high-water mark that never falls, so each printed figure includes all earlier stages, even
// building the PDF in memory. Linux reports it in KiB.
long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp";
  std::string pdf = writeDocument(dir);
  FPDF_DOCUMENT doc = nullptr;
  // Each run first closes the previous run's document, so later runs time a close as well, and the
  // last document stays open for the steps below.
  double open = bestOf(3, [&] {
    FPDF_CloseDocument(doc);
    doc = FPDF_LoadDocument(pdf.c_str(), "");
  });
  if (!doc) {
    std::fprintf(stderr, "cannot open %s\n", pdf.c_str());
    return 1;
  }
  std::printf("pages %d, open %.2f ms, peak %ld KiB\n", FPDF_GetPageCount(doc), open, peakKb());
  // Loaded once, outside the timed work, so neither figure below includes the page load.
  FPDF_PAGE page = FPDF_LoadPage(doc, 57);
  ZaPdfRegionPicture picture;
  double draw = bestOf(3, [&] {
    picture = ZaPdfRegionPicture();
    // Uncapped, 150 pixels per inch would give about 4967 by 7021 pixels; the printed size shows
    // what was really drawn.
    zaPdfRenderPageRegion(page, kA0Width, kA0Height, {0, 0, kA0Width, kA0Height}, 150,
                          FPDF_RENDER_NO_SMOOTHIMAGE | FPDF_RENDER_NO_SMOOTHPATH, 0x00FFFFFF, picture);
  });
  std::printf("draw A0 page at 150 ppi: %dx%d pixels, %.1f ms, peak %ld KiB\n", picture.width, picture.height, draw,
              peakKb());
  CountingGrabber grabber;
  double import = bestOf(3, [&] {
    // Without this reset the printed counts would add up all three runs.
    grabber = CountingGrabber();
    FPDF_ImportPage(page, &grabber, 0);
  });
  std::printf("import: %zu paths, %zu points, %.1f ms, peak %ld KiB\n", grabber.paths, grabber.points, import,
              peakKb());
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return 0;
}
