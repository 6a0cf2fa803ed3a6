// A real host with the real window layer, and small views, tools and pages to put into it.
#pragma once

#include <hostui/main_window.h>
#include <hostui/window_layer.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <hostcore/host_application.h>

#include <vorta/Display.h>
#include <vorta/Tools.h>
#include <vorta/UserInterface.h>

#include "qt_printers.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A display driver that is a plain widget: paints a gradient, records its attachment.
class FakeView : public QWidget, public IDisplayDriver
{
    Q_OBJECT
    Q_INTERFACES(IDisplayDriver)
public:
    static const char* staticClassName() { return "drivers.display.test.fake"; }
    Q_INVOKABLE FakeView();
    ~FakeView() override;

    void Attach(IScene* scene, IDisplayEvents* events, ILogger* logger) override;
    IImage* GrabImage() override;

    IScene* scene = nullptr;
    IDisplayEvents* events = nullptr;
    ILogger* logger = nullptr;
    int attachCount = 0;

    static int alive;
    static FakeView* last;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A second kind of view, to switch to.
class OtherFakeView : public FakeView
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "drivers.display.test.other"; }
    Q_INVOKABLE OtherFakeView() = default;
};

// A view that refuses to be attached.
class BrokenView : public FakeView
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "drivers.display.test.broken"; }
    Q_INVOKABLE BrokenView() = default;
    void Attach(IScene* scene, IDisplayEvents* events, ILogger* logger) override;
};

class FakeTool : public ITool
{
public:
    FakeTool(QString name, int order, QKeySequence shortcut = QKeySequence())
        : name(std::move(name)), order(order), shortcut(shortcut)
    {
    }
    QString GetName() const override { return name; }
    QKeySequence GetShortcut() const override { return shortcut; }
    int GetOrder() const override { return order; }
    bool IsEnabled(const IDocumentContext*) const override { return enabled; }
    void Execute(IDocumentContext* document) override
    {
        ++executed;
        lastDocument = document;
    }
    void Register(IDocumentContext*) override { ++registered; }

    QString name;
    int order;
    QKeySequence shortcut;
    bool enabled = true;
    int executed = 0;
    int registered = 0;
    IDocumentContext* lastDocument = nullptr;
};

// A settings page whose order and title are set by its id.
class FakePage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    explicit FakePage(int order, const QString& title);
    int GetOrder() const override { return order_; }
    void Load(ISettings* settings) override;

    ISettings* loadedWith = nullptr;
    int loads = 0;
    static int totalLoads;

private:
    int order_;
};

class PageOrder300 : public FakePage
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "properties.page.test.late"; }
    Q_INVOKABLE PageOrder300() : FakePage(300, QStringLiteral("Late")) {}
};
class PageOrder100 : public FakePage
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "properties.page.test.early"; }
    Q_INVOKABLE PageOrder100() : FakePage(100, QStringLiteral("Early")) {}
};
class PageOrder200 : public FakePage
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "properties.page.test.middle"; }
    Q_INVOKABLE PageOrder200() : FakePage(200, QStringLiteral("Middle")) {}
};
// Not a settings page at all.
class NotAPage : public QWidget
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "properties.page.test.notapage"; }
    Q_INVOKABLE NotAPage() = default;
};

// Closes the next modal dialog or message box once it is up, remembering its text.
class ModalCloser : public QObject
{
    Q_OBJECT
public:
    explicit ModalCloser(int result = 0);
    // Message boxes are answered by clicking this button when they have it.
    void SetButton(int standardButton) { button_ = standardButton; }
    QStringList texts;

private:
    void Poll();
    int result_;
    int button_ = 0;
    int polls_ = 0;
};

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Enters the fake classes into the creatable table (once a process).
    static void RegisterFakes();
    // A new windowed document and its window.
    MainWindow* OpenWindow(Document** document = nullptr);
    // Runs the event loop until nothing is pending.
    static void Settle();

    std::unique_ptr<HostApplication> host;
    std::unique_ptr<WindowLayer> layer;
};
