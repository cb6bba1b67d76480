// The registered-application table and its entries.
#include "dgn/database/ZaDgRegApp.h"

#include <algorithm>

// Registers the application table and its entries with the element system and files their fixed
// fields as raw bytes. An entry keeps the bytes it read and writes them back unchanged, while the
// table enters each added entry in its name map.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgRegAppTableRecord, ZaDgTableRecord, 95, 10,
                             (&zadgNewObjectWithImpl<ZaDgRegAppTableRecord, CDGRegApp>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgRegAppTable, ZaDgTable, 96, 10,
                             (&zadgNewObjectWithImpl<ZaDgRegAppTable, CDGRegAppTable>))

namespace {
constexpr std::uint32_t kRegAppSubtype = 10;
}  // namespace

CDGRegApp::CDGRegApp() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kRegAppSubtype;
}

ZaResult CDGRegApp::dgnInFields(ZaDgRecordReader& in) {
  // The fields end with the fixed part; the linkages (the name) follow.
  const std::uint64_t fixedEnd = 2ull * std::uint32_t(m_header.header().attributeOffset) + 4;
  // The offset counts two-byte words from byte 4, so 20 ends the fields at byte 44; the record
  // size caps it for a short record.
  const std::uint64_t end = std::min<std::uint64_t>(fixedEnd, in.size());
  m_rest.clear();
  if (end <= in.tell()) return eOk;
  m_rest.resize(std::uint32_t(end - in.tell()));
  in.rdBytes(m_rest.asArrayPtr(), m_rest.length());
  return eOk;
}

void CDGRegApp::dgnOutFields(ZaDgRecordWriter& out) const {
  if (m_rest.length()) out.wrBytes(m_rest.getPtr(), m_rest.length());
}

CDGRegAppTable::CDGRegAppTable() { m_header.header().level = kRegAppSubtype; }

void CDGRegAppTable::add(ZaDgElement* record) {
  if (!record) return;
  // The base add runs first, since the id registered below is read from the record afterwards.
  ETable::add(record);
  ZaDgRegAppTableRecordPtr entry = ZaDgRegAppTableRecord::cast(record);
  if (!entry.isNull()) registerTableRecord(entry->getName(), 0, record->elementId());
}
