// MText contents of older files: decoded again where their fonts use a
// code page other than the drawing's, written back in each run's code page,
// and character escapes made characters.
#include <list>
#include <string>
#include <vector>

#include "entities/fields/ZaDbField.h"
#include "runtime/text/ZaAnsiString.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/database/ZaDbDatabase.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/text/ZaDbMText.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "entities/text/ZaMTextIterator.h"
#include "text/ZaDbTextMeasure.h"

namespace ZaDbMTextVersionDetail {

/// The style record of `id`, else the drawing's standard style; null
/// when neither opens.
ZaSmartPtr<ZaDbTextStyleTableRecord> styleOrStandard(ZaDbDatabase* db, const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  if (!id.isNull() && id.openObject(obj, ZaDb::kForRead) == eOk)
    if (auto rec = ZaDbTextStyleTableRecord::cast(obj.get())) return rec;
  if (!db) return {};
  auto table = ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForRead).get());
  if (!table) return {};
  return ZaDbTextStyleTableRecord::cast(table->getAt(ZaDbFileLiterals::kTextStyleStandard).openObject().get());
}

ZaString decoded(const std::string& bytes, ZaCodePageId cp) {
  return bytes.empty() ? ZaString() : ZaString(ZaAnsiString(bytes.c_str(), int(bytes.size()), cp));
}

bool isFontCode(const std::string& s, std::size_t i) {
  return s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'f' || s[i + 1] == 'F');
}

/// The next font code at or after `from` (an escaped backslash skipped),
/// or npos.
std::size_t nextFontCode(const std::string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (isFontCode(s, i)) return i;
    if (s[i] == '\\') ++i;
  }
  return std::string::npos;
}

/// The code page a font code at `at` asks for: its `|c` character set,
/// else its big font after `,`; 0 when neither gives one.
ZaCodePageId fontCodePage(const std::string& s, std::size_t at) {
  const std::size_t end = std::min(s.find(';', at), s.size());
  const std::string code = s.substr(at + 2, end - at - 2);
  const std::size_t charset = code.find("|c");
  if (charset != std::string::npos) {
    const int set = std::atoi(code.c_str() + charset + 2);
    if (set > 0)
      if (ZaCodePageId cp = ZaCharMapper::getCodepageByCharset(std::uint16_t(set))) return cp;
  }
  const std::size_t comma = code.find(',');
  if (comma == std::string::npos) return ZaCodePageId(0);
  const std::string big = code.substr(comma + 1, code.find('|', comma) - comma - 1);
  return ZaCharMapper::getCpByBigFont(ZaString(big.c_str()));
}

/// Text before each font code in `cp`, each font code's segment (to its
/// closing brace, or to the next font code) in the code page it asks for.
ZaString decodedBySegments(const std::string& s, ZaCodePageId cp) {
  std::wstring out;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t code = nextFontCode(s, i);
    if (code != i) {
      const std::size_t stop = std::min(code, s.size());
      out += decoded(s.substr(i, stop - i), cp).c_str();
      i = stop;
      continue;
    }
    const std::size_t brace = s.find('}', i + 2), next = nextFontCode(s, i + 2);
    const std::size_t stop = std::min({brace == std::string::npos ? s.size() : brace + 1, next, s.size()});
    const ZaCodePageId own = fontCodePage(s, i);
    out += decoded(s.substr(i, stop - i), own ? own : cp).c_str();
    i = stop;
  }
  return ZaString(out.c_str());
}

/// Without font codes: the whole text in the style's big-font code page,
/// when it has one and the bytes convert back unchanged.
ZaString decodedByStyle(const ZaString& contents, const std::string& bytes, ZaCodePageId cp, ZaDbDatabase* db,
                        const ZaDbObjectId& styleId) {
  ZaSmartPtr<ZaDbTextStyleTableRecord> style = styleOrStandard(db, styleId);
  if (!style || style->bigFontFileName().isEmpty()) return contents;
  if (!style->styleImpl()->m_style.ttfdescriptor().typeface().isEmpty()) return contents;
  const ZaCodePageId big = ZaCharMapper::getCpByBigFont(style->bigFontFileName());
  if (big == 0 || big == cp) return contents;
  const ZaString again = decoded(bytes, big);
  return std::string(ZaAnsiString(again, big).c_str()) == bytes ? again : contents;
}

/// `text` in 8-bit form of `cp`, "\\U+XXXX" for characters it lacks.
ZaAnsiString encodedText(const ZaString& text, ZaCodePageId cp) {
  ZaTextIterator it(text.c_str(), text.getLength(), true, cp, nullptr, nullptr);
  return it.convertToCodePage(cp, ZaCodePageId(0));
}

/// The code page a run's text is written in: its character set's, else
/// its big font's, else the drawing's.
ZaCodePageId runCodePage(const TextProps& run, ZaCodePageId cp) {
  const int charset = run.style.ttfdescriptor().charSet();
  const ZaCodePageId own = charset ? ZaCharMapper::getCodepageByCharset(std::uint16_t(charset)) : ZaCodePageId(0);
  if (own && own != cp) return own;
  if (run.style.bigFontFileName().isEmpty()) return cp;
  const ZaCodePageId big = ZaCharMapper::getCpByBigFont(run.style.bigFontFileName());
  return big ? big : cp;
}

/// The runs of `contents` in conversion mode; false unless their source
/// stretches follow each other over the whole text, each run's text ending it.
bool conversionRuns(const ZaString& contents, const ZaString& bigName, ZaCodePageId cp, std::list<TextProps>& runs) {
  ZaMTextIterator it(nullptr, contents.c_str(), cp, nullptr, nullptr);
  it.m_conversionMode = true;
  it.setDoParsePercentPercent(true);
  it.setProcessField(false);
  std::vector<TextProps> stack(1);
  if (!bigName.isEmpty()) stack[0].style.setBigFontFileName(bigName);
  std::vector<ZaTextIndent> paragraphs;
  it.process(runs, stack, paragraphs);
  int at = 0;
  for (const TextProps& r : runs) {
    if (r.sourceStart != at || r.sourceLength < r.text.getLength()) return false;
    const ZaString span(contents.c_str() + at, r.sourceLength);
    if (!r.text.isEmpty() && std::wstring(span.c_str()).substr(std::size_t(span.getLength() - r.text.getLength())) !=
                                 std::wstring(r.text.c_str()))
      return false;
    at += r.sourceLength;
  }
  return at == contents.getLength();
}

}  // namespace ZaDbMTextVersionDetail

ZaAnsiString convertMTextToDwgCodePage(const ZaString& contents, ZaDbDatabase* db, const ZaDbObjectId& style) {
  using namespace ZaDbMTextVersionDetail;
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  if (contents.isEmpty()) return ZaAnsiString();
  ZaSmartPtr<ZaDbTextStyleTableRecord> record = styleOrStandard(db, style);
  std::list<TextProps> runs;
  if (!conversionRuns(contents, record ? record->bigFontFileName() : ZaString(), cp, runs))
    return ZaAnsiString(contents, cp);  // a layout the runs do not cover goes out whole
  ZaAnsiString out;
  for (const TextProps& r : runs) {
    const int codes = r.sourceLength - r.text.getLength();
    if (codes > 0) out += ZaAnsiString(ZaString(contents.c_str() + r.sourceStart, codes), cp);
    if (!r.text.isEmpty()) out += encodedText(r.text, runCodePage(r, cp));
  }
  // Marked as the drawing's, so that a filer writing in that code page
  // takes the bytes as they are instead of decoding and encoding them again.
  out.setCodepage(cp);
  return out;
}

ZaString ZaDbMTextImpl::correctMTextCoding(const ZaString& contents, ZaDbDatabase* db, const ZaDbObjectId& style) {
  using namespace ZaDbMTextVersionDetail;
  const ZaCodePageId cp = db ? db->dwgCodePage() : ZaCharMapper::systemCodePage();
  const std::string bytes = ZaAnsiString(contents, cp).c_str();
  if (bytes.empty()) return contents;
  if (nextFontCode(bytes, 0) != std::string::npos) return decodedBySegments(bytes, cp);
  if (bytes.find("\\U+") != std::string::npos || bytes.find("\\M+") != std::string::npos) return contents;
  return decodedByStyle(contents, bytes, cp, db, style);
}

void ZaDbMTextImpl::correctUnicodeWithCIF() { renderData.contents = ZaCharMapper::convertCIFcoding(renderData.contents); }

// A "TEXT" field corrects its own code and the contents become its
// evaluated text.
void ZaDbMTextImpl::correctTextCoding(ZaDbObject* owner) {
  if (owner && owner->hasFields()) {
    try {
      ZaDbFieldPtr field = ZaDbField::cast(owner->getField(ZaDbFileLiterals::kTextFieldName, ZaDb::kForWrite).get());
      if (field) {
        field->fieldImpl()->correctTextCoding(m_textStyle);
        renderData.contents = field->getFieldCode(ZaDbField::kEvaluatedText);
        return;
      }
    } catch (const ZaError&) {
      // A field that does not open leaves the contents to their own correction.
    }
  }
  renderData.contents = correctMTextCoding(renderData.contents, database(), m_textStyle);
}
