/*
 * Offers the paperback's four cover materials on a template model with rounded corners. It has no
 * pose or other parameter of its own, so the standing book's copying and script object are enough.
 */
#include "generator_paperback_round_corners.h"

#include "js_standing_book.h"

GeneratorPaperbackRoundCorners::GeneratorPaperbackRoundCorners()
{
    AddMaterial("Cover", ":/book/material_paperback_cover.mtl");
    AddMaterial("Front", ":/book/material_paperback_cover_front.mtl");
    AddMaterial("Back", ":/book/material_paperback_cover_back.mtl");
    AddMaterial("Spine", ":/book/material_paperback_cover_spine.mtl");
}

IGenerator* GeneratorPaperbackRoundCorners::Clone() const
{
    GeneratorPaperbackRoundCorners* copy = new GeneratorPaperbackRoundCorners;
    CopyStandingParametersTo(copy);
    return copy;
}

QObject* GeneratorPaperbackRoundCorners::CreateScriptObject()
{
    return new JSStandingBook(this);
}
