// Start-up and shutdown of the font and text style classes of the DGN
// module: the table and record classes, the resource font class, the
// XAttribute handlers of text styles and the font table's extension.
#pragma once

/// Registers the classes (after the table, record and XAttribute bases),
/// sets the two text style XAttribute handlers and attaches the default
/// `ZaDgFontTablePE` to `ZaDgFontTable`.
void zadgInitFontClasses();
/// Detaches and unregisters all of it, drops the resource fonts from the
/// process font table, releases the resource font map and clears the V7
/// fonts mapper.
void zadgUninitFontClasses();
/// Removes every resource font from the process font table.
void zadgRemoveRscFonts();
