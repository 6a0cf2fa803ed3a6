/*
 * Groups commands into single undo steps. While a modification is open, Push runs each command at
 * once and collects it in one ModificationCommand; the outermost EndModification puts that on the
 * stack. Nested modifications share it, and marks_ remembers how many commands it held when each
 * level began.
 */
#include <hostcore/document_undo.h>

#include <QUndoStack>

// The commands of one modification; pushed already applied, so its first redo does nothing.
class ModificationCommand : public QUndoCommand
{
public:
    ~ModificationCommand() override { DeleteFrom(0); }

    void Add(QUndoCommand* command)
    {
        if (!commands_.empty()) {
            QUndoCommand* last = commands_.back();
            // Merging follows QUndoStack's rule: equal ids other than -1, and the older command
            // agrees. The merged command is spent, so it is deleted here.
            if (command->id() != -1 && last->id() == command->id() && last->mergeWith(command)) {
                delete command;
                return;
            }
        }
        commands_.push_back(command);
    }

    size_t Count() const { return commands_.size(); }

    // Undoes and deletes the commands from index first on, newest first.
    void UndoFrom(size_t first)
    {
        while (commands_.size() > first) {
            QUndoCommand* command = commands_.back();
            commands_.pop_back();
            command->undo();
            delete command;
        }
    }

    void redo() override
    {
        // QUndoStack::push calls redo, but Push already ran these commands; without the flag they
        // would apply twice.
        if (applied_) {
            applied_ = false;
            return;
        }
        for (QUndoCommand* command : commands_)
            command->redo();
    }

    void undo() override
    {
        for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
            (*it)->undo();
    }

private:
    void DeleteFrom(size_t first)
    {
        while (commands_.size() > first) {
            delete commands_.back();
            commands_.pop_back();
        }
    }

    std::vector<QUndoCommand*> commands_;
    bool applied_ = true;
};

DocumentUndo::DocumentUndo(QObject* parent) : QObject(parent), stack_(new QUndoStack(this))
{
    connect(stack_, &QUndoStack::indexChanged, this, &DocumentUndo::changed);
}

DocumentUndo::~DocumentUndo()
{
    Clear();
}

void DocumentUndo::Push(QUndoCommand* command)
{
    if (!command)
        return;
    if (open_) {
        command->redo();
        open_->Add(command);
        return;
    }
    stack_->push(command);
}

void DocumentUndo::BeginModification()
{
    if (!open_)
        open_ = new ModificationCommand;
    marks_.push_back(open_->Count());
}

void DocumentUndo::EndModification()
{
    if (marks_.empty())
        return;
    marks_.pop_back();
    if (!marks_.empty())
        return;
    ModificationCommand* done = open_;
    // Cleared before the push, so a command pushed by a listener goes to the stack.
    open_ = nullptr;
    if (done->Count() == 0) {
        delete done;
        return;
    }
    stack_->push(done);
}

void DocumentUndo::CancelModification()
{
    if (marks_.empty())
        return;
    // With three commands held and marks 0 and 2, cancelling the inner level undoes just the
    // third.
    open_->UndoFrom(marks_.back());
    marks_.pop_back();
    if (marks_.empty()) {
        delete open_;
        open_ = nullptr;
    }
    // The stack was not touched, so its indexChanged can't report this.
    emit changed();
}

void DocumentUndo::Clear()
{
    marks_.clear();
    // Deletes the collected commands without undoing them.
    delete open_;
    open_ = nullptr;
    stack_->clear();
}
