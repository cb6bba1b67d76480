// The tool settings and hidden-line records of the design-file header.
#include "dgn/database/ZaDgToolSettings.h"

#include <iterator>

namespace {
// Reads and writes blocks of header settings whose fields are known by position and width alone. A
// layout is a list of runs, each a count and a choice between 8-byte and 4-byte values, and
// ZaDgFieldRecord walks it to compute the size, to read and to write. The 3D settings chain three
// such records, while the hidden-line records file their words one by one. The stream holds no
// field marks, so reading and writing must keep the same order.
constexpr ZaDgFieldRun kToolSettings[] = {{26, false}, {4, true}, {13, false}, {1, true}, {3, false}, {39, true}};
// Changing a count or a width here shifts every later field, including the smart solid block and
// the tail that follow.
constexpr ZaDgFieldRun kToolSettings3DHead[] = {{6, false}, {1, true}, {14, false}, {2, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {22, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {6, false}, {1, true}, {4, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {2, true}, {2, false}, {2, true}, {4, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {6, false}, {1, true}, {4, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {5, true}, {4, false}, {6, true}, {8, false}, {4, true}, {2, false}, {8, true}, {2, false}, {3, true}};
constexpr ZaDgFieldRun kSmartSolidSettings[] = {{1, true}, {6, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {4, false}, {2, true}, {8, false}, {2, true}, {4, false}, {1, true}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}, {2, true}, {2, false}, {1, true}};
constexpr ZaDgFieldRun kToolSettings3DTail[] = {{46, true}};
}  // namespace

// The record refers to the layout while filing, so the layout must outlive it; the constant tables
// above last for the whole program.
ZaDgFieldRecord::ZaDgFieldRecord(const ZaDgFieldRun* layout, std::size_t runs) : m_layout(layout), m_runs(runs) {
  std::size_t fields = 0;
  for (std::size_t i = 0; i < runs; ++i) fields += layout[i].count;
  // One 64-bit slot per field, whatever its stored width, starting at 0.
  m_values.assign(fields, 0);
}

// For kToolSettings the runs add up to 42 four-byte and 44 eight-byte values: 168 + 352 = 520
// bytes.
std::uint32_t ZaDgFieldRecord::storedSize() const {
  std::uint32_t size = 0;
  for (std::size_t i = 0; i < m_runs; ++i) size += m_layout[i].count * (m_layout[i].isDouble ? 8u : 4u);
  return size;
}

// Doubles are kept as raw 64-bit patterns and are not converted, so they go back out bit for bit.
// The index runs on across the runs and matches the slots counted in the constructor.
void ZaDgFieldRecord::dgnInFields(ZaDgRecordReader& in) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < m_runs; ++i)
    for (std::uint16_t n = 0; n < m_layout[i].count; ++n, ++at)
      m_values[at] = m_layout[i].isDouble ? in.rdUInt64() : std::uint64_t(in.rdUInt32());
}

void ZaDgFieldRecord::dgnOutFields(ZaDgRecordWriter& out) const {
  std::size_t at = 0;
  for (std::size_t i = 0; i < m_runs; ++i)
    for (std::uint16_t n = 0; n < m_layout[i].count; ++n, ++at) {
      // Narrowing loses nothing for a value that was read as 32 bits and then widened.
      if (m_layout[i].isDouble) out.wrUInt64(m_values[at]);
      else out.wrUInt32(std::uint32_t(m_values[at]));
    }
}

ZaDgToolSettings::ZaDgToolSettings() : ZaDgFieldRecord(kToolSettings, std::size(kToolSettings)) {}

ZaDgSmartSolidSettings::ZaDgSmartSolidSettings() : ZaDgFieldRecord(kSmartSolidSettings, std::size(kSmartSolidSettings)) {}

ZaDgToolSettings3D::ZaDgToolSettings3D()
    : m_head(kToolSettings3DHead, std::size(kToolSettings3DHead)),
      m_tail(kToolSettings3DTail, std::size(kToolSettings3DTail)) {}

// Head, smart solid block and tail lie back to back, so this order is the file order and
// dgnOutFields() repeats it.
void ZaDgToolSettings3D::dgnInFields(ZaDgRecordReader& in) {
  m_head.dgnInFields(in);
  m_smartSolid.dgnInFields(in);
  m_tail.dgnInFields(in);
}

void ZaDgToolSettings3D::dgnOutFields(ZaDgRecordWriter& out) const {
  m_head.dgnOutFields(out);
  m_smartSolid.dgnOutFields(out);
  m_tail.dgnOutFields(out);
}

void ZaDgHLineSymbology::dgnInFields(ZaDgRecordReader& in) {
  m_level = in.rdUInt32();
  m_color = in.rdUInt32();
  m_style = in.rdUInt32();
  m_weight = in.rdUInt32();
  m_flags = in.rdUInt32();
}

void ZaDgHLineSymbology::dgnOutFields(ZaDgRecordWriter& out) const {
  // The list must name the words in the order in which dgnInFields() reads them.
  for (std::uint32_t v : {m_level, m_color, m_style, m_weight, m_flags}) out.wrUInt32(v);
}

// One word, then two symbologies of five words each, then the tail words, whose number is fixed by
// the size of m_tail.
void ZaDgHLineSettings::dgnInFields(ZaDgRecordReader& in) {
  m_word0 = in.rdUInt32();
  m_first.dgnInFields(in);
  m_second.dgnInFields(in);
  for (std::uint32_t& w : m_tail) w = in.rdUInt32();
}

void ZaDgHLineSettings::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_word0);
  m_first.dgnOutFields(out);
  m_second.dgnOutFields(out);
  for (std::uint32_t w : m_tail) out.wrUInt32(w);
}
