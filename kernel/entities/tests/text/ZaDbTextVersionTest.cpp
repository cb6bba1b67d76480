// Single-line text across file versions: strike-through codes out before
// an older save, back from the round-trip xrecord after loading.
#include <gtest/gtest.h>

#include <string>

#include "EntCurveTestSupport.h"
#include "runtime/text/ZaCharMapper.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbDictionaryWithDefault.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/text/ZaDbMText.h"
#include "database/testsupport/ZaDbTableTestClasses.h"
#include "entities/text/ZaDbText.h"
#include "database/objects/ZaDbXrecord.h"

namespace zatest_ZaDbTextVersionTest {
struct TextVersionFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaDbObjectId add(const wchar_t* s) {
    auto* t = new ZaDbText;
    t->setTextString(s);
    return db->append(db->modelSpaceId(), t);
  }
};

TEST(ZaDbTextVersion, StrikethroughCodesRoundTrip) {
  TextVersionFixture f;
  struct Row {
    const wchar_t *text, *saved;
    ZaDb::DwgVersion version;
    bool record;
  } rows[] = {
      {L"a%%Kb%%k%%%K", L"ab%%%K", ZaDb::kDHL_1024, true},
      {L"a%%Kb", L"ab", ZaDb::kDHL_1015, true},
      {L"a%%Kb", L"a%%Kb", ZaDb::kDHL_1027, false},
      {L"a%%kb", L"a%%kb", ZaDb::kDHL_1024, false},
      {L"100%%%Kg", L"100%%%Kg", ZaDb::kDHL_1024, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ZaAnsiString(ZaString(row.text), CP_UNDEFINED).c_str());
    ZaSmartPtr<ZaDbText> w = f.write<ZaDbText>(f.add(row.text));
    ZaDbTextImpl* r = ZaDbTextImpl::getImpl(w.get());
    r->decomposeForSave(w.get(), ZaDb::kDwg, row.version);
    EXPECT_EQ(w->textString(), ZaString(row.saved));
    EXPECT_EQ(!w->extensionDictionary().isNull(), row.record);
    r->composeForLoad(w.get(), ZaDb::kDwg, row.version);
    EXPECT_EQ(w->textString(), ZaString(row.text));
    EXPECT_TRUE(w->extensionDictionary().isNull());
  }
}

TEST(ZaDbTextVersion, EditedTextKeepsItsValue) {
  TextVersionFixture f;
  ZaSmartPtr<ZaDbText> w = f.write<ZaDbText>(f.add(L"x%%Ky"));
  ZaDbTextImpl* r = ZaDbTextImpl::getImpl(w.get());
  r->decomposeForSave(w.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  w->setTextString(L"edited");
  r->composeForLoad(w.get(), ZaDb::kDwg, ZaDb::kDHL_1024);
  EXPECT_EQ(w->textString(), ZaString(L"edited"));
  EXPECT_FALSE(r->processRoundTrip2013Text(nullptr, ZaDb::kDHL_1024));
}
/// A drawing with its standard tables and a host, for loading texts.
struct LoadRuntime {
  DrawingRuntimeClasses classes;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbMText> mtext;
  ZaStaticRxObject<ZaDbHostAppServices> host;
  ZaSmartPtr<ZaDbDatabase> db = host.createDatabase(true);

  /// A style named `name` with `bigFont` (SHX, no typeface).
  ZaDbObjectId addStyle(const wchar_t* name, const wchar_t* bigFont) {
    ZaSmartPtr<ZaDbSymbolTable> styles =
        ZaDbSymbolTable::cast(db->getTextStyleTableId().openObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    rec->setName(name);
    rec->setFileName(L"txt.shx");
    rec->setBigFontFileName(bigFont);
    return styles->add(rec.get());
  }
  /// A text in model space, open for write.
  ZaSmartPtr<ZaDbText> addText(const ZaString& s, const ZaDbObjectId& style) {
    ZaSmartPtr<ZaDbText> t(new ZaDbText, kZaRxObjAttach);
    t->setTextString(s);
    t->setTextStyle(style);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
    ms->appendZaDbEntity(t.get());
    return t;
  }
};

// Catches degree signs of older single-byte files left as bytes, text under
// a big font left in the drawing's code page, and repairs applied to newer
// files or to DXF.
TEST(ZaDbTextVersion, EightBitTextOfOlderDwgFiles) {
  LoadRuntime rt;
  zaDbSetDWGCODEPAGE(rt.db.get(), CP_ANSI_1252);
  const ZaDbObjectId plain = rt.addStyle(L"Plain", L"");
  const ZaDbObjectId big = rt.addStyle(L"Big", L"bigfont.shx");
  struct Row {
    const char* name;
    const wchar_t* text;
    ZaDbObjectId style;
    ZaDb::SaveType saveType;
    ZaDb::DwgVersion version;
    const wchar_t* loaded;
  } rows[] = {
      {"degree sign of R2004", L"25\u00B0C", plain, ZaDb::kDwg, ZaDb::kDHL_1800, L"25\\U+00B0C"},
      {"degree sign of R2007", L"25\u00B0C", plain, ZaDb::kDwg, ZaDb::kDHL_1021, L"25\u00B0C"},
      {"degree sign from DXF", L"25\u00B0C", plain, ZaDb::kDxf, ZaDb::kDHL_1800, L"25\u00B0C"},
      {"Shift-JIS bytes under a big font", L"\u201C\u00FA", big, ZaDb::kDwg, ZaDb::kDHL_1015,
       // Without the double-byte table the character stays in its escape.
       ZaCharMapper::isConversionSupported(CP_ANSI_932) ? L"\u65E5" : L"\\M+193FA"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbText> t = rt.addText(row.text, row.style);
    ZaDbTextImpl::getImpl(t.get())->composeForLoad(t.get(), row.saveType, row.version);
    EXPECT_EQ(std::wstring(t->textString().c_str()), std::wstring(row.loaded));
  }
}

// Expected bytes from the cp1252 table (python: '25\u00b0C \u00e9'.encode('cp1252')).
// Catches text of older files written in its wide form, a big font's text
// converted character by character in the drawing's code page (the
// Japanese character has no code there and must stay an escape), and the
// 8-bit form given to files of R2007 and later or to other filers.
TEST(ZaDbTextVersion, EightBitTextForOlderFiles) {
  LoadRuntime rt;
  zaDbSetDWGCODEPAGE(rt.db.get(), CP_ANSI_1252);
  const ZaDbObjectId plain = rt.addStyle(L"Plain", L"");
  const ZaDbObjectId big = rt.addStyle(L"Big", L"bigfont.shx");
  const struct {
    const char* name;
    const wchar_t* text;
    ZaDbObjectId style;
    std::string bytes;
  } rows[] = {
      {"drawing's code page", L"25\u00B0C \u00E9", plain, "25\xb0" "C \xe9"},
      {"big font", L"A\u65E5\u00E9", big, "A\\U+65E5\xe9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbText> t = rt.addText(row.text, row.style);
    const ZaDbTextImpl* impl = ZaDbTextImpl::getImpl(t.get());
    const ZaAnsiString ansi = impl->getAnsiText();
    EXPECT_EQ(std::string(ansi.c_str(), std::size_t(ansi.getLength())), row.bytes);
    TestController ctrl;
    TestDwgFiler filer;
    filer.ctrl = &ctrl;
    ctrl.version = ZaDb::kDHL_1800;
    const ZaAnsiString written(impl->textForFiler(&filer), CP_UNDEFINED);
    EXPECT_EQ(std::string(written.c_str(), std::size_t(written.getLength())), row.bytes);
    ctrl.version = ZaDb::kDHL_1021;
    EXPECT_EQ(std::wstring(impl->textForFiler(&filer).c_str()), std::wstring(row.text));
    ctrl.version = ZaDb::kDHL_1800;
    filer.type = ZaDb::kCopyFiler;
    EXPECT_EQ(std::wstring(impl->textForFiler(&filer).c_str()), std::wstring(row.text));
  }
}

// Catches DXF text re-aligned although the host setting is off, or left
// where it was read although it is on.
TEST(ZaDbTextVersion, DxfTextReAlignedWhenTheHostAsks) {
  LoadRuntime rt;
  const ZaDbObjectId style = rt.addStyle(L"Plain", L"");
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    rt.host.setDxfTextAdjustAlignment(on);
    ZaSmartPtr<ZaDbText> t = rt.addText(L"ab", style);
    t->setHorizontalMode(ZaDb::kTextRight);
    t->setPosition(ZaGePoint3d(1, 1, 0));
    t->setAlignmentPoint(ZaGePoint3d(10, 0, 0));
    ZaDbTextImpl::getImpl(t.get())->composeForLoad(t.get(), ZaDb::kDxf, ZaDb::kDHL_1800);
    EXPECT_EQ(t->position() == ZaGePoint3d(1, 1, 0), !on);
  }
}

// Catches MText of older DWG and DXF files left in the drawing's code page
// where a font code or the style's big font asks for another, re-decoding
// applied to newer files, and character escapes kept after a load.
TEST(ZaDbTextVersion, MTextCodePagesOfOlderFiles) {
  LoadRuntime rt;
  zaDbSetDWGCODEPAGE(rt.db.get(), CP_ANSI_1252);
  const ZaDbObjectId plain = rt.addStyle(L"Plain", L"");
  const ZaDbObjectId big = rt.addStyle(L"Big", L"bigfont.shx");
  const bool sjis = ZaCharMapper::isConversionSupported(CP_ANSI_932);
  const bool gbk = ZaCharMapper::isConversionSupported(CP_ANSI_936);
  struct Row {
    const char* name;
    const wchar_t* contents;
    ZaDbObjectId style;
    ZaDb::SaveType saveType;
    ZaDb::DwgVersion version;
    const wchar_t* loaded;
    bool supported;
  } rows[] = {
      // 0x93 0xFA read as Windows-1252 are U+201C U+00FA; in Shift-JIS U+65E5.
      {"style's big font", L"\u201C\u00FA", big, ZaDb::kDwg, ZaDb::kDHL_1015, L"\u65E5", sjis},
      {"big font of a font code", L"a{\\Ftxt,bigfont.shx;\u201C\u00FA}\u00E9", plain, ZaDb::kDwg, ZaDb::kDHL_1800,
       L"a{\\Ftxt,bigfont.shx;\u65E5}\u00E9", sjis},
      // 0xD6 0xD0 in GBK is U+4E2D.
      {"character set of a font code", L"{\\fSimSun|c134;\u00D6\u00D0}", plain, ZaDb::kDwg, ZaDb::kDHL_1015,
       L"{\\fSimSun|c134;\u4E2D}", gbk},
      // 0xC0 is U+00C0 in Windows-1252, U+0410 in Windows-1251 (set 204);
      // only the font code's group changes.
      {"single-byte character set", L"\u00C0{\\fArial|b0|c204;\u00C0}\u00C0", plain, ZaDb::kDwg, ZaDb::kDHL_1015,
       L"\u00C0{\\fArial|b0|c204;\u0410}\u00C0", true},
      {"next font code ends the group", L"{\\fArial|c204;\u00C0\\fArial|c0;\u00C0}", plain, ZaDb::kDwg,
       ZaDb::kDHL_1015, L"{\\fArial|c204;\u0410\\fArial|c0;\u00C0}", true},
      {"escaped backslash is no font code", L"\\\\fArial|c204;\u00C0", plain, ZaDb::kDwg, ZaDb::kDHL_1015,
       L"\\\\fArial|c204;\u00C0", true},
      {"R2007 keeps its Unicode", L"\u201C\u00FA", big, ZaDb::kDwg, ZaDb::kDHL_1021, L"\u201C\u00FA", true},
      // DXF of these versions holds the same 8-bit form as their DWG.
      {"DXF of R2004 and older as DWG", L"\u201C\u00FA", big, ZaDb::kDxf, ZaDb::kDHL_1015, L"\u65E5", sjis},
      {"DXF of R2007 keeps its text", L"\u201C\u00FA", big, ZaDb::kDxf, ZaDb::kDHL_1021, L"\u201C\u00FA", true},
      {"escapes of an older file", L"25\\U+00B0C", plain, ZaDb::kDwg, ZaDb::kDHL_1015, L"25\u00B0C", true},
      {"escapes kept by R2018", L"25\\U+00B0C", plain, ZaDb::kDwg, ZaDb::kDHL_1032, L"25\\U+00B0C", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.supported) continue;  // no double-byte tables here
    ZaSmartPtr<ZaDbMText> m(new ZaDbMText, kZaRxObjAttach);
    // As the file holds them: the readers store the contents unchanged.
    static_cast<ZaDbMTextImpl*>(ZaDbSystemInternals::getImpl(m.get()))->renderData.contents = row.contents;
    m->setTextStyle(row.style);
    ZaSmartPtr<ZaDbBlockTableRecord> ms =
        ZaDbBlockTableRecord::cast(rt.db->modelSpaceId().openObject(ZaDb::kForWrite).get());
    ms->appendZaDbEntity(m.get());
    ZaDbSystemInternals::getImpl(m.get())->composeForLoad(m.get(), row.saveType, row.version);
    EXPECT_EQ(std::wstring(m->contents().c_str()), std::wstring(row.loaded));
  }
}

// The audit's style check: a shape-file style is reported and, when fixing,
// replaced by the drawing's standard style; a text style passes. Catches
// the check missing, or a usable style reported.
TEST(ZaDbTextVersion, AuditReplacesAShapeFileStyle) {
  LoadRuntime rt;
  const ZaDbObjectId plain = rt.addStyle(L"Plain", L"");
  const ZaDbObjectId shapes = rt.addStyle(L"Shapes", L"");
  {
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec =
        ZaDbTextStyleTableRecord::cast(shapes.openObject(ZaDb::kForWrite).get());
    rec->setIsShapeFile(true);
  }
  const ZaDbObjectId standard = ZaDbSymbolTable::cast(rt.db->getTextStyleTableId().openObject(ZaDb::kForRead).get())->getAt(L"Standard");
  struct Row {
    const char* name;
    ZaDbObjectId style;
    bool fix;
    int errors;
    ZaDbObjectId after;
  } rows[] = {
      {"text style", plain, true, 0, plain},
      {"shape file reported", shapes, false, 1, shapes},
      {"shape file fixed", shapes, true, 1, standard},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbText> t = rt.addText(L"ab", row.style);
    t->setHeight(1.0);
    ZaAuditInfo audit;
    audit.setFixErrors(row.fix);
    ZaDbTextImpl::getImpl(t.get())->auditValues(t.get(), &audit, 0.2);
    EXPECT_EQ(audit.numErrors(), row.errors);
    EXPECT_EQ(t->textStyle(), row.after);
  }
}

}  // namespace zatest_ZaDbTextVersionTest

namespace zatest_ZaDbTextVersionTest {
/// The groups of a chain as "code:value" texts.
std::vector<std::string> groupsOf(ZaSmartPtr<ZaResBuf> rb) {
  std::vector<std::string> out;
  for (; rb; rb = rb->next()) {
    const int code = rb->restype();
    out.push_back(std::to_string(code) + ":" +
                  (code == 1070 ? std::to_string(rb->getInt16()) : std::string(ZaAnsiString(rb->getString(), CP_UNDEFINED).c_str())));
  }
  return out;
}

// Text marked annotative in its extended data but without scale data is
// saved with the marker that tells older readers it is not annotative.
// Catches the marker left out, and the flags written the other way.
TEST(ZaDbTextVersion, AnnotativeMarkerForOlderReaders) {
  TextVersionFixture f;
  f.db->addRegApp(L"AcadAnnotative");
  ZaSmartPtr<ZaDbText> w = f.write<ZaDbText>(f.add(L"a"));
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(L"AcadAnnotative");
  ZaSmartPtr<ZaResBuf> last = head;
  for (int code : {1000, 1002, 1070, 1070, 1002}) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
    if (code == 1000) rb->setString(L"AnnotativeData");
    if (code == 1002) rb->setString(last == head ? L"{" : L"}");
    if (code == 1070) rb->setInt16(1);
    last->setNext(rb);
    last = rb;
  }
  w->setXData(head.get());
  ZaDbTextImpl::getImpl(w.get())->decomposeForSave(w.get(), ZaDb::kDwg, ZaDb::kDHL_1800);
  const std::vector<std::string> want = {"1001:AcadAnnotative", "1000:AnnotativeData", "1002:{", "1070:1", "1070:0",
                                         "1002:}"};
  EXPECT_EQ(groupsOf(w->xData(L"AcadAnnotative")), want);
}
}  // namespace zatest_ZaDbTextVersionTest
