// The data table ("DATATABLE"): a named grid of typed cells stored column
// by column, each column with a type code that decides how its cells are
// filed. The table entity makes one when it saves a table for older files.
//
//   100 AcDbDataTable  70 2  90 <columns>  91 <rows>  1 <name>
//   92 2  2 <column name>  40 1127.0  40 0.0 ...     (a column of doubles)
#pragma once

#include <cstdint>

#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "entities/fields/ZaFieldVariant.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaDbDataCellImpl;
class ZaDbDataColumnImpl;

/// One cell: a value of one of eleven kinds; shared by reference between
/// the table and its callers.
class ZaDbDataCell : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataCell);
  enum CellType : std::int32_t {
    kCellUnknown = 0,
    kCellInt32 = 1,
    kCellDouble = 2,
    kCellString = 3,
    kCellPoint = 4,
    kCellObjectId = 5,
    kCellHardOwnerId = 6,
    kCellSoftOwnerId = 7,
    kCellHardPointerId = 8,
    kCellSoftPointerId = 9,
    kCellBool = 10,
    kCellVector = 11,
  };

  ZaDbDataCell();
  ~ZaDbDataCell() override;
  ZaDbDataCell(const ZaDbDataCell&) = delete;
  ZaDbDataCell& operator=(const ZaDbDataCell&) = delete;

  /// A blank cell: type 0, the value kept.
  virtual void init();
  /// Copies the value and the type code.
  virtual void set(const ZaDbDataCell& cell);
  virtual void set(bool value);
  virtual void set(int value);
  virtual void set(double value);
  virtual void set(const ZaString& value);
  virtual void set(const ZaGePoint3d& value);
  virtual void set(const ZaGeVector3d& value);
  /// One stored id; `kind` is one of the five id kinds (5 to 9).
  virtual void set(const ZaDbObjectId& value, CellType kind = kCellObjectId);
  virtual void get(ZaDbDataCell& cell) const;
  // Each reads the value as its kind, whatever the type code;
  // ZaError_InvalidVariantType when the value is of another kind.
  virtual void get(bool& value) const;
  virtual void get(int& value) const;
  virtual void get(double& value) const;
  virtual void get(ZaString& value) const;
  virtual void get(ZaGePoint3d& value) const;
  virtual void get(ZaGeVector3d& value) const;
  virtual void get(ZaDbObjectId& value) const;
  virtual CellType type() const;

  const ZaFieldVariant& value() const;

 protected:
  explicit ZaDbDataCell(ZaDbDataCellImpl* impl) : m_pImpl(impl) {}
  ZaDbDataCellImpl* m_pImpl;
};

/// One column: a type code, a name and its cells, top to bottom.
class ZaDbDataColumn : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataColumn);
  ZaDbDataColumn();
  ~ZaDbDataColumn() override;
  ZaDbDataColumn(const ZaDbDataColumn&) = delete;
  ZaDbDataColumn& operator=(const ZaDbDataColumn&) = delete;

  virtual std::uint32_t physicalLength() const;
  /// 0 while the list grows by a share of its length.
  virtual std::uint32_t growLength() const;
  /// Grows the list to `n` empty slots when it holds fewer cells.
  virtual void setPhysicalLength(std::uint32_t n);
  /// 0 changes nothing.
  virtual void setGrowLength(std::uint32_t n);
  virtual void setColumnType(ZaDbDataCell::CellType type);
  virtual ZaDbDataCell::CellType columnType() const;
  virtual void setColumnName(const ZaString& name);
  virtual ZaString columnName() const;
  // Indices past the cells: null, or nothing done.
  virtual ZaSmartPtr<ZaDbDataCell> getCellAt(std::uint32_t index) const;
  virtual void setCellAt(std::uint32_t index, const ZaSmartPtr<ZaDbDataCell>& cell);
  virtual void appendCell(const ZaSmartPtr<ZaDbDataCell>& cell);
  virtual void insertCellAt(std::uint32_t index, const ZaSmartPtr<ZaDbDataCell>& cell);
  virtual void removeCellAt(std::uint32_t index);
  /// The first cell that is this very object; 0xFFFFFFFF when none is.
  virtual std::uint32_t getIndexAtCell(const ZaSmartPtr<ZaDbDataCell>& cell) const;
  virtual std::uint32_t numCells() const;

 protected:
  explicit ZaDbDataColumn(ZaDbDataColumnImpl* impl) : m_pImpl(impl) {}
  ZaDbDataColumnImpl* m_pImpl;
};

class ZaDbDataCellImpl {
 public:
  ZaFieldVariant value;
  ZaDbDataCell::CellType type = ZaDbDataCell::kCellUnknown;
};

class ZaDbDataColumnImpl {
 public:
  ZaArray<ZaSmartPtr<ZaDbDataCell>> cells;
  ZaDbDataCell::CellType columnType = ZaDbDataCell::kCellUnknown;
  ZaString columnName;
};

class ZaDbDataTableImpl : public ZaDbObjectImpl {
 public:
  /// Dropped from R12 and older files and from R14 and older text DXF.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

  ZaArray<ZaSmartPtr<ZaDbDataColumn>> columns;
  std::int16_t version = 2;
  std::int32_t storedRowCount = 0;
  std::int32_t storedColumnCount = 0;
  ZaString tableName;
};

/// The data table object. Table-level index errors are ZaError
/// (eInvalidInput), leaving the table as it was.
class ZaDbDataTable : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbDataTable);
  ZaDbDataTable();

  virtual std::uint32_t numColumns() const;
  /// The cells of column 0; 0 without columns.
  virtual std::uint32_t numRows() const;
  virtual void setNumRowsPhysicalSize(std::uint32_t n);
  virtual void setNumRowsGrowSize(std::uint32_t n);
  virtual std::uint32_t numRowsPhysicalSize() const;
  virtual std::uint32_t numRowsGrowSize() const;
  virtual void setNumColsPhysicalSize(std::uint32_t n);
  virtual void setNumColsGrowSize(std::uint32_t n);
  virtual std::uint32_t numColsPhysicalSize() const;
  virtual std::uint32_t numColsGrowSize() const;
  virtual ZaString tableName() const;
  virtual void setTableName(const ZaString& name);
  /// Null past the columns.
  virtual ZaSmartPtr<ZaDbDataColumn> getColumnAt(std::uint32_t index) const;
  virtual ZaString columnNameAt(std::uint32_t index) const;
  virtual ZaDbDataCell::CellType columnTypeAt(std::uint32_t index) const;
  /// The first column of exactly that name; -1 when none has it.
  virtual int columnIndexAtName(const ZaString& name) const;
  /// A column of that type and name, with as many blank cells as the
  /// table has rows.
  virtual void appendColumn(ZaDbDataCell::CellType type, const ZaString& name);
  virtual void insertColumnAt(std::uint32_t index, ZaDbDataCell::CellType type, const ZaString& name);
  virtual void removeColumnAt(std::uint32_t index);
  /// Appends the row's cells to `cells`.
  virtual void getRowAt(std::uint32_t row, ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells) const;
  virtual void setRowAt(std::uint32_t row, const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool validate = true);
  virtual void appendRow(const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool validate = true);
  virtual void insertRowAt(std::uint32_t row, const ZaArray<ZaSmartPtr<ZaDbDataCell>>& cells, bool validate = true);
  virtual void removeRowAt(std::uint32_t row);
  virtual ZaSmartPtr<ZaDbDataCell> getCellAt(std::uint32_t row, std::uint32_t column) const;
  virtual void setCellAt(std::uint32_t row, std::uint32_t column, const ZaSmartPtr<ZaDbDataCell>& cell);

  /// Counts are checked against the bytes left before any cell is made.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The subclass marker of R2000 and older files is "ACDBDATATABLE".
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbDataTableImpl* dataTableImpl() const {
    return static_cast<ZaDbDataTableImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
