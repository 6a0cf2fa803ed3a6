/*
 * Runs a command through the host, or once on its own without one.
 */
#include <generatorframe/parameter_command.h>

#include <memory>

void SubmitCommand(IGeneratorHost* host, QUndoCommand* command)
{
    if (host) {
        host->Push(command);
        return;
    }
    std::unique_ptr<QUndoCommand> owned(command);
    owned->redo();
}
