// Reactive text: defaults and setters, its DWG and DXF records (long
// contents in pieces, the normal only when needed, the style by name with
// recover), style by name, transformation, older saves, its contents from
// files and expressions with the reference and image lists, drawing,
// explode, its module and whole-drawing round trips.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "arctext/ArcTextTestSupport.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"
#include "database/images/ZaDbRasterImageDef.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/root/ZaAuditInfo.h"
#include "database/symtab/ZaDbTextStyleTableRecord.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "database/testsupport/GiDrawRecorder.h"
#include "database/testsupport/ZaDbTestFilers.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "entities/rtext/RText.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_RTextTest {

struct RTextRuntime : ArcTextRuntime {
  ScopedRxClass<RText> rtext;
  ScopedRxClass<ZaDbRasterImageDef> imageDef;
};

/// A host whose file search finds only the files it is given.
class FileHost : public ZaDbHostAppServices {
 public:
  std::map<std::wstring, std::wstring> files;
  ZaString findFile(const ZaString& name, ZaRxObject*, FindFileHint) override {
    auto it = files.find(name.c_str());
    return it == files.end() ? ZaString() : ZaString(it->second.c_str());
  }
};

struct RTextDrawing {
  RTextRuntime rt;
  ZaStaticRxObject<FileHost> host;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  RTextDrawing() {
    db->initialize();
    ZaDbDatabaseImpl::getImpl(db.get())->setAppServices(&host);
  }
  ZaDbObjectId add(ZaDbEntity* e) {
    ZaSmartPtr<ZaDbBlockTableRecord> space =
        ZaDbBlockTableRecord::cast(db->modelSpaceId().safeOpenObject(ZaDb::kForWrite).get());
    return space->appendZaDbEntity(e);
  }
  /// A file of `bytes` found as `name`.
  void file(const wchar_t* name, const std::string& bytes) {
    // The process id keeps the files of test shards running side by side apart.
    const std::string path = testing::TempDir() + "zatest_rtext_" + std::to_string(::getpid()) + "_" +
                             std::to_string(host.files.size()) + ".txt";
    std::ofstream(path, std::ios::binary) << bytes;
    host.files[name] = ZaString(path.c_str()).c_str();
  }
  ZaDbObjectId style(const wchar_t* name, bool shapeFile, double priorSize = 2.5) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getTextStyleTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbTextStyleTableRecord> rec(new ZaDbTextStyleTableRecord, kZaRxObjAttach);
    rec->setName(name);
    rec->setFileName(L"romans.shx");
    rec->setPriorSize(priorSize);
    rec->setIsShapeFile(shapeFile);
    const ZaDbObjectId id = table->add(rec.get());
    rec.release();
    // A new record takes TEXTSIZE when it closes.
    ZaDbTextStyleTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get())->setPriorSize(priorSize);
    return id;
  }
  void xref(const wchar_t* name, const wchar_t* path) {
    ZaSmartPtr<ZaDbSymbolTable> table =
        ZaDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbBlockTableRecord> rec(new ZaDbBlockTableRecord, kZaRxObjAttach);
    rec->setName(name);
    table->add(rec.get());
    rec->setPathName(path);
    rec->blockImpl()->setXRef(true);
  }
  void image(const wchar_t* key, const wchar_t* source) {
    ZaSmartPtr<ZaDbDictionary> named =
        ZaDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
    ZaSmartPtr<ZaDbDictionary> images = ZaDbDictionary::cast(named->getAt(L"ACAD_IMAGE_DICT", ZaDb::kForWrite).get());
    if (!images) {
      images = ZaSmartPtr<ZaDbDictionary>(new ZaDbDictionary, kZaRxObjAttach);
      db->addZaDbObject(images.get());
      named->setAt(L"ACAD_IMAGE_DICT", images.get());
    }
    ZaSmartPtr<ZaDbRasterImageDef> def(new ZaDbRasterImageDef, kZaRxObjAttach);
    def->setSourceFileName(source);
    db->addZaDbObject(def.get());
    images->setAt(key, def.get());
  }
  /// The drawing of the cases of the contents: two references and two
  /// image files.
  void listsDrawing() {
    xref(L"A", L"C:\\d\\a.dwg");
    xref(L"B", L"/x/b.dwg");
    image(L"i1", L"p\\i1.png");
    image(L"i2", L"q/i2.jpg");
  }
};

ZaSmartPtr<RText> makeRText(const wchar_t* contents, std::int16_t flags = 0) {
  ZaSmartPtr<RText> t(new RText, kZaRxObjAttach);
  t->setStringContents(contents);
  t->setToExpression(flags & 1);
  t->enableMTextSequences(flags & 2);
  return t;
}

std::string narrow(const ZaString& s) {
  std::string out;
  for (const wchar_t* p = s.c_str(); *p; ++p) out += *p < 128 ? char(*p) : '?';
  return out;
}

// Catches defaults away from the format's, a style that a drawing's
// entity does not resolve to the standard one, and flags that clear each
// other or the bits they do not own.
TEST(RText, DefaultsAndSetters) {
  RTextDrawing d;
  ZaSmartPtr<RText> t(new RText, kZaRxObjAttach);
  EXPECT_EQ(t->getHeight(), 0.2);
  EXPECT_EQ(t->getRotAngle(), 0.0);
  EXPECT_EQ(t->normal(), ZaGeVector3d(0, 0, 1));
  EXPECT_EQ(t->getPoint(), ZaGePoint3d(0, 0, 0));
  EXPECT_EQ(t->rtextImpl()->m_flags, 0);
  EXPECT_TRUE(t->getStringContents().isEmpty());
  EXPECT_TRUE(t->textStyleId().isNull());
  d.add(t.get());
  EXPECT_EQ(t->textStyleId(), d.db->getTextStyleStandardId());
  EXPECT_EQ(t->textStyleName(), ZaString(L"Standard"));
  t->rtextImpl()->m_flags = 0x40;
  t->setToExpression(true);
  t->enableMTextSequences(true);
  EXPECT_EQ(t->rtextImpl()->m_flags, 0x43);
  t->setToExpression(false);
  EXPECT_FALSE(t->isStringExpression());
  EXPECT_TRUE(t->enabledMTextSequences());
  EXPECT_EQ(t->rtextImpl()->m_flags, 0x42);
  t->setNormal(ZaGeVector3d(0, 0, 3));
  EXPECT_EQ(t->normal(), ZaGeVector3d(0, 0, 3));  // as given
}

// Catches a style by name that keeps a shape file or an unknown name, or
// that works outside a drawing.
TEST(RText, TextStyleByName) {
  RTextDrawing d;
  const ZaDbObjectId plain = d.style(L"Plain", false), shape = d.style(L"Shapes", true);
  ZaSmartPtr<RText> loose = makeRText(L"x");
  EXPECT_EQ(thrownCode([&] { loose->setTextStyle(ZaString(L"Plain")); }), eNoDatabase);
  loose->setTextStyle(plain);  // takes the style's drawing
  EXPECT_EQ(loose->database(), d.db.get());
  struct Case {
    const wchar_t* name;
    ZaDbObjectId expected;
  } cases[] = {{L"Plain", plain}, {L"Shapes", ZaDbObjectId()}, {L"Nope", ZaDbObjectId()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.name));
    ZaSmartPtr<RText> t = makeRText(L"x");
    d.add(t.get());
    t->setTextStyle(ZaString(c.name));
    EXPECT_EQ(t->rtextImpl()->m_textStyle, c.expected);
  }
  (void)shape;
}

ZaSmartPtr<RText> dwgCopy(RText& t, TestController& ctrl, std::size_t* left) {
  TestDwgFiler out, in;
  out.ctrl = in.ctrl = &ctrl;
  EXPECT_EQ(t.dwgOutFields(&out), eOk);
  in.bytes = out.bytes;
  ZaSmartPtr<RText> back(new RText, kZaRxObjAttach);
  EXPECT_EQ(back->dwgInFields(&in), eOk);
  *left = in.bytesLeft();
  return back;
}

std::string fields(const RText& t) {
  char buf[512];
  const ZaGePoint3d p = t.getPoint();
  const ZaGeVector3d n = t.normal();
  std::snprintf(buf, sizeof buf, "p=(%.9g,%.9g,%.9g) n=(%.9g,%.9g,%.9g) r=%.9g h=%.9g f=%d c=%s", p.x, p.y, p.z, n.x,
                n.y, n.z, t.getRotAngle(), t.getHeight(), int(t.rtextImpl()->m_flags),
                narrow(t.getStringContents()).c_str());
  return buf;
}

ZaSmartPtr<RText> sample(RTextDrawing& d, const ZaDbObjectId& style) {
  ZaSmartPtr<RText> t = makeRText(L"$(getvar,dwgname) \\P x", 3);
  t->setPoint(ZaGePoint3d(1, 2, 3));
  t->setNormal(ZaGeVector3d(0, 0.6, 0.8));
  t->setRotAngle(0.5);
  t->setHeight(1.25);
  t->rtextImpl()->m_flags |= 0x100;  // kept as it is
  d.add(t.get());
  t->setTextStyle(style);
  return t;
}

// Catches a DWG record whose fields come back in another order or length,
// and a null style written as null.
TEST(RText, DwgRecord) {
  RTextDrawing d;
  TestController ctrl;
  ctrl.db = d.db.get();
  const ZaDbObjectId plain = d.style(L"Plain", false);
  ZaSmartPtr<RText> t = sample(d, plain);
  std::size_t left = 1;
  ZaSmartPtr<RText> back = dwgCopy(*t, ctrl, &left);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(fields(*back), fields(*t));
  EXPECT_EQ(back->rtextImpl()->m_textStyle, plain);
  ZaSmartPtr<RText> unset = makeRText(L"y");
  d.add(unset.get());
  ZaSmartPtr<RText> unsetBack = dwgCopy(*unset, ctrl, &left);
  EXPECT_EQ(unsetBack->rtextImpl()->m_textStyle, d.db->getTextStyleStandardId());
}

std::vector<std::pair<int, int>> contentGroups(const TestDxfFiler& dxf) {
  std::vector<std::pair<int, int>> out;
  for (const auto& rb : dxf.items)
    if (rb->restype() == 1 || rb->restype() == 3) out.push_back({rb->restype(), rb->getString().getLength()});
  return out;
}

// Catches contents cut at another length, the last piece of a multiple of
// 250 written again under group 1, the normal written when it is the
// default to a file (or left out of an entity get), and pieces lost by the
// reader.
TEST(RText, DxfRecord) {
  RTextDrawing d;
  TestController ctrl;
  ctrl.db = d.db.get();
  struct Case {
    int length;
    std::vector<std::pair<int, int>> groups;
  } cases[] = {{249, {{1, 249}}}, {250, {{3, 250}}}, {251, {{3, 250}, {1, 1}}}, {500, {{3, 250}, {3, 250}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::wstring text;
    for (int i = 0; i < c.length; ++i) text += wchar_t(L'a' + i % 26);
    ZaSmartPtr<RText> t = makeRText(text.c_str());
    d.add(t.get());
    TestDxfFiler dxf;
    dxf.ctrl = &ctrl;
    ASSERT_EQ(t->dxfOutFields(&dxf), eOk);
    EXPECT_EQ(contentGroups(dxf), c.groups);
    ZaSmartPtr<RText> back(new RText, kZaRxObjAttach);
    d.add(back.get());
    ASSERT_EQ(back->dxfInFields(&dxf), eOk);
    EXPECT_EQ(back->getStringContents(), ZaString(text.c_str()));
  }
  struct NormalCase {
    ZaGeVector3d normal;
    ZaDb::FilerType type;
    bool written;
  } normals[] = {{ZaGeVector3d(0, 0, 1), ZaDb::kFileFiler, false},
                 {ZaGeVector3d(0, 0, -1), ZaDb::kFileFiler, true},
                 {ZaGeVector3d(0, 0, 1), ZaDb::kBagFiler, true}};
  for (const NormalCase& c : normals) {
    SCOPED_TRACE(int(c.type));
    ZaSmartPtr<RText> t = makeRText(L"n");
    t->setNormal(c.normal);
    d.add(t.get());
    TestDxfFiler dxf;
    dxf.ctrl = &ctrl;
    dxf.type = c.type;
    ASSERT_EQ(t->dxfOutFields(&dxf), eOk);
    bool has210 = false;
    for (const auto& rb : dxf.items) has210 |= rb->restype() == 210;
    EXPECT_EQ(has210, c.written);
  }
  // Every field back through the record, the style by its name.
  const ZaDbObjectId plain = d.style(L"Plain", false);
  ZaSmartPtr<RText> t = sample(d, plain);
  TestDxfFiler dxf;
  dxf.ctrl = &ctrl;
  ASSERT_EQ(t->dxfOutFields(&dxf), eOk);
  ZaSmartPtr<RText> back(new RText, kZaRxObjAttach);
  d.add(back.get());
  ASSERT_EQ(back->dxfInFields(&dxf), eOk);
  EXPECT_EQ(fields(*back), fields(*t));
  EXPECT_EQ(back->rtextImpl()->m_textStyle, plain);
}

class RecordingAudit : public ZaAuditInfo {
 public:
  std::vector<std::string> lines;
  void printError(const ZaRxObject*, const ZaString& value, const ZaString& validation,
                  const ZaString& defaultValue) override {
    lines.push_back(narrow(value) + "|" + narrow(validation) + "|" + narrow(defaultValue));
  }
};

// Catches an unknown style name that is not reported in recover, reported
// with other texts or counts, or that changes the style outside recover.
TEST(RText, DxfUnknownStyleName) {
  RTextDrawing d;
  const ZaDbObjectId plain = d.style(L"Plain", false);
  for (bool recover : {false, true}) {
    SCOPED_TRACE(recover);
    RecordingAudit audit;
    TestController ctrl;
    ctrl.db = d.db.get();
    if (recover) ctrl.audit = &audit;
    TestDxfFiler dxf;
    dxf.ctrl = &ctrl;
    dxf.add(100).setString(L"RText");
    dxf.add(7).setString(L"Missing");
    ZaSmartPtr<RText> t = makeRText(L"x");
    d.add(t.get());
    t->setTextStyle(plain);
    ASSERT_EQ(t->rtextImpl()->dxfInRecord(&dxf), eOk);
    EXPECT_EQ(t->rtextImpl()->m_textStyle, plain);
    if (!recover) {
      EXPECT_TRUE(audit.lines.empty());
      continue;
    }
    ASSERT_EQ(audit.lines.size(), 1u);
    EXPECT_EQ(audit.lines[0], "TextStyle (Missing)|Invalid|Plain");
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.numFixes(), 1);
  }
}

// Catches a transform that turns the text or scales its height by other
// than the largest axis scale, and a non-uniform copy that is made.
TEST(RText, TransformAndCopies) {
  RTextDrawing d;
  ZaSmartPtr<RText> t = makeRText(L"x");
  t->setRotAngle(0.5);
  t->setHeight(1.5);
  t->setPoint(ZaGePoint3d(1, 1, 0));
  ASSERT_EQ(t->transformBy(ZaGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_EQ(t->getHeight(), 3.0);
  EXPECT_EQ(t->getRotAngle(), 0.5);
  EXPECT_EQ(t->getPoint(), ZaGePoint3d(2, 2, 0));
  ZaSmartPtr<ZaDbEntity> copy;
  EXPECT_EQ(t->getTransformedCopy(ZaGeMatrix3d::scaling(ZaGeScale3d(2, 1, 1)), copy), eCannotScaleNonUniformly);
  EXPECT_FALSE(copy);
}

// Catches a missing file that fails instead of showing the error text, a
// zero byte that does not end the text, and an expression without macros
// that does not give the plain evaluation.
TEST(RText, ContentsOfFilesAndExpressions) {
  RTextDrawing d;
  d.file(L"empty.txt", "");
  d.file(L"zero.txt", std::string("ab\0cd", 5));
  d.file(L"plain.txt", "line one\r\nline two");
  struct Case {
    const wchar_t* contents;
    std::int16_t flags;
    const wchar_t* expected;
  } cases[] = {
      {L"missing.txt", 0, L"RTEXT: file open error"},
      {L"empty.txt", 0, L""},
      {L"zero.txt", 0, L"ab"},
      {L"plain.txt", 0, L"line one\r\nline two"},
      {L"$(+,1,2)", 1, L"3"},
      {L"$(strlen,abcd) items", 1, L"4 items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.contents));
    ZaSmartPtr<RText> t = makeRText(c.contents, c.flags);
    d.add(t.get());
    EXPECT_EQ(t->rtextImpl()->loadString(d.db.get()), ZaString(c.expected));
  }
  // A file entity outside a drawing has no host to find it with.
  EXPECT_EQ(makeRText(L"plain.txt")->rtextImpl()->loadString(nullptr), ZaString(L"RTEXT: file open error"));
}

// The cases of the reference and image lists, with the texts they give.
TEST(RText, ReferenceAndImageLists) {
  RTextDrawing d;
  try {
    d.listsDrawing();
  } catch (const ZaError& e) {
    FAIL() << narrow(e.description());
  }
  struct Case {
    const wchar_t* contents;
    std::int16_t flags;
    const wchar_t* expected;
  } cases[] = {
      {L"$(xrefs)", 1, L" C:\\d\\a.dwg\r /x/b.dwg"},
      {L"$(XrEfS)", 1, L" C:\\d\\a.dwg\r /x/b.dwg"},
      {L"$(XREFS,2)", 1, L" A\r B"},
      {L"$(XREFS,3)", 1, L" A [C:\\d\\a.dwg]\r B [/x/b.dwg]"},
      {L"$(XREFS,12)", 1, L" a\r b"},
      {L"$(XREFS,1,-,;)", 1, L"-C:\\d\\a.dwg;-/x/b.dwg"},
      {L"$(XREFS,1,-)", 1, L"-C:\\d\\a.dwg\r-/x/b.dwg"},
      {L"$(XREFS,,-)", 1, L" C:\\d\\a.dwg\r /x/b.dwg"},
      {L"$(IMAGES,8,-,;)", 1, L"-i1.png;-i2.jpg;"},
      {L"$(IMAGES)", 1, L" p\\i1.png\r q/i2.jpg\r"},
      {L"$(XREFS)", 3, L" C:\\\\d\\\\a.dwg\\P /x/b.dwg"},
      {L"<$(XREFS,2,,;", 1, L"< A\r B"},
      {L"[$(IMAGES,4,=)] and [$(XREFS,2,+,/)]", 1, L"[=p\\i1\r=q/i2\r] and [+A/+B]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.contents));
    ZaSmartPtr<RText> t = makeRText(c.contents, c.flags);
    d.add(t.get());
    try {
      EXPECT_EQ(narrow(t->rtextImpl()->loadString(d.db.get())), narrow(c.expected));
    } catch (const ZaError& e) {
      ADD_FAILURE() << narrow(e.description());
    }
  }
}

// Catches the missing-list answers not given, and the extension cut at
// the last dot of the file name only.
TEST(RText, ListsWithoutTheirSources) {
  RTextDrawing d;
  ZaSmartPtr<RText> t = makeRText(L"$(XREFS)|$(IMAGES)", 1);
  d.add(t.get());
  EXPECT_EQ(t->rtextImpl()->loadString(nullptr), ZaString(L"$(XREFS ?" L"?)|$(IMAGES ?" L"?)"));
  EXPECT_EQ(t->rtextImpl()->loadString(d.db.get()), ZaString(L"|$(IMAGES ?" L"?)"));
  // Something other than a dictionary under the image key: no list.
  ZaSmartPtr<ZaDbDictionary> named =
      ZaDbDictionary::cast(d.db->getNamedObjectsDictionaryId().safeOpenObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaDbRasterImageDef> stray(new ZaDbRasterImageDef, kZaRxObjAttach);
  d.db->addZaDbObject(stray.get());
  named->setAt(L"ACAD_IMAGE_DICT", stray.get());
  named.release();
  stray.release();
  EXPECT_EQ(t->rtextImpl()->loadString(d.db.get()), ZaString(L"|$(IMAGES ?" L"?)"));
  d.xref(L"V", L"c:\\v1.2\\pic");
  ZaSmartPtr<RText> cut = makeRText(L"$(XREFS,5)", 1);
  d.add(cut.get());
  EXPECT_EQ(cut->rtextImpl()->loadString(d.db.get()), ZaString(L" c:\\v1"));
  int flags = 0;
  ZaString prefix, separator;
  EXPECT_EQ(RTextImpl::splitParameters(L"%(XREFS,1,-,;)", flags, prefix, separator), 3);
  EXPECT_EQ(RTextImpl::splitParameters(L"%(XREFS,1,-)", flags, prefix, separator), 1);
  EXPECT_EQ(RTextImpl::splitParameters(L"%(XREFS,,-)", flags, prefix, separator), 0);
  EXPECT_EQ(flags, 1);
}

// Catches an MText explode that does not escape plain text (or escapes
// text with format sequences), and one without the entity's placement.
TEST(RText, ExplodeIntoOneMText) {
  RTextDrawing d;
  d.file(L"f.txt", "a\\b\r\nc{d}\re");
  struct Case {
    std::int16_t flags;
    const wchar_t* expected;
  } cases[] = {{0, L"a\\\\b\\Pc\\{d\\}\\Pe"}, {2, L"a\\b\r\nc{d}\re"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ZaSmartPtr<RText> t = makeRText(L"f.txt", c.flags);
    t->setPoint(ZaGePoint3d(3, 4, 0));
    t->setRotAngle(0.25);
    t->setHeight(2.0);
    d.add(t.get());
    ZaArray<ZaRxObjectPtr> pieces;
    ASSERT_EQ(t->explode(pieces), eOk);
    ASSERT_EQ(pieces.size(), 1u);
    ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(pieces[0].get());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->contents(), ZaString(c.expected));
    EXPECT_EQ(m->location(), ZaGePoint3d(3, 4, 0));
    EXPECT_NEAR(m->rotation(), 0.25, 1e-12);
    EXPECT_EQ(m->textHeight(), 2.0);
  }
  ZaSmartPtr<RText> flat = makeRText(L"f.txt");
  flat->setHeight(0.0);
  d.add(flat.get());
  ZaArray<ZaRxObjectPtr> none;
  EXPECT_EQ(thrownCode([&] { flat->explode(none); }), eInvalidInput);
  EXPECT_TRUE(none.isEmpty());
}

std::vector<std::string> textCalls(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find('"') != std::string::npos) out.push_back(l.substr(l.find('"'), l.rfind('"') - l.find('"') + 1));
  return out;
}

// Catches the text drawn from a stale layout (an expression) or laid out
// again without a change (a file), and the lines of a file not drawn.
TEST(RText, DrawsItsProducedText) {
  RTextDrawing d;
  ArcTextFonts fonts;
  ZaStaticRxObject<ZaGiContextForDbDatabase> context;
  context.setDatabase(d.db.get(), false);
  d.file(L"f.txt", "one\r\ntwo");
  ZaSmartPtr<RText> file = makeRText(L"f.txt");
  ZaSmartPtr<RText> expr = makeRText(L"$(XREFS,2,-)", 1);
  d.add(file.get());
  d.add(expr.get());
  auto draw = [&](RText& t) {
    GiDrawRecorder rec;
    rec.giContext = &context;
    rec.drawTop(&t);
    return textCalls(rec.geometryLines());
  };
  EXPECT_EQ(draw(*file), (std::vector<std::string>{"\"one\"", "\"two\""}));
  EXPECT_TRUE(draw(*expr).empty());
  d.xref(L"A", L"a.dwg");
  d.file(L"f.txt", "changed");
  EXPECT_EQ(draw(*expr), (std::vector<std::string>{"\"-A\""}));
  EXPECT_EQ(draw(*file), (std::vector<std::string>{"\"one\"", "\"two\""}));  // laid out once
  file->setHeight(0.5);
  EXPECT_EQ(draw(*file), (std::vector<std::string>{"\"changed\""}));
  // Height 0 (or within 1e-10 of it) takes the style's prior size.
  file->setTextStyle(d.style(L"Tall", false, 4.0));
  std::map<double, double> laid;
  for (double h : {4.0, 0.0, 1e-11, -0.5}) {
    file->setHeight(h);
    draw(*file);
    laid[h] = file->rtextImpl()->m_actualHeight;
  }
  EXPECT_GT(laid[4.0], 0.0);
  EXPECT_EQ(laid[0.0], laid[4.0]);
  EXPECT_EQ(laid[1e-11], laid[4.0]);
  EXPECT_NE(laid[-0.5], laid[4.0]);
  d.db = ZaSmartPtr<ZaDbDatabase>();
}

// Catches a text kept in files that cannot hold it, or broken up for
// files that can.
TEST(RText, OlderSavesTurnItIntoMText) {
  RTextDrawing d;
  ArcTextServices services;
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1013}) {
    ZaSmartPtr<RText> t = makeRText(L"$(+,2,2)", 1);
    const ZaDbObjectId id = d.add(t.get());
    t.release();
    {
      ZaSmartPtr<RText> w = RText::cast(id.safeOpenObject(ZaDb::kForWrite).get());
      ZaDbSystemInternals::getImpl(w.get())->decomposeForSave(w.get(), ZaDb::kDwg, version);
    }
    ZaSmartPtr<ZaDbObject> now = id.openObject(ZaDb::kForRead, true);
    ASSERT_TRUE(now.get());
    EXPECT_EQ(RText::cast(now.get()) != nullptr, version == ZaDb::kDHL_1014);
    if (version == ZaDb::kDHL_1013) {
      ZaSmartPtr<ZaDbMText> m = ZaDbMText::cast(now.get());
      ASSERT_TRUE(m) << (const char*)now->isA()->name();
      EXPECT_EQ(narrow(m->contents()), "4");
    }
  }
}

// Catches the class registered under other names, versions or flags, a
// second registration, the class left behind, and a module that the
// entities module does not load by its name.
TEST(RText, ModuleRegistersTheClass) {
  EntityFixture f;
  ASSERT_EQ(RText::desc(), nullptr);
  ZaRxModule* module = zarxCreateModuleObject_For_RTextModule(L"RText.qx");
  module->initApp();
  ZaRxClass* cls = RText::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), ZaString(L"RText"));
  EXPECT_EQ(cls->dxfName(), ZaString(L"RTEXT"));
  EXPECT_EQ(cls->appName().left(6), ZaString(L"RText|"));
  int maint = -1;
  EXPECT_EQ(cls->getClassVersion(&maint), 23);
  EXPECT_EQ(maint, 0);
  EXPECT_EQ(cls->proxyFlags(), 0u);
  EXPECT_EQ(cls->customFlags(), 0x183u);
  EXPECT_EQ(cls->myParent(), ZaDbEntity::desc());
  EXPECT_TRUE(RText::cast(cls->create().get()));
  EXPECT_EQ(thrownCode([] { RText::rxInit(); }), eExtendedError);
  module->uninitApp();
  EXPECT_EQ(RText::desc(), nullptr);
  EXPECT_EQ(thrownCode([] { RText::rxUninit(); }), eNotInitializedYet);
  module->deleteModule();

  ASSERT_NE(zarxLoadModuleInternal(L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule), nullptr);
  EXPECT_TRUE(zarxAppIsLoaded(L"RText.qx"));
  EXPECT_NE(RText::desc(), nullptr);
  EXPECT_EQ(zarxDynamicLinker()->getModule(L"RText.qx")->numRefs(), 2);  // the entities module's and this one's
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"KV_DbEntities.qx"));
  EXPECT_TRUE(zarxDynamicLinker()->unloadModule(L"RText.qx"));
  EXPECT_EQ(RText::desc(), nullptr);
}

std::string dxfBytes(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

// Catches the class missing from the written class list, a record whose
// length differs from what the reader takes, and fields or the style name
// not kept, through DWG and DXF files of every version from R14 on.
TEST(RText, FileRoundTrips) {
  RTextDrawing d;
  const ZaDbObjectId plain = d.style(L"Plain", false);
  ZaSmartPtr<RText> t = sample(d, plain);
  const ZaDbHandle handle = t->objectId().getHandle();
  const std::string expected = fields(*t);
  t.release();
  auto check = [&](ZaDbDatabase* db) {
    ZaSmartPtr<ZaDbObject> o = db->getZaDbObjectId(handle).safeOpenObject(ZaDb::kForRead);
    ZaSmartPtr<RText> back = RText::cast(o.get());
    ASSERT_TRUE(back.get()) << (const char*)o->isA()->name();
    EXPECT_EQ(fields(*back), expected);
    EXPECT_EQ(narrow(back->textStyleName().makeUpper()), "PLAIN");  // R14 files keep names in capitals
  };
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1014, ZaDb::kDHL_1015, ZaDb::kDHL_1800, ZaDb::kDHL_1021,
                                   ZaDb::kDHL_1024, ZaDb::kDHL_1027, ZaDb::kDHL_1032}) {
    SCOPED_TRACE(int(version));
    std::vector<std::uint8_t> out;
    zadwgSaveAs(d.db.get(), version, out, nullptr, 7);
    DwgDrawing again(std::string(out.begin(), out.end()));
    check(again.db.get());
    const std::string bytes = dxfBytes(d.db.get(), version);
    EXPECT_NE(bytes.find("RTEXT"), std::string::npos);
    ZaSmartPtr<ZaDbDatabase> dxf = ZaDbDatabase::createObject();
    readDrawing(dxf.get(), bytes);
    check(dxf.get());
  }
}

}  // namespace zatest_RTextTest
