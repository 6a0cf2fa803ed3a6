// Documents, document windows, dialogs and settings pages.
#pragma once

#include <vorta/Export.h>

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QWidget;

class IScene;
class IScriptRunner;
class ILogger;
class ISettings;
class IImage;
class IDisplayEvents;
class IApplicationContext;
class IUserInterface;
class ISaveDialog;
class IOpenDialog;
class IProgressIndicator;

// One open document; implemented by a QObject of the host.
class VORTA_EXPORT IDocumentContext
{
public:
    virtual ~IDocumentContext() = default;

    // Never null; both overloads return the same object.
    virtual IScene* Scene() = 0;
    virtual const IScene* Scene() const = 0;
    // Null for a windowless document.
    virtual IUserInterface* UserInterface() = 0;
    // Null when no runner type was announced.
    virtual IScriptRunner* ScriptRunner() = 0;
    virtual ILogger* Logger() = 0;
    // Ends a document opened by IApplicationContext::LoadDocument; nothing for a windowed one.
    virtual void Release() = 0;
};

// The services of one document window. Carries the dynamic properties
// "last-selected-material" (QString) and "scroll-material-value" (int).
class VORTA_EXPORT IUserInterface : public QObject
{
    Q_OBJECT
public:
    explicit IUserInterface(QObject* parent = nullptr) : QObject(parent) {}
    ~IUserInterface() override = default;

    // side 0 right, 1 left; tabs in ascending order; scrollable wraps the pane in a scroll area.
    virtual void AddPanel(QWidget* panel, int side, int order, bool scrollable) = 0;
    virtual QWidget* GetActivePanel(int side) const = 0;
    virtual void ActivatePanel(QWidget* panel) = 0;
    // menuPath components separated by "/", a leading "/" optional; ascending priority.
    virtual void AddAction(const QString& menuPath, QAction* action, int priority) = 0;
    virtual void AddToolbarButton(QAction* action, int order) = 0;
    virtual IDisplayEvents* GetDisplayEvents() = 0;
    virtual void ShowMessage(const QString& text, QWidget* parent = nullptr) = 0;
    // Runs the dialog modally, deletes it before returning, returns QDialog::exec's result.
    virtual int ExecDialog(QDialog* dialog) = 0;
    // Kinds: 0 project, 2 image, 3 export. The caller deletes the dialog.
    virtual ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) = 0;
    // May be null; the caller deletes it.
    virtual IProgressIndicator* CreateProgressIndicator() = 0;
    // The current frame of the window's view, one reference, or null.
    virtual IImage* TakeScreenshot() = 0;
};

// The application's documents and the dialogs usable without a window.
class VORTA_EXPORT IDocumentsManager
{
public:
    virtual ~IDocumentsManager() = default;

    virtual void ShowMessage(const QString& text, QWidget* parent) = 0;
    virtual void ShowError(const QString& text, QWidget* parent) = 0;
    // Shows a parentless dialog modally without blocking; deletes it after it closes.
    virtual void ShowDialog(QDialog* dialog) = 0;
    // The blocking form: runs it modally, deletes it, returns its result.
    virtual int ExecDialog(QDialog* dialog) = 0;
    virtual ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) = 0;
    virtual IOpenDialog* CreateOpenDialog(int kind, QWidget* parent) = 0;
    // 2 for Yes, 1 for No.
    virtual int AskQuestion(const QString& text, QWidget* parent) = 0;
    virtual void FillFileMenu(QMenu* menu, QWidget* window) = 0;
    virtual void FillWindowMenu(QMenu* menu, QWidget* window) = 0;
    virtual void FillHelpMenu(QMenu* menu) = 0;
    // An empty path makes a new project; asCopy opens the file as an untitled document.
    // A failure is shown as a message and gives null.
    virtual IDocumentContext* OpenDocument(const QString& path, bool asCopy) = 0;
    virtual void ShowOpenDocumentDialog() = 0;
};

// Implemented by plug-in top-level windows so that the host can list them.
class VORTA_EXPORT IMainWindow
{
public:
    virtual ~IMainWindow() = default;
    virtual QString GetTitle() const = 0;
    virtual QString GetFilePath() const = 0;
};

class VORTA_EXPORT ISaveDialog
{
public:
    virtual ~ISaveDialog() = default;
    // The first type added is the default.
    virtual void AddType(const QString& name, const QString& extension) = 0;
    // The chosen absolute path ("" when cancelled); defaultExtension is appended to a name
    // typed without one.
    virtual QString Show(const QString& title, const QString& defaultExtension, const QString& fileName) = 0;
};

class VORTA_EXPORT IOpenDialog
{
public:
    virtual ~IOpenDialog() = default;
    virtual void AddType(const QString& name, const QString& extension) = 0;
    virtual QString Show(const QString& title, const QString& defaultExtension, const QString& fileName) = 0;
};

class VORTA_EXPORT IProgressIndicator
{
public:
    virtual ~IProgressIndicator() = default;
    virtual void SetValue(int value) = 0;
    virtual void SetMaximum(int maximum) = 0;
    // 0 ends the display; other values show it as running.
    virtual void SetState(int state) = 0;
};

// A QWidget settings page created by id.
class VORTA_EXPORT IPropertiesPane
{
public:
    virtual ~IPropertiesPane() = default;
    // Place among the preference pages, ascending.
    virtual int GetOrder() const = 0;
    // Called once after creation; the page then writes each user change at once.
    virtual void Load(ISettings* settings) = 0;
};

class VORTA_EXPORT IPropertiesPagesRegistry
{
public:
    virtual ~IPropertiesPagesRegistry() = default;
    virtual void RegisterPage(const QString& typeId) = 0;
    // Registered ids in registration order.
    virtual QStringList Pages() const = 0;
};

// What a property list needs from its surroundings.
class VORTA_EXPORT IPropertyListHelper
{
public:
    virtual ~IPropertyListHelper() = default;
    virtual IApplicationContext* GetApplicationContext() const = 0;
    virtual IDocumentContext* GetDocumentContext() const = 0;
};

// Copyable; held by value by panes and dialogs, its address given to PropertyListWidget.
class VORTA_EXPORT PropertyWidgetHelper : public IPropertyListHelper
{
public:
    PropertyWidgetHelper(IApplicationContext* application, IDocumentContext* document);
    ~PropertyWidgetHelper() override;

    IApplicationContext* GetApplicationContext() const override;
    IDocumentContext* GetDocumentContext() const override;

private:
    IApplicationContext* m_application;
    IDocumentContext* m_document;
};

Q_DECLARE_INTERFACE(IDocumentContext, "com.quorvex.cartana.IDocumentContext")
Q_DECLARE_INTERFACE(IMainWindow, "com.quorvex.cartana.IMainWindow")
Q_DECLARE_INTERFACE(IPropertiesPane, "com.quorvex.cartana.IPropertiesPane")
