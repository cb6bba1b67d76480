// The run of a page's content for the import device: every object is drawn,
// also those whose optional content is off, and before each object the sink
// learns the object's optional-content state and the name of its innermost
// optional-content group. Forms nest at most kZaPdfMaxFormNesting deep.
#pragma once

#include "ZaPdfLibraryInternal.h"
#include "pdfunderlay/library/ZaPdfDevice.h"

/// Forms nested deeper than this draw nothing.
constexpr int kZaPdfMaxFormNesting = 64;

/// Runs the contents of `page` through `dev` (the page's transform and
/// transparency group as MuPDF's own page run applies them), writing each
/// object's layer state into `sink`. Raises MuPDF's errors.
void zaPdfRunContents(fz_context* ctx, pdf_page* page, fz_device* dev, ZaPdfDeviceSink& sink);

/// The alpha a shading is drawn with: 0.6 for a shading object (`sh`) whose
/// content stream is a transparency group (a form with a group, or a page
/// with one), else its own.
float zaPdfShadingAlpha(float alpha);

/// Whether the shading being drawn is a shading object (`sh`) rather than
/// the fill of a shading pattern; a shading object has no background.
bool zaPdfDrawingShadingObject();
