// Helpers of the TrueType font tests: the runtime with the TrueType classes,
// the Debian fonts the tests read (skipped when absent), fonts opened with a
// descriptor, and a conveyor that records shells.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/testsupport/FontTestSupport.h"
#include "runtime/gi/GiShellData.h"
#include "runtime/gi/GiTextStyle.h"
#include "database/fonts/ZaTrueTypeEngine.h"
#include "database/fonts/ZaTrueTypeFont.h"

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const kDejaVuSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
inline const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

inline bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

#define SKIP_WITHOUT(path) \
  if (!fileExists(path)) GTEST_SKIP() << "font not installed: " << (path)

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The temporary files written, removed when the test binary ends.
struct TempFiles {
  std::vector<std::string> paths;
  ~TempFiles() {
    for (const std::string& p : paths) std::remove(p.c_str());
  }
};
inline TempFiles g_tempFiles;

/// Writes the bytes to a temporary file of this process and test.
inline std::string writeTemp(const std::string& name, const Bytes& bytes) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "-" +
                           (test ? std::string(test->name()) + "-" : std::string()) + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  g_tempFiles.paths.push_back(path);
  return path;
}

/// The runtime with the TrueType classes and an engine.
class TrueTypeRuntime {
 public:
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaTrueTypeFontBase> base;
  ScopedRxClass<ZaTrueTypeFont> font;
  ScopedRxClass<ZaTrueTypeEngine> engineClass;
  ScopedRxClass<ZaTrueTypeEngineFT> engineFT;
  ScopedRxClass<ZaTrueTypeFontFT> fontFT;
  ZaStaticRxObject<ZaTrueTypeEngineFT> engine;

  /// The font of `path` opened with `typeface`, bold and italic asked for.
  ZaSmartPtr<ZaTrueTypeFontFT> open(const std::string& path, const wchar_t* typeface = L"", bool bold = false,
                                    bool italic = false, std::uint32_t renderingMode = 0) {
    ZaTtfDescriptor d;
    d.setTypeFace(ZaString(typeface));
    d.setBold(bold);
    d.setItalic(italic);
    d.setRenderingMode(renderingMode);
    return ZaTrueTypeFontFT::cast(engine.createFont(ZaString(path.c_str()), d).get());
  }
};

/// Records polylines and shells that reach a conveyor.
class ShellConveyor : public RecordingConveyor {
 public:
  struct Shell {
    std::vector<std::int32_t> faces;
    std::vector<std::uint8_t> edges;
    bool normals = false;
  };
  std::vector<Shell> shells;
  void shellProc(std::int32_t, const ZaGePoint3d*, std::int32_t size, const std::int32_t* list,
                 const ZaGiEdgeData* edges, const ZaGiFaceData* faces, const ZaGiVertexData*) override {
    Shell s;
    s.faces.assign(list, list + size);
    if (edges && edges->visibility()) s.edges.assign(edges->visibility(), edges->visibility() + size / 4 * 3);
    s.normals = faces && faces->normals();
    shells.push_back(s);
    log.push_back("shell");
  }
};
