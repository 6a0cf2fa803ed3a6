/*
 * Keeps the tube's parameters and carries them between the property panel, scripts, saved records
 * and label pictures. The setters bound a value and pass it to SetParameter with a command type,
 * while Load and Clone write the fields directly and skip those bounds. The cap is held as an
 * index into capNames but saved by name. The loaded capModel belongs to that index, so whatever
 * changes the index must also drop the model.
 */
#include "generator_tube.h"

#include "js_generator_tube.h"
#include "pharma_models.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

#include <algorithm>

GeneratorTube::GeneratorTube()
{
    // The no-cap entry has to go in first: the fallbacks in this class turn a failed name lookup
    // into index 0.
    capNames << QString();
    capNames << CapModelNames();
    // indexOf gives -1 for a missing name, and max turns that into 0, so the tube starts without a
    // cap if the model list lacks this one.
    capTypeIdx = std::max(0, int(capNames.indexOf(QStringLiteral("flip-top-small"))));
    materials.insert("Label", GetDefaultMaterial(QStringLiteral(":/pharma/tube/label.mtl")));
    materials.insert("Head", GetDefaultMaterial(QStringLiteral(":/pharma/tube/head.mtl")));
    materials.insert("Cap", GetDefaultMaterial(QStringLiteral(":/pharma/tube/cap.mtl")));
}

GeneratorTube::~GeneratorTube() = default;

void GeneratorTube::SetHost(IGeneratorHost* newHost)
{
    // The host is borrowed: the defaulted destructor does not delete it, so it must outlive its
    // use by the setters and the fit.
    host = newHost;
}

QStringList GeneratorTube::MaterialNames() const
{
    return SplitNames("Label,Head");
}

QStringList GeneratorTube::MaterialOrder() const
{
    return SplitNames("Label,Head");
}

IGenerator* GeneratorTube::Clone() const
{
    // The constructor fills capNames and materials again, so only the parameters are copied. The
    // copy starts with a null host and no cap model. A new parameter field has to be added here
    // too, or clones fall back to its default.
    GeneratorTube* copy = new GeneratorTube;
    copy->length = length;
    copy->diameter = diameter;
    copy->volume = volume;
    copy->bottomLength = bottomLength;
    copy->headHeight = headHeight;
    copy->neckDiameter = neckDiameter;
    copy->neckLength = neckLength;
    copy->capTypeIdx = capTypeIdx;
    copy->capHeight = capHeight;
    return copy;
}

bool GeneratorTube::DoFitToImages(bool undoable)
{
    struct Cmd : FitCommand<GeneratorTube, 2>
    {
        using FitCommand::FitCommand;
    };
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Label"))
        return false;
    const QSizeF label = sizes.value("Label");
    // A picture without area gives no circumference to wrap.
    if (!IsUsable(label))
        return false;
    // The height is the circumference, and the width covers body plus seal, so the seal is taken
    // off. With a bottom length of 0.5, a picture 20 wide and 31.416 high gives a diameter of
    // about 10 and a length of 19.5; a width of 0.4 would give -0.1 and is raised to 0.1.
    const float newDiameter = float(label.height() / 3.1415927410125732);
    const float newLength = AtLeast(0.1f, float(label.width() - double(bottomLength)));
    // The two lists pair up by position, so fields and values must stay in the same order.
    return ApplyFit<Cmd>(this, host, undoable, {&GeneratorTube::diameter, &GeneratorTube::length},
                         {newDiameter, newLength});
}

void GeneratorTube::Save(ISaver* saver)
{
    SaveFloat(saver, "length", length);
    SaveFloat(saver, "diameter", diameter);
    SaveFloat(saver, "volume", volume);
    SaveFloat(saver, "bottom-length", bottomLength);
    SaveFloat(saver, "head-height", headHeight);
    SaveFloat(saver, "neck-diameter", neckDiameter);
    SaveFloat(saver, "neck-length", neckLength);
    // The name is stored rather than the index, so a record still finds its cap when the list of
    // models changes order. The keys must match those in Load.
    saver->SaveValue("cap-type", GetCapType());
    SaveFloat(saver, "cap-height", capHeight);
}

void GeneratorTube::Load(ILoader* loader)
{
    // The record is taken as it is; the mesh build keeps its own bounds.
    length = LoadFloat(loader, "length", length);
    diameter = LoadFloat(loader, "diameter", diameter);
    volume = LoadFloat(loader, "volume", volume);
    bottomLength = LoadFloat(loader, "bottom-length", bottomLength);
    headHeight = LoadFloat(loader, "head-height", headHeight);
    neckDiameter = LoadFloat(loader, "neck-diameter", neckDiameter);
    neckLength = LoadFloat(loader, "neck-length", neckLength);
    capHeight = LoadFloat(loader, "cap-height", capHeight);
    // A record without a cap name, or with a name no model has, holds no cap.
    const int index = std::max(0, int(capNames.indexOf(loader->Value("cap-type", QString()).toString())));
    // Loading a record with the same cap keeps the model already in memory; only a different index
    // makes it stale.
    if (index != capTypeIdx) {
        capTypeIdx = index;
        capModel.reset();
    }
}

QList<QVariantMap> GeneratorTube::GetProperties()
{
    PropertiesListBuilder list("Tube");
    // The second strings match the Q_PROPERTY names in the header, and the button's string matches
    // the slot, so a rename must change both places. The lower ends agree with the setters'
    // minimum of 0.1, but 2000 limits only the slider, as the setters take larger values.
    list.AddSlider("Length", "length", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Diameter", "diameter", 0.1f, 2000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddLabel("", 0, 0, 0, "");
    list.AddSlider("Bottom length", "bottomLength", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Head height", "headHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Volume", "volume", 0.0f, 1.0f, 1, 3);
    list.AddPanel("Cap");
    list.AddComboBox("Type", "capTypeIdx", false, false);
    list.AddSlider("Cap height", "capHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Neck diameter", "neckDiameter", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Neck length", "neckLength", 0.1f, 2000.0f, 2114, 1);
    return list;
}

QObject* GeneratorTube::CreateScriptObject()
{
    return new JSGeneratorTube(this);
}

void GeneratorTube::SetLength(float value)
{
    // A local type keeps a length command distinct from a diameter command, although both derive
    // from the same template. The other setters follow this pattern.
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::length, AtLeast(0.1f, value));
}

void GeneratorTube::SetDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::diameter, AtLeast(0.1f, value));
}

void GeneratorTube::SetVolume(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Volume is a share and not a length, so it is bounded at both ends: 1.4 becomes 1 and -0.2
    // becomes 0.
    SetParameter<Cmd>(this, host, &GeneratorTube::volume, ClampUnit(value));
}

void GeneratorTube::SetBottomLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::bottomLength, AtLeast(0.1f, value));
}

void GeneratorTube::SetHeadHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::headHeight, AtLeast(0.1f, value));
}

void GeneratorTube::SetNeckDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::neckDiameter, AtLeast(0.1f, value));
}

void GeneratorTube::SetNeckLength(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorTube::neckLength, AtLeast(0.1f, value));
}

void GeneratorTube::SetCapTypeIdx(int value)
{
    struct Cmd : ParameterCommand<GeneratorTube, int>
    {
        using ParameterCommand::ParameterCommand;
        // The next build loads the newly chosen model.
        void FieldChanged() override { generator_->capModel.reset(); }
    };
    // With five names the last index is 4, so 9 becomes 4 and -3 becomes 0. The outer max keeps
    // the bound at 0 even for an empty list.
    const int last = std::max(0, int(capNames.size()) - 1);
    SetParameter<Cmd>(this, host, &GeneratorTube::capTypeIdx, value <= 0 ? 0 : std::min(value, last));
}

void GeneratorTube::SetCapType(const QString& name)
{
    const int index = capNames.indexOf(name);
    // Without this return, the -1 of an unknown name would be clamped to 0 by SetCapTypeIdx and
    // take the cap off.
    if (index < 0)
        return;
    SetCapTypeIdx(index);
}

void GeneratorTube::SetCapHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorTube, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The height does not decide which model is loaded, so this command leaves capModel alone,
    // unlike the one for the cap type.
    SetParameter<Cmd>(this, host, &GeneratorTube::capHeight, AtLeast(0.1f, value));
}
