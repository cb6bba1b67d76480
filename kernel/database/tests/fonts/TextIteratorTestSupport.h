// Helpers of the text iterator tests: a font of given flags and codes, the
// reading of a whole text, and the generated code-page data file.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/text/ZaCharMapper.h"
#include "runtime/gi/ZaFont.h"
#include "database/fonts/ZaTextIterator.h"

/// A font that only answers its flags and whether it has a code.
class FlagFont : public ZaStaticRxObject<ZaFont> {
 public:
  FlagFont(std::uint32_t flags, std::set<wchar_t> codes) : m_codes(std::move(codes)) { m_flags = flags; }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  double getAbove() const override { return 1.0; }
  double getBelow() const override { return 0.0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t ch) const override { return m_codes.count(ch) != 0; }

 private:
  std::set<wchar_t> m_codes;
};

/// Every character an iterator returns up to the end.
inline std::vector<int> readAll(ZaTextIterator& it) {
  std::vector<int> out;
  for (int c = it.nextChar(), guard = 0; c != 0 && guard < 10000; c = it.nextChar(), ++guard) out.push_back(c);
  return out;
}

inline std::vector<int> readAll(const wchar_t* text, ZaFont* font = nullptr, ZaFont* big = nullptr, bool raw = false,
                                int length = -1, ZaCodePageId cp = CP_ANSI_1252) {
  ZaTextIterator it(text, length, raw, cp, font, big);
  return readAll(it);
}

/// Loads the code-page data file the build generates next to the tests'
/// folder; false when it is not there.
inline bool loadCodePageData() {
  char exe[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  const std::filesystem::path file = std::filesystem::path(exe).parent_path() / "../../bin/voruvo.dat";
  if (!std::filesystem::exists(file)) return false;
  return ZaCharMapper::initialize(ZaString(file.lexically_normal().wstring().c_str())) == eOk;
}
