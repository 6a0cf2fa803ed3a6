/*
 * Sets up the closed magazine with three cover materials; it adds no parameters, so Clone copies
 * just the standing book's and scripts get a plain JSStandingBook.
 */
#include "generator_magazine.h"

#include "js_standing_book.h"

GeneratorMagazine::GeneratorMagazine()
{
    AddMaterial("Cover", ":/book/material_magazine_cover.mtl");
    AddMaterial("Front", ":/book/material_magazine_cover_front.mtl");
    AddMaterial("Back", ":/book/material_magazine_cover_back.mtl");
}

IGenerator* GeneratorMagazine::Clone() const
{
    GeneratorMagazine* copy = new GeneratorMagazine;
    CopyStandingParametersTo(copy);
    return copy;
}

QObject* GeneratorMagazine::CreateScriptObject()
{
    return new JSStandingBook(this);
}
