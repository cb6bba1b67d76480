// MText after a load of an older file: the contents decoded again where
// their fonts use a code page other than the drawing's, and character
// escapes made characters.
#include <string>

#include "ZaAnsiString.h"
#include "ZaCharMapper.h"
#include "ZaDbDatabase.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbMText.h"
#include "ZaDbSymbolTable.h"
#include "ZaDbTextStyleTableRecord.h"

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

}  // namespace ZaDbMTextVersionDetail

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

// TODO-INTEGRATION: a "TEXT" field corrects its own text here once fields
// exist.
void ZaDbMTextImpl::correctTextCoding() {
  renderData.contents = correctMTextCoding(renderData.contents, database(), m_textStyle);
}

void ZaDbMTextImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbEntityImpl::composeForLoad(object, saveType, version);
  if (version > ZaDb::kDHL_1027) return;
  if (saveType == ZaDb::kDwg && version <= ZaDb::kDHL_2100a) correctTextCoding();
  correctUnicodeWithCIF();
  clearCache();
}
