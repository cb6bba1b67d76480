// The selection style a drawing context hands to the vectorizer: how edges
// and faces of selected geometry look, for four states.
#pragma once

#include <cstdint>

#include "runtime/color/ZaCmEntityColor.h"

/// Four style entries, addressed as entry = 2 x (second flag) + (first
/// flag); each holds an edge style and a face style.
class ZaGiSelectionStyle {
 public:
  /// Flags, colour and transparency of one kind of element.
  /// Flag bits of an element style.
  enum : std::uint32_t { kByDefault = 0x1, kColorMasking = 0x4, kEdgeMode1 = 0x10, kEdgeMode2 = 0x20 };
  struct ElementStyle {
    std::uint32_t m_flags = 0;
    ZaCmEntityColor m_color;
    std::uint32_t m_transparency = 0;  // one byte of alpha
    bool isColorMaskingEnabled() const { return (m_flags & kColorMasking) != 0; }
    /// The mask: by colour, black; opaque.
    void resetMask() {
      m_color.setColor(0xC2000000u);
      m_transparency = 255;
    }
    void setByDefault() {
      m_flags = kByDefault;
      resetMask();
    }
    /// Blue (48, 115, 250) at transparency 140.
    void setForColorMasking() {
      m_flags = kByDefault | kColorMasking;
      m_color.setRGB(48, 115, 250);
      m_transparency = 140;
    }
  };
  struct EdgeStyle : ElementStyle {
    std::uint32_t m_edgeValue = 0;
    /// Mode 1 or 2; any other mode clears both mode bits.
    void setMode(int mode) {
      m_flags &= ~(kEdgeMode1 | kEdgeMode2);
      if (mode == 1) m_flags |= kEdgeMode1;
      if (mode == 2) m_flags |= kEdgeMode2;
    }
    void setByDefault() {
      ElementStyle::setByDefault();
      m_edgeValue = 0;
    }
    void setForColorMasking() {
      ElementStyle::setForColorMasking();
      m_transparency = 128;
      m_flags |= kEdgeMode1;
      m_edgeValue = 5;
    }
  };
  struct FaceStyle : ElementStyle {};
  struct StyleEntry {
    EdgeStyle m_edgeStyle;
    FaceStyle m_faceStyle;
    void setByDefault() {
      m_edgeStyle.setByDefault();
      m_faceStyle.setByDefault();
    }
    void setForColorMasking() {
      m_edgeStyle.setForColorMasking();
      m_faceStyle.setForColorMasking();
    }
  };

  static int makeEntryId(bool firstFlag, bool secondFlag) { return (secondFlag ? 2 : 0) + (firstFlag ? 1 : 0); }

  StyleEntry& styleFor(bool firstFlag, bool secondFlag) { return m_entries[makeEntryId(firstFlag, secondFlag)]; }
  const StyleEntry& styleFor(bool firstFlag, bool secondFlag) const {
    return m_entries[makeEntryId(firstFlag, secondFlag)];
  }

  /// The colour-masking selection effect: entry (false, false) by default
  /// with edge mode 1, entry (true, false) masked, then `sync3d`.
  void setForColorMasking() {
    StyleEntry& plain = styleFor(false, false);
    plain.setByDefault();
    plain.m_edgeStyle.setMode(1);
    styleFor(true, false).setForColorMasking();
    sync3d();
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
