// The parametrized selection filter: the stored specification and its
// space to search, the simple tests on entity properties, the complex
// expressions (operators, groups, extended data) against DXF data, and how
// a filter argument becomes a filter.
#include <gtest/gtest.h>

#include "database/selection/ZaDbParametrizedSFilter.h"
#include "database/selection/ZaDbSelectionSet.h"
#include "database/testsupport/DbEntityTestSupport.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDbParametrizedSFilterTest {

/// One buffer: a text, a 16-bit integer or a real by the code's kind
/// (-3 carries none).
struct Item {
  int code;
  const wchar_t* text = nullptr;
  double number = 0.0;
  Item(int c, const wchar_t* t) : code(c), text(t) {}
  Item(int c, double n) : code(c), number(n) {}
};

ZaSmartPtr<ZaResBuf> chain(std::initializer_list<Item> items) {
  ZaSmartPtr<ZaResBuf> head, last;
  for (const Item& item : items) {
    ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(item.code);
    if (item.code == -3) {
      // The extended-data marker carries no value.
    } else if (item.text) rb->setString(item.text);
    else if (item.code >= 60 && item.code < 80) rb->setInt16(std::int16_t(item.number));
    else rb->setDouble(item.number);
    if (last) last->setNext(rb.get());
    else head = rb;
    last = rb;
  }
  return head;
}

struct FilterFixture : EntityFixture {
  ScopedRxClass<ZaDbSelectionSet> setClass;
  ScopedRxClass<ZaDbSelectionFilter> filterClass;
  ScopedRxClass<ZaDbParametrizedSFilter> parametrizedClass;
  ZaDbObjectId onA = line(L"A", 1), onB = line(L"Bee", 5), inPaper = line(L"A", 1, true);

  ZaDbObjectId line(const wchar_t* layer, std::uint16_t color, bool paper = false) {
    if (db->layerIdOf(layer).isNull()) db->addLayer(layer);
    auto* l = new EntTestLine;
    l->setDatabaseDefaults(db.get());
    l->setLayer(layer);
    l->setColorIndex(color);
    return db->append(paper ? db->paperSpaceId() : db->modelSpaceId(), l);
  }
  ZaSmartPtr<ZaDbParametrizedSFilter> filter(const ZaSmartPtr<ZaResBuf>& spec) {
    return ZaDbParametrizedSF::createObject(spec.get(), db.get());
  }
};

}  // namespace zatest_ZaDbParametrizedSFilterTest
namespace zatest_ZaDbParametrizedSFilterTest {

// The chain comes back whole; a new specification replaces the old; lists
// of only property codes are simple; group 67 sets the space to search.
TEST(ZaDbParametrizedSFilter, StoredSpecificationAndSpace) {
  FilterFixture f;
  ZaSmartPtr<ZaDbParametrizedSFilter> filter = f.filter(chain({{8, L"A"}, {67, 1.0}, {67, 0.0}}));
  EXPECT_EQ(filter->spaceToSearch(), 3);
  filter->setSpecification(chain({{0, L"LINE"}, {40, 2.5}}).get(), f.db.get());
  ZaSmartPtr<ZaResBuf> back = filter->specification();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->restype(), 0);
  EXPECT_EQ(back->getString(), ZaString(L"LINE"));
  ASSERT_TRUE(back->next());
  EXPECT_EQ(back->next()->getDouble(), 2.5);
  EXPECT_FALSE(back->next()->next());
  EXPECT_EQ(filter->spaceToSearch(), 0);
  filter->setSpecification(nullptr, f.db.get());
  EXPECT_FALSE(filter->specification());
  EXPECT_TRUE(filter->accept(f.onA));
}

// Property tests: layer by name or pattern in any case, colour -1 never,
// group 67 with 1 keeps model space out.
TEST(ZaDbParametrizedSFilter, SimpleTests) {
  FilterFixture f;
  const struct {
    const char* name;
    ZaSmartPtr<ZaResBuf> spec;
    bool a, b, paper;
  } cases[] = {
      {"layer any case", chain({{8, L"a"}}), true, false, true},
      {"layer pattern", chain({{8, L"B*"}}), false, true, false},
      {"colour", chain({{62, 5.0}}), false, true, false},
      {"colour -1", chain({{62, -1.0}}), false, false, false},
      {"paper space", chain({{67, 1.0}}), false, false, true},
      {"model space", chain({{67, 0.0}}), true, true, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ZaSmartPtr<ZaDbParametrizedSFilter> filter = f.filter(row.spec);
    EXPECT_EQ(filter->accept(f.onA), row.a);
    EXPECT_EQ(filter->accept(f.onB), row.b);
    EXPECT_EQ(filter->accept(f.inPaper), row.paper);
  }
  EXPECT_ZA_ERROR(f.filter(chain({{8, L"A"}}))->accept(f.db->layerIdOf(L"A")), eNotThatKindOfClass);
}

// Complex specifications against DXF data: relational operators by value
// kind, groups, an open group at the end, and the forms that throw.
TEST(ZaDbParametrizedSFilter, ComplexExpressions) {
  EntityRuntime rt;
  const ZaSmartPtr<ZaResBuf> circle = chain({{0, L"CIRCLE"}, {8, L"A"}, {40, 2.5}, {70, 3.0}});
  const ZaSmartPtr<ZaResBuf> small = chain({{0, L"CIRCLE"}, {8, L"C"}, {40, 2.0}, {70, 1.0}, {39, 5.0}});
  const struct {
    const char* name;
    ZaSmartPtr<ZaResBuf> spec;
    bool onCircle, onSmall;
  } cases[] = {
      {"greater", chain({{-4, L">"}, {40, 2.0}}), true, false},
      {"greater or equal", chain({{-4, L">="}, {40, 2.0}}), true, true},
      {"bits", chain({{-4, L"&"}, {70, 2.0}}), true, false},
      {"bits equal", chain({{-4, L"&="}, {70, 1.0}}), false, true},
      {"string ignores operator", chain({{-4, L"!="}, {8, L"A"}}), true, false},
      {"any value", chain({{-4, L"*"}, {39, 0.0}}), false, true},
      {"or", chain({{-4, L"<OR"}, {8, L"A"}, {8, L"B"}, {-4, L"OR>"}}), true, false},
      {"not", chain({{-4, L"<not"}, {8, L"A"}, {-4, L"not>"}}), false, true},
      {"xor", chain({{-4, L"<XOR"}, {8, L"A"}, {40, 2.0}, {-4, L"XOR>"}}), true, true},
      {"open group", chain({{-4, L"<OR"}, {8, L"A"}}), true, true},
      {"and of or", chain({{-4, L"<AND"}, {-4, L"<OR"}, {8, L"C"}, {8, L"D"}, {-4, L"OR>"}, {40, 2.0},
                           {-4, L"AND>"}}),
       false, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SF::acceptChain(row.spec.get(), circle.get(), nullptr), row.onCircle);
    EXPECT_EQ(SF::acceptChain(row.spec.get(), small.get(), nullptr), row.onSmall);
  }
  const ZaSmartPtr<ZaResBuf> malformed[] = {
      chain({{-4, L"<XOR"}, {8, L"A"}, {-4, L"XOR>"}}), chain({{-4, L"AND>"}}),
      chain({{-4, L"<AND"}, {-4, L"OR>"}}),            chain({{-4, L"=<"}}),
      chain({{1001, L"APP"}}),                         chain({{5, L"1F"}}),
  };
  for (const ZaSmartPtr<ZaResBuf>& spec : malformed)
    EXPECT_ZA_ERROR(SF::acceptChain(spec.get(), circle.get(), nullptr), eInvalidResBuf);
}

// -3 then 1001 matches the applications of the object's extended data.
TEST(ZaDbParametrizedSFilter, ExtendedDataApplications) {
  FilterFixture f;
  f.db->addRegApp(L"MYAPP");
  {
    ZaSmartPtr<ZaDbEntity> entity = f.write<ZaDbEntity>(f.onA);
    entity->setXData(chain({{1001, L"MYAPP"}, {1000, L"x"}}).get());
  }
  ZaSmartPtr<ZaDbEntity> entity = f.read<ZaDbEntity>(f.onA);
  EXPECT_TRUE(SF::acceptChain(chain({{-3, L""}, {1001, L"my*"}}).get(), nullptr, entity.get()));
  EXPECT_FALSE(SF::acceptChain(chain({{-3, L""}, {1001, L"OTHER"}}).get(), nullptr, entity.get()));
}

// A chain becomes a parametrized filter and reports its space; a filter
// passes through; any other object is refused. Select-all takes model
// space only for group 67 with 0.
TEST(ZaDbParametrizedSFilter, FilterArguments) {
  FilterFixture f;
  int space = -1;
  ZaSmartPtr<ZaResBuf> spec = chain({{67, 1.0}});
  ZaDbSelectionFilterPtr made = selectionFilter(f.db.get(), spec.get(), space);
  ASSERT_TRUE(ZaDbParametrizedSFilter::cast(made.get()));
  EXPECT_EQ(space, 2);
  EXPECT_EQ(selectionFilter(f.db.get(), made.get()).get(), made.get());
  EXPECT_FALSE(selectionFilter(f.db.get(), nullptr));
  EXPECT_ZA_ERROR(selectionFilter(f.db.get(), f.db.get()), eNotThatKindOfClass);
}

}  // namespace zatest_ZaDbParametrizedSFilterTest
