/*
 * Keeps the settings of a yogurt multipack and derives its sizes from pictures. User edits go
 * through setters that clamp the value and pass a command with the host, whereas Load writes the
 * fields as they come, which is why the fit clamps what it reads. FitToImages and the
 * fitShapeToImages slot share DoFitToImages and differ only in whether the change can be undone. A
 * new setting has to be added to Clone, Save and Load alike, or it is lost on copying or storing.
 */
#include "generator_yogurt_pack.h"

#include "js_generator_yogurt_pack.h"
#include "yogurt_outlines.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vortaui/PropertiesList.h>

#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

// Matches the 1 to 4 range of the two count sliders: 0 becomes 1 and 7 becomes 4.
int ClampCount(int value)
{
    return std::min(4, std::max(1, value));
}

// A stored value that is not a number gives 0, as QVariant::toInt does, and not the default; the
// fit reads such a count as 1.
int LoadInt(ILoader* loader, const QString& key, int defaultValue)
{
    return loader->Value(key, defaultValue).toInt();
}

} // namespace

GeneratorYogurtPack::GeneratorYogurtPack()
{
    // Each pair is a material name and the base name of its file, so "Label Back" is read from
    // :/food/yogurt/label-back.mtl.
    const char* const files[][2] = {
        {"Label", "label"}, {"Label Back", "label-back"}, {"Cover", "cover"}, {"Cover Back", "cover-back"},
        {"Body", "pack"},
    };
    for (const auto& file : files)
        materials.insert(file[0], GetDefaultMaterial(QStringLiteral(":/food/yogurt/%1.mtl").arg(file[1])));
}

void GeneratorYogurtPack::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorYogurtPack::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorYogurtPack::MaterialNames() const
{
    return SplitNames("Cover,Label,Body,Cover Back,Label Back");
}

QStringList GeneratorYogurtPack::MaterialOrder() const
{
    // The same five names as in MaterialNames, in another sequence. Renaming a material means
    // changing both lists and the table in the constructor.
    return SplitNames("Label Back,Body,Label,Cover,Cover Back");
}

IGenerator* GeneratorYogurtPack::Clone() const
{
    // The constructor already fills the materials, so only the settings are copied. The host stays
    // null until SetHost is called on the copy.
    GeneratorYogurtPack* copy = new GeneratorYogurtPack;
    copy->cupHeight = cupHeight;
    copy->labelHeight = labelHeight;
    copy->topWidth = topWidth;
    copy->topLength = topLength;
    copy->topCurve = topCurve;
    copy->cupWidth = cupWidth;
    copy->cupLength = cupLength;
    copy->cupCurve = cupCurve;
    copy->foilBump = foilBump;
    copy->labelOffset = labelOffset;
    copy->cupsInRow = cupsInRow;
    copy->numberOfRows = numberOfRows;
    copy->solidCoverMapping = solidCoverMapping;
    return copy;
}

void GeneratorYogurtPack::Save(ISaver* saver)
{
    // These keys are the stored format and have to stay identical to those in Load.
    SaveFloat(saver, "cup-height", cupHeight);
    SaveFloat(saver, "label-height", labelHeight);
    SaveFloat(saver, "top-width", topWidth);
    SaveFloat(saver, "top-length", topLength);
    SaveFloat(saver, "top-curve", topCurve);
    SaveFloat(saver, "cup-width", cupWidth);
    SaveFloat(saver, "cup-length", cupLength);
    SaveFloat(saver, "cup-curve", cupCurve);
    SaveFloat(saver, "foil-bump", foilBump);
    SaveFloat(saver, "label-offset", labelOffset);
    saver->SaveValue("cups-in-row", cupsInRow);
    saver->SaveValue("number-of-rows", numberOfRows);
    SaveBool(saver, "solid-cover-mapping", solidCoverMapping);
}

void GeneratorYogurtPack::Load(ILoader* loader)
{
    // The current value is passed as the default for each key, so loading into a new object falls
    // back on the initial values in the class.
    cupHeight = LoadFloat(loader, "cup-height", cupHeight);
    labelHeight = LoadFloat(loader, "label-height", labelHeight);
    topWidth = LoadFloat(loader, "top-width", topWidth);
    topLength = LoadFloat(loader, "top-length", topLength);
    topCurve = LoadFloat(loader, "top-curve", topCurve);
    cupWidth = LoadFloat(loader, "cup-width", cupWidth);
    cupLength = LoadFloat(loader, "cup-length", cupLength);
    cupCurve = LoadFloat(loader, "cup-curve", cupCurve);
    foilBump = LoadFloat(loader, "foil-bump", foilBump);
    labelOffset = LoadFloat(loader, "label-offset", labelOffset);
    cupsInRow = LoadInt(loader, "cups-in-row", cupsInRow);
    numberOfRows = LoadInt(loader, "number-of-rows", numberOfRows);
    solidCoverMapping = LoadBool(loader, "solid-cover-mapping", solidCoverMapping);
}

QList<QVariantMap> GeneratorYogurtPack::GetProperties()
{
    PropertiesListBuilder list("Yogurt Pack");
    // The second string is the Q_PROPERTY name, and through it the clamping setter is reached.
    list.AddSlider("Cups in a row", "cupsInRow", 1, 4, 40, 3);
    list.AddSlider("Number of rows", "numberOfRows", 1, 4, 40, 3);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddPanel("Top");
    list.AddSlider("Width", "topWidth", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Length", "topLength", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Curve", "topCurve", 0, 1, 1, 3);
    list.AddSlider("Foil bump", "foilBump", 0, 1, 1, 3);
    list.AddCheckBox("Share cover image", "solidCoverMapping", ORDER_DEFAULT);
    // Width, Length and Curve appear in both panels; only the property names tell the top's from
    // the cup's.
    list.AddPanel("Cup");
    list.AddSlider("Width", "cupWidth", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Length", "cupLength", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "cupHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Label height", "labelHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Label offset", "labelOffset", 0, 1, 1, 3);
    list.AddSlider("Curve", "cupCurve", 0, 1, 1, 3);
    return list;
}

QObject* GeneratorYogurtPack::CreateScriptObject()
{
    return new JSGeneratorYogurtPack(this);
}

// Defines one setter per float field. The clamp argument is an expression pasted into the body, so
// it can use the parameter called value. Each function has its own local Cmd, which makes the
// command types differ from field to field.
#define YOGURT_FLOAT_SETTER(Setter, field, clamp)                                                            \
    void GeneratorYogurtPack::Setter(float value)                                                            \
    {                                                                                                        \
        struct Cmd : ParameterCommand<GeneratorYogurtPack, float>                                            \
        {                                                                                                    \
            using ParameterCommand::ParameterCommand;                                                        \
        };                                                                                                   \
        SetParameter<Cmd>(this, host, &GeneratorYogurtPack::field, clamp);                                   \
    }

// SetHeight is the one setter here not named after its field: it changes cupHeight.
YOGURT_FLOAT_SETTER(SetHeight, cupHeight, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetLabelHeight, labelHeight, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetTopWidth, topWidth, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetTopLength, topLength, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetTopCurve, topCurve, ClampUnit(value))
YOGURT_FLOAT_SETTER(SetCupWidth, cupWidth, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetCupLength, cupLength, AtLeast(0.1f, value))
YOGURT_FLOAT_SETTER(SetCupCurve, cupCurve, ClampUnit(value))
YOGURT_FLOAT_SETTER(SetFoilBump, foilBump, ClampUnit(value))
YOGURT_FLOAT_SETTER(SetLabelOffset, labelOffset, ClampUnit(value))

#undef YOGURT_FLOAT_SETTER

void GeneratorYogurtPack::SetCupsInRow(int value)
{
    struct LevelCmd : ParameterCommand<GeneratorYogurtPack, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<LevelCmd>(this, host, &GeneratorYogurtPack::cupsInRow, ClampCount(value));
}

void GeneratorYogurtPack::SetNumberOfRows(int value)
{
    struct LevelCmd : ParameterCommand<GeneratorYogurtPack, int>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<LevelCmd>(this, host, &GeneratorYogurtPack::numberOfRows, ClampCount(value));
}

void GeneratorYogurtPack::SetSolidCoverMapping(bool value)
{
    struct SolidCoverMappingCmd : ParameterCommand<GeneratorYogurtPack, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<SolidCoverMappingCmd>(this, host, &GeneratorYogurtPack::solidCoverMapping, value);
}

bool GeneratorYogurtPack::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    // A picture without area (not loaded) gives no sizes: the cups would collapse.
    const bool label = sizes.contains("Label") && IsUsable(sizes.value("Label"));
    const bool cover = sizes.contains("Cover") && IsUsable(sizes.value("Cover"));
    // Starting from the current values leaves alone whatever the pictures do not determine. With
    // only a cover, for instance, label height and cup height stay as they are.
    float w = cupWidth, l = cupLength, lh = labelHeight, tw = topWidth, tl = topLength, h = cupHeight;
    const float flange = 1.1f;
    // Values loaded from a project are not clamped; the fit reads them within what gives sizes.
    const float W = AtLeast(0.1f, cupWidth), L = AtLeast(0.1f, cupLength);
    // At least 1, because a shared cover picture is divided by these counts.
    const int columns = std::max(1, cupsInRow), rows = std::max(1, numberOfRows);
    if (label) {
        const QSizeF picture = sizes.value("Label");
        // The outline is built relative to the cup width, so only the cup's proportions matter.
        // Width 5, length 4 and curve 0.5 give a radius of 0.4 and a length of 0.8.
        const float radius = std::min(W, L) * ClampUnit(cupCurve) / W;
        // The offset is a fraction of a turn, moved on by an eighth and converted to radians:
        // offset 0 gives about 0.785, which is 45 degrees.
        food::RoundedRectangle outline((ClampUnit(labelOffset) + 0.125f) * 6.2831855f, 1.0f, L / W, radius,
                                       radius);
        outline.SetSegments(128);
        double perimeter = 0;
        const auto& points = outline.Points();
        // Sums the straight distances between neighbouring points, starting at 1 because each step
        // looks back at the previous point.
        for (size_t i = 1; i < points.size(); ++i)
            perimeter +=
                std::hypot(double(points[i].x) - points[i - 1].x, double(points[i].y) - points[i - 1].y);
        // Scales the outline until its perimeter equals the picture's width; one outline unit
        // stands for half the cup width, hence the 2. A perimeter of 6 and a picture 15 wide give
        // a width of 5.
        w = float(2 * picture.width() / perimeter);
        // Keeps the ratio of length to width the cup had before the fit.
        l = L * w / W;
        lh = float(picture.height());
        // Without a cover picture the top follows the new cup, 10 percent larger: a cup 5 wide
        // gets a top of 5.5.
        if (!cover) {
            tw = flange * w;
            tl = flange * l;
        }
        // The cup only ever grows here. At height 6, a label 5 high needs 5.5 and changes nothing,
        // while one 8 high raises the cup to 8.8.
        h = std::max(flange * float(picture.height()), cupHeight);
    }
    if (cover) {
        const QSizeF picture = sizes.value("Cover");
        tw = float(picture.width());
        tl = float(picture.height());
        // A shared picture spans the whole pack: 21 by 10 over 3 columns and 2 rows gives each cup
        // a top of 7 by 5.
        if (solidCoverMapping) {
            tw = float(picture.width()) / columns;
            tl = float(picture.height()) / rows;
        }
        // With both pictures the cup must also stay within its top. A top 7 wide limits the cup to
        // about 6.36, so 5 is kept and 8 is cut. Each axis is limited separately, so the
        // proportions may change.
        if (label) {
            w = std::min(w, tw / flange);
            l = std::min(l, tl / flange);
        } else {
            w = tw / flange;
            l = tl / flange;
        }
    }
    if (!label && !cover)
        return false;
    // The 6 is the number of fields below; fields and values are paired by position, so both lists
    // must keep the same order.
    struct Cmd : FitCommand<GeneratorYogurtPack, 6>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(this, host, undoable,
                         {&GeneratorYogurtPack::cupWidth, &GeneratorYogurtPack::cupLength,
                          &GeneratorYogurtPack::labelHeight, &GeneratorYogurtPack::topWidth,
                          &GeneratorYogurtPack::topLength, &GeneratorYogurtPack::cupHeight},
                         {w, l, lh, tw, tl, h});
}

void GeneratorYogurtPack::fitShapeToImages()
{
    DoFitToImages(true);
}
