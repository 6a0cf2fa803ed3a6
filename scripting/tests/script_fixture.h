// A document for script tests: a scene of the stand-in host, optionally a window that records
// what scripts ask of it, the document's log, and its script runner with a recording output.
#pragma once

#include <vortatest/capturing_logger.h>
#include <vortatest/recording_user_interface.h>
#include <vortatest/test_host.h>

#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class HostScene;
class ScriptRunner;
class ScriptEngine;

// Keeps every text it is given, in order.
class RecordingOutput : public IScriptRunnerOutput
{
public:
    void Print(const QString& text) override
    {
        prints.append(text);
        all.append(text);
    }
    void PrintError(const QString& text) override
    {
        errors.append(text);
        all.append(text);
    }
    void Clear()
    {
        prints.clear();
        errors.clear();
        all.clear();
    }

    QStringList prints;
    QStringList errors;
    QStringList all;
};

// A recording window whose save dialogs stay reachable while a script holds them.
class TestWindow : public RecordingUserInterface
{
    Q_OBJECT
public:
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;

    // The last dialog made; owned by the script's dialog object.
    ScriptedFileDialog* lastDialog = nullptr;
};

class TestDocument : public QObject, public IDocumentContext
{
    Q_OBJECT
    Q_INTERFACES(IDocumentContext)
public:
    TestDocument(IApplicationContext* context, bool windowed);
    ~TestDocument() override;

    IScene* Scene() override;
    const IScene* Scene() const override;
    IUserInterface* UserInterface() override { return window.get(); }
    IScriptRunner* ScriptRunner() override;
    ILogger* Logger() override { return &logger; }
    void Release() override {}

    // Makes the runner now (Initialize included), as the host does when the document opens.
    void StartRunner();

    HostScene* scene;
    std::unique_ptr<TestWindow> window;
    CapturingLogger logger;
    ::ScriptRunner* runner = nullptr;
};

class ScriptTest : public ::testing::Test
{
public:
    // Through IScriptRunner::Evaluate (its reports reach output).
    int Run(const QString& code);
    // The string form of the script's value; a test failure when the script throws.
    QString Value(const QString& code);
    // The message of the error the script ends with, or "<no error>".
    QString Error(const QString& code);

protected:
    ScriptTest();
    ~ScriptTest() override;

    // Replaces the document (windowed or not) and starts its runner with the output attached.
    void OpenDocument(bool windowed);

    ScriptEngine* Engine() const;
    IScene* Scene() const;
    HostScene* Host() const;
    TestWindow* Window() const { return document->window.get(); }

    TestHost host;
    RecordingOutput output;
    std::unique_ptr<TestDocument> document;
};
