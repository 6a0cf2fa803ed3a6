// A document's undo history: one QUndoStack, plus the open modification that gathers
// changes into one step (IScene::BeginModification / EndModification / CancelModification).
#pragma once

#include <QObject>
#include <QUndoCommand>
#include <vector>

class QUndoStack;
class ModificationCommand;

class DocumentUndo : public QObject
{
    Q_OBJECT
public:
    explicit DocumentUndo(QObject* parent = nullptr);
    ~DocumentUndo() override;

    QUndoStack* Stack() const { return stack_; }

    // Runs the command's redo() before returning and keeps it (inside the open modification,
    // when there is one). Takes ownership.
    void Push(QUndoCommand* command);

    // Nested calls are counted; End and Cancel close the innermost Begin.
    void BeginModification();
    void EndModification();
    // Undoes, in reverse order, what was done since the matching Begin.
    void CancelModification();
    int ModificationDepth() const { return static_cast<int>(marks_.size()); }

    // Drops every command, the open modification included (its changes stay applied).
    void Clear();

signals:
    // After any change of the history (push, undo, redo, modification closed).
    void changed();

private:
    QUndoStack* stack_;
    ModificationCommand* open_ = nullptr;
    std::vector<size_t> marks_;
};

// Command ids that let consecutive transformation edits of one node merge.
enum HostCommandId
{
    COMMAND_ID_TRANSLATION = 0x7100,
    COMMAND_ID_ROTATION = 0x7101,
    COMMAND_ID_SCALE = 0x7102,
};
