// The services of one document window as plug-ins see them (IUserInterface).
#pragma once

#include <vorta/UserInterface.h>

#include <QPointer>

class DisplayEventsHub;
class MainWindow;

// A QObject of its own beside the window (a QWidget cannot also be an SDK QObject class). It is
// a child of the document, not of the window: listeners and panes that plug-ins made reach it
// in their destructors while the window and then the scene go, so it and its event hub outlive
// both; once the window is gone every call is harmless.
class WindowUserInterface : public IUserInterface
{
    Q_OBJECT
public:
    WindowUserInterface(MainWindow* window, QObject* parent);
    ~WindowUserInterface() override;

    void AddPanel(QWidget* panel, int side, int order, bool scrollable) override;
    QWidget* GetActivePanel(int side) const override;
    void ActivatePanel(QWidget* panel) override;
    void AddAction(const QString& menuPath, QAction* action, int priority) override;
    void AddToolbarButton(QAction* action, int order) override;
    IDisplayEvents* GetDisplayEvents() override;
    void ShowMessage(const QString& text, QWidget* parent = nullptr) override;
    int ExecDialog(QDialog* dialog) override;
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;
    IProgressIndicator* CreateProgressIndicator() override;
    IImage* TakeScreenshot() override;

    DisplayEventsHub* Hub() const { return hub_; }
    MainWindow* Window() const { return window_; }

private:
    QPointer<MainWindow> window_;
    DisplayEventsHub* hub_;
};
