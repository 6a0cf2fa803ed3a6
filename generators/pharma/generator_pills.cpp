/*
 * Holds the settings of a blister pack of pills: their limits, undoable setters, saved form,
 * controls and the fit of the gaps to a picture. The setters and Load pass numbers through the
 * same clamp functions, and the fit uses the one for gaps. The pill type is an index into a sorted
 * list read from the resources by the constructor, but it is saved by name. Changing the type only
 * empties pillParts; PreparePillModel reads the new model when it is next needed, which is why the
 * fit calls it before using bubbleBox.
 */
#include "generator_pills.h"

#include "js_generator_pills.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

#include <QDir>
#include <algorithm>

namespace {

// MaterialNames and MaterialOrder list the same 21 names, so a new material goes into all three
// lists.
const char* const kMaterialNames[] = {
    "Cover",
    "Front",
    "Back",
    "Pad",
    "Fish Oil",
    "Pill Top",
    "Pill Bottom",
    "Pill Side",
    "Small Pill Top",
    "Small Pill Bottom",
    "Small Pill Side",
    "Caplet Top",
    "Caplet Bottom",
    "Caplet Side",
    "Capsule 1",
    "Capsule 2",
    "Small Rounded Pill Top",
    "Small Rounded Pill Bottom",
    "Diamond Pill Top",
    "Diamond Pill Bottom",
    "Diamond Pill Side",
};

// Lower bound, then upper bound; NaN takes the lower one.
float Clamped(float value, float low, float high)
{
    // Negated because comparisons with NaN are false: "value <= low" would let NaN through to the
    // next line, which would return the upper bound.
    if (!(value > low))
        return low;
    return value < high ? value : high;
}

// Keeps a count in 1 … 20: 0 gives 1 and 25 gives 20. DoFitToImages divides by rows and columns,
// so neither may reach 0.
int ClampCount(int value)
{
    return value < 2 ? 1 : std::min(value, 20);
}

int ClampSeed(int value)
{
    return value < 1 ? 0 : std::min(value, 9999);
}

float ClampSize(float value)
{
    return Clamped(value, 0.1f, 10.0f);
}

// The lower bound also catches a fit to a picture too small for its bubbles: 5 bubbles 2 wide on a
// width of 8 give (8 - 10) / 5 = -0.4, which becomes 0.01.
float ClampGap(float value)
{
    return Clamped(value, 0.01f, 100.0f);
}

float ClampRadius(float value)
{
    return Clamped(value, 0.01f, 50.0f);
}

// Both signs are allowed; NaN ends at -1, not at 0.
float ClampBend(float value)
{
    return Clamped(value, -1.0f, 1.0f);
}

// The pill types: the models in ":/pharma/pills/" but the rim's ("_Edge", "_Corner").
QStringList PillTypeNames()
{
    const QStringList files =
        QDir(QStringLiteral(":/pharma/pills/"))
            .entryList({QStringLiteral("*.fbx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& file : files) {
        const QString name = file.left(file.indexOf(QLatin1Char('.')));
        if (!name.startsWith(QLatin1Char('_')))
            names << name;
    }
    // The position in this order is the pillTypeIdx, so a model added to the resources can shift
    // the indices of others.
    std::stable_sort(names.begin(), names.end(), PillTypeLess);
    return names;
}

} // namespace

bool PillTypeLess(const QString& a, const QString& b)
{
    // A total order, so that any set of names sorts: text before the last space, then the number
    // after it (no number reads 0), then the whole text. On names that share the text before their
    // last space this is the numeric order; otherwise it is the order of the texts.
    const int sa = a.lastIndexOf(QLatin1Char(' '));
    const int sb = b.lastIndexOf(QLatin1Char(' '));
    const QString pa = sa >= 0 ? a.left(sa) : a;
    const QString pb = sb >= 0 ? b.left(sb) : b;
    if (pa != pb)
        return pa < pb;
    // Text that is no number converts to 0, so such names tie here and are decided by the whole
    // text.
    const qlonglong na = sa >= 0 ? a.mid(sa + 1).toLongLong() : 0;
    const qlonglong nb = sb >= 0 ? b.mid(sb + 1).toLongLong() : 0;
    if (na != nb)
        return na < nb;
    // "Pill 07" and "Pill 7" tie on text and number; comparing the whole names still puts the
    // first one ahead.
    return a < b;
}

GeneratorPills::GeneratorPills()
{
    pillTypes = PillTypeNames();
    for (const char* name : kMaterialNames) {
        const QString material = QString::fromLatin1(name);
        materials.insert(material, GetDefaultMaterial(QStringLiteral(":/pharma/pills/%1.mtl").arg(material)));
    }
}

GeneratorPills::~GeneratorPills() = default;

// The host is borrowed: it is kept for reading pictures and for undoable changes, and the
// destructor does not delete it.
void GeneratorPills::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

QStringList GeneratorPills::MaterialNames() const
{
    return SplitNames(
        "Caplet Top,Caplet Bottom,Caplet Side,Capsule 1,Capsule 2,Diamond Pill Top,Diamond Pill "
        "Bottom,Diamond Pill Side,Fish Oil,Pill Top,Pill Bottom,Pill Side,Small Pill Top,Small Pill "
        "Bottom,Small Pill Side,Small Rounded Pill Top,Small Rounded Pill Bottom,Front,Back,Pad,Cover");
}

QStringList GeneratorPills::MaterialOrder() const
{
    return SplitNames(
        "Pad,Caplet Top,Caplet Bottom,Caplet Side,Capsule 1,Capsule 2,Diamond Pill Top,Diamond "
        "Pill Bottom,Diamond Pill Side,Fish Oil,Pill Top,Pill Bottom,Pill Side,Small Pill Top,Small "
        "Pill Bottom,Small Pill Side,Small Rounded Pill Top,Small Rounded Pill Bottom,Cover,Back,Front");
}

// Copies the settings only. The constructor has already filled the type list and the default
// materials, and the copy reads its own model when it needs one. It has no host until SetHost is
// called. A new setting needs a line here as well as in Save and Load.
IGenerator* GeneratorPills::Clone() const
{
    GeneratorPills* copy = new GeneratorPills;
    copy->pillTypeIdx = pillTypeIdx;
    copy->rows = rows;
    copy->columns = columns;
    copy->pillSize = pillSize;
    copy->gap = gap;
    copy->rowGap = rowGap;
    copy->tileFront = tileFront;
    copy->tileBack = tileBack;
    copy->randomize = randomize;
    copy->seed = seed;
    copy->cornerRadius = cornerRadius;
    copy->bend1 = bend1;
    copy->bend2 = bend2;
    return copy;
}

bool GeneratorPills::DoFitToImages(bool undoable)
{
    struct Cmd : FitCommand<GeneratorPills, 2>
    {
        using FitCommand::FitCommand;
    };
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    QSizeF size = sizes.value("Back", QSizeF(-1, -1));
    // The tile flag has to follow the picture that is used: tileBack for "Back", tileFront once
    // "Front" takes over.
    bool tiled = tileBack;
    if (!IsUsable(size)) {
        size = sizes.value("Front", QSizeF(-1, -1));
        tiled = tileFront;
    }
    if (!IsUsable(size))
        return false;
    double width = size.width();
    double height = size.height();
    // A tiled picture covers a single cell, so it is multiplied up to the whole pack: 3 wide with
    // 5 columns counts as 15.
    if (tiled) {
        width *= columns;
        height *= rows;
    }
    // Must come before bubbleBox is read: after a change of type the box still belongs to the
    // previous model.
    PreparePillModel();
    const TVec3<float> bubble = bubbleBox.Size();
    // A pill model without a bubble gives nothing to size the cells by.
    const float larger = std::max(bubble.x, bubble.y);
    if (!(larger > 0.0f))
        return false;
    // The larger side becomes the pill size: a 4 x 3 bubble at pill size 2 has scale 0.5 and
    // measures 2 x 1.5.
    const float scale = pillSize / larger;
    const float bubbleWidth = bubble.x * scale;
    const float bubbleHeight = bubble.y * scale;
    // Each column takes one bubble and one gap, so the gaps share what the bubbles leave: a width
    // of 15 with 5 bubbles 2 wide gives (15 - 10) / 5 = 1. After clamping, the pack may differ
    // from the picture's size.
    const float newGap = ClampGap(float((width - columns * double(bubbleWidth)) / columns));
    const float newRowGap = ClampGap(float((height - rows * double(bubbleHeight)) / rows));
    return ApplyFit<Cmd>(this, host, undoable, {&GeneratorPills::gap, &GeneratorPills::rowGap},
                         {newGap, newRowGap});
}

void GeneratorPills::Save(ISaver* saver)
{
    // Saved by name, since an index would point to another type once the list of models changes.
    saver->SaveValue("pill-type", GetPillType());
    saver->SaveValue("columns", columns);
    saver->SaveValue("rows", rows);
    SaveFloat(saver, "pill-size", pillSize);
    SaveFloat(saver, "column-gap", gap);
    SaveFloat(saver, "row-gap", rowGap);
    SaveBool(saver, "tile-front", tileFront);
    SaveBool(saver, "tile-back", tileBack);
    SaveBool(saver, "randomize", randomize);
    saver->SaveValue("seed", seed);
    SaveFloat(saver, "corner-radius", cornerRadius);
    SaveFloat(saver, "bend-1", bend1);
    SaveFloat(saver, "bend-2", bend2);
}

void GeneratorPills::Load(ILoader* loader)
{
    // Missing keys take the record format's own defaults, not a new pack's; every number is
    // clamped as its setter clamps it.
    const int type = std::max(0, int(pillTypes.indexOf(loader->Value("pill-type", QString()).toString())));
    rows = ClampCount(loader->Value("rows", 2).toInt());
    columns = ClampCount(loader->Value("columns", 5).toInt());
    pillSize = ClampSize(LoadFloat(loader, "pill-size", 1.0f));
    gap = ClampGap(LoadFloat(loader, "column-gap", 0.5f));
    rowGap = ClampGap(LoadFloat(loader, "row-gap", 0.5f));
    seed = ClampSeed(loader->Value("seed", 999).toInt());
    cornerRadius = ClampRadius(LoadFloat(loader, "corner-radius", 0.3f));
    bend1 = ClampBend(LoadFloat(loader, "bend-1", 0.0f));
    bend2 = ClampBend(LoadFloat(loader, "bend-2", 0.0f));
    tileFront = LoadBool(loader, "tile-front", true);
    tileBack = LoadBool(loader, "tile-back", false);
    randomize = LoadBool(loader, "randomize", true);
    // A pill model already read for another type must not stand in for the loaded one.
    if (type != pillTypeIdx) {
        // A missing or unknown type name has become index 0 by now, the first type in the list.
        pillTypeIdx = type;
        pillParts.Clear();
    }
}

QList<QVariantMap> GeneratorPills::GetProperties()
{
    // Controls are tied to properties, and the button to a slot, by name in a string, so renaming
    // one means changing it here too. The slider ends repeat the limits of the clamp functions.
    PropertiesListBuilder list("Pills");
    list.AddComboBox("Pill type", "pillTypeIdx", false, false);
    list.AddSlider("Pills in a row", "columns", 1, 20, 40, 3);
    list.AddSlider("Rows", "rows", 1, 20, 40, 3);
    list.AddCheckBox("Randomize pills", "randomize", 0);
    list.AddSlider("Seed", "seed", 0, 9999, 40, 3);
    list.AddPanel("Size and gaps");
    list.AddSlider("Pill size", "pillSize", 0.1f, 10.0f, 2114, 2);
    list.AddSlider("Gap", "gap", 0.01f, 100.0f, 2114, 2);
    list.AddSlider("Row gap", "rowGap", 0.01f, 100.0f, 2114, 2);
    list.AddSlider("Corner radius", "cornerRadius", 0.01f, 50.0f, 2114, 2);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddPanel("Other ");
    list.AddSlider("Bend 1", "bend1", -1.0f, 1.0f, 673, 0);
    list.AddSlider("Bend 2", "bend2", -1.0f, 1.0f, 673, 0);
    list.AddCheckBox("Tile front image", "tileFront", 0);
    list.AddCheckBox("Tile back image", "tileBack", 0);
    return list;
}

QObject* GeneratorPills::CreateScriptObject()
{
    return new JSGeneratorPills(this);
}

void GeneratorPills::SetPillTypeIdx(int value)
{
    struct Cmd : ParameterCommand<GeneratorPills, int>
    {
        using ParameterCommand::ParameterCommand;
        // The next build or fit reads the model of the type now chosen.
        void FieldChanged() override { generator_->pillParts.Clear(); }
    };
    // With an empty list the last index would be -1; it is held at 0, for which GetPillType
    // returns an empty string.
    const int last = std::max(0, int(pillTypes.size()) - 1);
    SetParameter<Cmd>(this, host, &GeneratorPills::pillTypeIdx, value <= 0 ? 0 : std::min(value, last));
}

// An unknown name leaves the current type alone, whereas Load falls back to the first type.
void GeneratorPills::SetPillType(const QString& name)
{
    const int index = pillTypes.indexOf(name);
    if (index < 0)
        return;
    SetPillTypeIdx(index);
}

void GeneratorPills::SetRows(int value)
{
    struct Cmd : ParameterCommand<GeneratorPills, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Clamped before the command is made, so the value handed over for undo and redo is already
    // within the limits.
    SetParameter<Cmd>(this, host, &GeneratorPills::rows, ClampCount(value));
}

void GeneratorPills::SetColumns(int value)
{
    struct Cmd : ParameterCommand<GeneratorPills, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::columns, ClampCount(value));
}

void GeneratorPills::SetSeed(int value)
{
    struct Cmd : ParameterCommand<GeneratorPills, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::seed, ClampSeed(value));
}

// The seed is left as it is, so switching the option off and on again returns to the same seed.
void GeneratorPills::SetRandomize(bool value)
{
    struct Cmd : ParameterCommand<GeneratorPills, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::randomize, value);
}

// The gaps stay, so the pack changes size: 5 square bubbles with gap 1 take 15 at pill size 2 and
// 20 at size 3. A fit made earlier has to be repeated.
void GeneratorPills::SetPillSize(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::pillSize, ClampSize(value));
}

void GeneratorPills::SetGap(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::gap, ClampGap(value));
}

void GeneratorPills::SetRowGap(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::rowGap, ClampGap(value));
}

void GeneratorPills::SetTileFront(bool value)
{
    struct Cmd : ParameterCommand<GeneratorPills, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::tileFront, value);
}

// Changes no gap by itself; the next fit reads the flag if the "Back" picture is usable.
void GeneratorPills::SetTileBack(bool value)
{
    struct Cmd : ParameterCommand<GeneratorPills, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::tileBack, value);
}

void GeneratorPills::SetCornerRadius(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::cornerRadius, ClampRadius(value));
}

void GeneratorPills::SetBend1(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::bend1, ClampBend(value));
}

// Takes the same range as the first bend: -3 becomes -1, and 0.4 stays.
void GeneratorPills::SetBend2(float value)
{
    struct Cmd : ParameterCommand<GeneratorPills, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPills::bend2, ClampBend(value));
}
