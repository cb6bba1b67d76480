// The big-font map: which double-byte code page an Asian SHX font implies,
// from the built-in table and the fonts registered at run time.
//
// A list file registers fonts line by line:
//   myfont;2      -> myfont.shx with index 2 (code page 41, "ansi_950")
//   # note        -> a comment, nothing
//   x;3           -> nothing when the file ends without a line end
#include <climits>
#include <cwchar>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/text/ZaCodepages.h"
#include "runtime/io/ZaStreamBuf.h"

const ZaBuiltInBigFont zevuBigFontMap[10] = {
    {L"@extfont2.shx", 1}, {L"bigfont.shx", 1}, {L"chineset.shx", 2}, {L"extfont.shx", 1},
    {L"extfont2.shx", 1},  {L"gbcbig.shx", 5},  {L"whgdtxt.shx", 3},  {L"whgtxt.shx", 3},
    {L"whtgtxt.shx", 3},   {L"whtmtxt.shx", 3},
};

namespace {

constexpr int kBigFontCount = sizeof(zevuBigFontMap) / sizeof(zevuBigFontMap[0]);

// Code pages of the big-font indexes 1..5.
constexpr ZaCodePageId kIndexCodepages[] = {CP_ANSI_932, CP_ANSI_950, CP_ANSI_949, CP_ANSI_1361,
                                            CP_ANSI_936};

bool validIndex(int index) { return index >= 1 && index <= 5; }

ZaString normalisedName(const ZaString& fileName) {
  std::wstring name(fileName.c_str(), static_cast<std::size_t>(fileName.getLength()));
  const std::size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    name.erase(0, slash + 1);
  }
  if (name.find(L'.') == std::wstring::npos) {
    name += L".shx";
  }
  return ZaString(name.c_str(), static_cast<int>(name.size()));
}

int indexOfCodepage(ZaCodePageId id) {
  switch (id) {
    case CP_DOS932: case CP_ANSI_932: return 1;
    case CP_BIG5: case CP_ANSI_950: return 2;
    case CP_KSC5601: case CP_ANSI_949: return 3;
    case CP_JOHAB: case CP_ANSI_1361: return 4;
    case CP_GB2312: case CP_ANSI_936: return 5;
    default: return -1;
  }
}

// wcstol of the index text; a value beyond int is no index at all.
int parseIndex(const std::wstring& text) {
  const long v = std::wcstol(text.c_str(), nullptr, 10);
  return (v < INT_MIN || v > INT_MAX) ? 0 : static_cast<int>(v);
}

}  // namespace

int ZaCodepages::findCodepageByBigfont(const ZaString& name) const {
  if (userBigFonts != nullptr) {
    for (const ZaUserBigFontMap& entry : *userBigFonts) {
      if (entry.fileName.iCompare(name.c_str()) == 0) {
        return entry.index;
      }
    }
  }
  for (int i = 0; builtInBigFonts != nullptr && i < kBigFontCount; ++i) {
    if (name.iCompare(builtInBigFonts[i].fileName) == 0) {
      return builtInBigFonts[i].index;
    }
  }
  return -1;
}

ZaResult ZaCodepages::addBigFont(const ZaString& name, int index) {
  if (userBigFonts == nullptr) {
    return eNotInitializedYet;
  }
  if (findCodepageByBigfont(name) != -1) {
    return eNotApplicable;
  }
  userBigFonts->append(ZaUserBigFontMap{name, index});
  return eOk;
}

int ZaCharMapper::getCpIndexByBigFont(const ZaString& fileName) {
  return theCodePages().findCodepageByBigfont(normalisedName(fileName));
}

ZaCodePageId ZaCharMapper::getCpByBigFont(const ZaString& fileName) {
  const int index = getCpIndexByBigFont(fileName);
  return validIndex(index) ? kIndexCodepages[index - 1] : CP_UNDEFINED;
}

ZaResult ZaCharMapper::addBigFontWithIndex(const ZaString& fileName, int index) {
  if (!validIndex(index)) {
    return eInvalidInput;
  }
  return theCodePages().addBigFont(normalisedName(fileName), index);
}

ZaResult ZaCharMapper::addBigFontWithCodepage(const ZaString& fileName, ZaCodePageId id) {
  const int index = indexOfCodepage(id);
  return index == -1 ? eInvalidInput : addBigFontWithIndex(fileName, index);
}

namespace {
// Reads a big-font list one byte at a time; each complete entry goes to
// ZaCharMapper::addBigFontWithIndex.
class ZaBigFontListReader {
 public:
  void feed(unsigned char byte);

 private:
  void endLine();

  std::wstring m_name;
  std::wstring m_index;
  bool m_inIndex = false;
  bool m_inComment = false;
};
}  // namespace

ZaResult ZaCharMapper::addBigFonts(ZaStreamBuf& stream) {
  ZaBigFontListReader reader;
  while (!stream.isEof()) reader.feed(stream.getByte());
  return eOk;
}

void ZaBigFontListReader::feed(unsigned char byte) {
  const wchar_t ch = byte;
  if (ch == L'\r' || ch == L'\n') {
    endLine();
  } else if (m_inComment) {
    return;
  } else if (ch == L'#') {
    m_inComment = true;
  } else if (ch == L';') {
    m_inIndex = true;
  } else {
    (m_inIndex ? m_index : m_name) += ch;
  }
}

void ZaBigFontListReader::endLine() {
  if (m_inIndex) {
    ZaCharMapper::addBigFontWithIndex(ZaString(m_name.c_str(), static_cast<int>(m_name.size())),
                                      parseIndex(m_index));
  }
  m_name.clear();
  m_index.clear();
  m_inIndex = false;
  m_inComment = false;
}
