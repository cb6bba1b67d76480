// A walk over a rectangular range of a table, of table data or of a bare
// range: cell by cell, or by whole rows or columns, forwards or backwards,
// passing over cells that a filter rejects.
//
//   ZaDbTableIterator it(data, {0, 0, 2, 1}, ZaDb::kTableIteratorNone);
//   for (; !it.done(); it.step()) visit(it.getRow(), it.getColumn());
//   // (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1)
#pragma once

#include <cstdint>

#include "entities/tables/ZaDbLinkedTableData.h"
#include "runtime/rx/RxObject.h"

class ZaDbTable;

namespace ZaDb {
/// How a table iterator walks its range.
enum TableIteratorOption : std::int32_t {
  kTableIteratorNone = 0,
  /// Each step moves by a row; the column is -1.
  kTableIteratorIterateRows = 0x2,
  /// Each step moves by a column; the row is -1 (rows win when both are set).
  kTableIteratorIterateColumns = 0x4,
  /// From the bottom-right corner backwards.
  kTableIteratorReverseOrder = 0x8,
  kTableIteratorSkipReadOnlyContent = 0x10,
  kTableIteratorSkipReadOnlyFormat = 0x20,
  /// Only the top-left cell of each merged range is visited.
  kTableIteratorSkipMerged = 0x40,
};
}  // namespace ZaDb

/// A cell position.
struct ZaDbCell {
  int row = 0;
  int column = 0;
};

/// The iterator's state. It holds no reference on its source: the caller
/// keeps the table or data alive while iterating.
class ZaDbTableIteratorImpl {
 public:
  const ZaDbTable* table = nullptr;
  const ZaDbLinkedTableData* linkedData = nullptr;
  ZaCellRange range;
  int currentRow = 0;
  int currentColumn = 0;
  std::int32_t options = 0;

  /// The whole grid of the source; no range for a source without cells.
  void setWholeSource();
  /// The range, or no range when a corner is negative or crossed; with
  /// `clamp`, cut to the source's grid.
  void setRange(const ZaCellRange& r, bool clamp);
  /// One step without filters; done after the last position.
  void stepRange();
  /// Whether the filters let the current position through.
  bool isCurrentValid() const;
  void start();
  bool done() const { return currentRow < 0 && currentColumn < 0; }

 private:
  bool isTableCellValid(int row, int column) const;
  bool isDataCellValid(int row, int column) const;
  void sourceSize(int& rows, int& columns) const;
};

class ZaDbTableIterator : public ZaStaticRxObject<ZaRxObject> {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableIterator);
  /// No source and no range, at row 0, column 0.
  ZaDbTableIterator();
  /// The whole table, at row 0, column 0.
  explicit ZaDbTableIterator(const ZaDbTable* table);
  /// The range cut to the table; started.
  ZaDbTableIterator(const ZaDbTable* table, const ZaCellRange& range, ZaDb::TableIteratorOption option);
  /// The whole data; started.
  explicit ZaDbTableIterator(const ZaDbLinkedTableData* data);
  ZaDbTableIterator(const ZaDbLinkedTableData* data, const ZaCellRange& range, ZaDb::TableIteratorOption option);
  /// Every position of the range; started.
  explicit ZaDbTableIterator(const ZaCellRange& range);
  ZaDbTableIterator(const ZaCellRange& range, ZaDb::TableIteratorOption option);
  ~ZaDbTableIterator() override;
  ZaDbTableIterator(const ZaDbTableIterator&) = delete;
  ZaDbTableIterator& operator=(const ZaDbTableIterator&) = delete;

  // Counted iterators made through the registered class
  // (ZaError(eNotInitializedYet) without it). The forms over a table or a
  // bare range stand at row 0, column 0: run start() first.
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaDbTable* table);
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaCellRange& range);
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaCellRange& range, ZaDb::TableIteratorOption option);
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaDbLinkedTableData* data);
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaDbLinkedTableData* data, const ZaCellRange& range,
                                                    ZaDb::TableIteratorOption option);
  static ZaSmartPtr<ZaDbTableIterator> createObject(const ZaDbTable* table, const ZaCellRange& range,
                                                    ZaDb::TableIteratorOption option);

  /// The first position the filters let through.
  void start();
  /// The next such position, or done; a done iterator stays done.
  bool step();
  /// Both indices negative.
  bool done() const;
  /// To that row (row steps), column (column steps) or cell: false, and
  /// in cell steps the position kept, when it lies outside the range or
  /// the filters reject the cell.
  bool seek(const ZaDbCell& cell);
  ZaDbCell getCell() const;
  int getRow() const;
  int getColumn() const;

 protected:
  explicit ZaDbTableIterator(ZaDbTableIteratorImpl* impl) : m_pImpl(impl) {}
  ZaDbTableIteratorImpl* m_pImpl = nullptr;
};
