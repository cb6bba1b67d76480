// Measuring single-line text: the drawing style of a text style record and
// the drawing context whose text extents the placement uses.
#pragma once

#include "GiTextStyle.h"
#include "ZaDbDatabase.h"
#include "ZaDbObjectId.h"
#include "ZaDbTextStyleTableRecord.h"
#include "ZaGiDefaultContext.h"

namespace ZaDbTextMeasure {
/// The drawing style of the text style record `id`, its fonts loaded for
/// the record's database; `style` is left as it is when `id` opens no
/// text style record.
inline void styleFromRecord(const ZaDbObjectId& id, ZaGiTextStyle& style) {
  ZaSmartPtr<ZaDbObject> obj;
  if (id.isNull() || id.openObject(obj, ZaDb::kForRead, false) != eOk) return;
  if (const ZaDbTextStyleTableRecord* rec = ZaDbTextStyleTableRecord::cast(obj.get())) style = rec->textStyle();
}

/// The drawing context of a database for measuring text. TODO-INTEGRATION:
/// the database's own drawing context takes over once it exists.
class Context : public ZaGiDefaultContext {
 public:
  explicit Context(ZaDbDatabase* db) : m_db(db) {}
  /// The box by the fonts' advances (zaDbTextFontExtents; the raw bit 4 of
  /// `flags` leaves "%%" codes unread). Without a font the outputs are
  /// left as they are.
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t flags,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* pEndPos = nullptr) override;
  ZaRxObject* database() const override { return m_db; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}

 private:
  ZaDbDatabase* m_db;
};
}  // namespace ZaDbTextMeasure
