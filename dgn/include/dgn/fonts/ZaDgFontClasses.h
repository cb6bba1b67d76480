// Start-up and shutdown of the font and text style services of the DGN
// module once their classes are registered (in the module's class order):
// the XAttribute handlers of text styles and the font table's extension.
#pragma once

/// Sets the two text style XAttribute handlers and attaches the default
/// `ZaDgFontTablePE` to `ZaDgFontTable`.
void zadgInitFontClasses();
/// Detaches the extension and the handlers, releases the resource font map,
/// clears the V7 fonts mapper and drops the resource fonts from the process
/// font table (before the classes are unregistered).
void zadgUninitFontClasses();
/// Removes every resource font from the process font table.
void zadgRemoveRscFonts();
