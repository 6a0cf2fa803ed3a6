// One open document: its scene, history, logger, script runner and (for a window) its user
// interface.
#pragma once

#include <hostcore/host_logger.h>

#include <vorta/UserInterface.h>

#include <QObject>
#include <QPointer>
#include <memory>

class HostScene;
class DocumentUndo;
class DocumentsManager;
class IScriptRunner;

class Document : public QObject, public IDocumentContext
{
    Q_OBJECT
    Q_INTERFACES(IDocumentContext)
public:
    // Takes the scene. A windowless document has no user interface.
    Document(DocumentsManager* manager, HostScene* scene, bool windowed, ILogger* applicationLogger);
    ~Document() override;

    // IDocumentContext
    IScene* Scene() override;
    const IScene* Scene() const override;
    IUserInterface* UserInterface() override { return userInterface_; }
    IScriptRunner* ScriptRunner() override { return scriptRunner_; }
    ILogger* Logger() override { return &logger_; }
    // Ends a windowless document (later, with deleteLater); a windowed one is closed by its window.
    void Release() override;

    HostScene* HostSceneObject() const { return scene_; }
    DocumentUndo* Undo() const;
    bool IsWindowed() const { return windowed_; }

    // The project file, empty for a new or copied document.
    QString FilePath() const { return filePath_; }
    void SetFilePath(const QString& path);
    // The file name, or "Untitled" for a document that was never saved.
    QString DisplayName() const;
    // Id of the loader that read the document, empty for a new one.
    QString LoaderId() const { return loaderId_; }
    void SetLoaderId(const QString& id) { loaderId_ = id; }

    // The failure of the start-up scripts (a script document's script), empty when they ran.
    QString StartupScriptError() const { return startupScriptError_; }
    void SetStartupScriptError(const QString& message) { startupScriptError_ = message; }

    // Changes since the last save or open.
    bool IsModified() const;
    void SetUnmodified();

    // Set by the documents manager while it sets the document up and closes it.
    void SetUserInterface(IUserInterface* ui) { userInterface_ = ui; }
    void SetScriptRunner(QObject* runner);
    QObject* ScriptRunnerObject() const { return scriptRunnerObject_; }
    // Destroys the runner, clears the history and destroys the scene, in that order.
    void TearDown();

signals:
    void modifiedChanged(bool modified);
    void filePathChanged(const QString& path);

private:
    void UpdateModified();

    DocumentsManager* manager_;
    HostScene* scene_;
    bool windowed_;
    DocumentLogger logger_;
    QPointer<IUserInterface> userInterface_;
    QObject* scriptRunnerObject_ = nullptr;
    IScriptRunner* scriptRunner_ = nullptr;
    QString filePath_;
    QString loaderId_;
    QString startupScriptError_;
    bool metadataDirty_ = false;
    bool lastModified_ = false;
};
