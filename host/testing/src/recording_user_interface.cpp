/*
 * Plays the part of a document window without showing one. An event hub hands simulated mouse,
 * wheel, drag and resize input to its listeners in priority order, and remembers which listener
 * took a press until the release. File dialogs return a preset answer. The user interface object
 * stores the panels, menu actions and toolbar buttons it is given, so that tests can look them up
 * and trigger them.
 */
#include <vortatest/recording_user_interface.h>

#include <vorta/Images.h>

#include <QWidget>
#include <algorithm>

namespace {

// Drops every leading slash. Paths go through it both when stored and when looked up, so "/File"
// and "File" name the same menu.
QString CleanPath(const QString& path)
{
    QString p = path;
    while (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return p;
}

// Distance between press and release, as |dx| + |dy|, from which the pair no longer counts as a
// click.
const int kClickDistance = 4;

} // namespace

// ---- hub

std::vector<IDisplayEventsListener*> ManualDisplayEvents::Listeners() const
{
    std::vector<IDisplayEventsListener*> sorted = listeners_;
    // Lower priority values come first, and the stable sort keeps the order of adding among
    // equals. Callers loop over this copy, so a listener may add or remove listeners during a
    // callback without breaking the loop.
    std::stable_sort(sorted.begin(), sorted.end(), [](IDisplayEventsListener* a, IDisplayEventsListener* b) {
        return a->GetPriority() < b->GetPriority();
    });
    return sorted;
}

void ManualDisplayEvents::AddEventsListener(IDisplayEventsListener* listener)
{
    // Null and already added listeners are ignored, so no listener gets an event twice.
    if (!listener || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
        return;
    listeners_.push_back(listener);
    // A new listener learns the current size at once instead of waiting for the next Resize.
    listener->OnResize(size);
}

void ManualDisplayEvents::RemoveEventsListener(IDisplayEventsListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    // Without this, later moves and the release would still go to the removed listener.
    if (captured_ == listener)
        captured_ = nullptr;
}

void ManualDisplayEvents::DrawOverlays(IDisplayDraw* draw)
{
    // Drawing and resizing reach all listeners; input events skip those that are not active.
    for (IDisplayEventsListener* l : Listeners())
        l->OnDraw(draw);
}

// Offers the press to active listeners until one accepts, and that one captures the mouse until
// Release. Position and button are kept even if nobody accepts, because Release uses them to
// recognise a click.
IDisplayEventsListener* ManualDisplayEvents::Press(int button, const QPoint& pos,
                                                   Qt::KeyboardModifiers modifiers)
{
    captured_ = nullptr;
    pressPos_ = pos;
    pressButton_ = button;
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnMousePress(button, pos, modifiers)) {
            captured_ = l;
            break;
        }
    }
    return captured_;
}

// With a capture, only the capturing listener sees the move. Otherwise a move without buttons
// becomes a hover, and a drag that no listener took is dropped.
void ManualDisplayEvents::Move(int buttons, const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (captured_) {
        captured_->OnMouseMove(buttons, pos, modifiers);
        return;
    }
    if (buttons == 0)
        Hover(pos, modifiers);
}

IDisplayEventsListener* ManualDisplayEvents::Release(int button, const QPoint& pos,
                                                     Qt::KeyboardModifiers modifiers)
{
    // The capturing listener gets its release first, wherever the mouse ends up. Only then is a
    // click offered, and it may go to a different listener.
    if (captured_)
        captured_->OnMouseRelease(button, pos, modifiers);
    captured_ = nullptr;
    // A shift of (2, 1) adds up to 3 and is still a click; (2, 2) adds up to 4 and is not. The
    // button must also be the one pressed.
    if ((pos - pressPos_).manhattanLength() >= kClickDistance || button != pressButton_)
        return nullptr;
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnClick(button, pos, modifiers))
            return l;
    }
    return nullptr;
}

// Returns the listener that took the click, which need not be the one that took the press.
IDisplayEventsListener* ManualDisplayEvents::Click(int button, const QPoint& pos,
                                                   Qt::KeyboardModifiers modifiers)
{
    Press(button, pos, modifiers);
    return Release(button, pos, modifiers);
}

IDisplayEventsListener* ManualDisplayEvents::DoubleClick(int button, const QPoint& pos,
                                                         Qt::KeyboardModifiers modifiers)
{
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnDoubleClick(button, pos, modifiers))
            return l;
    }
    return nullptr;
}

IDisplayEventsListener* ManualDisplayEvents::Wheel(int delta, const QPoint& pos,
                                                   Qt::KeyboardModifiers modifiers)
{
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnWheel(delta, pos, modifiers))
            return l;
    }
    return nullptr;
}

// Hover has no taker: every active listener is told, so each can update or clear its own
// highlight.
void ManualDisplayEvents::Hover(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive())
            l->OnHover(pos, modifiers);
    }
}

void ManualDisplayEvents::Resize(const QSize& newSize)
{
    size = newSize;
    for (IDisplayEventsListener* l : Listeners())
        l->OnResize(size);
}

IDisplayEventsListener* ManualDisplayEvents::DragMove(const QMimeData* data)
{
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnDragMove(data))
            return l;
    }
    return nullptr;
}

IDisplayEventsListener* ManualDisplayEvents::Drop(const QPoint& pos, const QMimeData* data)
{
    for (IDisplayEventsListener* l : Listeners()) {
        if (l->IsActive() && l->OnDrop(pos, data))
            return l;
    }
    return nullptr;
}

// ---- dialogs

QString ScriptedFileDialog::Show(const QString& title, const QString& defaultExtension,
                                 const QString& fileName)
{
    Q_UNUSED(fileName);
    shownTitle = title;
    // An empty answer is returned unchanged, and so is one that already contains a dot. Otherwise
    // "picture" with the default extension "png" becomes "picture.png".
    if (answer_.isEmpty() || defaultExtension.isEmpty() || answer_.contains(QLatin1Char('.')))
        return answer_;
    return answer_ + QLatin1Char('.') + defaultExtension;
}

// ---- user interface

RecordingUserInterface::RecordingUserInterface(QObject* parent) : IUserInterface(parent) {}

RecordingUserInterface::~RecordingUserInterface()
{
    // Gives up the reference held here; callers of TakeScreenshot hold their own.
    if (screenshot)
        screenshot->Release();
    for (Panel& panel : panels)
        delete panel.widget.data();
}

void RecordingUserInterface::AddPanel(QWidget* panel, int side, int order, bool scrollable)
{
    if (!panel)
        return;
    panels.push_back(Panel{panel, side, order, scrollable, panel->property("buttonId").toString()});
    // Side 1 has its own slot and any other value shares slot 0. The first panel added to a side
    // becomes its active one.
    const int s = side == 1 ? 1 : 0;
    if (!activePanel[s])
        activePanel[s] = panel;
}

QWidget* RecordingUserInterface::GetActivePanel(int side) const
{
    return activePanel[side == 1 ? 1 : 0].data();
}

// The side is known only from AddPanel, so a panel that was never added changes nothing.
void RecordingUserInterface::ActivatePanel(QWidget* panel)
{
    for (const Panel& p : panels) {
        if (p.widget == panel)
            activePanel[p.side == 1 ? 1 : 0] = panel;
    }
}

void RecordingUserInterface::AddAction(const QString& menuPath, QAction* action, int priority)
{
    if (!action)
        return;
    // Adopts only actions without a parent, so an action that already has an owner keeps it.
    if (!action->parent())
        action->setParent(this);
    actions.push_back(MenuAction{CleanPath(menuPath), action, priority, action->text()});
}

void RecordingUserInterface::AddToolbarButton(QAction* action, int order)
{
    if (!action)
        return;
    if (!action->parent())
        action->setParent(this);
    toolbar.push_back(ToolbarButton{action, order, action->property("buttonId").toString()});
}

// The dialog is deleted once the callback returns, so the callback must read all it needs from it.
// Without a callback the result is Rejected.
int RecordingUserInterface::ExecDialog(QDialog* dialog)
{
    ++execCount;
    int result = QDialog::Rejected;
    if (dialog && execCallback)
        result = execCallback(dialog);
    delete dialog;
    return result;
}

ISaveDialog* RecordingUserInterface::CreateSaveDialog(int kind, QWidget* parent)
{
    Q_UNUSED(parent);
    saveDialogKinds.push_back(kind);
    return new ScriptedFileDialog(savePath);
}

IProgressIndicator* RecordingUserInterface::CreateProgressIndicator()
{
    return new RecordingProgressIndicator;
}

IImage* RecordingUserInterface::TakeScreenshot()
{
    // Adds a reference for the caller, who must release it. The result is null when no screenshot
    // is set.
    if (screenshot)
        screenshot->AddRef();
    return screenshot;
}

std::vector<RecordingUserInterface::MenuAction>
RecordingUserInterface::ActionsAt(const QString& menuPath) const
{
    std::vector<MenuAction> result;
    const QString path = CleanPath(menuPath);
    for (const MenuAction& a : actions) {
        if (a.path == path)
            result.push_back(a);
    }
    return result;
}

// Searches menu actions before toolbar buttons and compares the current text without its "&"
// markers, so "&Open" is found as "Open". The text passed in must not contain them.
QAction* RecordingUserInterface::FindAction(const QString& text) const
{
    for (const MenuAction& a : actions) {
        if (a.action && a.action->text().remove(QLatin1Char('&')) == text)
            return a.action;
    }
    for (const ToolbarButton& b : toolbar) {
        if (b.action && b.action->text().remove(QLatin1Char('&')) == text)
            return b.action;
    }
    return nullptr;
}

QWidget* RecordingUserInterface::FindPanel(const QString& buttonId) const
{
    for (const Panel& p : panels) {
        // Reads the property now rather than the value stored by AddPanel, so an id set later is
        // found too.
        if (p.widget && p.widget->property("buttonId").toString() == buttonId)
            return p.widget;
    }
    return nullptr;
}
