/*
 * Counts undo commands before passing them to the stack.
 */
#include <vortatest/recording_generator_host.h>

void RecordingGeneratorHost::Push(QUndoCommand* command)
{
    ++pushCount;
    stack.push(command);
}
