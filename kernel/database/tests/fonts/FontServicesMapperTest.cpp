#include "database/fonts/ZaFontMapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/testsupport/FontServicesTestSupport.h"

namespace zatest_FontServicesMapperTest {

std::wstring str(const ZaString& s) { return s.c_str(); }

// A mapper loaded from the text alone, released when the object goes.
class MapperOf {
 public:
  explicit MapperOf(const std::string& text) : m_bytes(text.begin(), text.end()) {
    ZaFontMapper::uninit();
    auto stream = streamOf(m_bytes);
    ZaFontMapper::init(stream.get());
  }
  ~MapperOf() { ZaFontMapper::uninit(); }
  ZaFontMapper& operator*() const { return *ZaFontMapper::s_FontMapper; }

 private:
  Bytes m_bytes;
};

// Catches lines stored without a semicolon, a last line stored half empty,
// a later duplicate that wins, dropped separators kept, and CR LF lines
// stored twice.
TEST(FontServicesMapper, ParsesLines) {
  const struct {
    std::string text;
    std::size_t entries;
    const wchar_t* name;
    const wchar_t* value;
  } cases[] = {
      {"ARIAL;arial.ttf", 1, L"Arial", L"arial.ttf"},
      {"ARIAL;", 0, L"arial", L""},
      {"A;B\na;C\n", 1, L"a", L"B"},
      {"X;Y;Z\r\n", 1, L"x", L"YZ"},
      {"no semicolon\n\nK;V\r\n", 1, L"k", L"V"},
      {" sp ; v \n", 1, L" SP ", L" v "},
      {";v\n", 1, L"", L"v"},
      {"\xC3\xA9;x\n", 1, L"\u00C9", L"x"},
  };
  for (const auto& c : cases) {
    MapperOf m(c.text);
    EXPECT_TRUE(ZaFontMapper::isLoaded());
    EXPECT_EQ((*m).size(), c.entries) << c.text;
    EXPECT_EQ(str((*m).lookUp(c.name)), c.value) << c.text;
  }
  EXPECT_FALSE(ZaFontMapper::isLoaded());
  EXPECT_EQ(str(ZaFontMapper::getName(L"arial", true)), L"");
}

// Catches nested lookups that stop early, follow a ".ttf" value further,
// ignore a folder part or trailing underscores, or never end on a loop.
TEST(FontServicesMapper, NestedLookups) {
  MapperOf m("ROMANS;TXT\nTXT.SHX;simplex.shx\nARIAL;arial.ttf\nARIAL.TTF;other.ttf\nLOOP.SHX;loop.shx\n");
  for (const wchar_t* name : {L"romans.shx", L"Romans__.shx", L"c:\\fonts\\romans.shx", L"romans"}) {
    EXPECT_EQ(str(ZaFontMapper::getName(name, true)), L"simplex.shx") << name;
  }
  EXPECT_EQ(str(ZaFontMapper::getName(L"romans.shx", false)), L"");
  EXPECT_EQ(str(ZaFontMapper::getName(L"arial", true)), L"arial.ttf");
  EXPECT_EQ(str(ZaFontMapper::getName(L"loop.shx", true)), L"loop.shx");
  EXPECT_EQ(str(ZaFontMapper::getName(L"unknown.shx", true)), L"");
}

// Catches a mapping file read again after loading, and a host without a
// file that loads an empty mapper.
TEST(FontServicesMapper, LoadedOnceFromTheHostFile) {
  ScopedRxRuntime rt;
  ZaFontMapper::uninit();
  StaticMapHost host;
  EXPECT_EQ(str(ZaFontMapper::getName(L"romans.shx", host, true)), L"");
  EXPECT_FALSE(ZaFontMapper::isLoaded());
  TempFolder dir;
  host.fontMapFile = dir.write("fonts.map", Bytes{'R', 'O', 'M', 'A', 'N', 'S', ';', 's', 'i', 'm', 'p', 'l', 'e', 'x', '\n'});
  EXPECT_EQ(str(ZaFontMapper::getName(L"romans.shx", host, true)), L"simplex");
  dir.write("fonts.map", Bytes{'R', 'O', 'M', 'A', 'N', 'S', ';', 'x', '\n'});
  EXPECT_EQ(str(ZaFontMapper::getName(L"romans.shx", host, false)), L"");
  EXPECT_EQ(str(ZaFontMapper::getName(L"romans", host, false)), L"simplex");
  ZaFontMapper::uninit();
}

}  // namespace zatest_FontServicesMapperTest
