/*
 * Builds a paperback with an extra front panel that has its own width. That width starts from the
 * template's panel in OnInitialSizesTaken and can then be set directly or fitted to the "Stepback"
 * picture. SelectParts applies it by moving the panel's working vertices along x, once the base
 * class has done its part. The pose in type selects the template model, and changing it goes
 * through a command that also receives modelLoaded.
 */
#include "generator_stepback.h"

#include "js_generator_stepback.h"
#include "pose_command.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Exceptions.h>
#include <vortaui/PropertiesList.h>

#include <limits>

namespace {

// The panel's back is recognised by part name, whatever its material. Both sides must pass this
// test so that they are scaled and shifted together.
bool IsPanel(const BookPart& part)
{
    return part.material == "Stepback" || part.name == "StepbackBack";
}

// Returns the first match by material alone, or null if there is none. The pointer refers into the
// vector, so it must not be kept across changes to the vector's size.
BookPart* FirstStepbackPart(std::vector<BookPart>& parts)
{
    for (BookPart& part : parts)
        if (part.material == "Stepback")
            return &part;
    return nullptr;
}

} // namespace

// The names are in eType order, since the list index serves as the pose value.
GeneratorStepback::GeneratorStepback() : typeValues(SplitNames("Closed,Opened a bit,Opened"))
{
    AddMaterial("Stepback", ":/book/material_stepback_front.mtl");
    AddMaterial("Cover", ":/book/material_paperback_cover.mtl");
    AddMaterial("Front", ":/book/material_paperback_cover_front.mtl");
    AddMaterial("Back", ":/book/material_paperback_cover_back.mtl");
    AddMaterial("Spine", ":/book/material_paperback_cover_spine.mtl");
}

const char* GeneratorStepback::ModelPath() const
{
    switch (type) {
    case TYPE_OPENED:
        return ":/book/stepback-opened.fbx";
    case TYPE_OPENED_A_BIT:
        return ":/book/stepback-slightly_opened.fbx";
    default:
        return ":/book/stepback-closed.fbx";
    }
}

IGenerator* GeneratorStepback::Clone() const
{
    GeneratorStepback* copy = new GeneratorStepback;
    CopyStandingParametersTo(copy);
    copy->stepbackWidth = stepbackWidth;
    copy->type = type;
    return copy;
}

void GeneratorStepback::Save(ISaver* saver)
{
    BaseStandingBook::Save(saver);
    saver->SaveValue("stepback-width", QVariant(stepbackWidth));
    saver->SaveValue("type", QVariant(type));
}

void GeneratorStepback::Load(ILoader* loader)
{
    BaseStandingBook::Load(loader);
    stepbackWidth = LoadedSize(loader, "stepback-width", stepbackWidth, false);
    // A missing key gives 0, the closed pose. By this point stepbackWidth has already been
    // replaced, so a throw below leaves only type unchanged.
    const int stored = loader->Value("type", QVariant(false)).toInt();
    if (stored < TYPE_CLOSED || stored > TYPE_OPENED)
        throw InvalidParameterException("GeneratorStepback::Load", "type",
                                        "type out of range, must be in range [TYPE_CLOSED, TYPE_OPENED]");
    type = stored;
}

QObject* GeneratorStepback::CreateScriptObject()
{
    return new JSGeneratorStepback(this);
}

void GeneratorStepback::SetStepbackWidth(float value)
{
    struct Cmd : ParameterCommand<GeneratorStepback, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    // The value is made positive before it is submitted, so a 0 is stored as 0.0001.
    SetParameter<Cmd>(this, host, &GeneratorStepback::stepbackWidth, PositiveSize(value));
}

void GeneratorStepback::SetType(eType value)
{
    // Avoids a command and a model reload when the pose stays the same.
    if (int(value) == type)
        return;
    struct Cmd : PoseCommand<GeneratorStepback>
    {
        using PoseCommand::PoseCommand;
    };
    SubmitCommand(host,
                  new Cmd(this, &GeneratorStepback::type, &GeneratorStepback::modelLoaded, type, value));
}

void GeneratorStepback::SetTypeValue(int value)
{
    // Numbers outside the poses, such as -1 or 3, are dropped silently here, whereas Load throws
    // on them.
    if (value < TYPE_CLOSED || value > TYPE_OPENED)
        return;
    SetType(static_cast<eType>(value));
}

void GeneratorStepback::AddPropertiesBeforeFit(PropertiesListBuilder& list)
{
    list.AddSlider("Stepback width", "stepbackWidth", 0.0f, 2000.0f, 2114, 1);
}

void GeneratorStepback::AddPropertiesAfterFit(PropertiesListBuilder& list)
{
    list.AddLabel("", 0, 0, 0, "");
    list.AddComboBox("Type", "type", false, false);
}

void GeneratorStepback::OnInitialSizesTaken()
{
    // A model without a panel leaves stepbackWidth as it is.
    if (BookPart* panel = FirstStepbackPart(parts)) {
        const TVec3<float> e = BoxExtents3(panel->box);
        stepbackWidth = e.x;
    }
}

void GeneratorStepback::SelectParts()
{
    // The base class goes first because ResizePanel measures the working vertices and must see
    // them as the base class leaves them.
    BaseStandingBook::SelectParts();
    ResizePanel(parts, stepbackWidth);
}

void GeneratorStepback::ResizePanel(std::vector<BookPart>& parts, float stepbackWidth)
{
    BookPart* first = FirstStepbackPart(parts);
    if (!first)
        return;
    // These bounds include every part, disabled ones and the panel too, and are taken before any
    // vertex moves.
    TBBox<float> all = TBBox<float>::Empty();
    for (const BookPart& part : parts)
        all.Grow(PositionsBox(part.working));
    const TBBox<float> panel = PositionsBox(first->working);
    if (!panel.IsValid())
        return;
    // The range comes from the first panel part alone; the other panel parts use the same origin
    // and factor, which keeps them aligned with it.
    const float a = panel.min.x, b = panel.max.x;
    // A panel without width cannot be scaled to one; it is only moved.
    if (b > a) {
        // The cap stops the panel from growing wider than the book. With the book at 0 to 150, the
        // panel at 10 to 110 and a width of 200, cap is 1.5 and k is 2, so p is 1.5 and the panel
        // reaches from 10 to 160.
        const float cap = (all.max.x - all.min.x) / (b - a);
        const float k = stepbackWidth / (b - a);
        // A width of 0 or less collapses the panel onto x = a instead of mirroring it.
        const float p = k > 0.0f ? std::min(k, cap) : 0.0f;
        for (BookPart& part : parts)
            if (IsPanel(part))
                for (Vertex& v : part.working)
                    v.pos.x = a + (v.pos.x - a) * p;
    }
    // Scaling holds x = a in place, so in the example lowest is 10 and the shift is -10, which
    // puts the panel at 0 to 150.
    float lowest = std::numeric_limits<float>::max();
    for (const Vertex& v : first->working)
        lowest = std::min(lowest, v.pos.x);
    const float shift = all.min.x - lowest;
    for (BookPart& part : parts)
        if (IsPanel(part))
            for (Vertex& v : part.working)
                v.pos.x += shift;
}

bool GeneratorStepback::DoFitToImages(bool withUndo)
{
    // Must come before the sizes are copied below, so that the copies include whatever sizes
    // loading the model sets.
    if (width == 0.0f)
        EnsureModel();
    // Working on copies keeps the generator unchanged if either check below fails.
    float w = width, h = height, t = thickness;
    if (!ComputeFitSizes(w, h, t))
        return false;
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    // Without a stepback picture nothing is fitted, not even the cover sizes just computed.
    if (!sizes.contains("Stepback"))
        return false;
    const float panel = float(sizes.value("Stepback").width());
    struct Cmd : FitCommand<GeneratorStepback, 4>
    {
        using FitCommand::FitCommand;
    };
    // One command covers all four sizes, so they change together. Fields and values are paired by
    // position and must stay in the same order.
    return ApplyFit<Cmd>(this, host, withUndo,
                         {&GeneratorStepback::width, &GeneratorStepback::height,
                          &GeneratorStepback::thickness, &GeneratorStepback::stepbackWidth},
                         {PositiveSize(w), PositiveSize(h), PositiveSize(t), PositiveSize(panel)});
}
