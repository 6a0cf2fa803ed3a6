// A plug-in that reports on the document window the host opened and then ends the session:
// with CARTANA_TEST_WINDOW_REPORT naming a file, its first document window gets a pane on the
// left, and once the window is up the plug-in writes what the window shows into that file
// ("menus: File|Edit|...", "docks: ...", "view: ...", "pane: shown") and quits.
#include <vorta/IPlugin.h>
#include <vorta/UserInterface.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace {

QString Plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

void Report(const QString& path, const QPointer<QLabel>& pane)
{
    QStringList lines;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(top);
        if (!window || !window->isVisible()) {
            continue;
        }
        lines << QStringLiteral("window: ") + window->windowTitle();
        QStringList menus;
        for (QAction* action : window->menuBar()->actions()) {
            menus << Plain(action->text());
        }
        lines << QStringLiteral("menus: ") + menus.join(QLatin1Char('|'));
        QStringList docks;
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            docks << dock->windowTitle() +
                         (dock->isVisible() ? QStringLiteral(" (shown)") : QStringLiteral(" (hidden)"));
        }
        docks.sort();
        lines << QStringLiteral("docks: ") + docks.join(QLatin1Char('|'));
        QWidget* view = window->centralWidget();
        lines << QStringLiteral("view: ") + (view ? view->objectName() : QStringLiteral("none"));
    }
    lines << QStringLiteral("pane: ") +
                 (pane && pane->isVisible() ? QStringLiteral("shown") : QStringLiteral("not shown"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    QCoreApplication::quit();
}

} // namespace

class WindowProbePlugin : public QObject, public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.quorvex.cartana.IPlugin" FILE "windowprobe.json")
    Q_INTERFACES(IPlugin)
public:
    void Initialize(IApplicationContext*) override {}
    void InitializeDocument(IDocumentContext* document) override
    {
        const QString path = qEnvironmentVariable("CARTANA_TEST_WINDOW_REPORT");
        IUserInterface* ui = document->UserInterface();
        if (path.isEmpty() || !ui || reported_) {
            return;
        }
        reported_ = true;
        QPointer<QLabel> pane = new QLabel(QStringLiteral("Probe pane"));
        pane->setWindowTitle(QStringLiteral("Probe"));
        ui->AddPanel(pane, 1, 10, false);
        // The host shows the window after every plug-in has set it up.
        QTimer::singleShot(300, this, [path, pane] { Report(path, pane); });
    }

private:
    bool reported_ = false;
};

#include "windowprobe_plugin.moc"
