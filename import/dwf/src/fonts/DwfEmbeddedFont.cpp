// The EOT header checks and the call into libeot, whose buffers are freed
// here whatever happens.
#include "dwf/fonts/DwfEmbeddedFont.h"

// The library's header declares C functions without saying so.
extern "C" {
#include <libeot/libeot.h>
}

namespace cvx::Filters {
namespace dwfembeddedfont {

std::uint32_t u32At(const std::vector<std::uint8_t>& d, std::size_t at) {
  return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
         std::uint32_t(d[at + 3]) << 24;
}

/// A TrueType file starts with version 1.0 or "true"; OpenType with
/// outlines in CFF ("OTTO") is not what the host can register here.
bool looksTrueType(const std::vector<std::uint8_t>& f) {
  if (f.size() < 12) return false;
  const std::uint32_t tag = std::uint32_t(f[0]) << 24 | f[1] << 16 | f[2] << 8 | f[3];
  return tag == 0x00010000 || tag == 0x74727565;
}

}  // namespace dwfembeddedfont

bool EmbeddedOpenTypeDecode::headerPlausible() {
  // The fixed part of the header ends at byte 82 (after the padding).
  if (m_data.size() < 82 || m_data.size() > 0x7FFFFFFF) return m_error = "embedded font too short or too long", false;
  const std::uint32_t total = dwfembeddedfont::u32At(m_data, 0), fontSize = dwfembeddedfont::u32At(m_data, 4);
  if (total != m_data.size() || fontSize == 0 || fontSize > m_data.size() - 82)
    return m_error = "embedded font sizes disagree with its data", false;
  if (m_data[34] != 0x4C || m_data[35] != 0x50) return m_error = "embedded font lacks its magic number", false;
  return true;
}

void EmbeddedOpenTypeDecode::Process() {
  m_ok = false;
  if (!headerPlausible()) return;
  EOTMetadata meta{};
  std::uint8_t* ttf = nullptr;
  unsigned ttfSize = 0;
  const EOTError result = EOT2ttf_buffer(m_data.data(), unsigned(m_data.size()), &meta, &ttf, &ttfSize);
  if (result == EOT_SUCCESS && ttf) {
    m_font.assign(ttf, ttf + ttfSize);
    for (unsigned i = 0; meta.familyName && i < meta.familyNameSize / 2u; ++i)
      if (meta.familyName[i]) m_family.push_back(wchar_t(meta.familyName[i]));
    m_ok = dwfembeddedfont::looksTrueType(m_font);
    if (!m_ok) m_error = "decoded embedded font is no TrueType file";
  } else {
    m_error = "embedded font refused by the decoder (code " + std::to_string(int(result)) + ")";
  }
  if (ttf) EOTfreeBuffer(ttf);
  EOTfreeMetadata(&meta);
}

}  // namespace cvx::Filters
