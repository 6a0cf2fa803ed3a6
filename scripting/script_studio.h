// The script editor: a menu command of every document window and the modal dialog it opens,
// in which a script is typed, run against the document as one modification of the scene, and
// its output read in a log.
#pragma once

#include <vorta/Scripting.h>

#include <QDialog>
#include <QObject>

class IDocumentContext;
class JSEdit;
class QAction;
class QListWidget;
class QPushButton;

class ScriptStudioHelper : public QObject
{
    Q_OBJECT

public:
    // Adds "Script Editor" (Ctrl+Alt+S) under "Scene" of the document's window; the parent is
    // the window's user interface.
    ScriptStudioHelper(IDocumentContext* document, QObject* parent);

    QAction* Action() const { return action; }

private slots:
    void activate();

private:
    IDocumentContext* document;
    QAction* action;
};

class ScriptStudio : public QDialog, public IScriptRunnerOutput
{
    Q_OBJECT
    Q_INTERFACES(IScriptRunnerOutput)

public:
    explicit ScriptStudio(IDocumentContext* document);
    ~ScriptStudio() override;

    virtual void Print(const QString& text) override;
    virtual void PrintError(const QString& text) override;

    JSEdit* Editor() const { return editor; }
    QListWidget* Log() const { return log; }

protected slots:
    void run();
    void clearLog();

private:
    IDocumentContext* document;
    JSEdit* editor;
    QListWidget* log;
};
