/*
 * Adds a dust jacket switch to the opened-book generator. The flag showDustJacket travels with the
 * shared spread parameters through cloning, saving and loading, and is edited by submitting a
 * command to the host. SelectParts is where it takes effect, by switching the jacket parts on or
 * off.
 */
#include "generator_hard_cover_spread.h"

#include "js_book_spread.h"

#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

GeneratorHardCoverSpread::GeneratorHardCoverSpread()
{
    AddMaterial("Cover", ":/book/material_hard_cover.mtl");
    AddMaterial("Front", ":/book/material_hard_cover_front.mtl");
    AddMaterial("Back", ":/book/material_hard_cover_back.mtl");
    AddMaterial("Spine", ":/book/material_hard_cover_spine.mtl");
    AddMaterial("Dust Jacket", ":/book/material_dust_jacket.mtl");
    AddMaterial("Dust Jacket Backside", ":/book/material_dust_jacket_backside.mtl");
}

IGenerator* GeneratorHardCoverSpread::Clone() const
{
    GeneratorHardCoverSpread* copy = new GeneratorHardCoverSpread;
    CopyParametersTo(copy);
    // CopyParametersTo belongs to the base class, so this flag has to be copied here; otherwise a
    // clone would start with the jacket hidden.
    copy->showDustJacket = showDustJacket;
    return copy;
}

void GeneratorHardCoverSpread::Save(ISaver* saver)
{
    BaseBookSpread::Save(saver);
    saver->SaveValue("show-dust-jacket", QVariant(showDustJacket));
}

void GeneratorHardCoverSpread::Load(ILoader* loader)
{
    BaseBookSpread::Load(loader);
    // Data without this key loads with the jacket hidden.
    showDustJacket = loader->Value("show-dust-jacket", QVariant(false)).toBool();
}

QObject* GeneratorHardCoverSpread::CreateScriptObject()
{
    return new JSGeneratorHardCoverSpread(this);
}

void GeneratorHardCoverSpread::SetShowDustJacket(bool value)
{
    struct Cmd : ParameterCommand<GeneratorHardCoverSpread, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SubmitCommand(host, new Cmd(this, &GeneratorHardCoverSpread::showDustJacket, showDustJacket, value));
}

void GeneratorHardCoverSpread::AddPropertiesBeforeFit(PropertiesListBuilder& list)
{
    list.AddCheckBox("Show dust jacket", "showDustJacket", ORDER_DEFAULT);
}

void GeneratorHardCoverSpread::SelectParts()
{
    BaseBookSpread::SelectParts();
    // The prefix matches both "Dust Jacket" and "Dust Jacket Backside". Running after the base
    // class lets the flag override its choice for these parts.
    for (BookPart& part : parts)
        if (part.material.startsWith("Dust Jacket"))
            part.enabled = showDustJacket;
}
