// DWF packages converted by the program and judged from outside: qpdf
// checks the file, pdfinfo gives one page per sheet at the sheet's paper,
// pdftotext gives back the text the 2D streams draw (found by a scan of
// the streams' text opcodes here), and the extracted fonts are gone after
// the job.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppJobFixture.h"
#include "runtime/testsupport/ZaTestTable.h"

namespace zatest_AppDwfInputTest {

namespace fs = std::filesystem;

std::string run(const std::string& command) { return zatest_support::runCommand(command).out; }

bool haveTools() { return std::system("command -v qpdf pdfinfo pdftotext > /dev/null 2>&1") == 0; }

fs::path samples() {
  const fs::path p = fs::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  return fs::exists(p) ? p : fs::path();
}

std::string collapse(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  return out;
}

/// A binary string at `at` (a 32-bit count, that many UTF-16 units, '}'),
/// or empty when the bytes are none or not plain ASCII.
std::string utf16At(const std::string& data, std::size_t at) {
  std::uint32_t n = 0;
  std::memcpy(&n, data.data() + at, 4);
  if (n == 0 || n > 4096 || at + 4 + 2 * n >= data.size() || data[at + 4 + 2 * n] != '}') return "";
  std::string text;
  for (std::uint32_t k = 0; k < n; ++k) {
    const unsigned u = static_cast<unsigned char>(data[at + 4 + 2 * k]) | static_cast<unsigned char>(data[at + 5 + 2 * k]) << 8;
    if (u >= 0x80 || (u < 0x20 && u != 0)) return "";
    if (u) text.push_back(char(u));
  }
  return text;
}

/// A quoted string at `at` up to its closing quote (backslash escapes), or
/// empty when it runs past 4096 bytes or holds bytes that are no text.
std::string quotedAt(const std::string& data, std::size_t at) {
  std::string text;
  for (std::size_t i = at; i < data.size() && i < at + 4096; ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == '\\' && i + 1 < data.size()) {
      text.push_back(data[++i]);
    } else if (c == '\'') {
      return text;
    } else if (c < 0x20 || c >= 0x80) {
      return "";
    } else {
      text.push_back(char(c));
    }
  }
  return "";
}

/// The strings of the text opcodes ('x' and 0x18, then a point of two
/// 32-bit numbers) whose string is in the binary form ('{', a 32-bit
/// count, that many UTF-16 units, '}') or the quoted one, in every .w2d
/// entry: a scan of the bytes, not a walk of the stream.
std::vector<std::string> scannedTexts(const fs::path& package) {
  std::vector<std::string> out;
  int error = 0;
  zip_t* z = zip_open(package.c_str(), ZIP_RDONLY, &error);
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    const std::string name = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    if (!name.ends_with(".w2d")) continue;
    std::string data;
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    char buf[65536];
    for (zip_int64_t n; (n = zip_fread(f, buf, sizeof buf)) > 0;) data.append(buf, std::size_t(n));
    zip_fclose(f);
    // A font's name after its opcode can look like a text opcode's string
    // to this scan; the names the stream gives its fonts are left out.
    std::set<std::string> fontNames;
    for (std::size_t at = 0; (at = data.find("(FontExtension '", at)) != std::string::npos; ++at)
      fontNames.insert(quotedAt(data, at + 16));
    for (std::size_t p = 0; p + 14 < data.size(); ++p) {
      if (data[p] != 'x' && data[p] != 0x18) continue;
      const std::string text = data[p + 9] == '{' ? utf16At(data, p + 10) : data[p + 9] == '\'' ? quotedAt(data, p + 10) : "";
      if (!collapse(text).empty() && !fontNames.count(text)) out.push_back(text);
    }
  }
  zip_close(z);
  return out;
}

class AppDwfInput : public zatest_support::AppJobFixture {
 protected:
  /// Converts the package at true placement (no zoom), fonts extracted into
  /// the folder "fonts".
  bool convert(const fs::path& input) {
    fs::create_directories(dir / "fonts");
    std::ofstream(dir / "job.json", std::ios::binary)
        << R"({"Input-options":{"Input-file":")" << input.string()
        << R"(","Output-file":"out.pdf","Output-json":"report.json","Temp-path":"tmp","Temp-font-path":"fonts"},)"
        << R"("User-options":{"ZoomToExtents":false}})";
    const std::string command = "cd '" + dir.string() + "' && '" ZA_APP_PROGRAM "' job.json > /dev/null 2>&1";
    return std::system(command.c_str()) >= 0 && fs::exists(dir / "out.pdf");
  }
  std::string tool(const std::string& command) { return run("cd '" + dir.string() + "' && " + command + " 2>&1"); }
};

// Catches sheets lost, pages at another paper, a file qpdf refuses, text
// that does not reach the page, and extracted fonts left behind.
TEST_F(AppDwfInput, SheetsBecomePagesWithTheirText) {
  if (samples().empty() || !haveTools()) GTEST_SKIP() << "real-world drawings or PDF tools absent";
  const fs::path toolkit = samples() / "dwf-toolkit" / "samples" / "DWFToolkit";
  const struct {
    fs::path file;
    int pages;
    const char* size;  // as pdfinfo prints it, in points
  } cases[] = {
      {samples() / "ezdxf/examples/entities/underlay.dwf", 1, "792 x 612"},
      {toolkit / "Aggregate/content.dwf", 1, "792 x 612"},
      {toolkit / "ReadContentDefinition/content.dwf", 1, "792 x 612"},
      {toolkit / "SimpleEnumReader/1 - IRD Addition.dwf", 11, "2592 x 1728"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    fs::remove_all(dir / "fonts");
    fs::remove(dir / "out.pdf");
    ASSERT_TRUE(convert(c.file));
    EXPECT_NE(tool("qpdf --check out.pdf").find("No syntax or stream encoding errors"), std::string::npos);
    const std::string info = tool("pdfinfo -l 99 out.pdf");
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages) + "\n"), std::string::npos);
    std::size_t sizes = 0;
    for (std::size_t at = 0; (at = info.find(std::string(c.size) + " pts", at)) != std::string::npos; ++at) ++sizes;
    EXPECT_EQ(int(sizes), c.pages);
    const std::string text = collapse(tool("pdftotext -q out.pdf -"));
    const std::vector<std::string> texts = scannedTexts(c.file);
    std::size_t found = 0;
    for (const std::string& t : texts) {
      const bool hit = text.find(collapse(t)) != std::string::npos;
      found += hit;
      if (!hit && std::getenv("DWF_SHOW_MISSING")) std::printf("missing [%s]\n", t.c_str());
    }
    if (c.pages == 11) {
      EXPECT_GT(texts.size(), 1000u);
    }
    // A few texts do not come back: those a substitute font, wider than the
    // package's own, pushes past the paper's edge, and the plot stamp
    // written upwards along the sheet's left edge.
    EXPECT_GE(double(found), 0.9 * double(texts.size()));
    bool leftOver = false;
    for (const auto& e : fs::directory_iterator(dir / "fonts")) leftOver = true, (void)e;
    EXPECT_FALSE(leftOver);
  }
}

// Catches a 3D model that does not reach the page: the curves of the
// model make one model page that qpdf accepts.
TEST_F(AppDwfInput, ModelCurvesMakeTheModelPage) {
  if (samples().empty() || !haveTools()) GTEST_SKIP() << "real-world drawings or PDF tools absent";
  ASSERT_TRUE(convert(samples() / "dwf-toolkit/samples/DWFToolkit/ObjectDefinitionReader/Arbor Press 3D.dwf"));
  EXPECT_NE(tool("qpdf --check out.pdf").find("No syntax or stream encoding errors"), std::string::npos);
  EXPECT_NE(tool("pdfinfo out.pdf").find("Pages:           1\n"), std::string::npos);
}

}  // namespace zatest_AppDwfInputTest
