// The file form of the linetype record: dashes of fixed fields followed by
// the text area that holds the strings of the text dashes.
#include <algorithm>
#include <vector>

#include "runtime/text/ZaAnsiString.h"
#include "database/root/ZaAuditInfo.h"
#include "filing/ZaDbCodePage.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/symtab/ZaDbLinetypeTableRecord.h"
#include "runtime/rx/ZaError.h"

namespace zadb_ltfile {
// Both sizes are in bytes, so the wide area holds 256 units of 16 bits. Writer and reader must
// pick the size the same way, through wideArea, or the fields after the area are read from the
// wrong place.
constexpr std::uint32_t kNarrowArea = 256;
constexpr std::uint32_t kWideArea = 512;

// R2007 and later keep 16-bit text, and only when a dash holds text.
bool wideArea(const ZaDbDwgFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1800; }

bool anyText(const ZaGiLinetypeDashArray& dashes) {
  for (std::uint32_t i = 0; i < dashes.size(); ++i)
    if (dashes[i].isEmbeddedTextString()) return true;
  return false;
}

// Without a database the system code page stands in.
ZaCodePageId writeCodePage(const ZaDbDwgFiler* filer) {
  ZaDbDatabase* db = filer->database();
  return db ? db->dwgCodePage() : zaDbSystemCodePage();
}

// Stores `text` at `pos` when it fits with its terminator; returns the
// offset the dash carries (bytes, or units in the wide area).
std::int16_t storeText(std::vector<std::uint8_t>& area, std::uint32_t& pos, const ZaString& text, bool wide,
                       ZaCodePageId codePage) {
  // At pos 12 the wide offset is 6. The division loses nothing, since each wide text moves pos on
  // by an even number of bytes.
  const std::int16_t offset = std::int16_t(wide ? pos / 2 : pos);
  if (wide) {
    const std::uint32_t n = std::uint32_t(text.getLength());
    // The >= keeps the last unit of the area zero: from pos 0, 254 units need 510 bytes and fit,
    // 255 need 512 and do not. A text that does not fit is left out and pos stays where it was.
    if (pos + 2 * (n + 1) >= area.size()) return offset;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint16_t unit = std::uint16_t(text.c_str()[i]);
      // Low byte first on any host, as textAt puts the units together again.
      area[pos + 2 * i] = std::uint8_t(unit & 0xFF);
      area[pos + 2 * i + 1] = std::uint8_t(unit >> 8);
    }
    // The terminator is stepped over, not written, because the area starts out filled with zeros.
    pos += 2 * n + 2;
    return offset;
  }
  const ZaAnsiString narrow(text, codePage);
  // Counted after the conversion, as a multi-byte code page can need more bytes than the text has
  // characters.
  const std::uint32_t n = std::uint32_t(narrow.getLength());
  if (pos + n + 1 >= area.size()) return offset;
  std::copy_n(narrow.c_str(), n, area.begin() + pos);
  pos += n + 1;
  return offset;
}

// dwgInFileForm reads these seven fields in the same order, so the two must change together.
void writeDash(ZaDbDwgFiler* filer, const ZaGiLinetypeDash& dash, std::int16_t numberOrOffset) {
  filer->wrDouble(dash.length);
  filer->wrInt16(numberOrOffset);
  filer->wrVector2d(dash.shapeOffset);
  filer->wrDouble(dash.shapeScale);
  filer->wrDouble(dash.shapeRotation);
  filer->wrInt16(std::int16_t(dash.flags));
  filer->wrHardPointerId(dash.styleId);
}

// The zero-terminated text at `offset`; never reads past the area.
ZaString textAt(const std::vector<std::uint8_t>& area, std::uint32_t offset, bool wide) {
  ZaString text;
  if (wide) {
    // Offset 6 starts at byte 12. Testing at + 1 keeps both bytes of a unit inside the area, and
    // an offset beyond the end gives an empty text.
    for (std::uint32_t at = offset * 2; at + 1 < area.size(); at += 2) {
      const std::uint16_t unit = std::uint16_t(area[at] | (area[at + 1] << 8));
      if (unit == 0) break;
      text += wchar_t(unit);
    }
    return text;
  }
  if (offset >= area.size()) return text;
  const auto begin = area.begin() + offset;
  const auto end = std::find(begin, area.end(), std::uint8_t(0));
  const std::string bytes(begin, end);
  return ZaString(bytes.c_str(), int(bytes.size()), zaDbSystemCodePage());
}
}  // namespace zadb_ltfile

// Gathers the strings in one area while the dashes go out and writes that area after the last
// dash. The dash count is not written here.
void ZaDbLinetypeTableRecord::dwgOutFileForm(ZaDbDwgFiler* filer) const {
  const ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  const bool wide = zadb_ltfile::wideArea(filer);
  std::vector<std::uint8_t> area(wide ? zadb_ltfile::kWideArea : zadb_ltfile::kNarrowArea, 0);
  const ZaCodePageId codePage = wide ? ZaCodePageId(0) : zadb_ltfile::writeCodePage(filer);
  std::uint32_t pos = 0;
  for (std::uint32_t i = 0; i < dashes.size(); ++i) {
    const ZaGiLinetypeDash& dash = dashes[i];
    const std::int16_t field = dash.isEmbeddedTextString()
                                   ? zadb_ltfile::storeText(area, pos, dash.textString, wide, codePage)
                                   : std::int16_t(dash.shapeNumber);
    zadb_ltfile::writeDash(filer, dash, field);
  }
  // The reader makes the same choice from the dashes it has read, so both conditions must stay
  // alike.
  if (!wide || zadb_ltfile::anyText(dashes)) filer->wrBytes(area.data(), std::uint32_t(area.size()));
}

// m_dashes must already have as many entries as the file has dashes, since the loop fills them in
// place. Text offsets wait in texts until the area behind the last dash has been read.
ZaResult ZaDbLinetypeTableRecord::dwgInFileForm(ZaDbDwgFiler* filer) {
  ZaGiLinetypeDashArray& dashes = linetypeImpl()->m_dashes;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> texts;  // dash, offset
  for (std::uint32_t i = 0; i < dashes.size(); ++i) {
    ZaGiLinetypeDash& dash = dashes[i];
    dash = ZaGiLinetypeDash();
    dash.length = filer->rdDouble();
    // This slot holds a shape number or a text offset; which one is known only once the flags are
    // read.
    dash.shapeNumber = std::uint16_t(filer->rdInt16());
    dash.shapeOffset = filer->rdVector2d();
    dash.shapeScale = filer->rdDouble();
    dash.shapeRotation = filer->rdDouble();
    dash.flags = std::uint16_t(filer->rdInt16());
    dash.styleId = filer->rdHardPointerId();
    if (dash.isEmbeddedTextString()) texts.emplace_back(i, dash.shapeNumber);
  }
  const bool wide = zadb_ltfile::wideArea(filer);
  if (!wide || !texts.empty()) {
    std::vector<std::uint8_t> area(wide ? zadb_ltfile::kWideArea : zadb_ltfile::kNarrowArea, 0);
    filer->rdBytes(area.data(), std::uint32_t(area.size()));
    for (const auto& [index, offset] : texts) dashes[index].textString = zadb_ltfile::textAt(area, offset, wide);
  }
  // The offset meant something only inside the area just read, and storeText works out a new one
  // on writing.
  for (const auto& entry : texts) dashes[entry.first].shapeNumber = 0;
  return checkXrefTextStyles(filer);
}

// Looks for a text dash without a style in a dependent record. When fixing, the record stays under
// a generated name with no dashes; otherwise it is given up with eWasErased.
ZaResult ZaDbLinetypeTableRecord::checkXrefTextStyles(ZaDbDwgFiler* filer) {
  ZaDbLinetypeTableRecordImpl* impl = linetypeImpl();
  if (!impl->testFlag(ZaDbSymbolTableRecordImpl::kDependent)) return eOk;
  const ZaGiLinetypeDashArray& dashes = impl->m_dashes;
  bool orphan = false;
  for (std::uint32_t i = 0; i < dashes.size() && !orphan; ++i)
    orphan = dashes[i].isEmbeddedTextString() && dashes[i].styleId == nullptr;
  if (!orphan) return eOk;
  ZaAuditInfo* audit = filer->getAuditInfo();
  if (audit) audit->errorsFound(1);
  if (audit && audit->fixErrors()) {
    ZaDbDatabase* db = database();
    setName(zaDbGenerateName(objectId(), db ? db->appServices() : nullptr));
    impl->m_dashes.clear();
    audit->errorsFixed(1);
    return eOk;
  }
  // A record without an id is not erased, but the result is eWasErased all the same.
  if (!objectId().isNull()) erase(true);
  return eWasErased;
}
