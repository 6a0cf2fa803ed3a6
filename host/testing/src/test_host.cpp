/*
 * Runs the host application in tests without real windows. The window layer creates recording
 * interfaces, collects messages and answers dialogs and questions from preset values. TestHost
 * starts the application with quiet, self-contained options, connects that layer, and shuts
 * everything down in a fixed order.
 */
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_logger.h>

#include <QCoreApplication>
#include <QEvent>

// ---- window layer

IUserInterface* RecordingWindowLayer::CreateDocumentWindow(Document* document)
{
    RecordingUserInterface* ui = new RecordingUserInterface;
    windows.insert(document, ui);
    return ui;
}

void RecordingWindowLayer::DestroyDocumentWindow(Document* document)
{
    // take also removes the entry, so no pointer to the deleted interface stays in the map.
    delete windows.take(document);
    shown.removeAll(document);
}

void RecordingWindowLayer::ShowMessage(const QString& text, QWidget*)
{
    messages.append(text);
}

void RecordingWindowLayer::ShowError(const QString& text, QWidget*)
{
    errors.append(text);
}

void RecordingWindowLayer::ShowDialog(QDialog* dialog)
{
    // Runs the dialog to its end through the same callback and drops the result, so it is already
    // deleted on return.
    ExecDialog(dialog);
}

int RecordingWindowLayer::ExecDialog(QDialog* dialog)
{
    int result = QDialog::Rejected;
    if (dialog && dialogCallback)
        result = dialogCallback(dialog);
    delete dialog;
    return result;
}

ISaveDialog* RecordingWindowLayer::CreateSaveDialog(int, QWidget*)
{
    return new ScriptedFileDialog(savePath);
}

IOpenDialog* RecordingWindowLayer::CreateOpenDialog(int, QWidget*)
{
    return new ScriptedFileDialog(openPath);
}

int RecordingWindowLayer::AskQuestion(const QString& text, QWidget*)
{
    questions.append(text);
    return answer;
}

// ---- host

HostApplicationOptions TestHost::DefaultOptions()
{
    // Keeps tests independent of the machine: no plugin scan, settings held in memory and no log
    // output on standard error.
    HostApplicationOptions options;
    options.scanPlugins = false;
    options.memorySettings = true;
    options.logToStandardError = false;
    return options;
}

HostApplicationOptions TestHost::OptionsWithModels(ModelNodeFactory* models)
{
    HostApplicationOptions options = DefaultOptions();
    options.modelFactory = models;
    return options;
}

TestHost::TestHost() : TestHost(DefaultOptions()) {}

TestHost::TestHost(HostApplicationOptions options)
{
    // Falls back to the host's own scripted factory, so a factory passed in by the test takes
    // precedence.
    if (!options.modelFactory)
        options.modelFactory = &models_;
    app_.reset(new HostApplication(options));
    app_->DocumentsList()->SetWindowLayer(&windows_);
}

TestHost::~TestHost()
{
    // Shutdown comes first, while the window layer is still connected and can destroy document
    // windows. The layer is then detached before the application goes.
    app_->Shutdown();
    app_->DocumentsList()->SetWindowLayer(nullptr);
    app_.reset();
    // Objects released with deleteLater wait for an event loop that may never run again, so their
    // deletion is forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Document* TestHost::NewDocument(bool windowed)
{
    return app_->DocumentsList()->NewDocument(windowed);
}

// Uses a document without a window, for tests that need only the scene.
HostScene* TestHost::NewScene()
{
    return NewDocument(false)->HostSceneObject();
}

QStringList TestHost::LogLines() const
{
    return app_->HostLog()->FormattedLines();
}

bool TestHost::LogContains(const QString& text) const
{
    for (const QString& line : LogLines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}
