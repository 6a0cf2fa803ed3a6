// Doubles for the welcome dialog's tests: a wizard and a documents manager that write what
// they are asked into one shared log, and an application context that hands them out.
#pragma once

#include "i_wizard.h"
#include "plugin_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>
#include <vortatest/memory_settings.h>

#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <memory>

// Shared by the wizard and the documents double, so the order of calls across both can be compared
// as one list.
struct CallLog
{
    QStringList calls;
};

// Owns the panels passed to ShowPanel() and deletes them at its end. The log is borrowed and must
// stay alive while calls are made.
class RecordingWizard : public IWizard
{
public:
    explicit RecordingWizard(CallLog* log) : log(log) {}
    ~RecordingWizard()
    {
        // A panel already deleted elsewhere has a null QPointer, and deleting null does nothing.
        for (const QPointer<QWidget>& panel : panels)
            delete panel.data();
    }

    void Back() override { log->calls << QStringLiteral("Back"); }
    void ShowPanel(QWidget* panel) override
    {
        log->calls
            << QStringLiteral("ShowPanel %1").arg(panel ? panel->windowTitle() : QStringLiteral("null"));
        panels.append(panel);
    }
    void Close() override { log->calls << QStringLiteral("Close"); }

    CallLog* log;
    QVector<QPointer<QWidget>> panels;
};

// Two of the calls are logged; the rest do nothing or give a fixed answer and leave no trace, so
// an empty log says nothing about messages or questions.
class RecordingDocuments : public IDocumentsManager
{
public:
    explicit RecordingDocuments(CallLog* log) : log(log) {}

    void ShowMessage(const QString&, QWidget*) override {}
    void ShowError(const QString&, QWidget*) override {}
    void ShowDialog(QDialog*) override {}
    int ExecDialog(QDialog*) override { return 0; }
    ISaveDialog* CreateSaveDialog(int, QWidget*) override { return nullptr; }
    IOpenDialog* CreateOpenDialog(int, QWidget*) override { return nullptr; }
    int AskQuestion(const QString&, QWidget*) override { return 1; }
    void FillFileMenu(QMenu*, QWidget*) override {}
    void FillWindowMenu(QMenu*, QWidget*) override {}
    void FillHelpMenu(QMenu*) override {}
    IDocumentContext* OpenDocument(const QString& path, bool asCopy) override
    {
        // The arg() overload with two strings fills both places in one pass, so a "%2" inside the
        // path is left as it is.
        log->calls << QStringLiteral("OpenDocument \"%1\" %2").arg(path, asCopy ? "true" : "false");
        // Callers get no document context back, so the code under test has to cope with null.
        return nullptr;
    }
    void ShowOpenDocumentDialog() override { log->calls << QStringLiteral("ShowOpenDocumentDialog"); }

    CallLog* log;
};

// Just the settings and the documents are real objects, held as members and valid as long as this
// one; the other services are null.
class RecordingApplication : public IApplicationContext
{
public:
    explicit RecordingApplication(CallLog* log) : documents(log) {}

    ISettings* Settings() override { return &settings; }
    ILogger* Logger() override { return nullptr; }
    IGeneratorsRegistry* Generators() override { return nullptr; }
    IDisplayDriversRegistry* DisplayDrivers() override { return nullptr; }
    IPropertiesPagesRegistry* PropertiesPages() override { return nullptr; }
    IRenderersRegistry* Renderers() override { return nullptr; }
    ISerializersRegistry* Serializers() override { return nullptr; }
    IImageManager* ImageManager() override { return nullptr; }
    ModelNodeFactory* ModelNodes() override { return nullptr; }
    IUploadersRegistry* Uploaders() override { return nullptr; }
    IToolsRegistry* Tools() override { return nullptr; }
    IDocumentsManager* Documents() override { return &documents; }
    IJobManager* JobManager() override { return nullptr; }
    void SetJobManagerType(const QString&) override {}
    void SetScriptRunnerType(const QString&) override {}
    IDocumentContext* LoadDocument(const QString&) override { return nullptr; }

    MemorySettings settings;
    RecordingDocuments documents;
};

// The plug-in-wide context set to a recording application for one test.
struct WizardContextScope
{
    WizardContextScope() : application(&log) { SetWizardPluginContext(&application); }
    // Runs before the members are destroyed, so the context is cleared while the application still
    // exists. It is set to null and not to the former value, so scopes cannot be nested.
    ~WizardContextScope() { SetWizardPluginContext(nullptr); }

    CallLog log;
    RecordingApplication application;
};
