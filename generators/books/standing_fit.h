// How a standing book's template is brought to the book's width, height and thickness: one
// uniform scale that gives the model's spine its thickness, then a stretch across x and up z in
// which, under smart scaling, the bands at the ends of each axis keep their shape and only move.
#pragma once

#include "book_part.h"

struct StandingFit
{
    // The recentred model's box.
    TBBox<float> modelBox;
    float width = 0.0f;
    float height = 0.0f;
    float thickness = 0.0f;
    // Share of each axis end kept rigid (0: a plain stretch).
    float rigidFraction = 0.0f;
};

// The working copy of a part's source vertices fitted to the book.
std::vector<Vertex> FitStandingVertices(const std::vector<Vertex>& source, const StandingFit& fit);
