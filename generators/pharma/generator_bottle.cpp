/*
 * Keeps the measurements and switches of a bottle and carries them between records, the property
 * panel, scripts and undoable edits. An edit goes through a setter, which brings a number into
 * range and hands it with the host to SetParameter as a command; loading and cloning write the
 * fields directly and bypass both. The constructor fills the list of cap names, and the chosen cap
 * is an index into that list, while records hold its name. The loaded cap model is a cache that
 * has to be dropped when the index changes. Fitting derives several sizes from the label picture
 * and applies them together.
 */
#include "generator_bottle.h"

#include "js_generator_bottle.h"
#include "pharma_models.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

namespace {

// The setters' rule for lengths: a value not greater than 0 becomes the bound.
float NotAboveZero(float value, float bound)
{
    // The bound is a replacement, not a minimum: with a bound of 0.4, -1 becomes 0.4 but 0.2 stays
    // 0.2.
    return value <= 0.0f ? bound : value;
}

} // namespace

GeneratorBottle::GeneratorBottle()
{
    // Each pair is a part name and the base name of its material file. The part names become the
    // keys of the materials map and are the same five that MaterialNames and MaterialOrder list,
    // so a renamed part has to change in all three places.
    const char* const files[][2] = {
        {"Label", "material_label_bottle"}, {"Label Back", "material_label_back"},
        {"Body", "material_body"},          {"Cap", "material_cap"},
        {"Liquid", "material_liquid"},
    };
    for (const auto& file : files)
        materials.insert(file[0], GetDefaultMaterial(QStringLiteral(":/pharma/%1.mtl").arg(file[1])));
    // The empty name goes in first, so index 0 means no cap and the models start at 1. A failed
    // lookup gives -1, which std::max turns into 0: without a "cap-1" model the bottle starts with
    // no cap.
    capTypes << QString() << CapModelNames();
    capTypeIdx = std::max(0, int(capTypes.indexOf(QStringLiteral("cap-1"))));
}

GeneratorBottle::~GeneratorBottle() = default;

void GeneratorBottle::SetHost(IGeneratorHost* newHost)
{
    // Kept as a plain pointer: the generator does not own its host.
    host = newHost;
}

bool GeneratorBottle::FitToImages()
{
    // Not undoable, unlike the same fit started from the button through fitShapeToImages.
    return DoFitToImages(false);
}

QStringList GeneratorBottle::MaterialNames() const
{
    return SplitNames("Label,Body,Cap,Label Back,Liquid");
}

QStringList GeneratorBottle::MaterialOrder() const
{
    return SplitNames("Liquid,Label Back,Body,Label,Cap");
}

IGenerator* GeneratorBottle::Clone() const
{
    // The constructor fills the materials and the cap list anew, so only the measurements and
    // switches are copied. The copy has no host until SetHost is called, and no cap model yet. A
    // new field has to be added here as well as in Save and Load.
    GeneratorBottle* copy = new GeneratorBottle;
    copy->diameter = diameter;
    copy->height = height;
    copy->labelHeight = labelHeight;
    copy->liquidLevel = liquidLevel;
    copy->neckDiameter = neckDiameter;
    // Copied here although Save leaves it out, so a clone keeps the value that an old record gave.
    copy->neckHeight = neckHeight;
    copy->topHeight = topHeight;
    copy->neckCurve = neckCurve;
    copy->topCurve = topCurve;
    copy->bottomCurve = bottomCurve;
    copy->capTypeIdx = capTypeIdx;
    copy->capHeight = capHeight;
    copy->showLabel = showLabel;
    copy->showLiquid = showLiquid;
    copy->replaceGlassWithLabel = replaceGlassWithLabel;
    return copy;
}

void GeneratorBottle::Save(ISaver* saver)
{
    SaveFloat(saver, "diameter", diameter);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "label-height", labelHeight);
    SaveFloat(saver, "liquid-level", liquidLevel);
    SaveFloat(saver, "top-height", topHeight);
    SaveFloat(saver, "neck-diameter", neckDiameter);
    SaveFloat(saver, "neck-curve", neckCurve);
    SaveFloat(saver, "top-curve", topCurve);
    SaveFloat(saver, "bottom-curve", bottomCurve);
    // Stored by name, so the record stays valid if the list of models changes its order; no cap is
    // stored as an empty name.
    saver->SaveValue("cap-type", GetCapType());
    SaveFloat(saver, "cap-height", capHeight);
    SaveBool(saver, "show-label", showLabel);
    SaveBool(saver, "show-liquid", showLiquid);
    SaveBool(saver, "label-instead-glass", replaceGlassWithLabel);
}

void GeneratorBottle::Load(ILoader* loader)
{
    // Taken as the record holds them, unclamped; what divides by them guards itself.
    diameter = LoadFloat(loader, "diameter", diameter);
    height = LoadFloat(loader, "height", height);
    labelHeight = LoadFloat(loader, "label-height", labelHeight);
    liquidLevel = LoadFloat(loader, "liquid-level", liquidLevel);
    topHeight = LoadFloat(loader, "top-height", topHeight);
    neckDiameter = LoadFloat(loader, "neck-diameter", neckDiameter);
    neckCurve = LoadFloat(loader, "neck-curve", neckCurve);
    topCurve = LoadFloat(loader, "top-curve", topCurve);
    bottomCurve = LoadFloat(loader, "bottom-curve", bottomCurve);
    capHeight = LoadFloat(loader, "cap-height", capHeight);
    showLabel = LoadBool(loader, "show-label", showLabel);
    showLiquid = LoadBool(loader, "show-liquid", showLiquid);
    replaceGlassWithLabel = LoadBool(loader, "label-instead-glass", false);

    // Older versions kept the cap as a number 0 … 3.
    QString cap = loader->Value("cap-type", QString()).toString();
    // The old numbers count from 0 and the names from 1, so "2" becomes "cap-3". Other text,
    // including a current name, passes through unchanged.
    if (cap == "0" || cap == "1" || cap == "2" || cap == "3")
        cap = QStringLiteral("cap-%1").arg(cap.toInt() + 1);
    // An empty or unknown name ends at index 0, which is no cap. The index is assigned directly
    // here, so the model of the previous cap has to be dropped by hand.
    capTypeIdx = std::max(0, int(capTypes.indexOf(cap)));
    capModel.reset();

    // This has to come after the fields are read, because it derives the neck and the shoulder
    // from the loaded diameter and height and overrides what the record says about them and the
    // cap. A vial of diameter 4 and height 7.6 gets a neck of 2.72 and a top height of 0.76.
    if (loader->ClassName().compare(QLatin1String("generator.pharma.vial"), Qt::CaseInsensitive) == 0) {
        capTypeIdx = std::max(0, int(capTypes.indexOf(QStringLiteral("cap-4"))));
        neckDiameter = diameter * 0.68f;
        topHeight = height * 0.1f;
    } else if (loader->Value("top-curve", QString()).toString().isEmpty()) {
        // A bottle of a version before the shoulder curves.
        neckCurve = 0.0f;
        // The missing "top-curve" entry is what marks such a record, so Save must go on writing
        // it. For a diameter of 4 and a height of 7.6 the neck becomes 2.2 wide and 0.38 high, and
        // the top height 1.292.
        topCurve = 0.2f;
        neckDiameter = diameter * 0.55f;
        topHeight = height * 0.17f;
        neckHeight = height * 0.05f;
        capTypeIdx = std::max(0, int(capTypes.indexOf(QStringLiteral("cap-2"))));
    }
}

QList<QVariantMap> GeneratorBottle::GetProperties()
{
    // The second argument of each control is the name of a property or slot declared in the
    // header, given as text: a renamed property has to be renamed here too, as the compiler does
    // not check it. The slider limits belong to the panel alone; the setters accept larger values.
    PropertiesListBuilder list("Pharma Bottle");
    list.AddSlider("Diameter", "diameter", 0.4f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Top height", "topHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddLabel("", 0, 0, 0, "");
    list.AddCheckBox("Show label", "showLabel", 0);
    list.AddCheckBox("Replace glass with label", "replaceGlassWithLabel", 0);
    list.AddSlider("Label height", "labelHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddLabel("", 0, 0, 0, "");
    list.AddCheckBox("Show liquid", "showLiquid", 0);
    list.AddSlider("Liquid level", "liquidLevel", 0.1f, 2000.0f, 2114, 1);
    list.AddPanel("Cap");
    list.AddComboBox("Type", "capTypeIdx", false, false);
    list.AddSlider("Cap height", "capHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Neck diameter", "neckDiameter", 0.4f, 2000.0f, 2114, 1);
    list.AddPanel("Curve");
    list.AddSlider("Neck", "neckCurve", 0.0f, 1.0f, 1, 3);
    list.AddSlider("Top", "topCurve", 0.0f, 1.0f, 1, 3);
    list.AddSlider("Bottom", "bottomCurve", 0.0f, 1.0f, 1, 3);
    return list;
}

QObject* GeneratorBottle::CreateScriptObject()
{
    return new JSGeneratorBottle(this);
}

void GeneratorBottle::SetDiameter(float value)
{
    // A type local to the setter is distinct from the command types of the other setters, even
    // where the base class is the same. The inherited constructors are all it needs.
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::diameter, NotAboveZero(value, 0.0001f));
}

void GeneratorBottle::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::height, NotAboveZero(value, 0.0001f));
}

void GeneratorBottle::SetLabelHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::labelHeight, NotAboveZero(value, 0.0001f));
}

void GeneratorBottle::SetLiquidLevel(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The level is not limited by the height: the default level of 8 already exceeds the default
    // height of 7.6.
    SetParameter<Cmd>(this, host, &GeneratorBottle::liquidLevel, NotAboveZero(value, 0.0001f));
}

void GeneratorBottle::SetNeckDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // A positive value below 0.4 is kept.
    SetParameter<Cmd>(this, host, &GeneratorBottle::neckDiameter, NotAboveZero(value, 0.4f));
}

void GeneratorBottle::SetTopHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::topHeight, NotAboveZero(value, 0.0001f));
}

void GeneratorBottle::SetNeckCurve(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::neckCurve, ClampUnit(value));
}

void GeneratorBottle::SetTopCurve(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::topCurve, ClampUnit(value));
}

void GeneratorBottle::SetBottomCurve(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::bottomCurve, ClampUnit(value));
}

void GeneratorBottle::SetCapTypeIdx(int value)
{
    // Being local to a member function, the command may reach the private capModel.
    struct Cmd : ParameterCommand<GeneratorBottle, int>
    {
        using ParameterCommand::ParameterCommand;
        // The next build loads the newly chosen cap.
        void FieldChanged() override { generator_->capModel.reset(); }
    };
    // The inner std::max keeps the last index at 0 for an empty list. With five entries the last
    // is 4, so 9 becomes 4 and -3 becomes 0.
    const int last = std::max(0, int(capTypes.size()) - 1);
    SetParameter<Cmd>(this, host, &GeneratorBottle::capTypeIdx, value <= 0 ? 0 : std::min(value, last));
}

void GeneratorBottle::SetCapType(const QString& name)
{
    // The empty name is in the list, so it selects no cap rather than being refused.
    const int index = capTypes.indexOf(name);
    if (index < 0)
        return;
    SetCapTypeIdx(index);
}

void GeneratorBottle::SetCapHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::capHeight, AtLeast(0.1f, value));
}

void GeneratorBottle::SetShowLabel(bool value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Hiding the label also turns fitting off, since DoFitToImages returns early without it.
    SetParameter<Cmd>(this, host, &GeneratorBottle::showLabel, value);
}

void GeneratorBottle::SetShowLiquid(bool value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::showLiquid, value);
}

void GeneratorBottle::SetReplaceGlassWithLabel(bool value)
{
    struct Cmd : ParameterCommand<GeneratorBottle, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorBottle::replaceGlassWithLabel, value);
}

bool GeneratorBottle::DoFitToImages(bool undoable)
{
    // Each early return leaves all sizes as they were and reports false.
    if (!showLabel)
        return false;
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Label"))
        return false;
    const QSizeF label = sizes.value("Label");
    // A picture without area gives no circumference; a bottle without diameter no proportion.
    if (!IsUsable(label) || !(diameter > 0.0f))
        return false;

    // Pi as the single-precision constant, so the fit gives the same sizes everywhere.
    const float newDiameter = float(label.width() / double(3.14159274101257));
    const float newLabelHeight = float(label.height());
    // Both proportions use the old diameter, so they are worked out before anything is applied. At
    // diameter 4, height 7.6 and top height 0.7, a picture 18.85 wide gives a diameter of about 6,
    // a height of 11.4 and a top height of 1.05.
    const float newHeight = height * newDiameter / diameter;
    const float newTopHeight = newDiameter * topHeight / diameter;

    // The 5 has to match the length of both lists below, which pair field and value by position.
    // The neck diameter is passed with its present value, so the fit leaves it unchanged.
    struct Cmd : FitCommand<GeneratorBottle, 5>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(this, host, undoable,
                         {&GeneratorBottle::diameter, &GeneratorBottle::height, &GeneratorBottle::labelHeight,
                          &GeneratorBottle::neckDiameter, &GeneratorBottle::topHeight},
                         {newDiameter, newHeight, newLabelHeight, neckDiameter, newTopHeight});
}

void GeneratorBottle::fitShapeToImages()
{
    // The result is dropped: without a usable label picture the button does nothing.
    DoFitToImages(true);
}
