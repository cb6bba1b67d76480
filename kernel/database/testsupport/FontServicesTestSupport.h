// Helpers of the font services tests: a temporary folder, TrueType files
// with just a name table, a host with a file map, and a database object
// whose protocol extension hands out that host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/testsupport/DbTestObjects.h"
#include "database/testsupport/FontTestSupport.h"
#include "runtime/testsupport/RxTestRuntime.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/root/ZaDbRootModule.h"
#include "database/fonts/ZaDbFontServices.h"

/// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("za_fonts_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::string path() const { return m_path.string(); }
  ZaString zpath() const { return ZaString(m_path.wstring().c_str()); }
  /// Writes the file and returns its full path.
  ZaString write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(m_path / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return ZaString((m_path / name).wstring().c_str());
  }

 private:
  std::filesystem::path m_path;
};

inline void putBE16(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}

inline void putBE32(Bytes& b, std::uint32_t v) {
  putBE16(b, v >> 16);
  putBE16(b, v & 0xFFFF);
}

/// One name record: name id, encoding (1 for UTF-16, 0 for 8-bit) and text
/// (UTF-16 code units for encoding 1, bytes otherwise).
struct NameRecord {
  unsigned nameId;
  unsigned encoding;
  std::vector<unsigned> units;
};

inline NameRecord wide(unsigned id, const std::wstring& s) {
  std::vector<unsigned> u;
  for (wchar_t c : s) {
    if (unsigned(c) > 0xFFFF) {
      const unsigned v = unsigned(c) - 0x10000;
      u.push_back(0xD800 + (v >> 10));
      u.push_back(0xDC00 + (v & 0x3FF));
    } else {
      u.push_back(unsigned(c));
    }
  }
  return {id, 1, u};
}

inline NameRecord narrow(unsigned id, const std::string& s) { return {id, 0, std::vector<unsigned>(s.begin(), s.end())}; }

/// A font of one "name" table, placed at `base` within its file.
inline Bytes trueTypeFont(const std::vector<NameRecord>& records, std::uint32_t base = 0) {
  Bytes strings, table;
  putBE16(table, 0);
  putBE16(table, unsigned(records.size()));
  putBE16(table, unsigned(6 + 12 * records.size()));
  for (const NameRecord& r : records) {
    const std::size_t at = strings.size();
    for (unsigned u : r.units) r.encoding == 1 ? putBE16(strings, u) : strings.push_back(std::uint8_t(u));
    putBE16(table, r.encoding == 1 ? 3 : 1);
    putBE16(table, r.encoding);
    putBE16(table, 0);
    putBE16(table, r.nameId);
    putBE16(table, unsigned(strings.size() - at));
    putBE16(table, unsigned(at));
  }
  table.insert(table.end(), strings.begin(), strings.end());
  Bytes font;
  putBE32(font, 0x00010000);
  putBE16(font, 1);
  putBE16(font, 0);
  putBE16(font, 0);
  putBE16(font, 0);
  font.insert(font.end(), {'n', 'a', 'm', 'e'});
  putBE32(font, 0);
  putBE32(font, base + 28);
  putBE32(font, std::uint32_t(table.size()));
  font.insert(font.end(), table.begin(), table.end());
  return font;
}

inline Bytes simpleFont(const std::wstring& family, const std::wstring& style) {
  return trueTypeFont({wide(1, family), wide(2, style)});
}

/// A collection of fonts, each with its family and style.
inline Bytes collection(const std::vector<std::pair<std::wstring, std::wstring>>& fonts) {
  Bytes file = {'t', 't', 'c', 'f'};
  putBE16(file, 1);
  putBE16(file, 0);
  putBE32(file, std::uint32_t(fonts.size()));
  std::uint32_t at = std::uint32_t(12 + 4 * fonts.size());
  std::vector<Bytes> bodies;
  for (const auto& [family, style] : fonts) {
    putBE32(file, at);
    bodies.push_back(trueTypeFont({wide(1, family), wide(2, style)}, at));
    at += std::uint32_t(bodies.back().size());
  }
  for (const Bytes& b : bodies) file.insert(file.end(), b.begin(), b.end());
  return file;
}

/// A host whose file search is a map from lower-case names to paths, with
/// the preferable and substitute answers, warnings and listings recorded.
class MapHost : public ZaDbBaseHostAppServices {
 public:
  std::map<std::wstring, ZaString> files;
  std::map<std::wstring, ZaString> substitutes;
  std::map<std::wstring, ZaString> preferred;
  std::vector<std::wstring> warnings;
  ZaString zevu;
  ZaString fontMapFile;
  std::vector<ZaString> systemFolders;
  bool overrideSystemFolders = false;
  int systemFolderCalls = 0;
  int listings = 0;

  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    ZaString key = name;
    key.makeLower();
    const auto it = files.find(key.c_str());
    return it == files.end() ? ZaString() : it->second;
  }
  const ZaString program() override { return L"test"; }
  const ZaString product() override { return L"test"; }
  const ZaString companyName() override { return L"test"; }
  ZaString getAlternateFontName() const override { return {}; }
  ZaString getFontMapFileName() const override { return fontMapFile; }
  ZaString getPreferableFont(const ZaString& n, ZaFontType) override { return answer(preferred, n); }
  ZaString getSubstituteFont(const ZaString& n, ZaFontType) override { return answer(substitutes, n); }
  using ZaDbBaseHostAppServices::warning;
  void warning(const char* tag, const ZaString& text) override {
    EXPECT_STREQ(tag, "FNTSUBST");
    warnings.push_back(text.c_str());
  }
  ZaResult getEnv(const ZaString& name, ZaString& value) override {
    if (name != L"ZEVU" || zevu.isEmpty()) return eKeyNotFound;
    value = zevu;
    return eOk;
  }
  bool getSystemFontFolders(ZaArray<ZaString>& folders) override {
    ++systemFolderCalls;
    if (!overrideSystemFolders) return ZaDbBaseHostAppServices::getSystemFontFolders(folders);
    for (const ZaString& f : systemFolders) folders.push_back(f);
    return true;
  }
  void collectFilePathsInDirectory(ZaArray<ZaString>& paths, const ZaString& folder, const ZaString& pattern) override {
    ++listings;
    ZaDbBaseHostAppServices::collectFilePathsInDirectory(paths, folder, pattern);
  }

 private:
  static ZaString answer(const std::map<std::wstring, ZaString>& m, const ZaString& n) {
    ZaString key = n;
    key.makeLower();
    const auto it = m.find(key.c_str());
    return it == m.end() ? ZaString() : it->second;
  }
};
using StaticMapHost = ZaStaticRxObject<MapHost>;

/// A database extension that hands out the test host and a drawing name.
class HostDatabasePE : public TestDatabasePE {
 public:
  ZaDbBaseHostAppServices* host = nullptr;
  ZaString drawing;
  ZaDbBaseHostAppServices* appServices(ZaRxObject*) const override { return host; }
  ZaString getFilename(ZaRxObject*) const override { return drawing; }
};

/// The runtime with the root module (font table, font services) and a
/// database object whose extension answers the host.
class FontServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zaDbRootInitialize();
    m_fakeDb = std::make_unique<ScopedRxClass<FakeDb>>();
    pe = ZaRxObjectImpl<HostDatabasePE>::createObject();
    pe->host = &host;
    FakeDb::desc()->addX(ZaDbBaseDatabasePE::desc(), pe.get());
    db = ZaRxObjectImpl<FakeDb>::createObject();
    services = ZaDbFontServices::cast(zarxSysRegistry()->getAt(L"ZaDbFontServices").get());
  }
  void TearDown() override {
    services.release();
    db.release();
    FakeDb::desc()->delX(ZaDbBaseDatabasePE::desc());
    pe.release();
    m_fakeDb.reset();
    zaDbRootUninitialize();
  }

  ScopedRxRuntime rt;
  StaticMapHost host;
  ZaSmartPtr<HostDatabasePE> pe;
  ZaSmartPtr<FakeDb> db;
  ZaSmartPtr<ZaDbFontServices> services;
  TempFolder dir;

 private:
  std::unique_ptr<ScopedRxClass<FakeDb>> m_fakeDb;
};
