// The typeface of an outline font of the system that has a character.
#pragma once

#include "runtime/text/ZaString.h"

/// The family name of the first outline font fontconfig offers for `ch`
/// that has a glyph for it; empty when there is none (or no fontconfig
/// configuration).
ZaString zaSystemTypefaceWithChar(wchar_t ch);
