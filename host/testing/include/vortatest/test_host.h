// A windowless stand-in host built from the real host core, for plug-in and host tests:
// memory settings, a quiet log, a scripted model factory and a window layer that records
// instead of showing.
#pragma once

#include <vortatest/recording_user_interface.h>
#include <vortatest/scripted_models.h>

#include <hostcore/document_window_layer.h>
#include <hostcore/host_application.h>

#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

class Document;
class HostScene;

// Gives each windowed document a RecordingUserInterface; the documents manager's dialogs are
// recorded and answered as the test scripts them.
class RecordingWindowLayer : public DocumentWindowLayer
{
public:
    IUserInterface* CreateDocumentWindow(Document* document) override;
    void ShowDocumentWindow(Document* document) override { shown.append(document); }
    void DestroyDocumentWindow(Document* document) override;

    void ShowMessage(const QString& text, QWidget* parent) override;
    void ShowError(const QString& text, QWidget* parent) override;
    // Runs dialogCallback (default: reject), then deletes the dialog.
    void ShowDialog(QDialog* dialog) override;
    int ExecDialog(QDialog* dialog) override;
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;
    IOpenDialog* CreateOpenDialog(int kind, QWidget* parent) override;
    int AskQuestion(const QString& text, QWidget* parent) override;
    void FillFileMenu(QMenu*, QWidget*) override {}
    void FillWindowMenu(QMenu*, QWidget*) override {}
    void FillHelpMenu(QMenu*) override {}

    // The window of a document, or null.
    RecordingUserInterface* WindowOf(Document* document) const { return windows.value(document); }

    QMap<Document*, RecordingUserInterface*> windows;
    QList<Document*> shown;
    QStringList messages;
    QStringList errors;
    QStringList questions;
    // Answer of AskQuestion: 2 yes, 1 no.
    int answer = 1;
    // Paths the save and open dialogs answer with ("" = cancelled).
    QString savePath;
    QString openPath;
    std::function<int(QDialog*)> dialogCallback;
};

class TestHost
{
public:
    // The options tests use: no plug-in scan, memory settings, no log echo, no log file.
    static HostApplicationOptions DefaultOptions();
    // The same, with the models read by that factory (for example the Assimp one).
    static HostApplicationOptions OptionsWithModels(ModelNodeFactory* models);

    TestHost();
    explicit TestHost(HostApplicationOptions options);
    ~TestHost();

    HostApplication& App() { return *app_; }
    IApplicationContext* Context() { return app_.get(); }
    ScriptedModelFactory& Models() { return models_; }
    RecordingWindowLayer& Windows() { return windows_; }

    // A new document set up as the host sets documents up (plug-ins' InitializeDocument
    // included); windowed ones get a RecordingUserInterface. Closed by the host at the end.
    Document* NewDocument(bool windowed = false);
    // The scene of a new windowless document.
    HostScene* NewScene();
    // The window of a windowed document.
    RecordingUserInterface* WindowOf(Document* document) { return windows_.WindowOf(document); }

    // The application log so far, as "hh:mm:ss: text" lines.
    QStringList LogLines() const;
    // Whether a log line contains the text.
    bool LogContains(const QString& text) const;

private:
    ScriptedModelFactory models_;
    RecordingWindowLayer windows_;
    std::unique_ptr<HostApplication> app_;
};
