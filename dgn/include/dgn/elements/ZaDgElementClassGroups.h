// The element classes of the line, curve and cell families, registered in
// the module's group of element classes around the design-file header.
#pragma once

/// The classes that come before the design-file header.
void zadgInitElementClassesBeforeHeader();
/// The classes that come after it.
void zadgInitElementClassesAfterHeader();
/// Removal, in the reverse order.
void zadgUninitElementClassesAfterHeader();
void zadgUninitElementClassesBeforeHeader();
