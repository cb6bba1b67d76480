// Laying out and rebuilding the block of a generated 200 x 20 table with
// mixed contents: texts, numbers, empty cells, merged ranges and cell
// overrides. "layout" makes the content from the legacy grid, "sizing"
// measures every cell and grows the rows and columns to them, "rebuild"
// builds the block from the content; the peak resident size is reported
// as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaResBuf.h"
#include "entities/fields/ZaValue.h"
#include "entities/tables/ZaDbTable.h"
#include "entities/tables/ZaDbTableBlockBuilder.h"
#include "entities/tables/ZaDbTableLayout.h"
#include "entities/text/ZaDbMText.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Times three stages on a table's way from grid to block, each as its own benchmark over an
// identically generated table. The classes are registered first, once per process through a
// static, because the library may call a benchmark function several times. The layout stage makes
// the content inside its timed loop; the other two make it beforehand and time only the work that
// follows.
void tableBenchClassesUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    ZaResBuf::rxInit();
    ZaDbObject::rxInit();
    ZaDbEntity::rxInit();
    ZaDbBlockReference::rxInit();
    ZaValue::rxInit();
    ZaDbLinkedData::rxInit();
    ZaDbLinkedTableData::rxInit();
    ZaDbFormattedTableData::rxInit();
    ZaDbTableContent::rxInit();
    ZaDbTable::rxInit();
    ZaDbMText::rxInit();
    return true;
  }();
  (void)up;
}

constexpr std::uint32_t kRows = 200, kColumns = 20;

ZaSmartPtr<ZaDbTable> generatedTable() {
  ZaSmartPtr<ZaDbTable> t = ZaDbTable::createObject();
  ZaDbTableImpl* r = ZaDbTableImpl::getImpl(t.get());
  r->numRows = kRows;
  r->numColumns = kColumns;
  r->rowHeights.resize(int(kRows), 9.0);
  r->columnWidths.resize(int(kColumns), 40.0);
  r->cells.resize(int(kRows));
  for (std::uint32_t i = 0; i < kRows; ++i) {
    r->cells[i].resize(int(kColumns));
    for (std::uint32_t j = 0; j < kColumns; ++j) {
      ZaCell& c = r->cells[i][j];
      // The diagonal pattern gives each row five cells of each kind. Cell (2, 3) has 5 % 4 = 1 and
      // holds the number 2 * 1.25 + 3 = 5.5; the default kind stays empty.
      switch ((i + j) % 4) {
        case 0: c.setText(ZaString((L"cell " + std::to_wstring(i) + L"," + std::to_wstring(j)).c_str())); break;
        case 1: c.value.set(double(i) * 1.25 + j); break;
        case 2:
          c.overrides.setValue(130, std::int16_t(5));
          c.overrides.setValue(135, 2.5);
          c.overrideMask = 0x21;
          c.setText(ZaString(L"x"));
          break;
        default: break;
      }
    }
  }
  // A title merged over the whole row and a 2 x 2 merge every 10 rows.
  r->cells[0][0].mergedWidth = int(kColumns);
  for (std::uint32_t j = 1; j < kColumns; ++j) r->cells[0][j].mergedFlag = true;
  // The merges start at rows 10, 20 and so on to 190, nineteen in all. The top left cell carries
  // the span, and the three flagged cells keep the contents given above.
  for (std::uint32_t i = 10; i + 1 < kRows; i += 10) {
    r->cells[i][4].mergedWidth = r->cells[i][4].mergedHeight = 2;
    r->cells[i][5].mergedFlag = r->cells[i + 1][4].mergedFlag = r->cells[i + 1][5].mergedFlag = true;
  }
  return t;
}

void reportPeak(benchmark::State& state) {
  rusage usage{};
  // This is the peak of the whole process, so it never falls and includes benchmarks run earlier;
  // Linux gives it in kilobytes.
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = double(usage.ru_maxrss);
}

void BM_TableLayout(benchmark::State& state) {
  tableBenchClassesUp();
  for (auto _ : state) {
    // Each pass starts from a newly generated table, so the time includes filling the grid.
    ZaSmartPtr<ZaDbTable> t = generatedTable();
    ZaDbTableImpl::getImpl(t.get())->makeContent(t.get());
    benchmark::DoNotOptimize(t->content().get());
  }
  reportPeak(state);
}
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond);

void BM_TableSizing(benchmark::State& state) {
  tableBenchClassesUp();
  ZaSmartPtr<ZaDbTable> t = generatedTable();
  ZaDbTableImpl::getImpl(t.get())->makeContent(t.get());
  for (auto _ : state) {
    // A new cache for each pass keeps it from reusing the measurements of the one before; the
    // table itself is shared by the passes.
    ZaTableCache cache;
    ZaDbTableLayout::sizeTable(t.get(), cache);
    benchmark::DoNotOptimize(cache.rows());
  }
  reportPeak(state);
}
BENCHMARK(BM_TableSizing)->Unit(benchmark::kMillisecond);

void BM_TableRebuild(benchmark::State& state) {
  tableBenchClassesUp();
  ZaSmartPtr<ZaDbTable> t = generatedTable();
  ZaDbTableImpl::getImpl(t.get())->makeContent(t.get());
  ZaSmartPtr<ZaDbTableContent> content = t->content();
  std::size_t items = 0;
  for (auto _ : state) {
    // The block is local to the pass, so freeing it is timed too.
    const ZaArray<ZaTableBlockItem> block = ZaTableBlockBuilder(content.get(), nullptr).build();
    items = block.length();
    benchmark::DoNotOptimize(block.length());
  }
  state.counters["items"] = double(items);
  reportPeak(state);
}
BENCHMARK(BM_TableRebuild)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
