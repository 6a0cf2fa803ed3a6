/*
 * Sets up the opened magazine with a single cover material; without parameters of its own, it
 * relies on the shared spread copying and script object.
 */
#include "generator_magazine_spread.h"

#include "js_book_spread.h"

GeneratorMagazineSpread::GeneratorMagazineSpread()
{
    AddMaterial("Cover", ":/book/material_magazine_cover.mtl");
}

IGenerator* GeneratorMagazineSpread::Clone() const
{
    GeneratorMagazineSpread* copy = new GeneratorMagazineSpread;
    CopyParametersTo(copy);
    return copy;
}

QObject* GeneratorMagazineSpread::CreateScriptObject()
{
    return new JSBookSpread(this);
}
