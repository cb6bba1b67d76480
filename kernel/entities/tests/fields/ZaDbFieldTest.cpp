// The field object outside a drawing: options, data entries, codes with
// their flags, the parser's trees, evaluation without evaluators, and the
// DWG and DXF records.
#include <gtest/gtest.h>

#include "database/testsupport/ZaDbTestFilers.h"
#include <map>
#include <vector>

#include "database/root/ZaDbHyperlink.h"
#include "entities/fields/ZaDbField.h"
#include "entities/fields/ZaDuDavedoziverInterfacePE.h"
#include "entities/fields/ZaFdFieldEngine.h"
#include "runtime/testsupport/RxTestRuntime.h"

namespace zatest_ZaDbFieldTest {

std::string narrow(const ZaString& s) {
  std::string out;
  for (int i = 0; i < s.getLength(); ++i) out += char(s.getAt(i));
  return out;
}

// Member order matters: the runtime comes first and the classes register on top of it. The
// constructor body starts the engine once all of them exist, and the destructor body stops it
// before the first of them is torn down.
struct FieldFixture : ::testing::Test {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaResBuf> resBuf;
  ScopedRxClass<ZaDbField> field;
  ScopedRxClass<ZaValue> value;
  ScopedRxClass<ZaFieldValue> fieldValue;
  FieldFixture() { zadbInitFieldEngine(); }
  ~FieldFixture() override { zadbUninitFieldEngine(); }
  static ZaDbFieldPtr make() { return ZaDbFieldPtr(new ZaDbField, kZaRxObjAttach); }
};

TEST_F(FieldFixture, NewFieldAndOptions) {
  ZaDbFieldPtr f = make();
  // Later tests build on these numbers: a code adds bit 1 to the state and makes it 5, while an
  // evaluation clears bit 4. Status 1 is what a field has before anything tried to evaluate it.
  EXPECT_EQ(f->state(), 4);
  EXPECT_EQ(f->evaluationStatus(), 1);
  ZaFieldValue v;
  // The two forms differ when there is no value: the one with an output argument returns an error,
  // the one returning text gives an empty string.
  EXPECT_EQ(f->getValue(v), eNotApplicable);
  EXPECT_TRUE(f->getValue().isEmpty());
  // The options are six bits, so 63 sets them all and 64 is the first number out of range. The
  // refused filing option below must not disturb the 63 already stored.
  EXPECT_EQ(f->setEvaluationOption(64), eNotApplicable);
  EXPECT_EQ(f->setEvaluationOption(63), eOk);
  EXPECT_EQ(f->setFilingOption(2), eNotApplicable);
  EXPECT_EQ(f->evaluationOption(), 63);
}

TEST_F(FieldFixture, DataEntries) {
  ZaDbFieldPtr f = make();
  // Keys are case-sensitive and a repeated key overwrites: after these three calls X holds 2 and x
  // holds 3, which makes two entries, not three.
  f->setData(L"X", ZaFieldValue(1));
  f->setData(L"X", ZaFieldValue(2));
  f->setData(L"x", ZaFieldValue(3));
  EXPECT_EQ(int(f->getData(L"X")), 2);
  EXPECT_EQ(f->fieldImpl()->data.size(), 2u);
  // Setting an empty value removes the entry, so only x is left.
  f->setData(L"X", ZaFieldValue());
  EXPECT_EQ(f->fieldImpl()->data.size(), 1u);
  EXPECT_EQ(int(f->getData(L"x")), 3);
}

TEST_F(FieldFixture, EvaluationWithoutEvaluators) {
  ZaDbFieldPtr f = make();
  // No loader is registered, so setting the code already ends in status 4: the search for an
  // evaluator found none.
  f->setFieldCode(L"\\AcVar Date");
  EXPECT_EQ(f->state(), 5);
  EXPECT_EQ(f->evaluationStatus(), 4);
  f->fieldImpl()->valueText = L"stored";
  int found = 0, evaluated = 0;
  // Option 0: a plot evaluation passes it by.
  f->fieldImpl()->evalStatus = 1;
  // The status was put back to 1 by hand so that a skipped evaluation can be told from a failed
  // one, which would give 4. The field still counts as found.
  EXPECT_EQ(f->evaluate(4, nullptr, &found, &evaluated), eOk);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(f->evaluationStatus(), 1);
  f->setEvaluationOption(63);
  // With every option bit on, the field is tried and the search fails again. That is no error for
  // the caller: the result is eOk, evaluated stays 0, and the stored text survives.
  EXPECT_EQ(f->evaluate(255, nullptr, &found, &evaluated), eOk);
  EXPECT_EQ(f->evaluationStatus(), 4);
  EXPECT_EQ(evaluated, 0);
  EXPECT_EQ(narrow(f->getValue()), "stored");
  EXPECT_EQ(narrow(zadbGetFieldEngineValueByError(L"anything")), "####");
}

TEST_F(FieldFixture, CodesAndFlags) {
  ZaDbFieldPtr f = make();
  f->setFieldCode(L"\\AcVar Date \\f \"M/d/yyyy\"");
  // Setting the code also copies its \f clause, without the quotes, into the format of the value.
  EXPECT_EQ(narrow(f->fieldImpl()->value.getFormat()), "M/d/yyyy");
  EXPECT_EQ(narrow(f->getFormat()), "M/d/yyyy");
  f->setEvaluatorId(L"AcVar");
  // Stripping removes the \f clause in either case, but the leading \AcVar goes only while the
  // evaluator id names it. With the id emptied below, the prefix stays.
  EXPECT_EQ(narrow(f->getFieldCode(ZaDbField::kStripOptions)), "Date");
  f->setEvaluatorId(L"");
  EXPECT_EQ(narrow(f->getFieldCode(ZaDbField::kStripOptions)), "\\AcVar Date");
  ZaDbFieldPtr g = make();
  g->setFieldCode(L"\\AcVar Date");
  // Markers are added on request only: a code set without them gets them here, and one set with
  // them comes back bare under flag 0.
  EXPECT_EQ(narrow(g->getFieldCode(ZaDbField::kAddMarkers)), "%<\\AcVar Date>%");
  g->setFieldCode(L"%<\\AcVar Date>%");
  EXPECT_EQ(narrow(g->getFieldCode(0)), "\\AcVar Date");
  // The reference form shows the field's object id in place of its code. This field was never
  // added to a drawing, so the id is 0.
  EXPECT_EQ(narrow(g->getFieldCode(ZaDbField::kObjectReference)), "%<\\_FldId 0>%");
  // Nothing cached, nothing stored: the placeholder.
  EXPECT_EQ(narrow(g->getFieldCode(ZaDbField::kEvaluatedText)), "----");
}

TEST_F(FieldFixture, FormatClauseForms) {
  struct Row {
    const wchar_t* code;
    const char* format;
  } rows[] = {{L"\\AcVar Date \\f \"MM/dd\"", "MM/dd"}, {L"\\AcVar Date \\f  %lu2 ", "%lu2"},
              {L"\\AcVar Date \\f \"MM/dd", "MM/dd"}};
  for (const Row& r : rows) {
    ZaDbFieldPtr f = make();
    // Written straight into the implementation, past setFieldCode, so getFormat() has to find the
    // clause in the code itself. The rows show that an unquoted format loses the spaces around it
    // and that a missing closing quote lets the format run to the end.
    f->fieldImpl()->fieldCode = r.code;
    EXPECT_EQ(narrow(f->getFormat()), r.format) << r.format;
  }
}

TEST_F(FieldFixture, ParserTrees) {
  ZaDbFieldPtr t = make();
  // Each marked part becomes a child, and the parent keeps the plain text with a numbered
  // placeholder where the child stood. The raw fieldCode shows the placeholders; getFieldCode(0)
  // puts the children's codes back in, without markers.
  ASSERT_TRUE(fieldCreator(L"Date: %<\\AcVar Date>% Time: %<\\AcVar Time>%", nullptr, t));
  EXPECT_EQ(narrow(t->getFieldCode(0)), "Date: \\AcVar Date Time: \\AcVar Time");
  EXPECT_EQ(narrow(t->fieldImpl()->fieldCode), "Date: %<\\_FldIdx 0>% Time: %<\\_FldIdx 1>%");
  ASSERT_EQ(t->childCount(), 2);
  EXPECT_EQ(narrow(t->getChild(0, ZaDb::kForRead)->fieldImpl()->fieldCode), "\\AcVar Date");
  EXPECT_EQ(narrow(t->getChild(1, ZaDb::kForRead)->fieldImpl()->fieldCode), "\\AcVar Time");
  EXPECT_EQ(t->getChild(1, ZaDb::kForRead)->evaluationOption(), 63);
  EXPECT_TRUE(t->isTextField());

  ZaDbFieldPtr nested = make();
  // The outer pair becomes the only child. The single pair inside it stays as text in that child's
  // code and makes no grandchild, unlike the two inner pairs in the next case.
  ASSERT_TRUE(fieldCreator(L"%<\\A %<\\B>% >%", nullptr, nested));
  ASSERT_EQ(nested->childCount(), 1);
  EXPECT_EQ(narrow(nested->getChild(0, ZaDb::kForRead)->fieldImpl()->fieldCode), "\\A %<\\B>% ");
  EXPECT_EQ(nested->getChild(0, ZaDb::kForRead)->childCount(), 0);

  ZaDbFieldPtr two = make();
  // With two inner pairs the child is itself split: its code holds placeholders 0 and 1, counted
  // anew within that child, and the spaces between the pairs are kept.
  ASSERT_TRUE(fieldCreator(L"%<\\A %<\\B>% %<\\C>% >%", nullptr, two));
  ASSERT_EQ(two->childCount(), 1);
  ZaDbFieldPtr a = two->getChild(0, ZaDb::kForRead);
  EXPECT_EQ(narrow(a->fieldImpl()->fieldCode), "\\A %<\\_FldIdx 0>% %<\\_FldIdx 1>% ");
  EXPECT_EQ(a->childCount(), 2);

  // Without a complete pair there is no field: no marker at all, an opening never closed, and a
  // closing that comes before the opening.
  for (const wchar_t* none : {L"plain", L"%<\\open", L">% %<\\x"}) {
    ZaDbFieldPtr f = make();
    EXPECT_FALSE(fieldCreator(none, nullptr, f)) << narrow(ZaString(none));
  }
  // fieldCreator accepts null as its second argument in the calls above; this creator yields no
  // field with it, even for a well-formed text.
  EXPECT_FALSE(zadbFieldCreator(L"%<\\AcVar Date>%", nullptr));
}

TEST_F(FieldFixture, HostileTextsEndTheParse) {
  // Deep nesting and stray markers: the parse ends, never a hang.
  std::wstring deep;
  for (int i = 0; i < 500; ++i) deep += L"%<\\A ";
  for (int i = 0; i < 500; ++i) deep += L">%";
  ZaDbFieldPtr f = make();
  // The result is ignored on purpose, since coming back from 500 nested levels is all that is
  // asked.
  fieldCreator(deep.c_str(), nullptr, f);
  // Two closings before any opening, then two openings never closed: four markers that form no
  // pair, so the parser must answer false.
  std::wstring stray = L">%>% %<\\a %<\\b";
  ZaDbFieldPtr g = make();
  EXPECT_FALSE(fieldCreator(stray.c_str(), nullptr, g));
}

TEST_F(FieldFixture, StrippedHostText) {
  // A field is replaced by the same four dashes that an unevaluated field shows, and the text on
  // both sides keeps its spaces.
  EXPECT_EQ(narrow(zadbStripFieldCodes(L"Plot: %<\\AcVar Date>% end")), "Plot: ---- end");
  EXPECT_EQ(narrow(zadbStripFieldCodes(L"no field")), "no field");
}

TEST_F(FieldFixture, SubStringsAndAcVarData) {
  ZaArray<ZaString> pieces;
  // Fields and the text between them come out as separate pieces in reading order: field, " (",
  // field, ")". Spaces belong to the text piece and are not trimmed.
  zafdGetSubStrings(L"%<\\AcVar ViewDetailId>% (%<\\AcVar ViewScale \\f \"%sn\">%)", pieces);
  ASSERT_EQ(pieces.length(), 4u);
  EXPECT_EQ(narrow(pieces[1]), " (");
  EXPECT_EQ(narrow(pieces[3]), ")");
  // The preset text tells an untouched format from an emptied one. A code with \f overwrites it,
  // one without leaves it alone, so a caller can pass in its default.
  ZaString name, format(L"kept");
  ASSERT_TRUE(zafdGetAcVarData(L"%<\\AcVar ViewScale \\f \"%sn\">%", name, format));
  EXPECT_EQ(narrow(name), "ViewScale");
  EXPECT_EQ(narrow(format), "%sn");
  format = L"kept";
  ASSERT_TRUE(zafdGetAcVarData(L"%<\\AcVar ViewDetailId>%", name, format));
  EXPECT_EQ(narrow(name), "ViewDetailId");
  EXPECT_EQ(narrow(format), "kept");
  // One character ahead of the opening marker is enough to refuse the text; the field must start
  // it.
  EXPECT_FALSE(zafdGetAcVarData(L"x%<\\AcVar ViewDetailId>%", name, format));
}

TEST_F(FieldFixture, EngineRegistry) {
  ZaSmartPtr<ZaFdFieldEngine> engine = zadbGetFieldEngine();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->evaluatorLoaderCount(), 0);
  EXPECT_EQ(engine->getEvaluator(L"AcVar"), nullptr);
  // The two wrong indexes are treated differently: one past the end of the empty list gives null,
  // a negative one throws.
  EXPECT_EQ(engine->getEvaluatorLoader(0), nullptr);
  EXPECT_THROW(engine->getEvaluatorLoader(-1), ZaError_InvalidIndex);
  ZaStaticRxObject<ZaFdFieldResultImpl> result;
  // A null value is accepted and leaves the result with a value of unknown type.
  result.setFieldValue(nullptr);
  EXPECT_EQ(result.value.dataType(), ZaValue::kUnknown);
}

struct FieldFilingFixture : FieldFixture {
  // Writer and reader both point at this controller, so they agree on the file version. Set the
  // version before filing, since the record's layout depends on it.
  TestController ctrl;
  ZaDbFieldPtr sample() {
    ZaDbFieldPtr f = make();
    f->setFieldCode(L"\\AcVar Date \\f \"M/d/yyyy\"");
    f->setEvaluatorId(L"AcVar");
    f->setEvaluationOption(63);
    f->fieldImpl()->value.set(ZaString(L"1/2/2020"));
    f->fieldImpl()->valueText = L"1/2/2020";
    // The name K is given twice. expectSame compares entries by position, so the record has to
    // bring back the same number of them in the same order.
    f->fieldImpl()->addFieldValue(L"K", ZaFieldValue(5));
    f->fieldImpl()->addFieldValue(L"K", ZaFieldValue(6));
    return f;
  }
  // Returns void because the ASSERT inside needs that. It guards the loop from indexing past the
  // shorter list, and when it fails it leaves only this helper, not the calling test.
  static void expectSame(ZaDbField* a, ZaDbField* b) {
    ZaDbFieldImpl *x = a->fieldImpl(), *y = b->fieldImpl();
    EXPECT_EQ(narrow(x->evaluatorId), narrow(y->evaluatorId));
    EXPECT_EQ(narrow(x->fieldCode), narrow(y->fieldCode));
    EXPECT_EQ(x->evalOption, y->evalOption);
    EXPECT_EQ(x->state, y->state);
    EXPECT_EQ(x->evalStatus, y->evalStatus);
    EXPECT_EQ(narrow(x->valueText), narrow(y->valueText));
    EXPECT_EQ(narrow(ZaString(x->value)), narrow(ZaString(y->value)));
    ASSERT_EQ(x->data.size(), y->data.size());
    for (std::size_t i = 0; i < x->data.size(); ++i) EXPECT_EQ(int(x->data[i].value), int(y->data[i].value));
  }
};

TEST_F(FieldFilingFixture, DwgRoundTripInNewAndOldFormats) {
  for (ZaDb::DwgVersion version : {ZaDb::kDHL_1032, ZaDb::kDHL_1800}) {
    ctrl.version = version;
    ZaDbFieldPtr f = sample();
    TestDwgFiler out;
    out.ctrl = &ctrl;
    f->dwgOutFields(&out);
    TestDwgFiler in;
    in.ctrl = &ctrl;
    in.bytes = out.bytes;
    ZaDbFieldPtr back = make();
    ASSERT_EQ(back->dwgInFields(&in), eOk);
    // Every written byte must have been read. A member written but not read, or read at a
    // different width, would show up here even if the compared members happened to match.
    EXPECT_EQ(in.pos, in.bytes.size());
    expectSame(f.get(), back.get());
    // sample() never sets the key, so this checks that both formats give back the standard one.
    EXPECT_EQ(narrow(back->fieldImpl()->valueKey), "ACFD_FIELD_VALUE");
  }
}

TEST_F(FieldFilingFixture, DxfRoundTripWithLongCode) {
  ctrl.version = ZaDb::kDHL_1032;
  ZaDbFieldPtr f = sample();
  // Too long for one DXF string, so the code is written in pieces, two of them under group 3. A
  // piece lost or repeated on reading would change the length, which expectSame notices. Assigning
  // the member directly leaves the state and status from sample() as they were.
  f->fieldImpl()->fieldCode = ZaString(L'c', 600);
  TestDxfFiler out;
  out.ctrl = &ctrl;
  f->dxfOutFields(&out);
  std::vector<int> codes;
  for (const auto& rb : out.items) codes.push_back(rb->restype());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 2);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 4), 0);  // no format in 2007 and later
  TestDxfFiler in;
  in.ctrl = &ctrl;
  in.items = out.items;
  ZaDbFieldPtr back = make();
  ASSERT_EQ(back->dxfInFields(&in), eOk);
  expectSame(f.get(), back.get());
}

TEST_F(FieldFilingFixture, HostileDwgCountsAreRefused) {
  ctrl.version = ZaDb::kDHL_1032;
  TestDwgFiler in;
  in.ctrl = &ctrl;
  ZaDbFieldPtr f = make();
  TestDwgFiler out;
  out.ctrl = &ctrl;
  // Evaluator id and code, then a child count no record can hold.
  out.wrString(L"");
  out.wrString(L"");
  out.wrInt32(0x7fffffff);
  in.bytes = out.bytes;
  // The bytes end right after the count of 2147483647, so the read has to stop with an error.
  EXPECT_THROW(f->dwgInFields(&in), ZaError);
}
}  // namespace zatest_ZaDbFieldTest

namespace zatest_ZaDbFieldTest {
TEST(ZaDuDavedoziverInterfacePE, BaseAnswersNotImplemented) {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDuDavedoziverInterfacePE> pe;
  ZaStaticRxObject<ZaDuDavedoziverInterfacePE> base;
  // The preset shows that the base class leaves the output argument alone when it declines.
  ZaString name(L"kept");
  EXPECT_EQ(base.getAssocVariableName(nullptr, name), eNotImplementedYet);
  EXPECT_EQ(narrow(name), "kept");
  EXPECT_TRUE(ZaDuDavedoziverInterfacePE::desc());
}
}  // namespace zatest_ZaDbFieldTest

namespace zatest_ZaDbFieldTest {
/// An evaluator of the id "Test": the code "ok" gives the real 2.5, any
/// other code fails with status 8.
class TestEvaluator : public ZaStaticRxObject<ZaFdFieldEvaluator> {
 public:
  // Returns a reference to the member, so it is good only while the evaluator lives.
  const ZaString& evaluatorId() const override { return m_id; }
  ZaString displayName() const override { return m_id; }
  ZaResult initialize(ZaDbField*) override { return eOk; }
  // Compiling succeeds whatever the code says, so a failure seen by the test can only come from
  // evaluate().
  ZaResult compile(ZaDbField*, ZaDbDatabase*, ZaFdFieldResult* r) override {
    r->setEvaluationStatus(ZaDbField::kSuccess, 0, ZaString());
    return eOk;
  }
  ZaResult evaluate(ZaDbField* f, int, ZaDbDatabase*, ZaFdFieldResult* r) override {
    // A substring search, negative when nothing is found: "\Test ok \f ..." passes and "\Test no"
    // does not. The failure is reported twice, as a status in the result and as the return value,
    // and the test checks both. The 7 is the error code that goes with the status, not the status
    // itself.
    if (f->fieldImpl()->fieldCode.find(L"ok") < 0) {
      r->setEvaluationStatus(ZaDbField::kSyntaxError, 7, L"bad");
      return eInvalidInput;
    }
    ZaFieldValue v(2.5);
    r->setFieldValue(&v);
    r->setEvaluationStatus(ZaDbField::kSuccess, 0, ZaString());
    return eOk;
  }
  // Declining here leaves the formatting to the field, which is how 2.5 with the format %lu2%pr1
  // becomes the text "2.5".
  ZaResult format(ZaDbField*, ZaString&) override { return eNotApplicable; }

 private:
  ZaString m_id = L"Test";
};

class TestLoader : public ZaStaticRxObject<ZaFdFieldEvaluatorLoader> {
 public:
  // Held by value, so the pointer getEvaluator() hands out dies with the loader. That is why the
  // test unregisters the loader before it goes out of scope.
  TestEvaluator evaluator;
  ZaFdFieldEvaluator* getEvaluator(const ZaString& id) override { return id == L"Test" ? &evaluator : nullptr; }
  // Finds nothing from a field's code alone, so the tests must set the evaluator id themselves,
  // and do so before the code.
  ZaFdFieldEvaluator* findEvaluator(ZaDbField*, ZaString&) override { return nullptr; }
};

TEST_F(FieldFixture, EvaluationThroughARegisteredEvaluator) {
  TestLoader loader;
  ZaSmartPtr<ZaFdFieldEngine> engine = zadbGetFieldEngine();
  engine->registerEvaluatorLoader(&loader);
  // Registering the same loader again is ignored, so a single unregister at the end brings the
  // count back to 0.
  engine->registerEvaluatorLoader(&loader);
  EXPECT_EQ(engine->evaluatorLoaderCount(), 1);
  ZaDbFieldPtr f = make();
  f->setEvaluatorId(L"Test");
  f->setFieldCode(L"\\Test ok \\f \"%lu2%pr1\"");
  // 7 is the 5 of a field with no evaluator plus bit 2.
  EXPECT_EQ(f->state(), 7);
  f->setEvaluationOption(63);
  int found = 0, evaluated = 0;
  EXPECT_EQ(f->evaluate(4, nullptr, &found, &evaluated), eOk);
  EXPECT_EQ(evaluated, 1);
  EXPECT_EQ(f->evaluationStatus(), 2);
  // 59 is 32+16+8+2+1: against the earlier 7, bit 4 is gone and bits 8, 16 and 32 are new. The
  // failed field below ends at 43, which is the same without 16.
  EXPECT_EQ(f->state(), 59);
  EXPECT_EQ(narrow(f->getFieldCode(ZaDbField::kEvaluatedText)), "2.5");

  ZaDbFieldPtr bad = make();
  bad->setEvaluatorId(L"Test");
  bad->setFieldCode(L"\\Test no");
  bad->setEvaluationOption(63);
  // The evaluator's own error comes through to the caller. Unlike a field whose evaluator was not
  // found, this one shows "####".
  EXPECT_EQ(bad->evaluate(0), eInvalidInput);
  EXPECT_EQ(bad->evaluationStatus(), 8);
  EXPECT_EQ(bad->state(), 43);
  EXPECT_EQ(narrow(bad->getValue()), "####");
  engine->unregisterEvaluatorLoader(&loader);
  EXPECT_EQ(engine->evaluatorLoaderCount(), 0);
}
}  // namespace zatest_ZaDbFieldTest

namespace zatest_ZaDbFieldTest {
using Links = std::vector<ZaDbHyperlinkImpl>;

/// A collection over a copy of the hyperlinks it was made with.
class TestLinks : public ZaDbHyperlinkCollection {
 public:
  Links links;
  static ZaDbHyperlinkImpl make(const ZaString& n, const ZaString& d, const ZaString& s) {
    ZaDbHyperlinkImpl h;
    h.setName(n), h.setDescription(d), h.setSubLocation(s);
    return h;
  }
  void addHead(const ZaString& n, const ZaString& d, const ZaString& s) override {
    links.insert(links.begin(), make(n, d, s));
  }
  void addTail(const ZaString& n, const ZaString& d, const ZaString& s) override { links.push_back(make(n, d, s)); }
  void addAt(std::int32_t i, const ZaString& n, const ZaString& d, const ZaString& s) override {
    // The index is not checked: it must lie between 0 and the count, and for removeAt below the
    // count.
    links.insert(links.begin() + i, make(n, d, s));
  }
  // Removing from either end needs at least one link in the collection.
  void removeHead() override { links.erase(links.begin()); }
  void removeTail() override { links.pop_back(); }
  void removeAt(std::int32_t i) override { links.erase(links.begin() + i); }
  std::int32_t count() const override { return std::int32_t(links.size()); }
  // Points into the vector, so the pointer holds only until links are next added or removed.
  ZaDbHyperlink* item(std::int32_t i) const override { return const_cast<ZaDbHyperlinkImpl*>(&links[i]); }
};

/// Keeps each object's hyperlinks; hands out copies.
class TestHyperlinkPE : public ZaStaticRxObject<ZaDbEntityHyperlinkPE> {
 public:
  // Keyed by address and owning nothing. Looking up an unknown object creates an empty list, so
  // such an object simply has no links.
  std::map<const ZaRxObject*, Links> stored;
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const ZaRxObject* o, bool, bool) override {
    ZaSmartPtr<TestLinks> c = ZaRxObjectImpl<TestLinks>::createObject();
    // The caller gets a copy: changes to it reach the object only through
    // setHyperlinkCollection().
    c->links = stored[o];
    return c;
  }
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollectionEx(const ZaRxObject* o, bool a, bool b) override {
    return getHyperlinkCollection(o, a, b);
  }
  ZaSmartPtr<ZaDbHyperlinkCollection> getHyperlinkCollection(const IdArray*&, bool, bool) override { return {}; }
  void setHyperlinkCollection(const ZaRxObject* o, ZaDbHyperlinkCollection* c) override {
    // The cast is unchecked and relies on being given a collection that getHyperlinkCollection()
    // made.
    stored[o] = static_cast<TestLinks*>(c)->links;
  }
  std::uint32_t getHyperlinkCount(const ZaRxObject* o, bool) override { return std::uint32_t(stored[o].size()); }
  std::uint32_t getHyperlinkCount(const IdArray*&, bool) override { return 0; }
  bool hasHyperlink(const ZaRxObject* o, bool) override { return !stored[o].empty(); }
  bool hasHyperlink(const IdArray*&, bool) override { return false; }
};

// Catches hyperlink operations that work without the extension, a set that
// adds to the old links instead of replacing them, and a get that reads a
// missing link.
TEST_F(FieldFixture, HyperlinksThroughTheExtension) {
  ScopedRxClass<ZaDbHyperlinkCollection> collection;
  ScopedRxClass<ZaDbEntityHyperlinkPE> protocol;
  ZaDbFieldPtr f = make();
  f->setFieldCode(L"\\AcVar Date");
  EXPECT_THROW(f->setHyperlink(L"a", L"", L""), ZaError_NotThatKindOfClass);
  EXPECT_THROW(f->hasHyperlink(), ZaError_NotThatKindOfClass);
  TestHyperlinkPE pe;
  // The extension is a local object hung on the class descriptor, so it affects every field until
  // delX at the end takes it off again.
  ZaDbField::desc()->addX(ZaDbEntityHyperlinkPE::desc(), &pe);
  ZaString name, description, sub, shown;
  EXPECT_EQ(f->getHyperlink(name, description, sub, shown), eKeyNotFound);
  EXPECT_FALSE(f->hasHyperlink());
  EXPECT_EQ(f->setHyperlink(L"first", L"", L""), eOk);
  EXPECT_EQ(f->setHyperlink(L"http://x", L"", L"sheet"), eOk);
  // One link after two sets: the second replaced the first.
  ASSERT_EQ(pe.stored[f.get()].size(), 1u);
  EXPECT_TRUE(f->hasHyperlink());
  EXPECT_EQ(f->getHyperlink(name, description, sub, shown), eOk);
  EXPECT_EQ(narrow(name), "http://x");
  EXPECT_EQ(narrow(sub), "sheet");
  // With no description, the shown text is built from the name and the sublocation, joined by " -
  // ".
  EXPECT_EQ(narrow(shown), "http://x - sheet");
  EXPECT_EQ(f->setHyperlink(L"", L"d", L""), eOk);  // an empty name only removes
  EXPECT_FALSE(f->hasHyperlink());
  EXPECT_EQ(f->setHyperlink(L"y", L"", L""), eOk);
  EXPECT_EQ(f->removeHyperlink(), eOk);
  EXPECT_EQ(f->getHyperlink(name, description, sub, shown), eKeyNotFound);
  ZaDbField::desc()->delX(ZaDbEntityHyperlinkPE::desc());
}
}  // namespace zatest_ZaDbFieldTest
