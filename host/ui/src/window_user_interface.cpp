/*
 * Gives plug-in code the user interface of a single document window. Panels, menu actions, toolbar
 * buttons and screenshots are forwarded to that window, while view events go through a hub owned
 * by this object. Once the window is gone, the forwarding calls do nothing or return null. Message
 * boxes and dialogs without a parent are attached to the window.
 */
#include <hostui/window_user_interface.h>

#include <hostui/display_events_hub.h>
#include <hostui/file_dialog.h>
#include <hostui/main_window.h>
#include <hostui/status_progress.h>

#include <vorta/IApplicationContext.h>

#include <QDialog>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Declared ahead because CreateSaveDialog uses it before its definition at the end.
ISettings* SettingsOf(MainWindow* window);

} // namespace

WindowUserInterface::WindowUserInterface(MainWindow* window, QObject* parent)
    : IUserInterface(parent), window_(window), hub_(new DisplayEventsHub(this))
{
    setObjectName(QStringLiteral("WindowUserInterface"));
}

WindowUserInterface::~WindowUserInterface() = default;

void WindowUserInterface::AddPanel(QWidget* panel, int side, int order, bool scrollable)
{
    if (window_) {
        window_->AddPanel(panel, side, order, scrollable);
    }
}

QWidget* WindowUserInterface::GetActivePanel(int side) const
{
    return window_ ? window_->GetActivePanel(side) : nullptr;
}

void WindowUserInterface::ActivatePanel(QWidget* panel)
{
    if (window_) {
        window_->ActivatePanel(panel);
    }
}

void WindowUserInterface::AddAction(const QString& menuPath, QAction* action, int priority)
{
    if (window_) {
        window_->AddAction(menuPath, action, priority);
    }
}

void WindowUserInterface::AddToolbarButton(QAction* action, int order)
{
    if (window_) {
        window_->AddToolbarButton(action, order);
    }
}

IDisplayEvents* WindowUserInterface::GetDisplayEvents()
{
    return hub_;
}

void WindowUserInterface::ShowMessage(const QString& text, QWidget* parent)
{
    QMessageBox::information(parent ? parent : window_.data(), QStringLiteral("Cartana"), text);
}

// Runs the dialog modally and deletes it afterwards, so it must be on the heap and must not be
// used after the call.
int WindowUserInterface::ExecDialog(QDialog* dialog)
{
    if (!dialog) {
        return QDialog::Rejected;
    }
    if (!dialog->parentWidget() && window_) {
        // setParent() replaces the window flags, so the old ones are passed along. Qt::Dialog
        // keeps the dialog a window of its own; without a window flag it would be embedded in the
        // main window.
        dialog->setParent(window_, dialog->windowFlags() | Qt::Dialog);
    }
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    // A dialog that deleted itself on close is gone already.
    delete guard.data();
    return result;
}

ISaveDialog* WindowUserInterface::CreateSaveDialog(int kind, QWidget* parent)
{
    return new FileDialog(FileDialog::SaveMode, kind, parent ? parent : window_.data(), SettingsOf(window_));
}

// The indicator places its bar in this window's status bar. The result is null once the window is
// gone, so callers have to check it.
IProgressIndicator* WindowUserInterface::CreateProgressIndicator()
{
    return window_ ? new StatusProgress(window_->statusBar()) : nullptr;
}

IImage* WindowUserInterface::TakeScreenshot()
{
    return window_ ? window_->TakeScreenshot() : nullptr;
}

namespace {

// Null if the window, its application context or the settings are absent.
ISettings* SettingsOf(MainWindow* window)
{
    return window && window->Application() ? window->Application()->Settings() : nullptr;
}

} // namespace
