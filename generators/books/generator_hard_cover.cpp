/*
 * Adds a choice of spine, a dust jacket and adjustable flaps to the standing book. The variants
 * are switched by part name and material after the standing book's own choice, and visible flaps
 * are reshaped in the same pass. Fitting to pictures prefers the jacket's pictures while the
 * jacket is shown and otherwise falls back to the cover's. The three extra settings go through
 * commands when edited, and are also saved, loaded and cloned.
 */
#include "generator_hard_cover.h"

#include "js_generator_hard_cover.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

GeneratorHardCover::GeneratorHardCover()
{
    // Overrides the standing book's initial false. It is assigned directly, since construction is
    // no edit to undo.
    smartScaling = true;
    AddMaterial("Cover", ":/book/material_hard_cover.mtl");
    AddMaterial("Front", ":/book/material_hard_cover_front.mtl");
    AddMaterial("Back", ":/book/material_hard_cover_back.mtl");
    AddMaterial("Spine", ":/book/material_hard_cover_spine.mtl");
    AddMaterial("Dust Jacket", ":/book/material_dust_jacket.mtl");
    AddMaterial("Dust Jacket Backside", ":/book/material_dust_jacket_backside.mtl");
    AddMaterial("Dust Jacket Front", ":/book/material_dust_jacket_front.mtl");
    AddMaterial("Dust Jacket Back", ":/book/material_dust_jacket_back.mtl");
    AddMaterial("Dust Jacket Spine", ":/book/material_dust_jacket_spine.mtl");
    AddMaterial("Dust Jacket Front Flap", ":/book/material_dust_jacket_front_flap.mtl");
    AddMaterial("Dust Jacket Back Flap", ":/book/material_dust_jacket_back_flap.mtl");
}

// A new setting must be added here as well as in Save and Load, or copies would silently fall back
// to its default.
IGenerator* GeneratorHardCover::Clone() const
{
    GeneratorHardCover* copy = new GeneratorHardCover;
    CopyStandingParametersTo(copy);
    copy->showDustJacket = showDustJacket;
    copy->flatSpine = flatSpine;
    copy->flapsWidth = flapsWidth;
    return copy;
}

void GeneratorHardCover::Save(ISaver* saver)
{
    BaseStandingBook::Save(saver);
    saver->SaveValue("show-dust-jacket", QVariant(showDustJacket));
    saver->SaveValue("flat-spine", QVariant(flatSpine));
    saver->SaveValue("flaps-width", QVariant(flapsWidth));
}

void GeneratorHardCover::Load(ILoader* loader)
{
    BaseStandingBook::Load(loader);
    showDustJacket = loader->Value("show-dust-jacket", QVariant(showDustJacket)).toBool();
    flatSpine = loader->Value("flat-spine", QVariant(flatSpine)).toBool();
    flapsWidth = LoadedSize(loader, "flaps-width", flapsWidth, false);
}

QObject* GeneratorHardCover::CreateScriptObject()
{
    // Each call creates a new wrapper around this generator.
    return new JSGeneratorHardCover(this);
}

void GeneratorHardCover::SetShowDustJacket(bool value)
{
    struct Cmd : ParameterCommand<GeneratorHardCover, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SubmitCommand(host, new Cmd(this, &GeneratorHardCover::showDustJacket, showDustJacket, value));
}

void GeneratorHardCover::SetFlatSpine(bool value)
{
    struct Cmd : ParameterCommand<GeneratorHardCover, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SubmitCommand(host, new Cmd(this, &GeneratorHardCover::flatSpine, flatSpine, value));
}

void GeneratorHardCover::SetFlapsWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorHardCover, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorHardCover::flapsWidth, PositiveSize(value));
}

void GeneratorHardCover::AddPropertiesBeforeFit(PropertiesListBuilder& list)
{
    list.AddCheckBox("Flat spine", "flatSpine", ORDER_DEFAULT);
    list.AddCheckBox("Show dust jacket", "showDustJacket", ORDER_DEFAULT);
    // The slider reaches 0, which SetFlapsWidth stores as 0.0001.
    list.AddSlider("Flaps width", "flapsWidth", 0.0f, 2000.0f, 2114, 1);
}

void GeneratorHardCover::SelectParts()
{
    // Must run first: it assigns the enabled flag of "Partial" and "Full" parts and would
    // otherwise show again what the loop below hides.
    BaseStandingBook::SelectParts();
    for (BookPart& part : parts) {
        // Parts named with neither "Curve" nor "Flat" serve both spines.
        if ((flatSpine && part.name.contains("Curve")) || (!flatSpine && part.name.contains("Flat"))) {
            part.enabled = false;
            continue;
        }
        // Testing the flag keeps jacket parts hidden that the cover rule has already ruled out;
        // showing the jacket never brings them back.
        if (part.material.contains("Jacket") && part.enabled) {
            part.enabled = showDustJacket;
            // Works on the fitted vertices and the book's current width, so the fit must come
            // before it. The flat projection comes later and so spreads the picture over the
            // narrowed flap.
            if (part.enabled && part.name.contains("Flap"))
                DeformFlap(part.working, flapsWidth, width);
        }
    }
}

// Scales x about the fold and pulls each vertex towards the nearer face in y, so a narrower flap
// also gets a tighter bend. An empty flap is left alone.
void GeneratorHardCover::DeformFlap(std::vector<Vertex>& vertices, float flapsWidth, float bookWidth)
{
    const TBBox<float> box = PositionsBox(vertices);
    if (!box.IsValid())
        return;
    const float w = box.max.x - box.min.x;
    // A flap without width has nothing to narrow.
    if (!(w > 0.0f))
        return;
    const float k = flapsWidth / w;
    float fx = 0.0f, fy = 0.0f;
    if (k > 0.0f) {
        // For a flap 4 wide in a book 6 wide, a wanted width of 2 gives 0.5 for both factors. A
        // wanted width of 8 gives k = 2, but the limit 0.95 * 6 / 4 holds fx at 1.425.
        fx = std::min(k, 0.95f * bookWidth / w);
        // Capped at 1, so widening a flap never pushes its vertices away from the faces.
        fy = fx < 0.0f ? 0.0f : (fx > 1.0f ? 1.0f : fx);
    }
    const float middleY = (box.min.y + box.max.y) / 2;
    for (Vertex& v : vertices) {
        v.pos.x = box.max.x + (v.pos.x - box.max.x) * fx;
        // Vertices exactly on either face have distance 0 and do not move, whatever the factor.
        const float face = v.pos.y < middleY ? box.min.y : box.max.y;
        v.pos.y = face + (v.pos.y - face) * fy;
    }
}

bool GeneratorHardCover::ComputeFitSizes(float& newWidth, float& newHeight, float& newThickness) const
{
    if (showDustJacket) {
        const QMap<QString, QSizeF> sizes = PictureSizes(host);
        // Without a height there is no ratio to keep the thickness in.
        auto proportional = [&](double pictureHeight) {
            return height > 0.0f ? double(thickness) * pictureHeight / double(height) : double(thickness);
        };
        // Which picture counts depends on the wrap setting; if the matching one is missing,
        // control drops to the cover's pictures at the end.
        if (!solidCoverImage && sizes.contains("Dust Jacket Front")) {
            const QSizeF front = sizes.value("Dust Jacket Front");
            newThickness = sizes.contains("Dust Jacket Spine")
                               ? float(sizes.value("Dust Jacket Spine").width())
                               : float(proportional(front.height()));
            newWidth = float(front.width());
            newHeight = float(front.height());
            return true;
        }
        if (solidCoverImage && sizes.contains("Dust Jacket")) {
            const QSizeF jacket = sizes.value("Dust Jacket");
            const double t = proportional(jacket.height());
            const double r = jacket.width() - t;
            newThickness = float(t);
            // The rest of the jacket holds two covers and two flaps. With r = 20 and flaps of 3
            // the width is 10 - 3 = 7; with flaps of 7 it would be 3, so the lower bound 20 / 4 =
            // 5 applies and keeps wide flaps from shrinking the cover to nothing.
            newWidth = float(std::max(r * 0.5 - double(flapsWidth), r * 0.25));
            newHeight = float(jacket.height());
            return true;
        }
    }
    return BaseStandingBook::ComputeFitSizes(newWidth, newHeight, newThickness);
}
