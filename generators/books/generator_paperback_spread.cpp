/*
 * Sets up the opened paperback with a single cover material; cloning and scripting need nothing
 * beyond what the spreads share.
 */
#include "generator_paperback_spread.h"

#include "js_book_spread.h"

GeneratorPaperbackSpread::GeneratorPaperbackSpread()
{
    AddMaterial("Cover", ":/book/material_paperback_cover.mtl");
}

IGenerator* GeneratorPaperbackSpread::Clone() const
{
    GeneratorPaperbackSpread* copy = new GeneratorPaperbackSpread;
    CopyParametersTo(copy);
    return copy;
}

QObject* GeneratorPaperbackSpread::CreateScriptObject()
{
    return new JSBookSpread(this);
}
