// Texture coordinates that follow a standing book's fitted cover: flat projection for the pieces
// that carry one picture each, and arc-length tables for the pieces a picture wraps around.
#pragma once

#include "book_part.h"

#include <QString>

// Over the enabled parts of that material: u across x (0 at the lowest x, or at the highest when
// mirrored) and v down z (0 at the top). Nothing happens when those parts have no vertex.
void ProjectPlanarUV(std::vector<BookPart>& parts, const QString& material, bool mirrored);

// Builds the table of that material from the enabled parts' working vertices at mid height
// (0.45 to 0.55 of their z range), sets v of every vertex of those parts from z (0 at the top),
// points those parts at the table and clears the pointer of the material's disabled parts.
// A flat part gets v 0, and a table whose positions have no length is left empty.
void BuildArcLengthTable(std::vector<BookPart>& parts, const QString& material, ArcLengthTable& table);
