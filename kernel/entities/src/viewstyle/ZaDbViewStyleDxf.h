// The strict DXF reader of the view styles: each group must come with the
// code the record's order gives; the first that does not stops the read
// (sticky), and the fields read before it keep their new values.
#pragma once

#include <cstdint>

#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaCmColor.h"
#include "database/sysvars/ZaDbHeaderTypes.h"

class ZaDbViewStyleDxfReader {
 public:
  explicit ZaDbViewStyleDxfReader(ZaDbDxfFiler* filer) : m_filer(filer) {}

  bool ok() const { return m_ok; }
  ZaResult result() const { return m_ok ? eOk : eMakeMeProxy; }

  void rd(int code, double& value) {
    if (at(code)) value = m_filer->rdDouble();
  }
  void rd(int code, std::int32_t& value) {
    if (at(code)) value = m_filer->rdInt32();
  }
  void rd(int code, ZaDb::LineWeight& value) {
    if (at(code)) value = ZaDb::LineWeight(m_filer->rdInt32());
  }
  void rd(int code, ZaString& value) {
    if (at(code)) value = m_filer->rdString();
  }
  void rd(int code, ZaDbObjectId& value) {
    if (at(code)) value = m_filer->rdObjectId();
  }
  void rd(int code, bool& value) {
    if (at(code)) value = m_filer->rdBool();
  }
  void rdUInt32(int code, std::uint32_t& value) {
    if (at(code)) value = m_filer->rdUInt32();
  }
  /// A byte sign-extended into the 32-bit field.
  void rdInt8(int code, std::int32_t& value) {
    if (at(code)) value = m_filer->rdInt8();
  }
  /// A 16-bit group that must hold `expected` (class version, section
  /// marker).
  void expect(int code, std::int16_t expected) {
    if (at(code) && m_filer->rdInt16() != expected) m_ok = false;
  }
  /// Resets the colour to `reset`, then reads it from a group 62 when one
  /// is next; files up to R2000 carry no colours.
  void color(ZaCmColor& value, ZaCmEntityColor::ColorMethod reset) {
    if (!m_ok || m_filer->dwgVersion() <= ZaDb::kDHL_1015) return;
    value = ZaCmColor(reset);
    if (m_filer->atEOF() || m_filer->atEndOfObject()) return;
    const int code = m_filer->nextItem();
    m_filer->pushBackItem();
    if (code == 62) value.dxfIn(m_filer, 0);
  }

  /// Colours are written only after R2000.
  static void wrColor(ZaDbDxfFiler* filer, const ZaCmColor& color) {
    if (filer->dwgVersion() > ZaDb::kDHL_1015) color.dxfOut(filer, 0);
  }

 private:
  bool at(int code) {
    if (!m_ok) return false;
    if (m_filer->atEOF() || m_filer->atEndOfObject() || m_filer->nextItem() != code) m_ok = false;
    return m_ok;
  }

  ZaDbDxfFiler* m_filer;
  bool m_ok = true;
};
