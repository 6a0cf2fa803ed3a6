#include "material_change_command.h"

#include "host_material.h"

MaterialChangeCommand::MaterialChangeCommand(HostMaterial* material, const MaterialValues& before,
                                             const MaterialValues& after, const QString& text)
    : QUndoCommand(text), material_(material), before_(before), after_(after)
{
}

void MaterialChangeCommand::redo()
{
    // A material deleted while its steps are still on a stack is left alone.
    if (material_)
        material_->Apply(after_);
}

void MaterialChangeCommand::undo()
{
    if (material_)
        material_->Apply(before_);
}
