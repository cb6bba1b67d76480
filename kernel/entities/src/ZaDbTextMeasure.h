// Measuring single-line text: the drawing style of a text style record and
// the drawing context whose text extents the placement uses.
#pragma once

#include "GiTextStyle.h"
#include "ZaDbDatabase.h"
#include "ZaGiDefaultContext.h"

namespace ZaDbTextMeasure {
/// TODO-INTEGRATION: the text style record fills the drawing style
/// (giFromDbTextStyle) once the text style table lands; until then the
/// runtime's default style stands for every record.
inline void styleFromRecord(const ZaDbObjectId& id, ZaGiTextStyle& style) { (void)id, (void)style; }

/// TODO-INTEGRATION: the database's own drawing context measures once it
/// exists; this one measures through the default context's text extents.
class Context : public ZaGiDefaultContext {
 public:
  explicit Context(ZaDbDatabase* db) : m_db(db) {}
  ZaRxObject* database() const override { return m_db; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}

 private:
  ZaDbDatabase* m_db;
};
}  // namespace ZaDbTextMeasure
