/*
 * Binds a scene to its file path, log name and script runner, and works out whether it has unsaved
 * changes. That state has two sources, the undo stack's clean mark and a flag raised by metadata
 * changes; UpdateModified joins them and signals just the flips.
 */
#include <hostcore/document.h>

#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_scene.h>

#include <vorta/Scripting.h>

#include <QFileInfo>
#include <QUndoStack>

Document::Document(DocumentsManager* manager, HostScene* scene, bool windowed, ILogger* applicationLogger)
    : manager_(manager), scene_(scene), windowed_(windowed),
      logger_(applicationLogger, QStringLiteral("Untitled"))
{
    connect(scene_->Undo()->Stack(), &QUndoStack::cleanChanged, this, [this]() { UpdateModified(); });
    connect(scene_, &HostScene::metadataChanged, this, [this]() {
        metadataDirty_ = true;
        UpdateModified();
    });
}

Document::~Document()
{
    TearDown();
}

IScene* Document::Scene()
{
    return scene_;
}

const IScene* Document::Scene() const
{
    return scene_;
}

DocumentUndo* Document::Undo() const
{
    return scene_ ? scene_->Undo() : nullptr;
}

void Document::Release()
{
    // A windowed document outlives this call; one without a window is closed through the manager.
    if (windowed_)
        return;
    manager_->CloseDocument(this);
}

void Document::SetFilePath(const QString& path)
{
    filePath_ = path;
    logger_.SetDocumentName(DisplayName());
    emit filePathChanged(path);
}

QString Document::DisplayName() const
{
    return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

bool Document::IsModified() const
{
    return scene_ && (metadataDirty_ || !scene_->Undo()->Stack()->isClean());
}

void Document::SetUnmodified()
{
    metadataDirty_ = false;
    if (scene_)
        scene_->Undo()->Stack()->setClean();
    // Needed when only metadata had changed: the stack was clean already, so setClean emits
    // nothing.
    UpdateModified();
}

void Document::UpdateModified()
{
    const bool modified = IsModified();
    if (modified != lastModified_) {
        lastModified_ = modified;
        emit modifiedChanged(modified);
    }
}

void Document::SetScriptRunner(QObject* runner)
{
    // Both pointers name one object: the QObject is kept for deletion, the interface for calls.
    scriptRunnerObject_ = runner;
    scriptRunner_ = qobject_cast<IScriptRunner*>(runner);
}

void Document::TearDown()
{
    delete scriptRunnerObject_;
    scriptRunnerObject_ = nullptr;
    scriptRunner_ = nullptr;
    if (scene_) {
        // Disconnected before the history is cleared, or the clearing would call UpdateModified in
        // the middle of the teardown.
        disconnect(scene_, nullptr, this, nullptr);
        disconnect(scene_->Undo()->Stack(), nullptr, this, nullptr);
        scene_->Undo()->Clear();
        delete scene_;
        scene_ = nullptr;
    }
}
