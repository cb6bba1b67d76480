// The decoder of DWFx sheet pages: XPS fixed pages (XAML) whose paths,
// glyph runs and pictures become the same geometry calls on a 2D sink as
// the W2D streams give, in hundredths of a page unit (1/9600 inch) with y
// up, so that text heights and line weights keep their fractions.
//
//   <FixedPage Width="1056" Height="816">
//     <Canvas RenderTransform="1,0,0,1,10,0">
//       <Path Data="M 0,0 L 100,0 100,50 Z" Stroke="#FF000000" StrokeThickness="2"/>
//       <Glyphs OriginX="5" OriginY="700" FontRenderingEmSize="12" UnicodeString="T-01" Fill="#FF0000FF"/>
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dwf/w2d/DwfW2dReader.h"

namespace KV_DWF_IMPORT {

struct XpsPageStats {
  double width = 0.0, height = 0.0;  // page units (1/96 inch)
  std::uint64_t paths = 0;    // drawn
  std::uint64_t glyphs = 0;   // glyph runs drawn as texts
  std::uint64_t arcs = 0;     // elliptical arc segments (drawn as point chains)
  std::uint64_t pictures = 0; // pictures drawn
  std::uint64_t picturesLeftOut = 0;  // image brushes whose picture could not be read
};

/// Reads a part the page names (a picture), by the name the page gives;
/// throws when there is none.
using XpsPartReader = std::function<std::vector<std::uint8_t>(const std::string& name)>;

constexpr double kXpsSinkUnitsPerInch = 9600.0;

/// Decodes one page. Points go to the sink in 1/9600 inch with y turned
/// up (y = height - page y). Throws DwfToolkitError for XML that is not
/// well-formed or nests without end, W2dError for a root that is no
/// FixedPage and for path data that cannot be read (an unknown command, a
/// number missing). A path filled with an image brush draws its picture
/// (read through `parts`) over the path's box.
XpsPageStats decodeXpsPage(const std::string& xml, W2dSink& sink, const XpsPartReader& parts = nullptr);

}  // namespace KV_DWF_IMPORT
