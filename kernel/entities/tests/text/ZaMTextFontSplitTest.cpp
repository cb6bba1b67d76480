// Text split by the fonts that have its characters: the pieces of a run,
// MText laid out in the host's substitute typeface, single-line text in a
// TrueType plot drawn run after run with its underline carried over.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/testsupport/FontServicesTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "entities/text/ZaDbMText.h"
#include "entities/text/ZaDbMTextLayout.h"
#include "entities/text/ZaDbText.h"
#include "entities/text/ZaDbTextFontRuns.h"
#include "entities/text/ZaMTextIterator.h"
#include "runtime/testsupport/ZaTestTable.h"
#include "database/fonts/ZaTrueTypeFont.h"

namespace zatest_ZaMTextFontSplitTest {
/// A font with its typeface, the characters it has, the typefaces it
/// offers for the others and an advance of half a unit per character.
class CharFont : public ZaTrueTypeFontBase {
 public:
  // The flags decide whether the font counts as a shape font, see isShxFont. They go into the base
  // class's m_flags, so they are assigned in the body.
  CharFont(const wchar_t* typeface, std::set<wchar_t> chars, std::map<wchar_t, std::wstring> offers = {},
           std::uint32_t flags = kTrueTypeFont)
      : m_typeface(typeface), m_chars(std::move(chars)), m_offers(std::move(offers)) {
    m_flags = flags;
  }
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiCommonDraw*, ZaTextProperties&) override {
    a.set(0.5, 0.0);
    return eOk;
  }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d& a, ZaGiConveyorGeometry*, ZaTextProperties&) override {
    a.set(0.5, 0.0);
    return eOk;
  }
  // Reports the same advance as both drawCharacter overloads, so measured and drawn positions
  // agree. Text size is ignored, which is why the styles here use size 1.
  void getScore(wchar_t, ZaGePoint2d& a, ZaGePoint3d*, ZaGePoint3d*, const ZaTextProperties&) override {
    a.set(0.5, 0.0);
  }
  double getAbove() const override { return 1; }
  double getBelow() const override { return 0.2; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t ch) const override { return m_chars.count(ch) != 0; }
  bool isShxFont() const override { return (m_flags & kAnyShapeFont) != 0; }
  void getDescriptor(ZaTtfDescriptor& d) const override { d.setTypeFace(m_typeface); }
  // An empty name means no offer. "Main" answers "Sub" for x, but nothing for q, which it also
  // lacks.
  ZaString getSubstituteFontByChar(wchar_t ch, void*) const override {
    const auto it = m_offers.find(ch);
    return it == m_offers.end() ? ZaString() : ZaString(it->second.c_str());
  }

 private:
  ZaString m_typeface;
  std::set<wchar_t> m_chars;
  std::map<wchar_t, std::wstring> m_offers;
};
using StaticFont = ZaStaticRxObject<CharFont>;

/// Font services that load the fonts of a few typefaces.
class TypefaceServices : public ZaFontServices {
 public:
  // The pointers are not owned; the fonts must outlive their entries here.
  std::map<std::wstring, ZaFont*> fonts;
  ZaSmartPtr<ZaFont> defaultFont() const override { return {}; }
  void loadStyleRec(const ZaGiTextStyle& style, ZaRxObject*) const override {
    ZaString typeface;
    bool bold = false, italic = false;
    int charset = 0, family = 0;
    style.font(typeface, bold, italic, charset, family);
    // A typeface that is not listed leaves the style with a null font instead of a default one, so
    // a lost or wrong typeface shows up in the tests.
    const auto found = fonts.find(typeface.c_str());
    style.setFontObjects(found == fonts.end() ? nullptr : found->second, nullptr);
  }
  ZaString getFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
  ZaString getBigFontFilePath(const ZaGiTextStyle&, ZaRxObject*) const override { return {}; }
};

/// A host that offers "Sub" for every character it is asked about.
class SubHost : public MapHost {
 public:
  ZaString getSubstituteFontByChar(const ZaFont&, wchar_t, ZaRxObject*) override { return L"Sub"; }
};

class HostDb : public EntityTestDb {
 public:
  // Not owned. The host must outlive its use through the database, so the layout test declares it
  // first.
  ZaDbBaseHostAppServices* host = nullptr;
  ZaDbBaseHostAppServices* appServices() const override { return host; }
};

/// "Main" has a, b, c, blank and percent and offers "Sub" for x and y;
/// "Sub" has x and y.
struct Fonts {
  StaticFont main{L"Main", std::set<wchar_t>{L'a', L'b', L'c', L' ', L'%'},
                  std::map<wchar_t, std::wstring>{{L'x', L"Sub"}, {L'y', L"Sub"}}};
  StaticFont sub{L"Sub", std::set<wchar_t>{L'x', L'y'}};
  StaticFont shx{L"", std::set<wchar_t>{L'a'}, std::map<wchar_t, std::wstring>{}, std::uint32_t(ZaFont::kShapeFont11)};
  ZaStaticRxObject<TypefaceServices> services;
  // The service registered earlier is held here, before the constructor body replaces it, so that
  // the destructor can put it back.
  ZaRxObjectPtr before = zarxSysRegistry()->getAt(strFONTSERV);
  Fonts() {
    services.fonts = {{L"Main", &main}, {L"Sub", &sub}};
    zarxSysRegistry()->putAt(strFONTSERV, &services);
  }
  // Runs before the members are destroyed, so the registry stops pointing to `services` while that
  // object still exists. If nothing was registered before, the entry is removed.
  ~Fonts() {
    if (before) zarxSysRegistry()->putAt(strFONTSERV, before.get());
    else zarxSysRegistry()->remove(strFONTSERV);
  }
  /// A style in the typeface "Main" of text size 1.
  ZaGiTextStyle mainStyle(ZaRxObject* db) const {
    // The style is loaded before it is returned because nameOf and the tests compare font objects,
    // not typeface names.
    ZaGiTextStyle style;
    style.setFont(L"Main", false, false, 0, 34);
    style.setTextSize(1.0);
    style.loadStyleRec(db);
    return style;
  }
  // Compares addresses. "?" is a font other than these two and "none" a null pointer, so a failed
  // load can be told from a wrong font.
  std::string nameOf(const ZaFont* f) const { return f == &main ? "Main" : f == &sub ? "Sub" : f ? "?" : "none"; }
};

// Narrows each character by itself, which is right only for ASCII text such as the strings passed
// here.
std::string narrow(const ZaString& s) { return std::string(s.c_str(), s.c_str() + s.getLength()); }

struct SplitCase {
  const wchar_t* text;
  // When false, the run is not split and the list of pieces stays empty.
  bool split;
  std::vector<std::string> pieces;  // text/typeface
};

TEST(ZaMTextFontSplit, PiecesOfARunByTheFontsOffered) {
  EntityRuntime rt;
  Fonts fonts;
  const SplitCase cases[] = {
      {L"abc", false, {}},
      {L"abxy", true, {"ab/Main", "xy/Sub", "/Main"}},
      {L"xab", true, {"x/Sub", "ab/Main"}},
      {L"axqb", true, {"a/Main", "x/Sub", "qb/Main"}},
      {L"aqb", false, {}},  // nothing offered for q: it stays with the run
  };
  // In "axqb", x goes to "Sub"; q is in neither font and has no offer, so it returns to the run's
  // own font together with b. "abxy" ends in a substitute, so an empty piece in the run's own font
  // follows, while "xab" gets no empty piece in front.
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(narrow(c.text));
    TextProps run;
    run.style = fonts.mainStyle(nullptr);
    run.text = c.text;
    std::vector<TextProps> pieces;
    EXPECT_EQ(ZaMTextIterator::breakWordByFonts(run, pieces, nullptr, true), c.split);
    std::vector<std::string> got;
    for (const TextProps& p : pieces) got.push_back(narrow(p.text) + "/" + fonts.nameOf(p.style.getFont()));
    EXPECT_EQ(got, c.pieces);
  }
}

// The shape font lacks x, yet the run must stay whole and no piece may be added.
TEST(ZaMTextFontSplit, PlainShapeFontsAreNeverSplit) {
  EntityRuntime rt;
  Fonts fonts;
  TextProps run;
  run.style.setFontObjects(&fonts.shx, nullptr);
  run.text = L"ax";
  std::vector<TextProps> pieces;
  EXPECT_FALSE(ZaMTextIterator::breakWordByFonts(run, pieces, nullptr, true));
  EXPECT_TRUE(pieces.empty());
}

TEST(ZaMTextFontSplit, MTextLaysOutCharactersInTheHostsTypeface) {
  EntityRuntime rt;
  Fonts fonts;
  ZaStaticRxObject<SubHost> host;
  ZaSmartPtr<HostDb> db{new HostDb, kZaRxObjAttach};
  db->host = &host;
  ZaMTextRendererData data;
  // At half a unit per character, "ab " with its blank takes 1.5, so x starts at 1.5 and the last
  // a at 2. The blank stays in the fragment of the word before it.
  data.contents = L"ab xa";
  data.textHeight = 1.0;
  ZaColumnsData columns;
  const ZaDbMTextLayoutResult out = zaDbMTextLayout(data, columns, fonts.mainStyle(db.get()), db.get());
  std::vector<std::string> got;
  for (const ZaMTextFragmentData& f : out.fragments) {
    std::ostringstream s;
    s << narrow(f.text) << "/" << fonts.nameOf(f.style.getFont()) << "@" << f.location.x;
    got.push_back(s.str());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"ab /Main@0", "x/Sub@1.5", "a/Main@2"}));
}

// Catches Hebrew text left in the style's own character set, and a font
// named only by its file lost for want of a typeface to load.
TEST(ZaMTextFontSplit, HebrewTextTakesItsCharacterSet) {
  EntityRuntime rt;
  Fonts fonts;
  ZaSmartPtr<HostDb> db{new HostDb, kZaRxObjAttach};
  ZaGiTextStyle style = fonts.mainStyle(db.get());
  // One Hebrew letter after a Latin one is enough to change the character set from 0 to 177. The
  // typeface stays "Main", so the same font object is expected afterwards.
  ZaDbTextFontRuns::useScriptCharset(style, L"a\u05D0", db.get());
  ZaString typeface;
  bool bold = false, italic = false;
  int charset = 0, family = 0;
  style.font(typeface, bold, italic, charset, family);
  EXPECT_EQ(charset, 177);
  EXPECT_EQ(style.getFont(), &fonts.main);
  StaticFont byFile{L"", std::set<wchar_t>{L'a'}};
  ZaGiTextStyle file;
  // The font object is set directly and the style is given no typeface. A reload by name could not
  // find this font in the services, so the pointer must survive the call.
  file.setFontObjects(&byFile, nullptr);
  ZaDbTextFontRuns::useScriptCharset(file, L"\u05D0", db.get());
  EXPECT_EQ(file.getFont(), &byFile);
}

TEST(ZaMTextFontSplit, UnderlineStateAfterARun) {
  struct Row {
    const wchar_t* text;
    bool underline, overline, strike;
  } rows[] = {
      {L"%%Uab", true, false, false},     {L"%%Uab%%u", false, false, false},
      {L"%%%Uab", false, false, false},   // an escaped percent sign before a plain U
      {L"%%O%%K", false, true, true},     {L"ab%", false, false, false},
      {L"%%", false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(narrow(r.text));
    ZaDbTextFontRuns::Marks m;
    m.underline = true;  // the state is the run's own, whatever came before
    // Codes work as switches in either letter case: "%%Uab%%u" turns underline on and off again.
    // The texts "ab%" and "%%" end inside a code and must change nothing.
    m.after(r.text);
    EXPECT_EQ(m.underline, r.underline);
    EXPECT_EQ(m.overline, r.overline);
    EXPECT_EQ(m.strike, r.strike);
  }
  // Only the marks that are on are written, strike-through before underline, so the prefixed text
  // starts in the state carried over.
  ZaDbTextFontRuns::Marks on;
  on.underline = on.strike = true;
  EXPECT_EQ(narrow(on.prefixed(L"x")), "%%K%%Ux");
}

// The text splits into ab, xy and c. Each pair advances by 1, so the runs start at x = 1, 2 and 3;
// the %%U code itself takes no width. Underline is never switched off, so each later run gets its
// own %%U in front.
TEST(ZaMTextFontSplit, PlottedTextDrawsRunAfterRunWithTheMarksCarried) {
  EntityRuntime rt;
  Fonts fonts;
  GiDrawRecorder rec;
  const ZaGiTextStyle style = fonts.mainStyle(nullptr);
  ASSERT_TRUE(ZaDbTextFontRuns::draw(rec.worldDraw().geometry(), ZaGePoint3d(1, 2, 0), ZaGeVector3d::kZAxis,
                                     ZaGeVector3d::kXAxis, L"%%Uabxyc", style, nullptr));
  std::vector<std::string> got;
  // Cuts off what the recorder writes from " {" on, leaving the position and the string to
  // compare. A line without that mark is kept whole.
  for (const std::string& line : rec.geometryLines()) got.push_back(line.substr(0, line.find(" {")));
  EXPECT_EQ(got, (std::vector<std::string>{"text (1,2,0) \"%%Uab\"", "text (2,2,0) \"%%Uxy\"",
                                           "text (3,2,0) \"%%Uc\""}));
  // Backward text is refused even though its x would need the other font; the false result tells
  // the caller that it was not drawn in runs.
  ZaGiTextStyle backward = style;
  backward.setBackward(true);
  EXPECT_FALSE(ZaDbTextFontRuns::draw(rec.worldDraw().geometry(), ZaGePoint3d(), ZaGeVector3d::kZAxis,
                                      ZaGeVector3d::kXAxis, L"abx", backward, nullptr));
}
}  // namespace zatest_ZaMTextFontSplitTest
