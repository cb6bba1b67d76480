// The text a reactive text shows: a text file's text found through the
// host, or a DIESEL expression evaluated, with the list macros of the
// drawing's external references ("$(XREFS") and raster image files
// ("$(IMAGES") expanded after evaluation.
#include <cwchar>
#include <string>
#include <vector>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "entities/fields/ZaDiesel.h"
#include "entities/rtext/RText.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaAnsiString.h"

// Produces the string a reactive text displays, with loadString choosing between two ways. Without
// the expression flag the contents name a file, and its text or this error text comes back. With
// the flag, the list macros are first masked by turning their "$" into "%", so that the DIESEL
// evaluator does not take them for its own functions. After evaluation the masked macros are found
// again and replaced by the lists that processXrefs and processImages build, both reading their
// options through splitParameters.
const wchar_t* const RTextImpl::FileLoadingError = L"RTEXT: file open error";

namespace RTextContents {
constexpr wchar_t kXrefs[] = L"%(XREFS";
constexpr wchar_t kImages[] = L"%(IMAGES";

// ----- The file -----

ZaString fileText(const ZaString& name, ZaDbDatabase* own) {
  ZaDbBaseHostAppServices* host = own ? own->appServices() : nullptr;
  ZaRxSystemServices* system = zarxSystemServices();
  if (!host || !system) return RTextImpl::FileLoadingError;
  const ZaString path = host->findFile(name, own);
  if (path.isEmpty()) return RTextImpl::FileLoadingError;
  ZaSmartPtr<ZaStreamBuf> stream;
  try {
    stream = system->createFile(path, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
  } catch (const ZaError&) {
    return RTextImpl::FileLoadingError;  // found but not readable: drawn as the error text
  }
  if (stream.isNull()) return RTextImpl::FileLoadingError;
  const std::uint64_t n = stream->length();
  if (n + 1 > 0x7FFFFFFFu) return RTextImpl::FileLoadingError;
  // The extra zero byte ends the string, so an empty file gives an empty text, and a zero byte
  // inside a file cuts the text there.
  std::vector<char> bytes(std::size_t(n) + 1, '\0');
  try {
    if (n) stream->getBytes(bytes.data(), std::uint32_t(n));
  } catch (const ZaError&) {
    return RTextImpl::FileLoadingError;
  }
  return ZaString(ZaAnsiString(bytes.data()));
}

// ----- Parameters -----

// The position of the first "," or ")" of `s`; npos when there is none.
std::size_t delimiter(const std::wstring& s) { return s.find_first_of(L",)"); }
}  // namespace RTextContents

// Reads flags, prefix and separator from a macro and returns how far it got. "%(XREFS,3,-,;)"
// gives flags 3, prefix "-", separator ";" and 3. "%(XREFS)" gives 0 with flags left at 1.
int RTextImpl::splitParameters(const ZaString& macro, int& flags, ZaString& prefix, ZaString& separator) {
  using RTextContents::delimiter;
  flags = 1;
  prefix.empty();
  separator.empty();
  const std::wstring text(macro.c_str());
  const std::size_t comma = text.find(L',');
  if (comma == std::wstring::npos || comma == 0) return 0;
  std::wstring s = text.substr(comma + 1);
  int count = 0;
  std::size_t p = delimiter(s);
  // An empty first parameter ends the reading, so in "%(XREFS,,-)" the prefix is ignored as well.
  if (p == std::wstring::npos || p == 0) return count;
  // Text that is not a number reads as 0, which both callers accept and replace or mask.
  flags = int(std::wcstol(s.c_str(), nullptr, 10));
  s = s.substr(p + 1);
  count = 1;
  if (s.empty() || (p = delimiter(s)) == std::wstring::npos || p == 0) return count;
  prefix = ZaString(s.substr(0, p).c_str());
  // The comma counts even if nothing follows it, which tells an empty separator from an omitted
  // one: "%(XREFS,3,-,)" returns 2, "%(XREFS,3,-)" returns 1.
  if (s[p] == L',') ++count;
  s = s.substr(p + 1);
  if (s.empty() || (p = delimiter(s)) == std::wstring::npos || p == 0) return count;
  separator = ZaString(s.substr(0, p).c_str());
  if (s[p] == L',') ++count;
  return count + 1;
}

namespace RTextContents {
// `path` cut by flag values 4 (no extension) and 8 (no folder).
std::wstring cut(std::wstring path, int flags) {
  // The extension goes first, then the folder: with flags 12, "C:\img\a.png" becomes "C:\img\a"
  // and then "a".
  if (flags & 4) {
    // A dot at the very start is kept, or a name such as ".png" would be cut to nothing.
    const std::size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) path.erase(dot);
  }
  if (flags & 8) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) path.erase(0, slash + 1);
  }
  return path;
}

struct Xref {
  std::wstring name, path;
};

std::vector<Xref> xrefsOf(ZaDbDatabase* db, int flags) {
  std::vector<Xref> out;
  ZaSmartPtr<ZaDbObject> obj;
  if (db->getBlockTableId().openObject(obj, ZaDb::kForRead) != eOk) return out;
  const auto* table = dynamic_cast<const ZaDbSymbolTable*>(obj.get());
  if (!table) return out;
  for (ZaSmartPtr<ZaDbSymbolTableIterator> it = table->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block || !block->isFromExternalReference()) continue;
    Xref x{block->getName().c_str(), cut(block->pathName().c_str(), flags)};
    // The path is tested after cutting, so a reference whose path ends in a slash drops out under
    // flag 8.
    if (!x.name.empty() && !x.path.empty() && !block->isAnonymous()) out.push_back(x);
  }
  return out;
}

std::wstring prefixOrSpace(const ZaString& prefix) { return prefix.isEmpty() ? std::wstring(L" ") : prefix.c_str(); }
}  // namespace RTextContents

ZaString RTextImpl::processXrefs(const ZaString& macro, ZaDbDatabase* db) {
  using namespace RTextContents;
  if (!db) return L"$(XREFS ?" L"?)";
  int flags = 1;
  ZaString prefix, separator;
  const int count = splitParameters(macro, flags, prefix, separator);
  if (flags <= 0) flags = 1;
  // Bit 1 shows the path, bit 2 the name, and both give "name [path]". With neither set the path
  // is chosen: 12 becomes 13.
  if (!(flags & 3)) flags |= 1;
  flags &= 0x1F;
  const std::wstring lead = prefixOrSpace(prefix);
  std::wstring list;
  bool first = true;
  for (const Xref& x : xrefsOf(db, flags)) {
    // A count of 2 or more means a separator was given, even an empty one, which joins the entries
    // directly; otherwise a carriage return parts them.
    if (!first) list += count <= 1 ? std::wstring(L"\r") : std::wstring(separator.c_str());
    first = false;
    list += lead;
    if ((flags & 3) == 3) list += x.name + L" [" + x.path + L"]";
    else list += (flags & 2) ? x.name : x.path;
  }
  return ZaString(list.c_str());
}

ZaString RTextImpl::processImages(const ZaString& macro, ZaDbDatabase* db) {
  using namespace RTextContents;
  const ZaString unknown(L"$(IMAGES ?" L"?)");
  if (!db) return unknown;
  ZaSmartPtr<ZaDbObject> obj;
  if (db->getNamedObjectsDictionaryId().openObject(obj, ZaDb::kForRead) != eOk) return unknown;
  const ZaDbDictionary* named = ZaDbDictionary::cast(obj.get()).get();
  ZaSmartPtr<ZaDbObject> entry = named ? named->getAt(ZaDbFileLiterals::RasterImage::kImageDictKey, ZaDb::kForRead)
                                       : ZaSmartPtr<ZaDbObject>();
  // A damaged drawing may keep something else under the key: no list then.
  ZaSmartPtr<ZaDbDictionary> images = ZaDbDictionary::cast(entry.get());
  if (!images) return unknown;
  int flags = 0;
  ZaString prefix, separator;
  splitParameters(macro, flags, prefix, separator);
  if (flags <= 0) flags = 0;
  // Images have no name or path choice, so just the two cutting bits stay; the default of 1
  // becomes 0 and leaves paths whole.
  flags &= 0xC;
  const std::wstring lead = prefixOrSpace(prefix);
  // Unlike the reference list, an empty separator here also means a carriage return, and the
  // separator follows every entry, the last included.
  const std::wstring after = separator.isEmpty() ? std::wstring(L"\r") : std::wstring(separator.c_str());
  std::wstring list;
  for (ZaSmartPtr<ZaDbDictionaryIterator> it = images->newIterator(ZaRx::kDictIdOrder); it && !it->done();
       it->next()) {
    ZaSmartPtr<ZaDbRasterImageDef> def = ZaDbRasterImageDef::cast(it->getObject().get());
    if (!def) continue;
    const std::wstring name = cut(def->sourceFileName().c_str(), flags);
    if (!name.empty()) list += lead + name + after;
  }
  return ZaString(list.c_str());
}

// ----- The expression -----

ZaString RTextImpl::preprocessSpecialFunctions(const ZaString& text) {
  std::wstring out(text.c_str());
  ZaString upper = text;
  upper.makeUpper();
  const std::wstring up(upper.c_str());
  for (const wchar_t* macro : {L"$(XREFS", L"$(IMAGES"}) {
    const std::size_t n = std::wcslen(macro);
    // Hits are sought in the upper-case copy and replaced in the original, so "$(xrefs" is found
    // and the rest keeps its case. The replacement has the macro's length, which keeps positions
    // in both strings aligned, and its capitals are what expand searches for.
    for (std::size_t hit = up.find(macro); hit != std::wstring::npos; hit = up.find(macro, hit + 1))
      out.replace(hit, n, std::wstring(L"%") + (macro + 1));
  }
  return ZaString(out.c_str());
}

namespace RTextContents {
// Paths are full of backslashes that MText would take for format codes: "C:\a" with a carriage
// return becomes "C:\\a\P".
std::wstring forMText(std::wstring list) {
  std::wstring out;
  for (wchar_t c : list) {
    if (c == L'\\') out += L"\\\\";
    else if (c == L'\r') out += L"\\P";
    else out += c;
  }
  return out;
}

void expand(std::wstring& text, const wchar_t* macro, ZaString (*process)(const ZaString&, ZaDbDatabase*),
            ZaDbDatabase* db, bool mtext) {
  const std::size_t n = std::wcslen(macro);
  for (std::size_t hit = text.find(macro); hit != std::wstring::npos; hit = text.find(macro, hit)) {
    const std::size_t close = text.find(L')', hit + n);
    // A macro without a closing bracket swallows the rest of the text.
    const std::size_t end = close == std::wstring::npos ? text.size() : close + 1;
    std::wstring list = process(ZaString(text.substr(hit, end - hit).c_str()), db).c_str();
    if (mtext) list = forMText(list);
    text.replace(hit, end - hit, list);
    // The search goes on behind the inserted list, so a macro name inside it is not expanded by
    // this loop again.
    hit += list.size();
  }
}
}  // namespace RTextContents

ZaString RTextImpl::postprocessSpecialFunctions(const ZaString& text, ZaDbDatabase* db, bool mtextSequences) {
  std::wstring out(text.c_str());
  RTextContents::expand(out, RTextContents::kXrefs, &RTextImpl::processXrefs, db, mtextSequences);
  RTextContents::expand(out, RTextContents::kImages, &RTextImpl::processImages, db, mtextSequences);
  return ZaString(out.c_str());
}

ZaString RTextImpl::loadString(ZaDbDatabase* db) const {
  // The file is looked up through the text's own database, whereas an expression is evaluated
  // against the one passed in.
  if (!(m_flags & kExpression)) return RTextContents::fileText(m_contents, database());
  const ZaString text = preprocessSpecialFunctions(m_contents);
  // The lists are expanded after evaluation, so their length is not bound by this buffer.
  wchar_t evaluated[256] = {0};
  ZaDieselEvaluate(text.c_str(), evaluated, db);
  return postprocessSpecialFunctions(evaluated, db, (m_flags & kMTextSequences) != 0);
}
