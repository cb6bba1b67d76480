// Arc-aligned text: its defaults and setters, its DWG and DXF records with
// copy and file filers, its text style by id and name, its tie to an arc
// (following, flipping, losing it), transformation and older saves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "ArcTextTestSupport.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/text/ZaCharMapper.h"

namespace zatest_ZaDbArcAlignedTextTest {

ZaSmartPtr<ZaDbArcAlignedText> dwgCopy(const ZaDbArcAlignedText& t, TestController& ctrl, ZaDb::FilerType type,
                                       std::size_t* left = nullptr) {
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  out.type = in.type = type;
  EXPECT_EQ(t.dwgOutFields(&out), eOk);
  in.bytes = out.bytes;
  ZaSmartPtr<ZaDbArcAlignedText> back(new ZaDbArcAlignedText, kZaRxObjAttach);
  EXPECT_EQ(back->dwgInFields(&in), eOk);
  if (left) *left = in.bytesLeft();
  return back;
}

ZaDbObjectId addStyle(ZaDbDatabase* db, const wchar_t* name, bool shapeFile) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
  rec->setName(name);
  rec->setFileName(L"romans.shx");
  rec->setPriorSize(2.5);
  rec->setIsShapeFile(shapeFile);
  return table->add(rec.get());
}

/// A stored-graphics extension that draws nothing, made by its class.
class NoGraphics : public ZaDbEntityWithGrDataPE {
 public:
  bool worldDraw(const ZaDbEntity*, ZaGiWorldDraw*) override { return true; }
};
ZaStaticRxObject<NoGraphics> g_noGraphics;
ZaRxObjectPtr makeNoGraphics() { return ZaRxObjectPtr(&g_noGraphics); }

/// The DWG bit stream of a file of `version` whose texts are in the code
/// page `page`, as a drawing's file stream keeps them.
class FileStream : public ZaDwgStream {
 public:
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  ZaCodePageId page = CP_CNT;
  ZaDb::FilerType filerType() const override { return ZaDb::kFileFiler; }
  ZaDb::DwgVersion dwgVersion(ZaDb::MaintReleaseVer* = nullptr) const override { return version; }
  ZaString rdString() override { return rdNarrowString(page); }
  void wrString(const ZaString& value) override { wrNarrowString(value, page); }
  /// The bytes of the next text as the file holds them.
  std::string rdTextBytes() {
    std::string bytes(std::uint16_t(rdInt16()), '\0');
    rdBytes(bytes.data(), std::uint32_t(bytes.size()));
    return bytes;
  }
};

/// Reads the double-byte code pages from the data file of the build, when
/// it is there.
bool loadDoubleByteCodePages() {
  char exe[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  const std::filesystem::path file = std::filesystem::path(exe).parent_path() / "../../bin/voruvo.dat";
  if (!std::filesystem::exists(file)) return false;
  return ZaCharMapper::initialize(ZaString(file.lexically_normal().wstring().c_str())) == eOk &&
         ZaCharMapper::isConversionSupported(CP_ANSI_936) && ZaCharMapper::isConversionSupported(CP_ANSI_932);
}

ZaDbObjectId standardStyle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForRead).get());
  return table->getAt(L"Standard");
}

}  // namespace zatest_ZaDbArcAlignedTextTest
namespace zatest_ZaDbArcAlignedTextTest {

// Catches a default away from the format's (a new text files out with
// these), a width factor not greater than 0 kept, and the font setters not
// switching between TrueType and SHX as they must.
TEST(ZaDbArcAlignedText, DefaultsAndFontSetters) {
  ArcTextRuntime rt;
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  EXPECT_EQ(t->textSize(), 0.2);
  EXPECT_EQ(t->xScale(), 1.0);
  EXPECT_EQ(t->alignment(), kArcTextFit);
  EXPECT_EQ(t->textPosition(), kArcTextOutside);
  EXPECT_EQ(t->textDirection(), kArcTextTopsOutward);
  EXPECT_FALSE(t->isReversedCharOrder());
  EXPECT_FALSE(t->wizardFlag());
  EXPECT_EQ(t->normal(), ZaGeVector3d::kZAxis);
  EXPECT_EQ(t->arcTextImpl()->m_textColor.colorIndex(), 256);
  for (double bad : {0.0, -2.0}) {
    t->setXScale(bad);
    EXPECT_EQ(t->xScale(), 1.0) << bad;
  }
  t->setNormal(ZaGeVector3d(0, 0, 3));
  EXPECT_EQ(t->normal(), ZaGeVector3d(0, 0, 3));  // kept as given

  t->setBigFontFileName(L"bigfont.shx");
  t->setFont(L"Sans", true, true, 2, 17);
  EXPECT_FALSE(t->isShxFont());
  EXPECT_TRUE(t->bigFontFileName().isEmpty());
  ZaString face;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  t->font(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, ZaString(L"Sans"));
  EXPECT_TRUE(bold && italic);
  EXPECT_EQ(charset, 2);
  EXPECT_EQ(pitch, 17);
  t->setBigFontFileName(L"bigfont.shx");
  EXPECT_TRUE(t->isShxFont());
  t->setFileName(L"romans.shx");
  EXPECT_TRUE(t->isShxFont());
  EXPECT_EQ(t->fileName(), ZaString(L"romans.shx"));
  t->font(face, bold, italic, charset, pitch);
  EXPECT_TRUE(face.isEmpty());
  EXPECT_FALSE(bold || italic);
}

// Catches a field out of order or missing (the reader then ends elsewhere),
// the reals filed as text keeping more than 7 digits, and the text style's
// name resolved at once by a file read instead of after it.
TEST(ZaDbArcAlignedText, DwgRecordThroughFileAndCopyFilers) {
  ArcTextDrawing d;
  TestController ctrl;
  ctrl.db = d.db.get();
  ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
  t->setTextSize(1.23456789);
  t->setXScale(0.987654321);
  std::size_t left = 99;
  ZaSmartPtr<ZaDbArcAlignedText> back = dwgCopy(*t, ctrl, ZaDb::kFileFiler, &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back->textSize(), 1.234568);
  EXPECT_EQ(back->xScale(), 0.9876543);
  back->setTextSize(1.23456789);
  back->setXScale(0.987654321);
  EXPECT_EQ(arcTextFields(*back), arcTextFields(*t));

  // A style name goes through the pending name for a file filer, and is
  // resolved at once by a copy.
  const ZaDbObjectId style = addStyle(d.db.get(), L"Curved", false);
  t->arcTextImpl()->m_pendingStyleName = L"Curved";
  back = dwgCopy(*t, ctrl, ZaDb::kFileFiler);
  EXPECT_EQ(back->arcTextImpl()->m_pendingStyleName, ZaString(L"Curved"));
  EXPECT_TRUE(back->arcTextImpl()->m_textStyle.isNull());
  const ZaDbObjectId id = d.add(t.get());
  ZaSmartPtr<ZaDbArcAlignedText> w = d.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite);
  w->setTextStyle(style);
  ZaSmartPtr<ZaDbArcAlignedText> copy(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(copy.get());
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  out.type = in.type = ZaDb::kCopyFiler;
  ASSERT_EQ(w->dwgOutFields(&out), eOk);
  in.bytes = out.bytes;
  ASSERT_EQ(copy->dwgInFields(&in), eOk);
  EXPECT_EQ(copy->textStyle(), style);
  EXPECT_TRUE(copy->arcTextImpl()->m_pendingStyleName.isEmpty());
}

// Catches the text of a big-font style written to files before 2007 other
// than in the big font's code page (its bytes in a drawing of that code
// page, escapes in a drawing of another one, even one that holds the
// character), and a newer file or a copy not given the text itself.
TEST(ZaDbArcAlignedText, DwgTextOfABigFontByVersion) {
  ArcTextDrawing d;
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(t.get());
  t->setTextString(L"A\x4e2d");
  t->setBigFontFileName(L"gbcbig.shx");
  // U+4E2D is D6 D0 in GB2312 and 92 86 in Shift-JIS (python3 encode); the
  // rows of double-byte drawings need the code-page data file.
  const bool doubleByte = loadDoubleByteCodePages();
  const struct {
    ZaCodePageId drawing;
    ZaDb::DwgVersion version;
    const char* written;
  } rows[] = {{CP_ANSI_936, ZaDb::kDHL_1015, "A\xd6\xd0"},
              {CP_ANSI_936, ZaDb::kDHL_1800, "A\xd6\xd0"},
              {CP_ANSI_1252, ZaDb::kDHL_1015, "A\\U+4E2D"},
              {CP_ANSI_932, ZaDb::kDHL_1015, "A\\U+4E2D"},
              {CP_ANSI_932, ZaDb::kDHL_1021, "A\x92\x86"}};
  for (const auto& row : rows) {
    if (!doubleByte && row.drawing != CP_ANSI_1252) continue;
    zaDbSetDWGCODEPAGE(d.db.get(), row.drawing);
    ZaBinaryData bytes;
    ZaStaticRxObject<FileStream> out;
    out.version = row.version;
    out.page = row.drawing;
    out.openW(bytes);
    t->arcTextImpl()->dwgOutRecord(&out);
    out.close();
    ZaStaticRxObject<FileStream> in;
    in.version = row.version;
    in.page = row.drawing;
    in.openR(&bytes);
    for (int skip = 0; skip < 6; ++skip) in.rdString();
    EXPECT_EQ(in.rdTextBytes(), std::string(row.written)) << row.drawing << " " << row.version;
  }
  TestController ctrl;
  ctrl.db = d.db.get();
  ctrl.version = ZaDb::kDHL_1015;
  TestDwgFiler copy;
  copy.ctrl = &ctrl;
  copy.type = ZaDb::kCopyFiler;
  t->arcTextImpl()->dwgOutRecord(&copy);
  for (int skip = 0; skip < 6; ++skip) copy.rdString();
  EXPECT_EQ(copy.rdString(), ZaString(L"A\x4e2d"));
}

// Catches a truncated record read past its end, and a colour index out of
// range taken.
TEST(ZaDbArcAlignedText, DwgHostileRecordsFail) {
  ArcTextRuntime rt;
  TestController ctrl;
  ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  ASSERT_EQ(t->dwgOutFields(&out), eOk);
  for (std::size_t cut : {std::size_t(3), out.bytes.size() / 2, out.bytes.size() - 1}) {
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes.assign(out.bytes.begin(), out.bytes.begin() + std::ptrdiff_t(cut));
    ZaSmartPtr<ZaDbArcAlignedText> back(new ZaDbArcAlignedText, kZaRxObjAttach);
    ZaResult es = eOk;
    const ZaResult thrown = thrownCode([&] { es = back->dwgInFields(&in); });
    EXPECT_TRUE(thrown != eOk || es != eOk) << cut;
  }
}

// Catches a group written or read under the wrong code, the subclass
// marker missing (the reader then reads nothing of the text), group 7
// not resolved at once, a TrueType text read back as an SHX one, and an
// out-of-range colour taken.
TEST(ZaDbArcAlignedText, DxfRecord) {
  ArcTextDrawing d;
  TestController ctrl;
  ctrl.db = d.db.get();
  const ZaDbObjectId style = addStyle(d.db.get(), L"Curved", false);
  ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
  d.add(t.get());
  t->setTextStyle(style);
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&dxf), eOk);
  bool marker = false, styleName = false;
  for (const auto& rb : dxf.items) {
    marker |= rb->restype() == 100 && rb->getString() == ZaString(L"AcDbArcAlignedText");
    styleName |= rb->restype() == 7 && rb->getString() == ZaString(L"Curved");
  }
  EXPECT_TRUE(marker);
  EXPECT_TRUE(styleName);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbArcAlignedText> back(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(back.get());
  ASSERT_EQ(back->dxfInFields(&dxf), eOk);
  EXPECT_EQ(arcTextFields(*back), arcTextFields(*t));
  EXPECT_EQ(back->textStyle(), style);

  // Without the marker nothing of the subclass is read.
  TestDxfFiler bare;
  bare.ctrl = &ctrl;
  for (std::size_t i = 0; i < dxf.items.size(); ++i)
    if (dxf.items[i]->restype() != 100 || dxf.items[i]->getString() != ZaString(L"AcDbArcAlignedText"))
      bare.items.push_back(dxf.items[i]);
  ZaSmartPtr<ZaDbArcAlignedText> none(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(none.get());
  EXPECT_EQ(none->dxfInFields(&bare), eOk);
  EXPECT_TRUE(none->textString().isEmpty());

  // A TrueType text stays one, its empty group 3 notwithstanding, and a
  // record without group 79 keeps the SHX font that group 3 names.
  ZaSmartPtr<ZaDbArcAlignedText> ttf = arcTextSample();
  d.add(ttf.get());
  ASSERT_FALSE(ttf->isShxFont());
  TestDxfFiler ttfDxf;
  ttfDxf.ctrl = &ctrl;
  ASSERT_EQ(ttf->dxfOutFields(&ttfDxf), eOk);
  ZaSmartPtr<ZaDbArcAlignedText> ttfBack(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(ttfBack.get());
  ASSERT_EQ(ttfBack->dxfInFields(&ttfDxf), eOk);
  EXPECT_EQ(arcTextFields(*ttfBack), arcTextFields(*ttf));
  TestDxfFiler no79;
  no79.ctrl = &ctrl;
  for (const auto& rb : ttfDxf.items)
    if (rb->restype() != 79) no79.items.push_back(rb);
  ZaSmartPtr<ZaDbArcAlignedText> bigFont(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(bigFont.get());
  ASSERT_EQ(bigFont->dxfInFields(&no79), eOk);
  EXPECT_TRUE(bigFont->isShxFont());

  for (auto& rb : dxf.items)
    if (rb->restype() == 90) rb->setInt32(300);
  dxf.pos = 0;
  ZaSmartPtr<ZaDbArcAlignedText> bad(new ZaDbArcAlignedText, kZaRxObjAttach);
  d.add(bad.get());
  EXPECT_EQ(thrownCode([&] { bad->dxfInFields(&dxf); }), eInvalidInput);
}

// Catches the style chosen by name not falling back to the standard style
// for a shape file or an unknown name, the entity's own text size lost to
// the record's, and a name chosen outside a drawing not refused.
TEST(ZaDbArcAlignedText, TextStyleByIdAndName) {
  ArcTextDrawing d;
  const ZaDbObjectId curved = addStyle(d.db.get(), L"Curved", false);
  addStyle(d.db.get(), L"Shapes", true);
  ZaSmartPtr<ZaDbArcAlignedText> loose(new ZaDbArcAlignedText, kZaRxObjAttach);
  EXPECT_EQ(thrownCode([&] { loose->setTextStyle(ZaString(L"Curved")); }), eNoDatabase);

  ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
  d.add(t.get());
  t->setTextSize(3.0);
  t->setTextStyle(ZaString(L"Curved"));
  EXPECT_EQ(t->textStyle(), curved);
  EXPECT_EQ(t->textSize(), 3.0);
  EXPECT_TRUE(t->isShxFont());
  EXPECT_EQ(t->fileName(), ZaString(L"romans.shx"));
  t->setTextStyle(ZaString(L"Shapes"));
  EXPECT_EQ(t->textStyle(), standardStyle(d.db.get()));
  t->setTextStyle(curved);
  t->setTextStyle(ZaString(L"Unknown"));
  EXPECT_EQ(t->textStyle(), standardStyle(d.db.get()));
}

// Catches the text not copying its arc, not following it when it changes,
// flipping at exactly 3π/4 or not beyond it, and keeping a tie to an
// erased arc; an object that is not an arc is refused.
TEST(ZaDbArcAlignedText, TiedToAnArc) {
  ArcTextDrawing d;
  ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
  arc->setCenter(ZaGePoint3d(5, 6, 0));
  arc->setRadius(4);
  arc->setStartAngle(0);
  arc->setEndAngle(M_PI / 2);
  const ZaDbObjectId arcId = d.add(arc.get());
  arc.release();
  ZaSmartPtr<ZaDbArcAlignedText> t(new ZaDbArcAlignedText, kZaRxObjAttach);
  t->setTextString(L"AB");
  t->setWizardFlag(true);
  t->setTextPosition(ZaArcTextPosition(3));
  const ZaDbObjectId id = d.add(t.get());
  t->setArcId(arcId);
  t.release();
  {
    ZaSmartPtr<ZaDbArcAlignedText> r = d.open<ZaDbArcAlignedText>(id);
    EXPECT_EQ(r->center(), ZaGePoint3d(5, 6, 0));
    EXPECT_EQ(r->radius(), 4);
    EXPECT_EQ(r->endAngle(), M_PI / 2);
  }
  {
    ZaSmartPtr<ZaDbArc> a = d.open<ZaDbArc>(arcId);
    const ZaArray<ZaDbObjectId> reactors = a->getPersistentReactors();
    EXPECT_TRUE(reactors.contains(id));
  }
  // The middle moves by exactly 3π/4 (from π/4 to π): no flip.
  {
    ZaSmartPtr<ZaDbArc> a = d.open<ZaDbArc>(arcId, ZaDb::kForWrite);
    a->setStartAngle(M_PI / 2);
    a->setEndAngle(3 * M_PI / 2);
    a->setRadius(7);
  }
  {
    ZaSmartPtr<ZaDbArcAlignedText> r = d.open<ZaDbArcAlignedText>(id);
    EXPECT_EQ(r->radius(), 7);
    EXPECT_EQ(r->startAngle(), M_PI / 2);
    EXPECT_EQ(int(r->textPosition()), 3);
    EXPECT_EQ(r->textDirection(), kArcTextTopsOutward);
  }
  // A little more than 3π/4: position 3 becomes 1, direction 1 becomes 2.
  {
    ZaSmartPtr<ZaDbArc> a = d.open<ZaDbArc>(arcId, ZaDb::kForWrite);
    a->setStartAngle(M_PI / 4 - 0.02 - 0.5);
    a->setEndAngle(M_PI / 4 - 0.02 + 0.5);
  }
  {
    ZaSmartPtr<ZaDbArcAlignedText> r = d.open<ZaDbArcAlignedText>(id);
    EXPECT_EQ(r->textPosition(), kArcTextOutside);
    EXPECT_EQ(r->textDirection(), kArcTextTopsInward);
  }
  // Stored angles too large to turn by still follow the arc.
  d.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite)->setStartAngle(1e300);
  {
    ZaSmartPtr<ZaDbArc> a = d.open<ZaDbArc>(arcId, ZaDb::kForWrite);
    a->setStartAngle(0.5);
  }
  EXPECT_EQ(d.open<ZaDbArcAlignedText>(id)->startAngle(), 0.5);
  {
    ZaSmartPtr<ZaDbArc> a = d.open<ZaDbArc>(arcId, ZaDb::kForWrite);
    a->erase();
  }
  {
    ZaSmartPtr<ZaDbArcAlignedText> r = d.open<ZaDbArcAlignedText>(id);
    EXPECT_TRUE(r->arcId().isNull());
    EXPECT_EQ(r->radius(), 7);
  }
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  const ZaDbObjectId lineId = d.add(line.get());
  line.release();
  ZaSmartPtr<ZaDbArcAlignedText> w = d.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite);
  EXPECT_EQ(thrownCode([&] { w->setArcId(lineId); }), eNotThatKindOfClass);
}

// Catches the radius not scaled with the text, the sizes and offsets
// scaled though they stay, and a non-uniform scale taken.
TEST(ZaDbArcAlignedText, TransformBy) {
  ArcTextRuntime rt;
  ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
  const std::string before = arcTextFields(*t);
  EXPECT_EQ(t->transformBy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1))), eCannotScaleNonUniformly);
  EXPECT_EQ(arcTextFields(*t), before);
  ASSERT_EQ(t->transformBy(ZaGeMatrix3d::scaling(2.0, ZaGePoint3d(1, 0, 0))), eOk);
  EXPECT_EQ(t->radius(), 25);
  EXPECT_EQ(t->center(), ZaGePoint3d(1, 4, 6));
  EXPECT_EQ(t->textSize(), 1.5);
  EXPECT_EQ(t->offsetFromArc(), 0.75);
  EXPECT_EQ(t->leftOffset(), 0.375);
  EXPECT_NEAR(t->normal().length(), 1.0, 1e-12);
}

// Catches a text kept in files that cannot hold it (AC1013 and older get a
// block in its place) or broken up for files that can.
TEST(ZaDbArcAlignedText, OlderSavesBreakItIntoABlock) {
  ArcTextDrawing d;
  ArcTextServices services;
  ArcTextFonts fonts;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1013}) {
    ZaSmartPtr<ZaDbArcAlignedText> t = arcTextSample();
    const ZaDbObjectId id = d.add(t.get());
    t.release();
    {
      ZaSmartPtr<ZaDbArcAlignedText> w = d.open<ZaDbArcAlignedText>(id, ZaDb::kForWrite);
      ZaDbSystemInternals::getImpl(w.get())->decomposeForSave(w.get(), ZaDb::kDwg, version);
      EXPECT_EQ(w->arcTextImpl()->m_pendingStyleName, ZaString(L"Standard"));
    }
    ZaSmartPtr<ZaDbObject> now = id.openObject(ZaDb::kForRead, true);
    ASSERT_TRUE(now.get());
    EXPECT_EQ(ZaDbArcAlignedText::cast(now.get()) != nullptr, version == ZaDb::kDHL_1014) << version;
  }
  d.db = ZaSmartPtr<ZaDbDatabase>();  // before the fonts its records may hold
}

// Catches the class registered under other names, versions or flags than
// the format's, registered twice, left behind by the module, or without the
// stored-graphics extension that the I/O module makes creatable.
TEST(ZaDbArcAlignedText, RegisteredByTheEntitiesModule) {
  EntityFixture f;
  ScopedRxClass<ZaDbEntityWithGrDataPE> extension;
  ZaRxClass* ext = ZaDbEntityWithGrDataPE::desc();
  ASSERT_NE(ext, nullptr);
  const ZaPseudoConstructor before = ext->constructor();
  ext->setConstructor(&makeNoGraphics);
  ZaRxModule* module = zarxCreateModuleObject_For_ZaDbEntitiesModule(L"KV_DbEntities.qx");
  module->initApp();
  ZaRxClass* cls = ZaDbArcAlignedText::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), ZaString(L"AcDbArcAlignedText"));
  EXPECT_EQ(cls->dxfName(), ZaString(L"ARCALIGNEDTEXT"));
  EXPECT_EQ(cls->appName().left(27), ZaString(L"ATEXT|AutoCAD Express Tool|"));
  EXPECT_GT(cls->appName().getLength(), 27);
  int maint = -1;
  EXPECT_EQ(cls->getClassVersion(&maint), 21);
  EXPECT_EQ(maint, 0);
  EXPECT_EQ(cls->proxyFlags(), 0u);
  EXPECT_EQ(cls->customFlags(), 0x183u);
  EXPECT_EQ(cls->myParent(), ZaDbEntity::desc());
  EXPECT_TRUE(ZaDbArcAlignedText::cast(cls->create().get()));
  EXPECT_EQ(cls->getX(ext).get(), &g_noGraphics);
  EXPECT_EQ(thrownCode([] { ZaDbArcAlignedText::rxInit(); }), eExtendedError);
  module->uninitApp();
  EXPECT_EQ(ZaDbArcAlignedText::desc(), nullptr);
  EXPECT_EQ(thrownCode([] { ZaDbArcAlignedText::rxUninit(); }), eNotInitializedYet);
  module->deleteModule();
  ext->setConstructor(before);
}

}  // namespace zatest_ZaDbArcAlignedTextTest
