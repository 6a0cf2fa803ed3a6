/*
 * Builds a paperback whose pose, kept in type, selects one of three template models. The
 * properties list writes through SetTypeValue, which filters the number and passes it to SetType;
 * scripts call SetType directly. SetType submits a command that receives both type and
 * modelLoaded, because a new pose also needs another model. The pose is stored as its integer
 * value.
 */
#include "generator_paperback.h"

#include "js_generator_paperback.h"
#include "pose_command.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Exceptions.h>
#include <vortaui/PropertiesList.h>

// The names follow the order of eType, so a list index is also the pose value: index 1 is "Opened
// a bit" and TYPE_OPENED_A_BIT.
GeneratorPaperback::GeneratorPaperback() : typeValues(SplitNames("Closed,Opened a bit,Opened"))
{
    AddMaterial("Cover", ":/book/material_paperback_cover.mtl");
    AddMaterial("Front", ":/book/material_paperback_cover_front.mtl");
    AddMaterial("Back", ":/book/material_paperback_cover_back.mtl");
    AddMaterial("Spine", ":/book/material_paperback_cover_spine.mtl");
}

const char* GeneratorPaperback::ModelPath() const
{
    switch (type) {
    case TYPE_OPENED:
        return ":/book/paperback-flat_spine-opened.fbx";
    case TYPE_OPENED_A_BIT:
        return ":/book/paperback-flat_spine-slightly_opened.fbx";
    default:
        return ":/book/paperback-flat_spine-closed.fbx";
    }
}

IGenerator* GeneratorPaperback::Clone() const
{
    GeneratorPaperback* copy = new GeneratorPaperback;
    CopyStandingParametersTo(copy);
    copy->type = type;
    return copy;
}

void GeneratorPaperback::Save(ISaver* saver)
{
    BaseStandingBook::Save(saver);
    saver->SaveValue("type", QVariant(type));
}

void GeneratorPaperback::Load(ILoader* loader)
{
    BaseStandingBook::Load(loader);
    // QVariant(false) converts to 0, so a missing key means TYPE_CLOSED.
    const int stored = loader->Value("type", QVariant(false)).toInt();
    // Checked before the assignment, so a stored 3 throws and leaves type as it was, though the
    // base class has already loaded its parameters.
    if (stored < TYPE_CLOSED || stored > TYPE_OPENED)
        throw InvalidParameterException("GeneratorPaperback::Load", "type",
                                        "type out of range, must be in range [TYPE_CLOSED, TYPE_OPENED]");
    type = stored;
}

QObject* GeneratorPaperback::CreateScriptObject()
{
    return new JSGeneratorPaperback(this);
}

void GeneratorPaperback::SetType(eType value)
{
    // Choosing the current pose again must not add a command or cause a model reload.
    if (int(value) == type)
        return;
    struct Cmd : PoseCommand<GeneratorPaperback>
    {
        using PoseCommand::PoseCommand;
    };
    SubmitCommand(host,
                  new Cmd(this, &GeneratorPaperback::type, &GeneratorPaperback::modelLoaded, type, value));
}

void GeneratorPaperback::SetTypeValue(int value)
{
    if (value < TYPE_CLOSED || value > TYPE_OPENED)
        return;
    SetType(static_cast<eType>(value));
}

void GeneratorPaperback::AddPropertiesAfterFit(PropertiesListBuilder& list)
{
    list.AddLabel("", 0, 0, 0, "");
    list.AddComboBox("Type", "type", false, false);
}
