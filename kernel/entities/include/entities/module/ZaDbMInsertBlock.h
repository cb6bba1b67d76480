// The arrayed block insert ("INSERT" with rows and columns): a block
// reference that shows its block as a rectangular array of copies along its
// rotated X (columns) and Y (rows) axes.
#pragma once

#include <cstdint>

#include "database/entity/ZaDbBlockReference.h"

/// Record of an arrayed insert: the block reference's, and the array.
class ZaDbMInsertBlockImpl : public ZaDbBlockReferenceImpl {
 public:
  // The block reference's R12 reader hands groups 70, 71, 44 and 45 here.
  void setNumRows(std::int16_t rows) override { m_rows = std::uint16_t(rows); }
  void setNumCols(std::int16_t columns) override { m_columns = std::uint16_t(columns); }
  void setRowSpacing(double spacing) override { m_rowSpacing = spacing; }
  void setColSpacing(double spacing) override { m_columnSpacing = spacing; }
  void dxfOutArrayGroupsR12(ZaDbDxfFiler* filer) const override;
  /// The block reference's audit, then a row or column count of 0 or
  /// below (read as signed) reported and, when fixing, set to 1.
  void audit(ZaAuditInfo* info) override;
  /// The counts as drawn: read as signed, 0 and below draw one.
  int drawnRows() const { return std::int16_t(m_rows) > 0 ? std::int16_t(m_rows) : 1; }
  int drawnColumns() const { return std::int16_t(m_columns) > 0 ? std::int16_t(m_columns) : 1; }
  /// The counts `filer` writes: as drawn into a file, else as stored.
  std::int16_t filedRows(const ZaDbFiler* filer) const;
  std::int16_t filedColumns(const ZaDbFiler* filer) const;

  double m_rowSpacing = 0.0;
  double m_columnSpacing = 0.0;
  std::uint16_t m_rows = 0;
  std::uint16_t m_columns = 0;
};

/// An arrayed insert. Every copy shares the reference's insertion point,
/// scale, rotation, normal, clip boundary and attributes; copy (row i,
/// column j) lies j column spacings and i row spacings (drawing units) from
/// the first.
class ZaDbMInsertBlock : public ZaDbBlockReference {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMInsertBlock);
  ZaDbMInsertBlock();

  std::uint16_t rows() const;
  void setRows(std::uint16_t rows);
  std::uint16_t columns() const;
  void setColumns(std::uint16_t columns);
  double rowSpacing() const;
  void setRowSpacing(double spacing);
  double columnSpacing() const;
  void setColumnSpacing(double spacing);

  /// The block reference's change, then both spacings scaled by the
  /// matrix's scale; a mirror turns the column spacing round. A failing
  /// change leaves the spacings.
  ZaResult subTransformBy(const ZaGeMatrix3d& m) override;
  /// The first copy's extents moved to each corner of the array.
  ZaResult subGetGeomExtents(ZaGeExtents3d& extents) const override;
  /// eCannotExplodeEntity: the copies have no block of their own.
  ZaResult explodeToBlock(ZaDbBlockTableRecord* target, ZaArray<ZaDbObjectId>* newIds = nullptr) const override;
  ZaResult subExplode(ZaArray<ZaRxObjectPtr>& pieces) const override;

  /// The block reference's fields, then columns, rows, column spacing and
  /// row spacing.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The entity's groups, then the arrayed insert's subclass (or the block
  /// reference's, as other programs write it; block name 2,
  /// point 10, scales 41 to 43, rotation 50, columns 70, rows 71, spacings
  /// 44 and 45, normal 210); a record without that subclass keeps the
  /// defaults.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 protected:
  /// Every copy of the block, then the attributes once for each copy.
  bool subWorldDraw(ZaGiWorldDraw* wd) const override;
  ZaDbMInsertBlockImpl* arrayImpl() const { return static_cast<ZaDbMInsertBlockImpl*>(refImpl()); }

 private:
  /// The offset of copy (row, column) in block units (inside the block
  /// transform).
  ZaGeVector3d blockStep(int row, int column) const;
  /// The rows and columns drawn: the counts as drawn, but one along an
  /// axis whose step is 0 (the copies there coincide), and no more rows
  /// than keep the copies within kMaxDrawnCopies.
  void drawnGrid(int& rows, int& columns) const;
  /// The stand-in of a copy whose external reference is not there (file
  /// not found or unresolved): the block's first entity, nothing for an
  /// empty block.
  static void drawUnresolved(const ZaDbBlockTableRecord* block, ZaGiGeometry& geom);
  /// The attributes repeated in every copy drawn.
  void drawArrayAttributes(ZaGiWorldDraw* wd, int rows, int columns, const ZaGeMatrix3d& m) const;

 public:
  /// Most copies one array draws (damaged or hostile counts).
  static constexpr int kMaxDrawnCopies = 1 << 20;
};
