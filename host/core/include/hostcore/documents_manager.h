// The application's documents: new, open, save, close, and the windowless documents that
// LoadDocument hands out. Sets every document up in the host's order: scene, document and
// history, window, script runner, tools, plug-ins, start-up scripts, window shown.
#pragma once

#include <vorta/UserInterface.h>

#include <QList>
#include <QObject>
#include <QPointer>

class Document;
class DocumentWindowLayer;
class HostApplication;
class HostScene;
class IScriptRunnerOutput;

class DocumentsManager : public QObject, public IDocumentsManager
{
    Q_OBJECT
public:
    explicit DocumentsManager(HostApplication* application);
    ~DocumentsManager() override;

    // The window layer (not owned); null means every document is windowless.
    void SetWindowLayer(DocumentWindowLayer* layer) { layer_ = layer; }
    DocumentWindowLayer* WindowLayer() const { return layer_; }

    // IDocumentsManager
    void ShowMessage(const QString& text, QWidget* parent) override;
    void ShowError(const QString& text, QWidget* parent) override;
    void ShowDialog(QDialog* dialog) override;
    int ExecDialog(QDialog* dialog) override;
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;
    IOpenDialog* CreateOpenDialog(int kind, QWidget* parent) override;
    int AskQuestion(const QString& text, QWidget* parent) override;
    void FillFileMenu(QMenu* menu, QWidget* window) override;
    void FillWindowMenu(QMenu* menu, QWidget* window) override;
    void FillHelpMenu(QMenu* menu) override;
    // An empty path gives a new project. Failures are shown as a message and give null.
    IDocumentContext* OpenDocument(const QString& path, bool asCopy) override;
    void ShowOpenDocumentDialog() override;

    // A new empty document (windowed when a window layer is set and windowed is true).
    Document* NewDocument(bool windowed);
    // The new project of File > New and of start-up: windowed, with one light so that the
    // first shape is lit and casts a shadow. Not modified, and nothing to undo.
    Document* NewProject();
    // Opens a project file; throws LoadingException or Exception. The loader is chosen by the
    // file's suffix; "script-to-run" is dropped unless the loader is "loader.cartanajs".
    Document* OpenFile(const QString& path, bool windowed, bool asCopy = false);
    // Reads a project file into a new scene without making a document of it.
    HostScene* LoadScene(const QString& path, QString* loaderId = nullptr);
    // Saves through the saver of "document/cartana" (or the saver of the path's suffix);
    // throws Exception on failure.
    void SaveDocument(Document* document, const QString& path);
    // Closes the document: the window at once, then (from the event loop) runner, history and
    // scene. With askWhenModified, a modified document is closed only when the user agrees;
    // returns whether it was closed.
    bool CloseDocument(Document* document, bool askWhenModified = false);
    void CloseAll();

    QList<Document*> Documents() const { return documents_; }

    // Given to the script runner of every document set up from now on, before its start-up
    // scripts run (not owned; null: none).
    void SetScriptOutput(IScriptRunnerOutput* output) { scriptOutput_ = output; }

    // The recent projects list ("mru" setting): absolute paths, newest first, at most 10.
    void AddRecentFile(const QString& path);
    static constexpr int kMaxRecentFiles = 10;

signals:
    void documentOpened(Document* document);
    void documentClosing(Document* document);

private:
    void SetUp(Document* document);
    // Names the pictures of an opened project that could not be read: in the log, and in a
    // message when the document has a window.
    void ReportMissingPictures(Document* document, const QString& path);
    void ReportFailure(const QString& text);

    HostApplication* application_;
    DocumentWindowLayer* layer_ = nullptr;
    IScriptRunnerOutput* scriptOutput_ = nullptr;
    QList<Document*> documents_;
    QList<QPointer<Document>> closing_;
};
