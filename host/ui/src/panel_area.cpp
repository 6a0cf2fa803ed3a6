#include <hostui/panel_area.h>

#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>

static QString ButtonId(const QWidget* pane)
{
    return pane->property("buttonId").toString();
}

// The title label a pane shows above its content itself (the shapes panel has one).
static QLabel* OwnTitle(const QWidget* pane)
{
    return pane ? pane->findChild<QLabel*>(QStringLiteral("panelTitle")) : nullptr;
}

PanelArea::PanelArea(QMainWindow* window, int dockArea, const QString& title, const QString& objectName)
    : QObject(window)
{
    setObjectName(objectName);
    dock_ = new QDockWidget(title, window);
    dock_->setObjectName(objectName);
    dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The tabs and the panes name what the side shows: no caption above them. The title stays
    // the dock's window title (the window's dock menu shows it).
    dock_->setTitleBarWidget(new QWidget(dock_));
    tabs_ = new QTabWidget(dock_);
    tabs_->setObjectName(objectName + QStringLiteral("Tabs"));
    tabs_->setDocumentMode(true);
    dock_->setWidget(tabs_);
    window->addDockWidget(Qt::DockWidgetArea(dockArea), dock_);
    dock_->hide();
}

PanelArea::~PanelArea()
{
    for (const Entry& e : entries_) {
        if (e.pane) {
            e.pane->removeEventFilter(this);
        }
    }
}

QString PanelArea::TabText(const QWidget* pane)
{
    if (!pane->windowTitle().isEmpty()) {
        return pane->windowTitle();
    }
    const QString id = ButtonId(pane);
    return id.isEmpty() ? QStringLiteral("Panel") : id;
}

void PanelArea::Add(QWidget* pane, int order, bool scrollable)
{
    if (!pane || !tabs_) {
        return;
    }
    Remove(pane);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.pane; }),
                   entries_.end());

    QWidget* page = pane;
    if (scrollable) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(pane);
        page = scroll;
    }
    const QString id = ButtonId(pane);
    // The pane's own name is the plug-in's (style sheets may use it); only fill a blank one.
    if (page != pane || pane->objectName().isEmpty()) {
        page->setObjectName(id);
    }

    // Tabs stay sorted: the new one goes after every tab of a lower or equal order.
    size_t position = 0;
    while (position < entries_.size() && entries_[position].order <= order) {
        ++position;
    }
    entries_.insert(entries_.begin() + long(position), Entry{pane, pane, page, order});
    const int index = tabs_->insertTab(int(position), page, TabText(pane));
    tabs_->tabBar()->setTabData(index, id);
    tabs_->setTabToolTip(index, pane->windowTitle());
    const QString icon = QStringLiteral(":/toolbar/%1.png").arg(id);
    if (!id.isEmpty() && QFile::exists(icon)) {
        tabs_->setTabIcon(index, QIcon(icon));
    }
    pane->installEventFilter(this);
    connect(pane, &QObject::destroyed, this, &PanelArea::PaneDestroyed);
    UpdateVisibility();
}

bool PanelArea::Remove(QWidget* pane)
{
    const int i = IndexOfPane(pane);
    if (i < 0) {
        return false;
    }
    Entry entry = entries_[size_t(i)];
    entries_.erase(entries_.begin() + i);
    disconnect(pane, &QObject::destroyed, this, &PanelArea::PaneDestroyed);
    pane->removeEventFilter(this);
    if (tabs_) {
        const int tab = tabs_->indexOf(entry.page);
        if (tab >= 0) {
            tabs_->removeTab(tab);
        }
    }
    if (entry.page != pane) {
        static_cast<QScrollArea*>(entry.page)->takeWidget();
        delete entry.page;
    }
    pane->setParent(nullptr);
    if (QLabel* title = OwnTitle(pane)) {
        title->setVisible(true);
    }
    UpdateVisibility();
    return true;
}

void PanelArea::PaneDestroyed(QObject* pane)
{
    // The QPointer of a pane being destroyed reads null already: match the raw address.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key != pane) {
            continue;
        }
        QWidget* page = entries_[i].page;
        const bool wrapped = page != pane;
        entries_.erase(entries_.begin() + long(i));
        if (tabs_) {
            const int tab = tabs_->indexOf(page);
            if (tab >= 0) {
                tabs_->removeTab(tab);
            }
        }
        if (wrapped) {
            // The scroll area still lists the dying pane as its child; let it go later.
            page->deleteLater();
        }
        break;
    }
    UpdateVisibility();
}

int PanelArea::IndexOfPane(const QObject* pane) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].pane && entries_[i].pane.data() == pane) {
            return int(i);
        }
    }
    return -1;
}

bool PanelArea::Contains(const QWidget* pane) const
{
    return IndexOfPane(pane) >= 0;
}

bool PanelArea::Activate(QWidget* pane)
{
    const int i = IndexOfPane(pane);
    if (i < 0 || !tabs_) {
        return false;
    }
    tabs_->setCurrentWidget(entries_[size_t(i)].page);
    if (dock_) {
        dock_->raise();
    }
    return true;
}

QWidget* PanelArea::ActivePane() const
{
    if (!tabs_) {
        return nullptr;
    }
    QWidget* page = tabs_->currentWidget();
    for (const Entry& e : entries_) {
        if (e.page == page && e.pane) {
            return e.pane;
        }
    }
    return nullptr;
}

QList<QWidget*> PanelArea::Panes() const
{
    QList<QWidget*> result;
    for (const Entry& e : entries_) {
        if (e.pane) {
            result.append(e.pane.data());
        }
    }
    return result;
}

QDockWidget* PanelArea::Dock() const
{
    return dock_;
}

QTabWidget* PanelArea::Tabs() const
{
    return tabs_;
}

bool PanelArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange && tabs_) {
        const int i = IndexOfPane(watched);
        if (i >= 0) {
            auto* pane = static_cast<QWidget*>(watched);
            const int tab = tabs_->indexOf(entries_[size_t(i)].page);
            if (tab >= 0) {
                tabs_->setTabText(tab, TabText(pane));
                tabs_->setTabToolTip(tab, pane->windowTitle());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void PanelArea::UpdateVisibility()
{
    if (!dock_ || !tabs_) {
        return;
    }
    dock_->setVisible(tabs_->count() > 0);
    // Each pane shows its title once: a lone pane with its own title label shows that label and
    // no tab; otherwise the tabs name the panes and their own labels are hidden.
    const bool lone = entries_.size() == 1 && OwnTitle(entries_.front().pane) != nullptr;
    tabs_->tabBar()->setVisible(!lone);
    for (const Entry& e : entries_) {
        if (QLabel* title = OwnTitle(e.pane)) {
            title->setVisible(lone);
        }
    }
}
