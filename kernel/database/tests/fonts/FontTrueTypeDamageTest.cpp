// Damaged TrueType files: truncated and byte-mutated copies of an installed
// font must give no font or a usable one, never a crash (run under asan).
#include "fonts/FontTrueTypeSupport.h"
#include "fonts/FontTrueTypeTinyFont.h"
#include "runtime/testsupport/ZaMutation.h"

namespace zatest_FontTrueTypeDamageTest {

// Opens the bytes as a font and, when that works, draws and queries it.
bool exercise(TrueTypeRuntime& rt, const Bytes& bytes, const std::string& name) {
  const std::string path = writeTemp(name, bytes);
  auto font = rt.open(path);
  if (!font) return false;
  ShellConveyor out;
  for (std::uint16_t quality : {50, 100}) {
    for (wchar_t ch = 32; ch < 127; ++ch) {
      ZaGePoint2d advance;
      auto props = ZaTextProperties();
      props.m_textQuality = quality;
      props.m_flags = ZaTextProperties::kTtfTriangleCache;
      font->drawCharacter(ch, advance, static_cast<ZaGiConveyorGeometry*>(&out), props);
    }
  }
  ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>> codes;
  font->getAvailableChars(codes);
  std::uint8_t buf[64];
  font->getFontData(0x64616568, 0, buf, sizeof buf);  // "head"
  font->getFontData(0x66796C67, 1000, buf, sizeof buf);  // "glyf"
  return true;
}

// Catches reads past the end of a cut file: every cut below the table data
// gives the FreeType error and no font; longer cuts never crash.
TEST(FontTrueTypeDamage, TruncatedFiles) {
  SKIP_WITHOUT(kLiberationSans);
  const Bytes whole = readFile(kLiberationSans);
  TrueTypeRuntime rt;
  for (std::size_t cut : {std::size_t(0), std::size_t(4), std::size_t(12), std::size_t(100), std::size_t(400)}) {
    const std::string path = writeTemp("cut.ttf", Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
    EXPECT_FALSE(rt.open(path)) << cut;
    auto font = ZaTrueTypeFontFT::createObject();
    EXPECT_EQ(font->initialize(ZaString(path.c_str()), ZaTtfDescriptor()), eInternalFreetypeError) << cut;
  }
  for (std::size_t cut : {whole.size() / 8, whole.size() / 2, whole.size() - 1})
    exercise(rt, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(cut)), "cut-long.ttf");
}

// Catches unchecked offsets and counts of damaged tables: random bytes of
// the header, table directory and table data are overwritten.
TEST(FontTrueTypeDamage, MutatedBytes) {
  SKIP_WITHOUT(kLiberationSans);
  const Bytes whole = readFile(kLiberationSans);
  TrueTypeRuntime rt;
  // Heavy damage: up to 208 bytes a copy, half of them in the header and
  // table directory.
  zatest::Mutation m;
  m.rounds = 24;
  m.sanitizedRounds = 24;  // about 40 ms a copy even under the sanitizer
  m.maxEdits = 208;
  m.headBytes = 1024;
  const unsigned opened =
      zatest::mutateAndCheck(whole, m, [&rt](const Bytes& bytes) { return exercise(rt, bytes, "mutated.ttf"); });
  EXPECT_GT(opened, 0u);  // the damage reaches the drawing code too
}

// Catches unchecked fields of the small tables (cmap, loca, glyf, OS/2,
// hhea, maxp): in a tiny font almost every mutated byte lands in one.
TEST(FontTrueTypeDamage, MutatedTinyFont) {
  TinyFontOptions options;
  options.vertical = true;
  options.codes = {0x41, 0x42, 0x3042};
  const Bytes whole = tinyFont(options);
  TrueTypeRuntime rt;
  zatest::Mutation m;
  m.rounds = 300;
  m.sanitizedRounds = 60;
  m.maxEdits = 3;
  const unsigned opened =
      zatest::mutateAndCheck(whole, m, [&rt](const Bytes& bytes) { return exercise(rt, bytes, "tiny-mutated.ttf"); });
  EXPECT_GT(opened, 0u);
}

}  // namespace zatest_FontTrueTypeDamageTest
