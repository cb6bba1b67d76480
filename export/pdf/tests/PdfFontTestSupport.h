// Helpers of the font tests: a composite font assembled from a real font file
// the way the font creator lays it out, and the outside PDF tools.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pdf/document/PdfPages.h"
#include "PdfTestSupport.h"
#include "pdf/fonts/PdfType0Font.h"
#include "TrueTypeTestFont.h"
#include "pdf/truetype/sft.h"

namespace pdftest {

/// A Type 0 font over a CIDFontType2 with every CID of the 16-bit range in
/// its width array and glyph map, and the whole program embedded.
inline KV_PDF::PDFSmartPtr<KV_PDF::PDFType0Font> type0FontOf(KV_PDF::PDFDocument& doc, const tttest::Bytes& file,
                                                             const char* path) {
  using namespace KV_PDF;
  TrueType::TTFont* tt = nullptr;
  if (TrueType::OpenTTFont(path, file.data(), std::uint32_t(file.size()), 0, &tt) != 0) return nullptr;
  ZaUInt16Array glyphs;
  glyphs.resize(65536, 0);
  for (std::uint32_t c = 0; c < 65536 && tt->mapper; ++c) glyphs[c] = tt->mapper(tt->cmap, tt->cmapLength, std::uint16_t(c));
  ZaInt16Array widths;
  widths.resize(65536, 0);
  // Advance widths in thousandths of the em, rounded half up.
  const std::uint8_t* hmtx = TrueType::getTable(tt, TrueType::O_hmtx);
  for (std::uint32_t c = 0; c < 65536 && hmtx; ++c) {
    std::uint32_t g = std::min<std::uint32_t>(glyphs[c], tt->numberOfHMetrics - 1);
    std::uint32_t advance = tttest::get16(hmtx, 4 * g);
    widths[c] = std::int16_t((advance * 2000 / tt->unitsPerEm + 1) / 2);
  }
  std::string name = tt->psname ? tt->psname : "Font";
  TrueType::CloseTTFont(tt);
  ZaUInt16Array map;
  map.resize(65536, 0);
  for (std::uint32_t c = 0; c < 65536; ++c) map[c] = std::uint16_t((glyphs[c] >> 8) | ((glyphs[c] & 0xFF) << 8));

  auto font = PDFType0Font::createObject(doc, true);
  font->AddItem("BaseFont", PDFName::createObject(doc, ("AAAAAA+" + name).c_str(), false));
  font->AddItem("Encoding", PDFName::createObject(doc, "Identity-H", false));
  auto cid = PDFCIDFont2::createObject(doc, true);
  cid->AddItem("BaseFont", PDFName::createObject(doc, ("AAAAAA+" + name).c_str(), false));
  auto info = PDFCIDSystemInfo::createObject(doc, false);
  info->AddItem("Registry", PDFLiteralString::createObject(doc, "Adobe", false));
  info->AddItem("Ordering", PDFLiteralString::createObject(doc, "Identity", false));
  info->AddInt32("Supplement", 0);
  cid->AddItem("CIDSystemInfo", info);
  auto w = PDFCIDFontWidthsArray::createObject(doc, true);
  w->FillWidthsArray(widths);
  cid->AddItem("W", w);
  auto descriptor = PDFFontDescriptor4CIDFont::createObject(doc, true);
  descriptor->AddItem("FontName", PDFName::createObject(doc, ("AAAAAA+" + name).c_str(), false));
  descriptor->AddInt32("Flags", 32);
  auto box = PDFRectangle::createObject(doc, false);
  box->set(-1021, -463, 1793, 1232);
  descriptor->AddItem("FontBBox", box);
  for (auto [key, value] : {std::pair{"ItalicAngle", 0}, {"Ascent", 928}, {"Descent", -236}, {"CapHeight", 729},
                            {"StemV", 80}}) {
    descriptor->AddInt32(key, value);
  }
  auto program = PDFFontFileStream::createObject(doc, true);
  program->putData(file.data(), std::uint32_t(file.size()));
  program->setFontFileName(ZaString(path));
  descriptor->AddItem("FontFile2", program);
  cid->AddItem("FontDescriptor", descriptor);
  auto gidMap = PDFCID2GIDStream::createObject(doc, true);
  gidMap->fill(map);
  cid->AddItem("CIDToGIDMap", gidMap);
  auto descendants = PDFArray::createObject(doc, false);
  descendants->push_back(cid);
  font->AddItem("DescendantFonts", descendants);
  return font;
}

/// Writes the bytes to a temporary file, runs `tool args file`, and gives
/// back its output; `status` gets the exit status.
inline std::string runTool(const std::string& tool, const std::string& args, const std::string& bytes, int& status) {
  auto dir = std::filesystem::temp_directory_path();
  std::string stem = "pdf_font_" + std::to_string(getpid()) + "_" + tool;
  auto pdf = dir / (stem + ".pdf");
  auto log = dir / (stem + ".log");
  std::ofstream(pdf, std::ios::binary) << bytes;
  std::string cmd = tool + " " + args + " '" + pdf.string() + "' " + (tool == "pdftotext" ? "- " : "") + "> '" +
                    log.string() + "' 2>&1";
  status = std::system(cmd.c_str());
  std::ifstream in(log);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(pdf);
  std::filesystem::remove(log);
  return output;
}

inline bool haveTool(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace pdftest
