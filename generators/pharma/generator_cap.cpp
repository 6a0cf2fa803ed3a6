/*
 * Produces a single cap by loading the chosen model on demand and scaling it to the neck diameter
 * and cap height. Setters clamp their input and go through undoable commands, while Load writes
 * the fields directly. Both ways of changing the cap drop the cached model, so that the next
 * BuildMesh loads the right one.
 */
#include "generator_cap.h"

#include "js_generator_cap.h"
#include "pharma_models.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vortaui/PropertiesList.h>

#include <algorithm>

GeneratorCap::GeneratorCap()
{
    materials.insert("Cap", GetDefaultMaterial(QStringLiteral(":/pharma/material_cap.mtl")));
    // No empty choice is added here, so index 0 is the first model and also the fallback when
    // "cap-1" is missing.
    capTypes = CapModelNames();
    capTypeIdx = std::max(0, int(capTypes.indexOf(QStringLiteral("cap-1"))));
}

GeneratorCap::~GeneratorCap() = default;

void GeneratorCap::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

void GeneratorCap::BuildMesh(IMeshNodeBuilder* builder)
{
    // Begin and End are called even without a model, so a failed load gives an empty mesh rather
    // than an unfinished build.
    builder->Begin();
    // Loaded only when the cache is empty; a load that returned nothing is tried again at the next
    // build.
    if (!capModel && !capTypes.isEmpty())
        capModel = LoadPharmaModel(CapModelPath(GetCapType()), materials);
    if (capModel) {
        // A model whose neck is 10 units across comes out at the neck diameter, and every model
        // exactly as tall as the cap height; it is neither moved nor centred.
        const float s = neckDiameter * 0.1f;
        const TBBox<float> box = capModel->BoundingBox();
        // The height is measured along z. A model with an invalid box counts as 0 high, and
        // HeightFactor receives that 0.
        const float h = box.IsValid() ? box.max.z - box.min.z : 0.0f;
        capModel->Scale({s, s, HeightFactor(capHeight, h)});
        capModel->EmitMeshes(builder);
    }
    builder->End();
}

IGenerator* GeneratorCap::Clone() const
{
    // The copy builds its own materials and loads its own model; the host is not passed on.
    GeneratorCap* copy = new GeneratorCap;
    copy->neckDiameter = neckDiameter;
    copy->capTypeIdx = capTypeIdx;
    copy->capHeight = capHeight;
    return copy;
}

void GeneratorCap::Save(ISaver* saver)
{
    SaveFloat(saver, "neck-diameter", neckDiameter);
    saver->SaveValue("cap-type", GetCapType());
    SaveFloat(saver, "cap-height", capHeight);
}

void GeneratorCap::Load(ILoader* loader)
{
    neckDiameter = LoadFloat(loader, "neck-diameter", neckDiameter);
    capHeight = LoadFloat(loader, "cap-height", capHeight);
    // A missing or unknown name selects the first model, because this list has no entry for no
    // cap.
    capTypeIdx = std::max(0, int(capTypes.indexOf(loader->Value("cap-type", QString()).toString())));
    capModel.reset();
}

QList<QVariantMap> GeneratorCap::GetProperties()
{
    PropertiesListBuilder list("Cap");
    list.AddComboBox("Type", "capTypeIdx", false, false);
    list.AddSlider("Cap height", "capHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Neck diameter", "neckDiameter", 0.4f, 2000.0f, 2114, 1);
    return list;
}

QObject* GeneratorCap::CreateScriptObject()
{
    return new JSGeneratorCap(this);
}

void GeneratorCap::SetNeckDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorCap, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // A stand-alone cap follows the bottle's neck rule: 0 becomes 0.4, while 0.3 is kept even
    // though the slider starts at 0.4.
    SetParameter<Cmd>(this, host, &GeneratorCap::neckDiameter, value <= 0.0f ? 0.4f : value);
}

void GeneratorCap::SetCapTypeIdx(int value)
{
    struct Cmd : ParameterCommand<GeneratorCap, int>
    {
        using ParameterCommand::ParameterCommand;
        // The next build loads the newly chosen model.
        void FieldChanged() override { generator_->capModel.reset(); }
    };
    // An empty list gives 0 as the last index, so the stored index never goes negative.
    const int last = std::max(0, int(capTypes.size()) - 1);
    SetParameter<Cmd>(this, host, &GeneratorCap::capTypeIdx, value <= 0 ? 0 : std::min(value, last));
}

void GeneratorCap::SetCapType(const QString& name)
{
    const int index = capTypes.indexOf(name);
    // An empty name is refused here too, unless a model bears it.
    if (index < 0)
        return;
    SetCapTypeIdx(index);
}

void GeneratorCap::SetCapHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorCap, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorCap::capHeight, AtLeast(0.1f, value));
}
