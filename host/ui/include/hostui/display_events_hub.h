// The event hub of one 3D view: routes the view widget's input to the listeners by priority.
#pragma once

#include <vorta/Display.h>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

class ILogger;

// Routing rules the listeners rely on:
// - a press is offered in increasing priority until one listener answers true; that listener
//   alone gets the moves and the release of the drag;
// - a release within kClickDistance pixels of its press is then offered as a click;
// - double clicks, wheel turns, drags over the view and drops are offered in increasing
//   priority until one answers true;
// - moves without buttons go to every listener as hover;
// - sizes go to every listener, and a joining listener is told the current size at once;
// - listeners whose IsActive() is false are skipped for everything but sizes.
// Equal priorities keep the order in which the listeners joined.
class DisplayEventsHub : public QObject, public IDisplayEvents
{
    Q_OBJECT
public:
    // Distance from the press below which a release counts as a click.
    static const int kClickDistance = 4;

    explicit DisplayEventsHub(QObject* parent = nullptr);
    ~DisplayEventsHub() override;

    IDisplayDriver* GetDisplayDriver() override;
    void AddEventsListener(IDisplayEventsListener* listener) override;
    void RemoveEventsListener(IDisplayEventsListener* listener) override;
    void Update() override;
    void DrawOverlays(IDisplayDraw* draw) override;

    // The widget whose events the hub filters, and the driver behind it (null for a
    // placeholder). The previous widget is released; the hub never owns the widget.
    void SetView(QWidget* view, IDisplayDriver* driver);
    QWidget* View() const;
    // Where the hub reports exceptions that leave a listener.
    void SetLogger(ILogger* logger);

    int ListenerCount() const;

    // The entry points the event filter uses, in view pixels.
    bool MousePress(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers);
    void MouseMove(int buttons, const QPoint& pos, Qt::KeyboardModifiers modifiers);
    void MouseRelease(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers);
    bool DoubleClick(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers);
    bool Wheel(int delta, const QPoint& pos, Qt::KeyboardModifiers modifiers);
    bool DragMove(const QMimeData* data);
    bool Drop(const QPoint& pos, const QMimeData* data);
    void Resize(const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        IDisplayEventsListener* listener;
        quint64 joined;
    };

    // The listeners in routing order, taken before a dispatch so that listeners may join or
    // leave from inside a call.
    std::vector<IDisplayEventsListener*> Ordered(bool activeOnly) const;
    bool IsListening(IDisplayEventsListener* listener) const;
    // Runs one listener call; an exception is logged and counts as a refusal.
    template <typename Call> bool Guarded(const char* what, Call&& call);

    std::vector<Entry> entries_;
    quint64 nextJoin_ = 0;
    QPointer<QWidget> view_;
    IDisplayDriver* driver_ = nullptr;
    ILogger* logger_ = nullptr;
    QSize size_;

    // The drag in progress: the listener that took the press, the button and where it began.
    IDisplayEventsListener* captor_ = nullptr;
    bool pressed_ = false;
    int pressButton_ = 0;
    QPoint pressPos_;
};
