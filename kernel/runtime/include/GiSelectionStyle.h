// The selection style a drawing context hands to the vectorizer: how edges
// and faces of selected geometry look, for four states.
#pragma once

#include <cstdint>

#include "ZaCmEntityColor.h"

// TODO-INTEGRATION: MINIMAL VERSION of the layouts library's selection
// style: the members the context's default fills, addressing and sync3d.

/// Four style entries, addressed as entry = 2 x (second flag) + (first
/// flag); each holds an edge style and a face style.
class ZaGiSelectionStyle {
 public:
  /// Flags, colour and transparency of one kind of element.
  struct ElementStyle {
    std::uint32_t m_flags = 0;
    ZaCmEntityColor m_color;
    std::uint32_t m_transparency = 0;  // one byte of alpha
  };
  struct EdgeStyle : ElementStyle {
    std::uint32_t m_edgeValue = 0;
  };
  struct FaceStyle : ElementStyle {};
  struct StyleEntry {
    EdgeStyle m_edgeStyle;
    FaceStyle m_faceStyle;
  };

  StyleEntry& styleFor(bool firstFlag, bool secondFlag) { return m_entries[(secondFlag ? 2 : 0) + (firstFlag ? 1 : 0)]; }
  const StyleEntry& styleFor(bool firstFlag, bool secondFlag) const {
    return m_entries[(secondFlag ? 2 : 0) + (firstFlag ? 1 : 0)];
  }

  /// Copies entries 0 and 1 onto 2 and 3; entry 3 keeps bit 3 (value 8) of
  /// its own edge and face flags.
  void sync3d() {
    const std::uint32_t edgeBit = m_entries[3].m_edgeStyle.m_flags & 8;
    const std::uint32_t faceBit = m_entries[3].m_faceStyle.m_flags & 8;
    m_entries[2] = m_entries[0];
    m_entries[3] = m_entries[1];
    m_entries[3].m_edgeStyle.m_flags = (m_entries[3].m_edgeStyle.m_flags & ~8u) | edgeBit;
    m_entries[3].m_faceStyle.m_flags = (m_entries[3].m_faceStyle.m_flags & ~8u) | faceBit;
  }

  StyleEntry m_entries[4];
};
