/*
 * Keeps the values the card stacks have in common, changes them through undoable commands and
 * turns them into a mesh. The setters bring a value into range, or refuse it, before a command is
 * made; Load stores its floats as LoadFloat returns them, so BuildCards passes them through
 * BuildLength and BuildValue once more. BuildCards makes a single card, lets the layout it is
 * given arrange copies of it, and emits the result with the materials. Both fits end in
 * DoFitToImages and differ only in whether the change can be undone.
 */
#include "base_stack_generator.h"

#include "image_card_mesh.h"
#include "image_generator.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Exceptions.h>
#include <vorta/Mesh.h>

#include <QVariant>

namespace {

const char* const kCountMessage = "Number of images must be in range [1:100]";

// Shared by Load, SetNumberImages and BuildCards, so that they agree on the limits: 1 and 100
// pass, 0 and 101 do not.
bool IsCount(int value)
{
    return value >= 1 && value <= 100;
}

} // namespace

BaseStackGenerator::BaseStackGenerator() : materials(ImageMaterials()) {}

BaseStackGenerator::~BaseStackGenerator() = default;

void BaseStackGenerator::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool BaseStackGenerator::FitToImages()
{
    return DoFitToImages(false);
}

QStringList BaseStackGenerator::MaterialNames() const
{
    return SplitNames("Image,Back,Border,Side");
}

QStringList BaseStackGenerator::MaterialOrder() const
{
    return {};
}

// The names written here must stay the same as those Load reads, otherwise a stored value comes
// back as its default.
void BaseStackGenerator::Save(ISaver* saver)
{
    SaveFloat(saver, "width", width);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "corner", corner);
    SaveFloat(saver, "thickness", thickness);
    SaveFloat(saver, "space", space);
    saver->SaveValue("number-of-images", QVariant(int(numberImages)));
    SaveFloat(saver, "disorder", disorder);
}

void BaseStackGenerator::Load(ILoader* loader)
{
    // Everything is read and checked before anything is taken, so that a refused record leaves
    // the shape as it was.
    const float w = LoadFloat(loader, "width", 25.0f);
    const float h = LoadFloat(loader, "height", 18.0f);
    const float c = LoadFloat(loader, "corner", 0.02f);
    const float t = LoadFloat(loader, "thickness", 0.03f);
    const float s = LoadFloat(loader, "space", 0.01f);
    // toInt gives 0 for a value that is not a number, and the range check below then refuses the
    // record.
    const int count = loader->Value("number-of-images", QVariant(20)).toInt();
    if (!IsCount(count))
        throw InvalidParameterException("BaseStackGenerator::Load", "nNumberImages", kCountMessage);
    const float d = LoadFloat(loader, "disorder", 0.0f);
    // Assigned directly rather than through the setters, so loading leaves no undo commands and
    // applies no clamping.
    width = w;
    height = h;
    corner = c;
    thickness = t;
    space = s;
    numberImages = count;
    disorder = d;
}

void BaseStackGenerator::SetWidth(float value)
{
    // A local type for each setter makes the commands of two parameters distinct C++ types,
    // although their base may be the same.
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::width, PositiveLength(value));
}

void BaseStackGenerator::SetHeight(float value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::height, PositiveLength(value));
}

void BaseStackGenerator::SetCorner(float value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::corner, ClampUnit(value));
}

void BaseStackGenerator::SetThickness(float value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::thickness, ClampUnit(value));
}

void BaseStackGenerator::SetSpace(float value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::space, ClampTo(0.0f, 100.0f, value));
}

void BaseStackGenerator::SetNumberImages(int value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, qint32>
    {
        using ParameterCommand::ParameterCommand;
    };
    // Unlike the other values the count is refused, not clamped, and this happens before a command
    // exists, so there is nothing to undo.
    if (!IsCount(value))
        throw InvalidParameterException("BaseStackGenerator::SetNumberImages", "i", kCountMessage);
    SetParameter<Cmd>(this, host, &BaseStackGenerator::numberImages, qint32(value));
}

void BaseStackGenerator::SetDisorder(float value)
{
    struct Cmd : ParameterCommand<BaseStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &BaseStackGenerator::disorder, ClampUnit(value));
}

bool BaseStackGenerator::DoFitToImages(bool undoable)
{
    float w = 0.0f, h = 0.0f;
    // Without a picture size the shape keeps its width and height and the caller gets false.
    if (!PictureCardSize(host, w, h))
        return false;
    struct Cmd : FitCommand<BaseStackGenerator, 2>
    {
        using FitCommand::FitCommand;
    };
    // Both lengths go into one command. The values must stand in the order of the members: w for
    // width, h for height.
    return ApplyFit<Cmd>(this, host, undoable, {&BaseStackGenerator::width, &BaseStackGenerator::height},
                         {w, h});
}

void BaseStackGenerator::fitShapeToImages()
{
    DoFitToImages(true);
}

void BaseStackGenerator::BuildCards(IMeshNodeBuilder* builder, const Layout& layout) const
{
    ImageMeshPartList card;
    {
        MeshCreator_ImageStack creator(BuildLength(width), BuildLength(height), BuildValue(thickness),
                                       BuildValue(corner));
        creator.Build(card);
    }
    ImageMeshPartList result;
    // A count outside 1 .. 100 is built as a single card. The layout runs before Begin, so an
    // exception from it leaves the builder untouched.
    layout(result, card, IsCount(numberImages) ? numberImages : 1, BuildValue(disorder), BuildValue(space));
    builder->Begin();
    EmitPartList(result, builder, materials);
    builder->End();
}

// The host and the materials are not copied: the clone starts with a null host and the default
// materials from its own constructor.
void BaseStackGenerator::CopyValuesTo(BaseStackGenerator* copy) const
{
    copy->width = width;
    copy->height = height;
    copy->corner = corner;
    copy->thickness = thickness;
    copy->space = space;
    copy->disorder = disorder;
    copy->numberImages = numberImages;
}
