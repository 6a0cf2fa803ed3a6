/*
 * Builds a dialog with one tab for each registered settings page. Page objects are created from
 * their ids, checked, loaded from the settings and sorted by their order, and only then added as
 * tabs. A page that fails at any of these steps is logged and left out, so the others still
 * appear.
 */
#include <hostui/preferences_dialog.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vorta/Serialization.h>
#include <vorta/UserInterface.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

struct Page
{
    QString id;
    QWidget* widget;
    IPropertiesPane* pane;
    int order;
};

// The host's own exceptions carry their message as a QString; others offer only the bytes of
// what(), read here as UTF-8.
QString Reason(const std::exception& e)
{
    if (const auto* host = dynamic_cast<const Exception*>(&e)) {
        return host->GetMessage();
    }
    return QString::fromUtf8(e.what());
}

} // namespace

PreferencesDialog::PreferencesDialog(IApplicationContext* application, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Preferences"));
    setObjectName(QStringLiteral("PreferencesDialog"));
    ILogger* logger = application ? application->Logger() : nullptr;
    auto warn = [logger](const QString& line) {
        if (logger) {
            logger->Warning(line);
        }
    };

    std::vector<Page> pages;
    const QStringList ids = application && application->PropertiesPages()
                                ? application->PropertiesPages()->Pages()
                                : QStringList();
    for (const QString& id : ids) {
        QObject* object = nullptr;
        try {
            object = CreateObjectById(id);
        } catch (const std::exception& e) {
            warn(QStringLiteral("Settings page '%1' could not be created: %2").arg(id, Reason(e)));
            continue;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        auto* pane = qobject_cast<IPropertiesPane*>(object);
        // A null object fails here too, and deleting null does nothing.
        if (!object || !widget || !pane) {
            warn(QStringLiteral("Settings page '%1' is not a settings page").arg(id));
            delete object;
            continue;
        }
        int order = 0;
        try {
            // Both calls are page code that may throw. Until addTab() takes it over, the widget
            // has no parent, so a failing page is deleted here.
            order = pane->GetOrder();
            pane->Load(application->Settings());
        } catch (const std::exception& e) {
            warn(QStringLiteral("Settings page '%1' failed to load: %2").arg(id, Reason(e)));
            delete widget;
            continue;
        }
        pages.push_back(Page{id, widget, pane, order});
    }
    // Stable, so pages of equal order keep the sequence in which the registry lists them.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const Page& a, const Page& b) { return a.order < b.order; });

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    for (const Page& page : pages) {
        const QString title = page.widget->windowTitle().isEmpty() ? page.id : page.widget->windowTitle();
        tabs_->addTab(page.widget, title);
        // Appended together with the tab, so that an index into pageIds_ is also a tab index.
        pageIds_.append(page.id);
    }
    if (pages.empty()) {
        layout->addWidget(new QLabel(QStringLiteral("No settings pages are registered."), this));
        tabs_->hide();
    }
    layout->addWidget(tabs_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role and so emits rejected(); connecting it to accept()
    // makes the dialog finish as Accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
