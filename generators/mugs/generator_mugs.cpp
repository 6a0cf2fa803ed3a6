/*
 * Fills in what differs between the two mugs: which material file dresses which part, how a copy
 * is made, and the tea mug's extra flag. The constructors load the materials into the inherited
 * map, which the base class hands to the model on the first build. The tea mug's overrides add its
 * flag to saving, loading, the properties list and the scripts, and apply it to the model in
 * PrepareModel.
 */
#include "generator_mugs.h"

#include "js_generator_mugs.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

GeneratorCoffeeCup::GeneratorCoffeeCup()
{
    const QVariantMap body = GetDefaultMaterial(QStringLiteral(":/mugs/coffee-cup-body.mtl"));
    const QVariantMap lid = GetDefaultMaterial(QStringLiteral(":/mugs/coffee-cup-lid.mtl"));
    materials.insert("Body", body);
    materials.insert("Bottom", body);
    materials.insert("Lid", lid);
}

QStringList GeneratorCoffeeCup::MaterialNames() const
{
    return SplitNames("Body,Lid,Bottom");
}

IGenerator* GeneratorCoffeeCup::Clone() const
{
    GeneratorCoffeeCup* copy = new GeneratorCoffeeCup;
    // Host and model are not copied: the copy loads its own model on its first build, and its
    // constructor has already filled the materials.
    CopySizesTo(copy);
    return copy;
}

GeneratorTeaMug::GeneratorTeaMug()
{
    const QVariantMap ceramic = GetDefaultMaterial(QStringLiteral(":/materials/material_ceramic_white.mtl"));
    const QVariantMap tea = GetDefaultMaterial(QStringLiteral(":/mugs/tea.mtl"));
    // Within the constructor this virtual call resolves to this class's own list, so each of its
    // names gets an entry.
    for (const QString& name : MaterialNames())
        materials.insert(name, name == "Liquid" ? tea : ceramic);
}

QStringList GeneratorTeaMug::MaterialNames() const
{
    return SplitNames("Body,Inside,Hand,Liquid,Bottom,Inside Bottom");
}

IGenerator* GeneratorTeaMug::Clone() const
{
    GeneratorTeaMug* copy = new GeneratorTeaMug;
    CopySizesTo(copy);
    copy->empty = empty;
    return copy;
}

void GeneratorTeaMug::Save(ISaver* saver)
{
    GeneratorMug::Save(saver);
    SaveBool(saver, "empty", empty);
}

void GeneratorTeaMug::Load(ILoader* loader)
{
    GeneratorMug::Load(loader);
    // A record without the key is a mug with tea, whatever this one was.
    empty = LoadBool(loader, "empty", false);
}

void GeneratorTeaMug::AddCustomProperties(PropertiesListBuilder& list)
{
    list.AddCheckBox("Empty", "empty", ORDER_DEFAULT);
}

void GeneratorTeaMug::PrepareModel()
{
    // Set in both directions on each build, because the kept model would otherwise stay hidden
    // after the tea returns.
    model->SetPartVisible("Liquid", !empty);
}

QObject* GeneratorTeaMug::CreateScriptObject()
{
    return new JSGeneratorTeaMug(this);
}

void GeneratorTeaMug::SetEmpty(bool value)
{
    struct Cmd : ParameterCommand<GeneratorTeaMug, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SubmitCommand(host, new Cmd(this, &GeneratorTeaMug::empty, empty, value));
}
