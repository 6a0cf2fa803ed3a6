/*
 * Turns the Qt events of one view widget into calls on registered listeners. The event filter
 * unpacks an event and passes it to the matching entry point, which walks a sorted snapshot of the
 * listeners and runs the calls through a guard that turns exceptions into refusals. Press, move
 * and release share the drag state (captor, button, start position), which leaving listeners,
 * double clicks and a change of view also reset in part or whole. Listeners are held as plain
 * pointers and never deleted here, so a listener has to be removed before it dies.
 */
#include <hostui/display_events_hub.h>

#include <vorta/Exceptions.h>
#include <vorta/Logging.h>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <exception>

DisplayEventsHub::DisplayEventsHub(QObject* parent) : QObject(parent) {}

DisplayEventsHub::~DisplayEventsHub()
{
    if (view_) {
        view_->removeEventFilter(this);
    }
}

// The driver is reported only while its widget lives: view_ becomes null by itself when the widget
// is destroyed, whereas driver_ keeps its old value.
IDisplayDriver* DisplayEventsHub::GetDisplayDriver()
{
    return view_ ? driver_ : nullptr;
}

// Null and already registered listeners are ignored, so nobody is called twice for one event. The
// join number grows with each entry and is not reused: a listener that leaves and joins again goes
// behind others of equal priority.
void DisplayEventsHub::AddEventsListener(IDisplayEventsListener* listener)
{
    if (!listener || IsListening(listener)) {
        return;
    }
    entries_.push_back({listener, nextJoin_++});
    // Without a view there is no size to tell yet; SetView sends it to everyone through Resize.
    if (view_) {
        Guarded("OnResize", [&] {
            listener->OnResize(size_);
            return true;
        });
    }
}

void DisplayEventsHub::RemoveEventsListener(IDisplayEventsListener* listener)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [listener](const Entry& e) { return e.listener == listener; }),
                   entries_.end());
    // The captor must not outlive its entry, since moves and the release call it without another
    // lookup. pressed_ stays set, so the rest of the drag reaches nobody as a move or hover, while
    // its release can still become a click.
    if (captor_ == listener) {
        captor_ = nullptr;
    }
}

void DisplayEventsHub::Update()
{
    if (view_) {
        view_->update();
    }
}

void DisplayEventsHub::DrawOverlays(IDisplayDraw* draw)
{
    if (!draw) {
        return;
    }
    // Ascending priority means that listeners with higher numbers draw later.
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener)) {
            Guarded("OnDraw", [&] {
                listener->OnDraw(draw);
                return true;
            });
        }
    }
}

void DisplayEventsHub::SetView(QWidget* view, IDisplayDriver* driver)
{
    if (view_) {
        view_->removeEventFilter(this);
    }
    view_ = view;
    driver_ = driver;
    // A drag begun in the previous view is forgotten, so a release arriving from the new one finds
    // pressed_ false and is ignored.
    captor_ = nullptr;
    pressed_ = false;
    if (!view) {
        return;
    }
    // Hover needs moves without buttons; drops need the widget to take them.
    view->setMouseTracking(true);
    view->setAcceptDrops(true);
    view->installEventFilter(this);
    // The new widget may already have its size and send no resize event soon, so the current size
    // is passed on here.
    Resize(view->size());
}

QWidget* DisplayEventsHub::View() const
{
    return view_;
}

void DisplayEventsHub::SetLogger(ILogger* logger)
{
    logger_ = logger;
}

int DisplayEventsHub::ListenerCount() const
{
    return int(entries_.size());
}

// Priorities and activity are asked anew for each dispatch, so a listener may change them between
// events. With priorities 10, 5, 10 for join numbers 0, 1, 2, the result is the listeners 1, 0, 2.
std::vector<IDisplayEventsListener*> DisplayEventsHub::Ordered(bool activeOnly) const
{
    std::vector<Entry> sorted;
    for (const Entry& e : entries_) {
        if (!activeOnly || e.listener->IsActive()) {
            sorted.push_back(e);
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        const int pa = a.listener->GetPriority();
        const int pb = b.listener->GetPriority();
        return pa != pb ? pa < pb : a.joined < b.joined;
    });
    std::vector<IDisplayEventsListener*> result;
    result.reserve(sorted.size());
    for (const Entry& e : sorted) {
        result.push_back(e.listener);
    }
    return result;
}

// Compares addresses only, without touching the listener, so it can be asked about a snapshot
// pointer whose listener left during an earlier call of the same dispatch.
bool DisplayEventsHub::IsListening(IDisplayEventsListener* listener) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [listener](const Entry& e) { return e.listener == listener; });
}

template <typename Call> bool DisplayEventsHub::Guarded(const char* what, Call&& call)
{
    // An exception must not leave an event handler: Qt 5 would end the process.
    try {
        return call();
    } catch (const Exception& e) {
        if (logger_) {
            logger_->Error(QStringLiteral("View listener failed in %1: %2").arg(what, e.GetMessage()));
        }
    } catch (const std::exception& e) {
        if (logger_) {
            logger_->Error(
                QStringLiteral("View listener failed in %1: %2").arg(what, QString::fromUtf8(e.what())));
        }
    }
    return false;
}

bool DisplayEventsHub::MousePress(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (pressed_) {
        // A second button during a drag belongs to that drag; it starts nothing new.
        return false;
    }
    // The press is recorded before anyone answers, because a press that all refuse must still
    // suppress hover and may still end as a click.
    pressed_ = true;
    pressButton_ = button;
    pressPos_ = pos;
    captor_ = nullptr;
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (!IsListening(listener)) {
            continue;
        }
        if (Guarded("OnMousePress", [&] { return listener->OnMousePress(button, pos, modifiers); })) {
            // The listener may have left the hub while answering.
            captor_ = IsListening(listener) ? listener : nullptr;
            return true;
        }
    }
    return false;
}

void DisplayEventsHub::MouseMove(int buttons, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (pressed_) {
        // The captor gets its moves even if it has become inactive since the press.
        if (captor_) {
            IDisplayEventsListener* captor = captor_;
            Guarded("OnMouseMove", [&] {
                captor->OnMouseMove(buttons, pos, modifiers);
                return true;
            });
        }
        return;
    }
    if (buttons != 0) {
        // Buttons held from a press that began outside the view.
        return;
    }
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener)) {
            Guarded("OnHover", [&] {
                listener->OnHover(pos, modifiers);
                return true;
            });
        }
    }
}

void DisplayEventsHub::MouseRelease(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (!pressed_ || button != pressButton_) {
        return;
    }
    // The drag state is cleared before the listener is called, so a call back into the hub from
    // OnMouseRelease finds no drag in progress.
    pressed_ = false;
    if (IDisplayEventsListener* captor = captor_) {
        captor_ = nullptr;
        Guarded("OnMouseRelease", [&] {
            captor->OnMouseRelease(button, pos, modifiers);
            return true;
        });
    }
    // Compares squared distances from press to release: an offset of (2, 3) gives 13, below 16,
    // and is a click; (4, 0) gives 16 and is not. The path between does not matter, and a captured
    // press can be a click too.
    const QPoint d = pos - pressPos_;
    if (d.x() * d.x() + d.y() * d.y() >= kClickDistance * kClickDistance) {
        return;
    }
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener) &&
            Guarded("OnClick", [&] { return listener->OnClick(button, pos, modifiers); })) {
            return;
        }
    }
}

bool DisplayEventsHub::DoubleClick(int button, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    // Qt sends the double click in place of the second press; its release then ends nothing.
    pressed_ = false;
    // With no press recorded, moves before the second release are dropped because a button is
    // held, and that release offers no further click.
    captor_ = nullptr;
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener) &&
            Guarded("OnDoubleClick", [&] { return listener->OnDoubleClick(button, pos, modifiers); })) {
            return true;
        }
    }
    return false;
}

bool DisplayEventsHub::Wheel(int delta, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener) &&
            Guarded("OnWheel", [&] { return listener->OnWheel(delta, pos, modifiers); })) {
            return true;
        }
    }
    return false;
}

bool DisplayEventsHub::DragMove(const QMimeData* data)
{
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener) && Guarded("OnDragMove", [&] { return listener->OnDragMove(data); })) {
            return true;
        }
    }
    return false;
}

bool DisplayEventsHub::Drop(const QPoint& pos, const QMimeData* data)
{
    for (IDisplayEventsListener* listener : Ordered(true)) {
        if (IsListening(listener) && Guarded("OnDrop", [&] { return listener->OnDrop(pos, data); })) {
            return true;
        }
    }
    return false;
}

void DisplayEventsHub::Resize(const QSize& size)
{
    // Stored first, so that a listener joining from inside one of the calls below is told the new
    // size.
    size_ = size;
    // Every listener, active or not, keeps the size it will need once it is active.
    for (IDisplayEventsListener* listener : Ordered(false)) {
        if (IsListening(listener)) {
            Guarded("OnResize", [&] {
                listener->OnResize(size);
                return true;
            });
        }
    }
}

bool DisplayEventsHub::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The answer is not used: mouse and wheel events are consumed even when every listener
        // refuses, so the widget's own handlers do not see them.
        MousePress(int(e->button()), e->pos(), e->modifiers());
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        MouseMove(int(e->buttons()), e->pos(), e->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        MouseRelease(int(e->button()), e->pos(), e->modifiers());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        DoubleClick(int(e->button()), e->pos(), e->modifiers());
        return true;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        const QPoint angle = e->angleDelta();
        // The vertical turn wins; a purely horizontal one is used in its place. Angles (0, 120)
        // and (120, 0) both give 120.
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        Wheel(delta, e->position().toPoint(), e->modifiers());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. Listeners
        // are asked at entry as well, and again on each move.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (DragMove(e->mimeData())) {
            e->acceptProposedAction();
            return true;
        }
        // Left to the widgets behind the view (the window opens dropped files).
        e->ignore();
        return false;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (Drop(e->pos(), e->mimeData())) {
            e->acceptProposedAction();
            return true;
        }
        e->ignore();
        return false;
    }
    case QEvent::Resize: {
        Resize(static_cast<QResizeEvent*>(event)->size());
        // The view still needs the event to resize its own surface.
        return false;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
