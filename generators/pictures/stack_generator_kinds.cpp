/*
 * Implements the three card arrangements as thin layers over BaseStackGenerator, which supplies
 * the card, count, disorder and space once BuildMesh hands it a layout function. Each class adds
 * one float that travels the same way: a clamping, undoable setter stores it, Save and Load call
 * the base and then handle it under its own key, Clone copies it, and BuildMesh passes it to its
 * layout. A further value in a kind has to be added to each of these steps, and to the property
 * rows and the script object if users are to reach it.
 */
#include "stack_generator_kinds.h"

#include "image_card_mesh.h"
#include "image_generator.h"
#include "js_stack_generators.h"
#include "stack_layouts.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vortaui/PropertiesList.h>

namespace {

// The rows every kind shows; `own` adds the kind's control as the ninth.
QList<QVariantMap> StackProperties(const char* title, const std::function<void(PropertiesListBuilder&)>& own)
{
    PropertiesListBuilder list(title);
    list.AddSlider("Width", "width", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Thickness", "thickness", 0.0f, 1.0f, 2114, 2);
    list.AddButton("Fit to images", "fitShapeToImages");
    list.AddPercentSlider("Corner", "corner", true);
    list.AddLabel("", 0, 0, 0, "");
    list.AddSlider("Number of images", "numberImages", 1.0f, 100.0f, 40, 3);
    list.AddSlider("Space", "space", 0.0f, 1.0f, 2114, 2);
    // The place of this call puts the kind's row between Space and Disorder.
    own(list);
    list.AddPercentSlider("Disorder", "disorder", true);
    return list;
}

} // namespace

// --- Image stack ---------------------------------------------------------------------------

ImageStackGenerator::ImageStackGenerator() = default;

void ImageStackGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // BuildValue turns a NaN or infinite twist into 0. The division maps -100 .. 100 to -1 .. 1,
    // so 50 gives 0.5, a quarter turn shared out over the pile.
    const float turn = BuildValue(twist) / 100.0f;
    BuildCards(builder,
               [turn](ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                      float space) { LayoutStack(result, card, count, disorder, space, turn); });
}

IGenerator* ImageStackGenerator::Clone() const
{
    ImageStackGenerator* copy = new ImageStackGenerator;
    // Assigned to the field rather than through SetTwist, so that copying records no undoable
    // change; CopyValuesTo then fills in the base's values.
    copy->twist = twist;
    CopyValuesTo(copy);
    return copy;
}

void ImageStackGenerator::Save(ISaver* saver)
{
    BaseStackGenerator::Save(saver);
    SaveFloat(saver, "stack-twist", twist);
}

void ImageStackGenerator::Load(ILoader* loader)
{
    BaseStackGenerator::Load(loader);
    // A file without this key gets 0, the value a new stack starts with.
    twist = LoadFloat(loader, "stack-twist", 0.0f);
}

QList<QVariantMap> ImageStackGenerator::GetProperties()
{
    return StackProperties("Image Stack", [](PropertiesListBuilder& list) {
        list.AddSlider("Twist", "twist", -100.0f, 100.0f, 680, 3);
    });
}

QObject* ImageStackGenerator::CreateScriptObject()
{
    // The script object does not own the generator; it may outlive it and then raises an error
    // when used.
    return new JSImageStackGenerator(this);
}

void ImageStackGenerator::SetTwist(float value)
{
    struct Cmd : ParameterCommand<ImageStackGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The value is clamped before it reaches the command, so 150 is stored as 100 and undo and
    // redo work on values in range. The local Cmd gives the twist a command type of its own.
    SetParameter<Cmd>(this, host, &ImageStackGenerator::twist, ClampTo(-100.0f, 100.0f, value));
}

// --- Image stack + 1 -----------------------------------------------------------------------

ImageStackPlusOneGenerator::ImageStackPlusOneGenerator() = default;

void ImageStackPlusOneGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // Held as 0 .. 1, so unlike the twist it is passed on undivided; LayoutStackPlusOne turns 0.5
    // into a gap of 0.505 card heights.
    const float distance = BuildValue(imageDistance);
    BuildCards(builder, [distance](ImageMeshPartList& result, const ImageMeshPartList& card, int count,
                                   float disorder, float space) {
        LayoutStackPlusOne(result, card, count, disorder, space, distance);
    });
}

IGenerator* ImageStackPlusOneGenerator::Clone() const
{
    ImageStackPlusOneGenerator* copy = new ImageStackPlusOneGenerator;
    copy->imageDistance = imageDistance;
    CopyValuesTo(copy);
    return copy;
}

void ImageStackPlusOneGenerator::Save(ISaver* saver)
{
    BaseStackGenerator::Save(saver);
    // The key must stay the same as in Load, or saved distances are lost to the default.
    SaveFloat(saver, "image-distance", imageDistance);
}

void ImageStackPlusOneGenerator::Load(ILoader* loader)
{
    BaseStackGenerator::Load(loader);
    // The fallback repeats the member's initial value; change both together.
    imageDistance = LoadFloat(loader, "image-distance", 0.5f);
}

QList<QVariantMap> ImageStackPlusOneGenerator::GetProperties()
{
    return StackProperties("Image Stack + 1", [](PropertiesListBuilder& list) {
        list.AddPercentSlider("Image Distance", "imageDistance", true);
    });
}

QObject* ImageStackPlusOneGenerator::CreateScriptObject()
{
    return new JSImageStackPlusOneGenerator(this);
}

void ImageStackPlusOneGenerator::SetImageDistance(float value)
{
    struct Cmd : ParameterCommand<ImageStackPlusOneGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &ImageStackPlusOneGenerator::imageDistance, ClampUnit(value));
}

// --- Image Fan -----------------------------------------------------------------------------

ImageFanGenerator::ImageFanGenerator() = default;

void ImageFanGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    // A spread of 0 still gives a narrow fan, because LayoutFan adds 0.05 radians to the half
    // opening.
    const float opening = BuildValue(spread);
    BuildCards(builder,
               [opening](ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                         float space) { LayoutFan(result, card, count, disorder, space, opening); });
}

IGenerator* ImageFanGenerator::Clone() const
{
    ImageFanGenerator* copy = new ImageFanGenerator;
    copy->spread = spread;
    CopyValuesTo(copy);
    return copy;
}

void ImageFanGenerator::Save(ISaver* saver)
{
    BaseStackGenerator::Save(saver);
    SaveFloat(saver, "fan-spread", spread);
}

void ImageFanGenerator::Load(ILoader* loader)
{
    BaseStackGenerator::Load(loader);
    spread = LoadFloat(loader, "fan-spread", 0.5f);
}

QList<QVariantMap> ImageFanGenerator::GetProperties()
{
    return StackProperties(
        "Image Fan", [](PropertiesListBuilder& list) { list.AddPercentSlider("Spread", "spread", true); });
}

QObject* ImageFanGenerator::CreateScriptObject()
{
    return new JSImageFanGenerator(this);
}

void ImageFanGenerator::SetSpread(float value)
{
    struct Cmd : ParameterCommand<ImageFanGenerator, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // ClampUnit holds the spread to 0 .. 1, which LayoutFan scales to a half opening of 0.05 to
    // about 2.13 radians.
    SetParameter<Cmd>(this, host, &ImageFanGenerator::spread, ClampUnit(value));
}
