#pragma once

#include "material_values.h"

#include <QPointer>
#include <QUndoCommand>

class HostMaterial;

// One undoable change of a material: the whole record before and after. Holding the picture
// objects (not only their paths) lets undo bring back exactly the picture that was shown, even
// when the file changed or went away since.
class MaterialChangeCommand : public QUndoCommand
{
public:
    MaterialChangeCommand(HostMaterial* material, const MaterialValues& before, const MaterialValues& after,
                          const QString& text);

    void redo() override;
    void undo() override;

private:
    QPointer<HostMaterial> material_;
    MaterialValues before_;
    MaterialValues after_;
};
