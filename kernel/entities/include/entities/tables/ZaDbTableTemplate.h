// The table template ("TABLETEMPLATE"): a table content kept apart from any
// table, so that the cell layout, formats and contents of one table can be
// captured and stamped onto others. A table style keeps one as the source
// of its cell styles.
//
//   DXF:  <the table content's groups, ending with 340 <table style>>
//         100 AcDbTableTemplate
//   DWG:  the table content's record, nothing of its own.
#pragma once

#include "entities/tables/ZaDbTableContent.h"

class ZaDbTable;

/// Holds what a table content holds and adds no member.
class ZaDbTableTemplateImpl : public ZaDbTableContentImpl {};

class ZaDbTableTemplate : public ZaDbTableContent {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTableTemplate);
  /// A new template is a new table content: no table style, one cell.
  ZaDbTableTemplate();

  /// The table's content into the template: its size, table style, table
  /// format and the cells with what `option` selects. eInvalidInput for a
  /// null table, nothing changed; errors of the copy pass through.
  virtual ZaResult capture(const ZaDbTable* table, ZaDb::TableCopyOption option);
  /// The template's size and data onto the table. eInvalidInput for a null
  /// table; a template without rows or columns makes the table's setSize
  /// raise ZaError(eInvalidInput) with the table left as it was.
  virtual ZaResult createTable(ZaDbTable* table, ZaDb::TableCopyOption option);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// A failure of the content's groups is the result.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  /// The table style's hooks (installed by the entities module): the cell
  /// styles of a template merged into a style, and whether an object is a
  /// template.
  static void mergeIntoStyle(ZaDbTableStyle* style, ZaDbObject* tableTemplate, int option);
  static bool isTemplate(const ZaDbObject* object);
};
