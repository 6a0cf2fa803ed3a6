/*
 * Builds an open book from one of three templates, chosen by the position it is opened at, and
 * stretches it to the wanted width and height. Changing the position only marks the template as
 * not loaded; the next BuildMesh reads the new one, picks the parts for one solid picture or two
 * pages, and emits scaled copies. The stored parts are never scaled themselves, so repeated builds
 * do not add up. Fitting takes the size from the host's pictures.
 */
#include "base_book_spread.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Exceptions.h>
#include <vortaui/PropertiesList.h>

#include <QUndoCommand>

namespace {

// Works on a plain int because the value may come from a record or a command, not just from the
// enum.
bool IsPosition(int value)
{
    return value >= BaseBookSpread::OPENED_AT_BEGINNING && value <= BaseBookSpread::OPENED_AT_END;
}

} // namespace

// BaseBookSpread::SetOpenedAt(BaseBookSpread::eOpenedAt)::Cmd: a change of position changes the
// template, so the size the spread had is kept to be given back by undo.
class SetOpenedAtCommand : public QUndoCommand
{
public:
    // The size is read here, before the first redo can change it, so the command has to be created
    // while the spread still has its old position.
    SetOpenedAtCommand(BaseBookSpread* spread, int oldValue, int newValue)
        : spread(spread), oldValue(oldValue), newValue(newValue), oldWidth(spread->width),
          oldHeight(spread->height)
    {
    }

    // The new position, then the size its pictures ask for.
    void redo() override
    {
        Apply(newValue);
        // Apply has already announced the new position; this second signal follows only when the
        // fit reports success. Without usable pictures the spread keeps its size, and the new
        // template is stretched to it.
        if (spread->FitToImages())
            emit spread->changed();
    }

    // The old position with the size the spread had then.
    void undo() override
    {
        Apply(oldValue);
        // The size is put back after the position and announced again, since the signal sent by
        // Apply went out while the fitted size was still in place.
        spread->width = oldWidth;
        spread->height = oldHeight;
        emit spread->changed();
    }

private:
    void Apply(int value)
    {
        if (value == spread->openedAt || !IsPosition(value))
            return;
        spread->openedAt = value;
        // Makes the next BuildMesh read the template of the new position instead of reusing the
        // parts it holds.
        spread->modelLoaded = false;
        emit spread->changed();
    }

    BaseBookSpread* spread;
    int oldValue, newValue;
    float oldWidth, oldHeight;
};

BaseBookSpread::BaseBookSpread() : openedAtValues(SplitNames("Beginning,Middle,End"))
{
    AddMaterial("Left", ":/book/material_spread_left.mtl");
    AddMaterial("Right", ":/book/material_spread_right.mtl");
}

QStringList BaseBookSpread::MaterialNames() const
{
    return SplitNames("Spread,Left,Right,Dust Jacket,Cover,Leaves,Endsheet,Dust Jacket Back,Headband");
}

QStringList BaseBookSpread::MaterialOrder() const
{
    return SplitNames("Dust Jacket Back,Endsheet,Headband,Cover,Leaves,Spread,Left,Right,Dust Jacket");
}

QString BaseBookSpread::ModelPathFor(int position) const
{
    // Every position other than middle and end falls to "l". A ModelPath of ":/book/x" opened in
    // the middle gives ":/book/xm.fbx".
    const char* suffix = position == OPENED_AT_MIDDLE ? "m" : position == OPENED_AT_END ? "r" : "l";
    return QString::fromLatin1(ModelPath()) + suffix + ".fbx";
}

std::vector<Vertex> BaseBookSpread::ScaleVertices(const std::vector<Vertex>& vertices, float sx, float sy)
{
    std::vector<Vertex> out = vertices;
    for (Vertex& v : out) {
        v.pos.x *= sx;
        v.pos.y *= sy;
        // Depth follows the height factor, so widening a spread does not make it thicker.
        v.pos.z *= sy;
        // Normals are divided by the factors, not multiplied, to stay perpendicular to the
        // stretched surface. With sx 2 and sy 1, (0.6, 0.8, 0) becomes (0.3, 0.8, 0), and about
        // (0.35, 0.94, 0) once brought back to length 1. A zero normal is left as it is to avoid
        // dividing by 0.
        TVec3<float> n{v.normal.x / sx, v.normal.y / sy, v.normal.z / sy};
        const float length = Length(n);
        v.normal = length != 0.0f ? n / length : n;
    }
    return out;
}

void BaseBookSpread::BuildMesh(IMeshNodeBuilder* builder)
{
    if (!modelLoaded) {
        LoadTemplateModel(ModelPathFor(openedAt));
        // A book that was never sized takes the template's own extents, which makes both factors
        // below 1. A size that was set or loaded survives a change of template.
        if (width == 0.0f) {
            const TVec3<float> e = BoxExtents3(modelBox);
            width = e.x;
            height = e.y;
        }
    }
    const TVec3<float> e = BoxExtents3(modelBox);
    // A template without extent along an axis keeps its scale there instead of an infinite one.
    const float sx = e.x > 0.0f ? width / e.x : 1.0f;
    // A template 20 high in a book set to 30 gives a factor of 1.5.
    const float sy = e.y > 0.0f ? height / e.y : 1.0f;

    // Must run before the loop, which reads the enabled flags set here.
    SelectParts();
    builder->Begin();
    for (const BookPart& part : parts)
        if (part.enabled)
            builder->AddMesh(part.name, ScaleVertices(part.working, sx, sy), part.indices, part.material,
                             part.parameters);
    builder->End();
}

void BaseBookSpread::SelectParts()
{
    // Enables everything first, so parts hidden in the previous build come back and those not
    // named below stay visible.
    BaseBook::SelectParts();
    for (BookPart& part : parts) {
        if (part.name == "Left" || part.name == "Right")
            part.enabled = !solidSpreadImage;
        else if (part.name == "Spread")
            part.enabled = solidSpreadImage;
    }
}

bool BaseBookSpread::DoFitToImages(bool withUndo)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    float newWidth = 0.0f, newHeight = 0.0f;
    if (solidSpreadImage) {
        if (!sizes.contains("Spread"))
            return false;
        newWidth = float(sizes.value("Spread").width());
        newHeight = float(sizes.value("Spread").height());
    } else {
        // The left page decides when both have pictures; the right one is asked only when the left
        // has none.
        const QString page = sizes.contains("Left") ? "Left" : "Right";
        if (!sizes.contains(page))
            return false;
        // A spread is two pages wide: a page of 210 by 297 gives 420 by 297.
        newWidth = float(2 * sizes.value(page).width());
        newHeight = float(sizes.value(page).height());
    }
    struct Cmd : FitCommand<BaseBook, 2>
    {
        using FitCommand::FitCommand;
    };
    // Both fields belong to BaseBook, hence the cast, but as protected members they can be named
    // here only through BaseBookSpread.
    return ApplyFit<Cmd>(static_cast<BaseBook*>(this), host, withUndo,
                         {&BaseBookSpread::width, &BaseBookSpread::height}, {newWidth, newHeight});
}

void BaseBookSpread::SetSolidSpreadImage(bool value)
{
    struct Cmd : ParameterCommand<BaseBookSpread, bool>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The template stays loaded, because it is SelectParts that applies this choice at the next
    // build.
    SubmitCommand(host, new Cmd(this, &BaseBookSpread::solidSpreadImage, solidSpreadImage, value));
}

void BaseBookSpread::SetOpenedAt(eOpenedAt value)
{
    const int position = value;
    // Choosing the present position again submits no command, so it leaves no empty undo step.
    if (!IsPosition(position) || position == openedAt)
        return;
    SubmitCommand(host, new SetOpenedAtCommand(this, openedAt, position));
}

QList<QVariantMap> BaseBookSpread::GetProperties()
{
    PropertiesListBuilder list(DisplayName());
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddComboBox("Opened at", "openedAt", false, false);
    list.AddCheckBox("Use solid spread image", "solidSpreadImage", ORDER_DEFAULT);
    AddPropertiesBeforeFit(list);
    // The name must match the slot in BaseBook, which runs the fit with undo.
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

void BaseBookSpread::Save(ISaver* saver)
{
    BaseBook::Save(saver);
    saver->SaveValue("opened-at", QVariant(int(openedAt)));
    saver->SaveValue("solid-spread-image", QVariant(solidSpreadImage));
}

void BaseBookSpread::Load(ILoader* loader)
{
    BaseBook::Load(loader);
    const int position = loader->Value("opened-at", QVariant(int(openedAt))).toInt();
    // A missing key yields the current position. The check precedes the assignment, so openedAt
    // never takes a value out of range.
    if (!IsPosition(position))
        throw InvalidParameterException("BaseBookSpread::Load", "openedAt",
                                        "openAt out of range, must be in range [OPENED_AT_BEGINNING, "
                                        "OPENED_AT_END]");
    openedAt = position;
    solidSpreadImage = loader->Value("solid-spread-image", QVariant(solidSpreadImage)).toBool();
}

void BaseBookSpread::CopyParametersTo(BaseBook* target) const
{
    BaseBook::CopyParametersTo(target);
    // A target that is not a spread gives null here and receives only the size.
    if (BaseBookSpread* spread = qobject_cast<BaseBookSpread*>(target)) {
        spread->openedAt = openedAt;
        spread->solidSpreadImage = solidSpreadImage;
    }
}
