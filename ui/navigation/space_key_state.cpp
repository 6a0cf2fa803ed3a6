/*
 * Keeps a space-held flag in each instance by filtering the application's events. The constructor
 * and destructor keep a shared list of live instances in step with the installed filters. The
 * static IsHeld asks the newest of them, so destroying that one hands the answer back to the one
 * before it.
 */
#include "space_key_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <vector>

namespace {

// Live instances, newest last.
std::vector<SpaceKeyState*>& Instances()
{
    static std::vector<SpaceKeyState*> instances;
    return instances;
}

} // namespace

SpaceKeyState::SpaceKeyState(QObject* parent) : QObject(parent)
{
    Instances().push_back(this);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

SpaceKeyState::~SpaceKeyState()
{
    // The application object may already be gone at this point, and instance() is then null.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    std::vector<SpaceKeyState*>& instances = Instances();
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

bool SpaceKeyState::IsHeld()
{
    const std::vector<SpaceKeyState*>& instances = Instances();
    return !instances.empty() && instances.back()->Held();
}

bool SpaceKeyState::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat sends release and press pairs while the key stays down.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            held_ = event->type() == QEvent::KeyPress;
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A release while another application has the keyboard never reaches us.
        held_ = false;
        break;
    default:
        break;
    }
    // The base filter returns false, so the space key still reaches the widget it was meant for.
    return QObject::eventFilter(watched, event);
}
