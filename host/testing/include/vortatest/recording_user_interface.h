// A document window for tests without a window: records panes, menu actions, tool bar buttons
// and messages, runs dialogs through a callback, and offers a view event hub that tests drive
// by hand with the host's routing rules.
#pragma once

#include <vorta/Display.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <vector>

class IImage;

// The routing of the host's view hub, driven by calls instead of Qt events: presses are
// offered in increasing priority until one listener takes them, and that listener gets the
// moves and the release; a release within 4 pixels of its press becomes a click; inactive
// listeners are skipped; a listener that joins gets the current size at once.
class ManualDisplayEvents : public IDisplayEvents
{
public:
    IDisplayDriver* GetDisplayDriver() override { return driver; }
    void AddEventsListener(IDisplayEventsListener* listener) override;
    void RemoveEventsListener(IDisplayEventsListener* listener) override;
    void Update() override { ++updateCount; }
    void DrawOverlays(IDisplayDraw* draw) override;

    // The listener that took the press, or null.
    IDisplayEventsListener* Press(int button, const QPoint& pos,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Move(int buttons, const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Ends the drag; returns the listener that took the click that followed, or null.
    IDisplayEventsListener* Release(int button, const QPoint& pos,
                                    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, then release at the same place.
    IDisplayEventsListener* Click(int button, const QPoint& pos,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    IDisplayEventsListener* DoubleClick(int button, const QPoint& pos,
                                        Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    IDisplayEventsListener* Wheel(int delta, const QPoint& pos,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Hover(const QPoint& pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Resize(const QSize& size);
    IDisplayEventsListener* DragMove(const QMimeData* data);
    IDisplayEventsListener* Drop(const QPoint& pos, const QMimeData* data);

    // Listeners in the order they are asked (increasing priority, then joining order).
    std::vector<IDisplayEventsListener*> Listeners() const;

    IDisplayDriver* driver = nullptr;
    int updateCount = 0;
    QSize size{640, 480};

private:
    std::vector<IDisplayEventsListener*> listeners_;
    IDisplayEventsListener* captured_ = nullptr;
    QPoint pressPos_;
    int pressButton_ = 0;
};

// A save or open dialog that answers with a path set by the test.
class ScriptedFileDialog : public ISaveDialog, public IOpenDialog
{
public:
    explicit ScriptedFileDialog(const QString& answer) : answer_(answer) {}
    void AddType(const QString& name, const QString& extension) override
    {
        types.append(name + '|' + extension);
    }
    QString Show(const QString& title, const QString& defaultExtension, const QString& fileName) override;

    QStringList types;
    QString shownTitle;

private:
    QString answer_;
};

class RecordingProgressIndicator : public IProgressIndicator
{
public:
    void SetValue(int value) override { values.push_back(value); }
    void SetMaximum(int maximum) override { this->maximum = maximum; }
    void SetState(int state) override { states.push_back(state); }

    std::vector<int> values;
    std::vector<int> states;
    int maximum = 0;
};

class RecordingUserInterface : public IUserInterface
{
    Q_OBJECT
public:
    struct Panel
    {
        QPointer<QWidget> widget;
        int side;
        int order;
        bool scrollable;
        QString buttonId;
    };
    struct MenuAction
    {
        QString path;
        QPointer<QAction> action;
        int priority;
        QString text;
    };
    struct ToolbarButton
    {
        QPointer<QAction> action;
        int order;
        QString buttonId;
    };

    explicit RecordingUserInterface(QObject* parent = nullptr);
    ~RecordingUserInterface() override;

    void AddPanel(QWidget* panel, int side, int order, bool scrollable) override;
    QWidget* GetActivePanel(int side) const override;
    void ActivatePanel(QWidget* panel) override;
    void AddAction(const QString& menuPath, QAction* action, int priority) override;
    void AddToolbarButton(QAction* action, int order) override;
    IDisplayEvents* GetDisplayEvents() override { return &events; }
    void ShowMessage(const QString& text, QWidget* = nullptr) override { messages.append(text); }
    // Runs execCallback (default: reject), then deletes the dialog, as the host does.
    int ExecDialog(QDialog* dialog) override;
    ISaveDialog* CreateSaveDialog(int kind, QWidget* parent) override;
    IProgressIndicator* CreateProgressIndicator() override;
    // The scripted screenshot with one more reference, or null.
    IImage* TakeScreenshot() override;

    // The actions added under a menu path (leading "/" ignored), in call order.
    std::vector<MenuAction> ActionsAt(const QString& menuPath) const;
    // The action whose text (without '&') is text, or null.
    QAction* FindAction(const QString& text) const;
    // The pane whose "buttonId" is id, or null.
    QWidget* FindPanel(const QString& buttonId) const;

    std::vector<Panel> panels;
    std::vector<MenuAction> actions;
    std::vector<ToolbarButton> toolbar;
    QStringList messages;
    std::function<int(QDialog*)> execCallback;
    int execCount = 0;
    // Paths returned by the save dialogs made from now on ("" = cancelled).
    QString savePath;
    std::vector<int> saveDialogKinds;
    // Set by the test; TakeScreenshot hands out a new reference. Released by the destructor.
    IImage* screenshot = nullptr;
    ManualDisplayEvents events;
    QPointer<QWidget> activePanel[2];
};
