// The font mapper: parsing of the font-mapping file and the nested lookup.
#include "database/fonts/ZaFontMapper.h"

#include <string>
#include <vector>

#include "runtime/rx/RxInit.h"
#include "runtime/io/RxSystemServices.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "runtime/io/ZaFileModes.h"
#include "runtime/io/ZaStreamBuf.h"

ZaSmartPtr<ZaFontMapper> ZaFontMapper::s_FontMapper;
ZaMutex ZaFontMapper::s_mt;

namespace {
// A chain of mappings longer than this is taken as a loop.
constexpr int kMaxNesting = 32;

ZaString decode(const std::string& bytes) {
  if (bytes.empty()) return ZaString();
  ZaArray<wchar_t> chars;
  ZaCharMapper::multiByteToWideChar(CP_UTF_8, bytes.data(), int(bytes.size()), chars);
  return chars.isEmpty() ? ZaString() : ZaString(chars.asArrayPtr());
}

ZaString upper(ZaString s) { return s.makeUpper(); }

ZaString lastFourUpper(const ZaString& s) { return s.getLength() < 4 ? ZaString() : upper(s.right(4)); }
}  // namespace

// Loads the mapping file on first use, then looks up under the same lock. If the file can't be
// named, read or opened, the map stays unloaded, the result is empty and the next call tries
// again.
ZaString ZaFontMapper::getName(const ZaString& name, ZaDbBaseHostAppServices& host, bool nesting) {
  ZaMutexAutoLock lock(s_mt);
  if (!isLoaded()) {
    const ZaString file = host.getFontMapFileName();
    ZaRxSystemServices* services = zarxSystemServices();
    if (!file.isEmpty() && services && services->accessFile(file, int(Zav::kFileRead))) {
      ZaSmartPtr<ZaStreamBuf> stream = services->createFile(file, Zav::kFileRead, Zav::kShareDenyNo, Zav::kOpenExisting);
      if (stream) init(stream.get());
    }
  }
  if (!isLoaded()) return ZaString();
  return nesting ? s_FontMapper->lookUpNesting(name) : s_FontMapper->lookUp(name);
}

ZaString ZaFontMapper::getName(const ZaString& name, bool nesting) {
  if (!s_FontMapper) return ZaString();
  return nesting ? s_FontMapper->lookUpNesting(name) : s_FontMapper->lookUp(name);
}

void ZaFontMapper::init(ZaStreamBuf* pStream) {
  if (!s_FontMapper) s_FontMapper = ZaRxObjectImpl<ZaFontMapper>::createObject();
  s_FontMapper->_init(pStream);
}

bool ZaFontMapper::isLoaded() { return s_FontMapper && s_FontMapper->m_loaded; }

void ZaFontMapper::uninit() {
  ZaMutexAutoLock lock(s_mt);
  s_FontMapper.release();
}

// Keys are stored in upper case to match the upper-cased names of the lookups; values keep their
// case.
void ZaFontMapper::addLine(const std::string& key, const std::string& value) {
  emplace(upper(decode(key)), decode(value));  // the first of two equal keys wins
}

// Reads lines of the form key;value. For "txt;romans.shx" ended by CR LF, the CR adds the pair and
// clears inValue, so the LF adds nothing. A line without a semicolon is dropped.
void ZaFontMapper::_init(ZaStreamBuf* pStream) {
  std::string key, value;
  bool inValue = false;
  while (pStream->tell() < pStream->length()) {
    const char c = char(pStream->getByte());
    if (c == '\r' || c == '\n') {
      if (inValue) addLine(key, value);
      key.clear();
      value.clear();
      inValue = false;
    } else if (c == ';') {
      inValue = true;
    } else {
      (inValue ? value : key) += c;
    }
  }
  // The last line may lack a line end, so its pair is still pending here.
  if (inValue && !key.empty() && !value.empty()) addLine(key, value);
  // Set even for an empty file, so that getName doesn't read it again.
  m_loaded = true;
}

ZaString ZaFontMapper::lookUp(const ZaString& name) const {
  if (!m_loaded) return ZaString();
  const auto it = find(upper(name));
  return it == end() ? ZaString() : it->second;
}

ZaString ZaFontMapper::lookUpNesting(const ZaString& name) const { return lookUpNesting(name, 0); }

ZaString ZaFontMapper::lookUpNesting(const ZaString& name, int depth) const {
  if (!m_loaded || depth > kMaxNesting) return ZaString();
  const ZaString key = upper(name);
  const auto it = find(key);
  if (it == end()) return lookUpUnmapped(key, depth);
  ZaString result = it->second;
  ZaString further;
  // A value without a dot may name a further key. With A;B and B.SHX;C.TTF, A gives B, then B.SHX
  // gives C.TTF; without the second line B itself is the answer.
  if (result.find(L'.') < 0) {
    further = lookUpNesting(result + L".SHX", depth + 1);
  } else if (lastFourUpper(result) == L".TTF") {
    return result;
  } else if (lastFourUpper(result) == L".SHX") {
    further = lookUpNesting(result, depth + 1);
  }
  return further.isEmpty() ? result : further;
}

ZaString ZaFontMapper::lookUpUnmapped(ZaString key, int depth) const {
  const int backslash = key.reverseFind(L'\\');
  // Tries the bare file name when the full path isn't mapped; from here on the key has no
  // directory.
  if (backslash >= 0) {
    key = key.mid(backslash + 1);
    ZaString found = lookUpNesting(key, depth + 1);
    if (!found.isEmpty()) return found;
  }
  const int dot = key.find(L'.');
  if (dot < 0) return lookUpNesting(key + L".SHX", depth + 1);
  // Underscores just before the first dot are left out, but one character is kept: TXT__.SHX is
  // looked up as TXT.
  int baseEnd = dot;
  while (baseEnd > 1 && key[baseEnd - 1] == L'_') --baseEnd;
  ZaString result = lookUp(key.left(baseEnd));
  // A base mapped back to the name asked for, as ROMANS to romans.shx for ROMANS.SHX, ends here;
  // following it would come back to this point until the depth limit.
  if (!result.isEmpty() && upper(result) != key) {
    const ZaString further = lookUpNesting(upper(result), depth + 1);
    if (!further.isEmpty()) result = further;
  }
  return result;
}
