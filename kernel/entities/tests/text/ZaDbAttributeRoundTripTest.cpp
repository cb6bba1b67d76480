// Attributes across file versions: the lock-position data of R2004 and
// older files, and a multiline attribute split into single-line lines for
// an older file and rebuilt when that file is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntCurveTestSupport.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaHandleTree.h"
#include "entities/fields/ZaDbField.h"
#include "entities/text/ZaDbAttribute.h"
#include "entities/text/ZaDbAttributeDefinition.h"
#include "entities/text/ZaDbMText.h"

namespace zatest_ZaDbAttributeRoundTripTest {
struct RoundTripFixture : CurveFixture {
  ScopedRxClass<ZaDbText> text;
  ScopedRxClass<ZaDbAttribute> attribute;
  ScopedRxClass<ZaDbAttributeDefinition> definition;
  ScopedRxClass<ZaDbMText> mtext;
  ScopedRxClass<ZaDbDictionary> dictionary;
  ScopedRxClass<ZaDbXrecord> xrecord;
  ZaDbObjectId refId;
  RoundTripFixture() {
    ZaSmartPtr<ZaDbBlockReference> ref = makeEnt<ZaDbBlockReference>();
    ref->setBlockTableRecord(db->addBlock(L"B"));
    refId = db->append(db->modelSpaceId(), ref.detach());
  }
  /// An attribute of the block reference; multiline with `contents`.
  ZaDbObjectId addAttribute(const wchar_t* tag, const wchar_t* contents, bool multiline, bool locked) {
    auto a = makeEnt<ZaDbAttribute>();
    a->setTag(tag);
    a->setHeight(1);
    a->setTextString(L"x");
    a->setLockPositionInBlock(locked);
    if (multiline) {
      a->convertIntoMTextAttribute(true);
      ZaSmartPtr<ZaDbMText> m = a->getMTextAttribute();
      m->setContents(contents);
      m->setWidth(0);
    }
    const ZaDbObjectId id = write<ZaDbBlockReference>(refId)->appendAttribute(a.get());
    return id;
  }
  void decompose(const ZaDbObjectId& id, ZaDb::DwgVersion version) {
    ZaSmartPtr<ZaDbAttribute> a = write<ZaDbAttribute>(id);
    ZaDbAttributeImpl::getImpl(a.get())->decomposeForSave(a.get(), ZaDb::kDwg, version);
  }
  void compose(const ZaDbObjectId& id, ZaDb::DwgVersion version, ZaDb::SaveType type = ZaDb::kDwg) {
    ZaSmartPtr<ZaDbAttribute> a = write<ZaDbAttribute>(id);
    ZaDbAttributeImpl::getImpl(a.get())->composeForLoad(a.get(), type, version);
  }
  /// The attributes of the reference, in order.
  std::vector<ZaDbObjectId> attributes() {
    std::vector<ZaDbObjectId> out;
    ZaSmartPtr<ZaDbBlockReference> ref = read<ZaDbBlockReference>(refId);
    for (auto it = ref->attributeIterator(); !it->done(); it->step())
      if (!it->objectId().isErased()) out.push_back(it->objectId());
    return out;
  }
};

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

/// The 1070 values of the lock-position application, empty without it.
std::vector<int> lockData(const ZaDbObject* object) {
  std::vector<int> out;
  ZaSmartPtr<ZaResBuf> rb = object->xData(L"AcDbAttr");
  for (rb = rb ? rb->next() : rb; rb; rb = rb->next())
    if (rb->restype() == 1070) out.push_back(rb->getInt16());
  return out;
}

// Catches the flag lost on R2004 and older files, written for newer ones,
// or its data left behind after the load.
TEST(ZaDbAttributeRoundTrip, LockPositionTravelsInExtendedData) {
  struct Row {
    ZaDb::DwgVersion version;
    bool locked;
    std::vector<int> data;
  } rows[] = {{ZaDb::kDHL_1800, true, {0, 1}},
              {ZaDb::kDHL_1015, true, {0, 1}},
              {ZaDb::kDHL_2100a, true, {}},
              {ZaDb::kDHL_1800, false, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.version));
    RoundTripFixture f;
    const ZaDbObjectId id = f.addAttribute(L"T", nullptr, false, row.locked);
    f.decompose(id, row.version);
    EXPECT_EQ(lockData(f.read<ZaDbAttribute>(id).get()), row.data);
    // The file then reads without the flag in the record itself.
    f.write<ZaDbAttribute>(id)->setLockPositionInBlock(false);
    f.compose(id, row.version);
    ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
    EXPECT_EQ(a->lockPositionInBlock(), !row.data.empty());
    EXPECT_TRUE(lockData(a.get()).empty());
  }
}

// Catches a multiline attribute that is not split into numbered line
// objects for an older file, or that does not come back whole (tag, text,
// one attribute) when that file is loaded.
TEST(ZaDbAttributeRoundTrip, MultilineAttributeSplitAndRebuilt) {
  struct Row {
    const wchar_t* contents;
    std::vector<std::string> lines;
  } rows[] = {
      {L"one\\Ptwo\\Pthree", {"one", "two", "three"}},
      {L"one\\Ptwo\\P", {"one", "two"}},  // no empty line after the last break
      {L"single", {"single"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(narrow(row.contents));
    RoundTripFixture f;
    const ZaDbObjectId id = f.addAttribute(L"NAME", row.contents, true, false);
    const ZaString before = f.read<ZaDbAttribute>(id)->getMTextAttribute()->contents();
    f.decompose(id, ZaDb::kDHL_1027);
    const std::vector<ZaDbObjectId> lines = f.attributes();
    ASSERT_EQ(lines.size(), row.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ZaSmartPtr<ZaDbAttribute> line = f.read<ZaDbAttribute>(lines[i]);
      char tag[32];
      std::snprintf(tag, sizeof tag, "NAME_%03d", int(i + 1));
      EXPECT_EQ(narrow(line->tag()), tag);
      EXPECT_EQ(narrow(line->textString()), row.lines[i]);
      EXPECT_FALSE(line->isMTextAttribute());
      EXPECT_EQ(line->lockPositionInBlock(), i > 0);
    }
    ZaSmartPtr<ZaDbDictionary> ext =
        ZaDbDictionary::cast(f.read<ZaDbAttribute>(id)->extensionDictionary().openObject(ZaDb::kForRead).get());
    ASSERT_TRUE(ext);
    EXPECT_TRUE(ext->has(L"ACAD_MLATT"));
    f.compose(id, ZaDb::kDHL_1027);
    EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
    ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
    EXPECT_EQ(narrow(a->tag()), "NAME");
    ASSERT_TRUE(a->isMTextAttribute());
    EXPECT_EQ(narrow(a->getMTextAttribute()->contents()), narrow(before));
    EXPECT_TRUE(a->extensionDictionary().isNull());
  }
}

/// The chain of the xrecord `key` in the extension dictionary of `object`
/// as "code:value" items (reals with one decimal, ids as "id").
std::vector<std::string> recordItems(const ZaDbObject* object, const wchar_t* key) {
  std::vector<std::string> out;
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(object->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> x = ext ? ZaDbXrecord::cast(ext->getAt(key).openObject().get()) : ZaSmartPtr<ZaDbXrecord>();
  if (!x) return out;
  for (ZaSmartPtr<ZaResBuf> rb = x->rbChain(object->database()); rb; rb = rb->next()) {
    const int c = rb->restype();
    std::string v;
    if (c == 70) v = std::to_string(rb->getInt16());
    else if (c == 40 || c == 140) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", rb->getDouble());
      v = buf;
    } else if (c == 340) v = "id";
    else if (c == 1 || c == 2 || c == 102) v = narrow(rb->getString());
    else continue;  // the embedded MText's own groups follow
    out.push_back(std::to_string(c) + ":" + v);
    if (c == 1) break;
  }
  return out;
}

// Catches a multiline definition split into the block reference's list
// (it belongs to its block definition), a record of the wrong kind (4) or
// line count, and the definition not rebuilt from its lines.
TEST(ZaDbAttributeRoundTrip, MultilineDefinitionSplitInItsBlock) {
  RoundTripFixture f;
  const ZaDbObjectId blockId = f.db->addBlock(L"D");
  auto def = makeEnt<ZaDbAttributeDefinition>();
  def->setTag(L"NAME");
  def->setHeight(1);
  def->setTextString(L"x");
  def->convertIntoMTextAttributeDefinition(true);
  def->getMTextAttributeDefinition()->setContents(L"one\\Ptwo\\Pthree");
  def->getMTextAttributeDefinition()->setWidth(0);
  const ZaDbObjectId id = f.db->append(blockId, def.detach());
  auto definitions = [&] {
    std::vector<std::pair<std::string, std::string>> out;
    ZaSmartPtr<ZaDbBlockTableRecord> block = f.read<ZaDbBlockTableRecord>(blockId);
    for (auto it = block->newIterator(); !it->done(); it->step())
      if (ZaSmartPtr<ZaDbAttributeDefinition> d = ZaDbAttributeDefinition::cast(it->objectId().openObject().get()))
        out.emplace_back(narrow(d->tag()), narrow(d->textString()));
    return out;
  };
  {
    ZaSmartPtr<ZaDbAttributeDefinition> d = f.write<ZaDbAttributeDefinition>(id);
    ZaDbAttributeImpl::getImpl(d.get())->decomposeForSave(d.get(), ZaDb::kDwg, ZaDb::kDHL_1027);
  }
  using Lines = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(definitions(), (Lines{{"NAME_001", "one"}, {"NAME_002", "two"}, {"NAME_003", "three"}}));
  ZaSmartPtr<ZaDbAttributeDefinition> d = f.read<ZaDbAttributeDefinition>(id);
  EXPECT_EQ(recordItems(d.get(), L"ACAD_MLATT"), (std::vector<std::string>{"70:4", "70:0", "70:2", "340:id", "340:id",
                                                                            "40:1.0", "2:NAME", "1:Embedded Object"}));
  EXPECT_EQ(recordItems(d.get(), L"ACAD_XREC_ROUNDTRIP"), (std::vector<std::string>{"102:ACAD_MATT_HEIGHT", "140:1.0"}));
  d.release();
  {
    ZaSmartPtr<ZaDbAttributeDefinition> w = f.write<ZaDbAttributeDefinition>(id);
    ZaDbAttributeImpl::getImpl(w.get())->composeForLoad(w.get(), ZaDb::kDwg, ZaDb::kDHL_1027);
  }
  ASSERT_EQ(definitions().size(), 1u);
  d = f.read<ZaDbAttributeDefinition>(id);
  EXPECT_EQ(narrow(d->tag()), "NAME");
  ASSERT_TRUE(d->isMTextAttributeDefinition());
  EXPECT_EQ(narrow(d->getMTextAttributeDefinition()->contents()), "one\\Ptwo\\Pthree");
  EXPECT_TRUE(d->extensionDictionary().isNull());
}

// Catches stacked fractions run into one line: the upper part, the lower
// part and the text after the lower part each begin a line; and the
// stacked text not given back on loading.
TEST(ZaDbAttributeRoundTrip, StackedFractionsGetLinesOfTheirOwn) {
  RoundTripFixture f;
  const ZaDbObjectId id = f.addAttribute(L"S", L"a\\S1/2;b", true, false);
  f.decompose(id, ZaDb::kDHL_1027);
  std::vector<std::string> lines;
  for (const ZaDbObjectId& line : f.attributes()) lines.push_back(narrow(f.read<ZaDbAttribute>(line)->textString()));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "1", "2", "b"}));
  f.compose(id, ZaDb::kDHL_1027);
  EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
  EXPECT_EQ(narrow(f.read<ZaDbAttribute>(id)->getMTextAttribute()->contents()), "a\\S1/2;b");
}

// Catches an empty multiline attribute that writes further lines, or whose
// MText is not put where its single-line text stands on loading (the
// position, the alignment point when justified).
TEST(ZaDbAttributeRoundTrip, EmptyMultilineAttribute) {
  for (const bool justified : {false, true}) {
    SCOPED_TRACE(justified);
    RoundTripFixture f;
    const ZaDbObjectId id = f.addAttribute(L"E", L"", true, false);
    f.decompose(id, ZaDb::kDHL_1027);
    EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
    {
      ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
      const std::vector<std::string> rec = recordItems(a.get(), L"ACAD_MLATT");
      ASSERT_GE(rec.size(), 3u);
      EXPECT_EQ(rec[2], "70:0");
    }
    {
      // The file's single-line text.
      ZaSmartPtr<ZaDbAttribute> a = f.write<ZaDbAttribute>(id);
      a->setPosition(ZaGePoint3d(3, 4, 0));
      if (justified) {
        a->setHorizontalMode(ZaDb::kTextCenter);
        a->setAlignmentPoint(ZaGePoint3d(7, 8, 0));
      }
    }
    f.compose(id, ZaDb::kDHL_1027);
    ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
    ASSERT_TRUE(a->isMTextAttribute());
    const ZaGePoint3d at = a->getMTextAttribute()->location();
    EXPECT_NEAR(at.x, justified ? 7.0 : 3.0, 1e-9);
    EXPECT_NEAR(at.y, justified ? 8.0 : 4.0, 1e-9);
  }
}

struct FieldFixture : RoundTripFixture {
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  /// The field under `key` in the field dictionary of `id`, null without.
  ZaDbFieldPtr fieldAt(const ZaDbObjectId& id, const wchar_t* key) {
    ZaSmartPtr<ZaDbDictionary> fields = read<ZaDbAttribute>(id)->getFieldDictionary(ZaDb::kForRead);
    const ZaDbObjectId at = fields ? fields->getAt(key) : ZaDbObjectId();
    return at.isNull() ? ZaDbFieldPtr() : ZaDbField::cast(at.openObject().get());
  }
  /// The fields of the drawing that are not erased.
  int liveFields() {
    int n = 0;
    for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db.get())->handleTree()); !it.done(); it.step()) {
      ZaDbObjectId id(it.getCurrentObjectId());
      ZaSmartPtr<ZaDbObject> object;
      if (id.openObject(object, ZaDb::kForRead, false) == eOk && ZaDbField::cast(object.get())) ++n;
    }
    return n;
  }
};

// Catches the field of a multiline attribute lost in an older file: on the
// save it is set aside under "MATT_ATTR_FIELDS" evaluating nothing, and
// each line that shows a child gets a field of its own with a copy of that
// child, its placeholder renumbered from 0. On loading the field set aside
// comes back under "TEXT" while the lines still read as it does; a line
// changed in the older file gives a field built from the lines' fields;
// no field of the lines is left behind in the drawing.
TEST(ZaDbAttributeRoundTrip, FieldsGoWithTheirLines) {
  const struct {
    const wchar_t* secondLine;  // the second line's field as the file has it
    const char* back;
  } rows[] = {{nullptr, "one %<\\_FldIdx 0>%\\Ptwo %<\\_FldIdx 1>%"},
              {L"deux %<\\_FldIdx 0>%", "one %<\\_FldIdx 0>%\\Pdeux %<\\_FldIdx 1>%"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.back);
    FieldFixture f;
    const ZaDbObjectId id = f.addAttribute(L"F", L"one %<\\AcVar Date>%\\Ptwo %<\\AcVar Time>%", true, false);
    {
      ZaDbFieldPtr field(new ZaDbField, kZaRxObjAttach);
      ASSERT_TRUE(fieldCreator(L"one %<\\AcVar Date>%\\Ptwo %<\\AcVar Time>%", f.db.get(), field));
      f.write<ZaDbAttribute>(id)->setField(L"TEXT", field.get());
    }
    f.decompose(id, ZaDb::kDHL_1027);
    ZaDbFieldPtr aside = f.fieldAt(id, L"MATT_ATTR_FIELDS");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->evaluationOption(), 0);
    ASSERT_EQ(aside->childCount(), 2);
    EXPECT_EQ(aside->getChild(1, ZaDb::kForRead)->evaluationOption(), 0);
    aside.release();
    const std::vector<ZaDbObjectId> lines = f.attributes();
    ASSERT_EQ(lines.size(), 2u);
    const struct {
      const char* code;
      const char* child;
    } expected[] = {{"one %<\\_FldIdx 0>%", "\\AcVar Date"}, {"two %<\\_FldIdx 0>%", "\\AcVar Time"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      ZaDbFieldPtr own = f.fieldAt(lines[i], L"TEXT");
      ASSERT_TRUE(own);
      EXPECT_EQ(own->evaluationOption(), 63);
      EXPECT_EQ(narrow(own->fieldImpl()->fieldCode), expected[i].code);
      ASSERT_EQ(own->childCount(), 1);
      EXPECT_EQ(narrow(own->getChild(0, ZaDb::kForRead)->fieldImpl()->fieldCode), expected[i].child);
    }
    if (row.secondLine) {
      ZaSmartPtr<ZaDbAttribute> line = f.write<ZaDbAttribute>(lines[1]);
      ZaDbField::cast(line->getField(L"TEXT", ZaDb::kForWrite).get())->fieldImpl()->fieldCode = row.secondLine;
    }
    f.compose(id, ZaDb::kDHL_1027);
    EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
    ZaDbFieldPtr back = f.fieldAt(id, L"TEXT");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->childCount(), 2);
    EXPECT_EQ(narrow(back->fieldImpl()->fieldCode), row.back);
    EXPECT_FALSE(f.fieldAt(id, L"MATT_ATTR_FIELDS"));
    // The lines' fields go with the lines: the field and its two children.
    EXPECT_EQ(f.liveFields(), 3);
  }
}

/// Replaces item `index` of the xrecord `key` of `id` by `value` (a 16-bit
/// integer or a real, as the item is).
void patchRecord(RoundTripFixture& f, const ZaDbObjectId& id, const wchar_t* key, int index, double value) {
  ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
  ZaSmartPtr<ZaDbDictionary> ext = ZaDbDictionary::cast(a->extensionDictionary().openObject().get());
  ZaSmartPtr<ZaDbXrecord> x = ZaDbXrecord::cast(ext->getAt(key).openObject(ZaDb::kForWrite).get());
  ZaSmartPtr<ZaResBuf> chain = x->rbChain(f.db.get());
  ZaSmartPtr<ZaResBuf> rb = chain;
  for (int i = 0; i < index; ++i) rb = rb->next();
  if (rb->restype() == 70) rb->setInt16(std::int16_t(value));
  else rb->setDouble(value);
  x->setFromRbChain(chain.get());
}

// Catches the records read otherwise than the format says: a DWG file's
// MText height is the saved one (record 3), a DXF file's the single-line
// text's when the two differ; a line count below the ids listed still
// takes every listed line.
TEST(ZaDbAttributeRoundTrip, LoadingReadsTheRecordsAsTheyStand) {
  const struct {
    ZaDb::SaveType type;
    double height;
  } rows[] = {{ZaDb::kDwg, 2.0}, {ZaDb::kDxf, 3.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.type));
    RoundTripFixture f;
    const ZaDbObjectId id = f.addAttribute(L"H", L"one\\Ptwo\\Pthree", true, false);
    f.decompose(id, ZaDb::kDHL_1027);
    patchRecord(f, id, L"ACAD_XREC_ROUNDTRIP", 1, 2.0);
    patchRecord(f, id, L"ACAD_MLATT", 2, 1);
    f.write<ZaDbAttribute>(id)->setHeight(3.0);
    f.compose(id, ZaDb::kDHL_1027, row.type);
    EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
    ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
    ASSERT_TRUE(a->isMTextAttribute());
    EXPECT_EQ(narrow(a->getMTextAttribute()->contents()), "one\\Ptwo\\Pthree");
    EXPECT_NEAR(a->getMTextAttribute()->textHeight(), row.height, 1e-9);
    EXPECT_NEAR(a->height(), row.height, 1e-9);
  }
}

// Catches an R2018 save that splits the attribute.
TEST(ZaDbAttributeRoundTrip, NewerFilesKeepTheMultilineAttribute) {
  RoundTripFixture f;
  const ZaDbObjectId id = f.addAttribute(L"NAME", L"a\\Pb", true, true);
  f.decompose(id, ZaDb::kDHL_1032);
  EXPECT_EQ(f.attributes(), std::vector<ZaDbObjectId>{id});
  ZaSmartPtr<ZaDbAttribute> a = f.read<ZaDbAttribute>(id);
  EXPECT_TRUE(a->isMTextAttribute());
  EXPECT_EQ(narrow(a->tag()), "NAME");
  EXPECT_TRUE(lockData(a.get()).empty());
}
}  // namespace zatest_ZaDbAttributeRoundTripTest
