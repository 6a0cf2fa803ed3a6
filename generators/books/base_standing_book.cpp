/*
 * Turns a template model into a closed upright book of a given size and hands its parts to the
 * host's mesh builder. A build loads and measures the model if needed, fits a working copy of each
 * part's source vertices, chooses the visible parts, computes texture coordinates and then emits.
 * The parts and their arc-length tables are shared by these steps, so the order matters: the
 * coordinates depend on which parts are enabled and on their fitted shape. Setters and the fit to
 * pictures change only sizes and flags through commands, while saving, loading and copying handle
 * the same fields.
 */
#include "base_standing_book.h"

#include "cover_mapping.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

namespace {

// The position in this list is the index into tables, so entry 3 fills tables[3]. A list shorter
// than TABLE_COUNT would compile and leave null names at its end.
const char* const kArcMaterials[BaseBook::TABLE_COUNT] = {
    "Cover", "Spine", "Dust Jacket", "Dust Jacket Front", "Dust Jacket Back", "Dust Jacket Spine",
};

} // namespace

BaseStandingBook::BaseStandingBook() = default;

QStringList BaseStandingBook::MaterialNames() const
{
    // The adjacent literals are joined before the split, so a space at a break belongs to a name:
    // "Dust Jacket Front " and "Flap" give "Dust Jacket Front Flap".
    return SplitNames(
        "Dust Jacket,Dust Jacket Front,Dust Jacket Spine,Dust Jacket Back,Dust Jacket Front "
        "Flap,Dust Jacket Back Flap,Stepback,Cover,Front,Spine,Back,Spread,Leaves,Endsheet,Dust "
        "Jacket Backside,Headband");
}

QStringList BaseStandingBook::MaterialOrder() const
{
    return SplitNames("Dust Jacket Backside,Endsheet,Headband,Cover,Step,Spine,Back,Front,Leaves,Spread,"
                      "Stepback,Dust Jacket Back Flap,Dust Jacket Front Flap,Dust Jacket Spine,Dust Jacket "
                      "Back,Dust Jacket Front,Dust Jacket");
}

float BaseStandingBook::SmartScaleFraction() const
{
    // Reaches the fit only under smart scaling; FitParameters passes 0 otherwise.
    return 0.05f;
}

void BaseStandingBook::OnInitialSizesTaken() {}

// A width of 0 marks a book that was never sized. Such a book takes all three sizes from the
// model, while one with a width keeps it and has only missing sizes filled in.
void BaseStandingBook::EnsureModel()
{
    if (modelLoaded)
        return;
    LoadTemplateModel(ModelPath());
    Recentre();
    // The x, y and z extents serve as width, thickness and height, in that order.
    const TVec3<float> e = BoxExtents3(modelBox);
    if (width != 0.0f) {
        // A book given a width without a height or a thickness (a record without them) takes
        // the missing one from the model in proportion, instead of collapsing to nothing.
        if (!(height > 0.0f))
            height = e.x > 0.0f ? e.z * width / e.x : e.z;
        // Must follow the height, which it uses. With a model 6 wide, 9 high and 1 thick and a
        // width of 3, the height becomes 9 * 3 / 6 = 4.5 and the thickness 1 * 4.5 / 9 = 0.5.
        if (!(thickness > 0.0f))
            thickness = e.z > 0.0f ? e.y * height / e.z : e.y;
        return;
    }
    width = e.x;
    height = e.z;
    thickness = e.y;
    OnInitialSizesTaken();
}

StandingFit BaseStandingBook::FitParameters() const
{
    StandingFit fit;
    fit.modelBox = modelBox;
    fit.width = width;
    fit.height = height;
    fit.thickness = thickness;
    fit.rigidFraction = smartScaling ? SmartScaleFraction() : 0.0f;
    return fit;
}

// Can be run again after any change of size or flag, because the working vertices are rebuilt from
// the untouched source each time.
void BaseStandingBook::BuildMesh(IMeshNodeBuilder* builder)
{
    EnsureModel();
    const StandingFit fit = FitParameters();
    for (BookPart& part : parts)
        part.working = FitStandingVertices(part.source, fit);
    // Comes after the fit because an override may reshape the fitted vertices, and before the
    // mapping because that looks at enabled parts only.
    SelectParts();

    // Pieces seen from the back or from inside the front cover are mirrored, so that their
    // pictures do not read reversed.
    ProjectPlanarUV(parts, "Front", false);
    ProjectPlanarUV(parts, "Back", true);
    ProjectPlanarUV(parts, "Dust Jacket Front Flap", true);
    ProjectPlanarUV(parts, "Dust Jacket Back Flap", false);
    for (int t = 0; t < TABLE_COUNT; ++t)
        BuildArcLengthTable(parts, kArcMaterials[t], tables[size_t(t)]);

    builder->Begin();
    for (BookPart& part : parts) {
        if (!part.enabled)
            continue;
        // Replaces the model's u by arc length only now, since the tables are built from the
        // original u values. Flat projected parts have no table from the loop above.
        if (part.table && part.table->size() >= 2)
            RemapU(part.working, *part.table);
        builder->AddMesh(part.name, part.working, part.indices, part.material, part.parameters);
    }
    builder->End();
}

void BaseStandingBook::SelectParts()
{
    // The base choice goes first; parts with neither suffix keep it.
    BaseBook::SelectParts();
    for (BookPart& part : parts) {
        if (part.name.endsWith("Partial"))
            part.enabled = !solidCoverImage;
        else if (part.name.endsWith("Full"))
            part.enabled = solidCoverImage;
    }
}

// The sizes are written only on success. With separate pictures the front one is required and the
// spine one optional: without it a book 8 high and 1 thick with a front picture 10 high gets a
// thickness of 1 * 10 / 8 = 1.25.
bool BaseStandingBook::ComputeFitSizes(float& newWidth, float& newHeight, float& newThickness) const
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!solidCoverImage) {
        if (!sizes.contains("Front"))
            return false;
        const QSizeF front = sizes.value("Front");
        if (sizes.contains("Spine"))
            newThickness = float(sizes.value("Spine").width());
        else if (height > 0.0f)
            newThickness = float(double(thickness) * front.height() / double(height));
        else
            newThickness = thickness; // without a height there is no ratio to keep
        newWidth = float(front.width());
        newHeight = float(front.height());
        return true;
    }
    if (!sizes.contains("Cover"))
        return false;
    const QSizeF cover = sizes.value("Cover");
    newThickness = thickness;
    newHeight = float(cover.height());
    // The wrapped picture spans back, spine and front, so a picture 13 wide on a book 1 thick
    // gives (13 - 1) / 2 = 6.
    newWidth = float((cover.width() - double(thickness)) * 0.5);
    return true;
}

bool BaseStandingBook::DoFitToImages(bool withUndo)
{
    // A book that has no size yet measures its model first, so that the thickness it keeps in
    // proportion is the model's and not 0 / 0.
    if (width == 0.0f)
        EnsureModel();
    float w = width, h = height, t = thickness;
    // The call is virtual, so a derived book can consult other pictures first.
    if (!ComputeFitSizes(w, h, t))
        return false;
    // A picture narrower than the spine would give a cover turned inside out.
    w = PositiveSize(w);
    h = PositiveSize(h);
    t = PositiveSize(t);
    struct Cmd : FitCommand<BaseStandingBook, 3>
    {
        using FitCommand::FitCommand;
    };
    // The member pointers and the new values are matched by position and must stay in the same
    // order.
    return ApplyFit<Cmd>(this, host, withUndo,
                         {&BaseStandingBook::width, &BaseStandingBook::height, &BaseStandingBook::thickness},
                         {w, h, t});
}

void BaseStandingBook::SetThickness(float value)
{
    struct Cmd : ParameterCommand<BaseStandingBook, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStandingBook::thickness, PositiveSize(value));
}

void BaseStandingBook::SetSolidCoverImage(bool value)
{
    struct Cmd : ParameterCommand<BaseStandingBook, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The command is given the current value along with the new one, so it must be created before
    // the field changes.
    SubmitCommand(host, new Cmd(this, &BaseStandingBook::solidCoverImage, solidCoverImage, value));
}

void BaseStandingBook::SetSmartScaling(bool value)
{
    struct Cmd : ParameterCommand<BaseStandingBook, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    SubmitCommand(host, new Cmd(this, &BaseStandingBook::smartScaling, smartScaling, value));
}

QList<QVariantMap> BaseStandingBook::GetProperties()
{
    PropertiesListBuilder list(DisplayName());
    // The second argument repeats a Q_PROPERTY name, so renaming a property means changing it here
    // too.
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Thickness", "thickness", 0.1f, 2000.0f, 2114, 1);
    list.AddCheckBox("Wrap cover image around", "solidCoverImage", ORDER_DEFAULT);
    list.AddCheckBox("Smart scaling", "smartScaling", ORDER_DEFAULT);
    // Derived books insert their own rows on either side of the fit button through these two
    // hooks.
    AddPropertiesBeforeFit(list);
    list.AddButton("Fit to images", "fitShapeToImages");
    AddPropertiesAfterFit(list);
    return list;
}

void BaseStandingBook::Save(ISaver* saver)
{
    BaseBook::Save(saver);
    saver->SaveValue("thickness", QVariant(thickness));
    saver->SaveValue("solid-cover-image", QVariant(solidCoverImage));
    saver->SaveValue("smart-scale", QVariant(smartScaling));
}

void BaseStandingBook::Load(ILoader* loader)
{
    BaseBook::Load(loader);
    thickness = LoadedSize(loader, "thickness", thickness, false);
    // A record without this key gives true whatever the flag held before; the same goes for smart
    // scaling below.
    solidCoverImage = loader->Value("solid-cover-image", QVariant(true)).toBool();
    smartScaling = loader->Value("smart-scale", QVariant(true)).toBool();
}

void BaseStandingBook::CopyStandingParametersTo(BaseStandingBook* target) const
{
    // Fields are assigned directly instead of through the setters, so copying pushes none of their
    // commands.
    BaseBook::CopyParametersTo(target);
    target->thickness = thickness;
    target->solidCoverImage = solidCoverImage;
    target->smartScaling = smartScaling;
}
