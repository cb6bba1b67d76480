/*
 * Collects, per font, the character codes that added text uses, and later hands them to the font
 * so that it can truncate itself. Both text methods find or create the font's record and widen it
 * code by code; Optimize then passes the records on in a form chosen by the two flags that clear
 * sets. Because clear also drops the records, it has to run before the text it is meant to govern.
 */
#include "pdf/fonts/PdfFontOptimizer.h"

#include <algorithm>

namespace KV_PDF {

PDFFontOptimizer::PDFFontOptElem* PDFFontOptimizer::AddNewElem(const PDFSmartPtr<PDFFont>& font) {
  PDFFontOptElem record;
  record.font = font;
  m_Records.push_back(record);
  return &m_Records.last();
}

PDFFontOptimizer::PDFFontOptElem* PDFFontOptimizer::Find(const PDFSmartPtr<PDFFont>& font) {
  for (auto& record : m_Records) {
    // Fonts are matched by object identity, so two equal fonts in separate objects keep separate
    // records.
    if (record.font.get() == font.get()) return &record;
  }
  return nullptr;
}

PDFFontOptimizer::PDFFontOptElem& PDFFontOptimizer::recordOf(const PDFSmartPtr<PDFFont>& font) {
  PDFFontOptElem* record = Find(font);
  return record ? *record : *AddNewElem(font);
}

void PDFFontOptimizer::addCode(PDFFontOptElem& record, std::uint16_t code) {
  record.first = std::min(record.first, code);
  record.last = std::max(record.last, code);
  // Each code is kept once, in order of first use rather than sorted.
  if (!record.usedCodes.contains(code)) record.usedCodes.push_back(code);
}

void PDFFontOptimizer::addUnicodeText(const PDFSmartPtr<PDFFont>& font, const ZaArray<std::uint16_t>& codes) {
  if (codes.isEmpty()) return;
  PDFFontOptElem& record = recordOf(font);
  for (std::uint16_t code : codes) addCode(record, code);
}

void PDFFontOptimizer::addText(const PDFSmartPtr<PDFFont>& font, const char* text) {
  PDFFontOptElem& record = recordOf(font);
  // Going through uint8_t keeps bytes from 0x80 up in 128..255 where char is signed.
  for (const char* p = text; p && *p; ++p) addCode(record, static_cast<std::uint8_t>(*p));
}

void PDFFontOptimizer::clear(bool subset, bool embed) {
  m_Subset = subset;
  // Subsetting implies embedding: clear(true, false) still leaves m_Embed set.
  m_Embed = subset || embed;
  m_Records.clear();
}

void PDFFontOptimizer::Optimize() {
  for (std::uint32_t i = 0; i < m_Records.length(); ++i) {
    PDFFontOptElem record = m_Records[i];
    // Just whole-font embedding, as after clear(false, true), takes the range-only call.
    if (m_Subset || !m_Embed) {
      record.font->truncateFont(record.first, record.last, record.usedCodes, m_Embed);
    } else {
      record.font->truncateFont(record.first, record.last);
    }
  }
}

}  // namespace KV_PDF
