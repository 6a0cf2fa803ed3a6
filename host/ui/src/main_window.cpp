/*
 * Builds the main window around one document and routes its commands to the document, the
 * documents manager and the application's registries. The constructor first makes the plug-in
 * interface, the menu model, the tool bar and the panel areas, then fills the menus, and creates
 * the 3D view last. Commands that open or close documents are queued through Later, so they run
 * from the event loop and do not need this window to be alive. A new view comes from MakeView or
 * MakePlaceholder and goes in through InstallView, which keeps the view, its driver, the driver
 * id, the events hub and the ticked View entry in step. Settings toggles write to the shared
 * settings and hear changes back from them.
 */
#include <hostui/main_window.h>

#include <hostui/display_events_hub.h>
#include <hostui/menu_model.h>
#include <hostui/ordered_actions.h>
#include <hostui/panel_area.h>
#include <hostui/preferences_dialog.h>
#include <hostui/window_user_interface.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/documents_manager.h>

#include <vorta/Display.h>
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>
#include <vorta/Tools.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

// The host's own exceptions carry their message as a QString, which is returned unchanged; the
// text of any other exception is read as UTF-8.
QString ExceptionText(const std::exception& e)
{
    if (const auto* host = dynamic_cast<const Exception*>(&e)) {
        return host->GetMessage();
    }
    return QString::fromUtf8(e.what());
}

// Keeps only existing local files: folders and remote URLs are dropped, and null data gives an
// empty list. Drag enter and drop both use it, so they decide by the same test.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

// Places of the host's own entries in its menus.
const int kFileNew = 0;
// The gaps leave room for separators and further entries: the separators of the File menu sit at
// 20 + 5 = 25 and 90 - 5 = 85.
const int kFileOpen = 10;
const int kFileRecent = 20;
const int kFileSave = 30;
const int kFileSaveAs = 40;
const int kFileImport = 50;
const int kFileExport = 60;
const int kFileClose = 90;
const int kFileQuit = 100;
const int kEditUndo = 0;
const int kEditRedo = 1;
const int kEditPreferences = 1000;
// Display drivers take the places from 0 upwards and their separator takes 99, so the toggles
// start at 100 to come after them.
const int kViewFloorGrid = 100;
const int kViewWireframe = 101;
const char kShowFloorGridKey[] = "MainWindow/ShowFloorGrid";
const char kShowWireframeKey[] = "MainWindow/ShowWireframe";

} // namespace

MainWindow::MainWindow(IApplicationContext* application, Document* document, DocumentsManager* documents,
                       QWidget* parent)
    : QMainWindow(parent), application_(application), document_(document), documents_(documents)
{
    setObjectName(QStringLiteral("MainWindow"));
    // An accepted close only hides the window; it is not deleted by Qt, because the documents
    // manager destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    setDockNestingEnabled(true);
    resize(1280, 800);

    // A child of the document: see WindowUserInterface. Without one the window keeps it.
    ui_ = new WindowUserInterface(this, document ? static_cast<QObject*>(document) : this);
    // Done before the menus and the view are built, so that the hub already has its logger when a
    // driver is attached to it.
    if (document) {
        Hub()->SetLogger(document->Logger());
    }

    menus_ = new MenuModel(menuBar(), this);
    toolBar_ = addToolBar(QStringLiteral("Main"));
    toolBar_->setObjectName(QStringLiteral("MainToolBar"));
    toolBar_->setMovable(false);
    right_ = new PanelArea(this, Qt::RightDockWidgetArea, QStringLiteral("Right panels"),
                           QStringLiteral("RightPanels"));
    left_ = new PanelArea(this, Qt::LeftDockWidgetArea, QStringLiteral("Left panels"),
                          QStringLiteral("LeftPanels"));
    // QMainWindow creates its status bar on the first call, so the call matters although its
    // result is not used.
    statusBar();

    // The menus come before the view, because installing a view ticks its entry in the driver
    // group that BuildViewMenu creates.
    BuildMenus();
    CreateInitialView();
    RefreshTitle();
    if (document) {
        connect(document, &Document::modifiedChanged, this, [this](bool) { RefreshTitle(); });
        connect(document, &Document::filePathChanged, this, [this](const QString&) { RefreshTitle(); });
    }
}

MainWindow::~MainWindow()
{
    // The view goes first, while the scene it mirrors is still there.
    if (DisplayEventsHub* hub = Hub()) {
        // The hub belongs to ui_, which can outlive this window as a child of the document, so it
        // must not keep pointers to a view that is about to be deleted.
        hub->SetView(nullptr, nullptr);
    }
    delete view_.data();
}

QString MainWindow::GetTitle() const
{
    return document_ ? document_->DisplayName() : QStringLiteral("Untitled");
}

QString MainWindow::GetFilePath() const
{
    return document_ ? document_->FilePath() : QString();
}

// Null when there is no ui_, so callers have to test the result.
DisplayEventsHub* MainWindow::Hub() const
{
    return ui_ ? ui_->Hub() : nullptr;
}

// Any value other than kLeftSide means the right side.
PanelArea* MainWindow::Panels(int side) const
{
    return side == kLeftSide ? left_ : right_;
}

void MainWindow::RefreshTitle()
{
    // Qt replaces "[*]" with its mark for unsaved changes, but only while setWindowModified is
    // true, so the two calls belong together.
    setWindowTitle(QStringLiteral("%1[*] - Cartana").arg(GetTitle()));
    setWindowModified(document_ && document_->IsModified());
}

// Logs the text before showing it, since the message box blocks until the user dismisses it.
void MainWindow::Report(const QString& text)
{
    if (document_) {
        document_->Logger()->Error(text);
    }
    QMessageBox::warning(this, QStringLiteral("Cartana"), text);
}

// Runs a command on the next pass of the event loop, after the current handler has returned. The
// window may be gone by then, so a command must not capture it; callers pass guarded pointers and
// copies instead. The logger is fetched here for the same reason.
void MainWindow::Later(std::function<void()> command)
{
    ILogger* logger = application_ ? application_->Logger() : nullptr;
    // The documents manager is the context object: closing this window does not cancel the
    // command, but destroying the manager before the timer fires does.
    QTimer::singleShot(0, documents_, [command = std::move(command), logger] {
        // Nothing may leave a timer's call: Qt would end the process.
        try {
            command();
        } catch (const std::exception& e) {
            if (logger) {
                logger->Error(ExceptionText(e));
            }
        }
    });
}

// ---- menus

void MainWindow::BuildMenus()
{
    BuildFileMenu(menus_->AddTopMenu(QStringLiteral("&File"), MenuModel::kFileOrder));
    BuildEditMenu(menus_->AddTopMenu(QStringLiteral("&Edit"), MenuModel::kEditOrder));
    QMenu* view = menus_->AddTopMenu(QStringLiteral("&View"), MenuModel::kViewOrder);
    BuildViewMenu(view);
    // The toggles share the View menu with the drivers; their places keep them below, whichever is
    // added first.
    BuildViewToggles(view);
    BuildToolsMenu(menus_->AddTopMenu(QStringLiteral("&Tools"), MenuModel::kToolsOrder));
    QMenu* help = menus_->AddTopMenu(QStringLiteral("&Help"), MenuModel::kHelpOrder);
    if (documents_) {
        documents_->FillHelpMenu(help);
    }
}

void MainWindow::BuildFileMenu(QMenu* menu)
{
    OrderedActions* file = OrderedActions::Of(menu);
    // A guarded pointer that becomes null when the manager is destroyed. The queued commands copy
    // it and test it when they run, not when they are queued.
    QPointer<DocumentsManager> documents = documents_;

    auto* newAction = new QAction(QStringLiteral("&New"), this);
    newAction->setObjectName(QStringLiteral("actionNew"));
    newAction->setShortcut(QKeySequence::New);
    // New takes the same path as opening a file, but with an empty file name.
    connect(newAction, &QAction::triggered, this, [this, documents] {
        Later([documents] {
            if (documents) {
                documents->OpenDocument(QString(), false);
            }
        });
    });
    file->Insert(newAction, kFileNew);

    auto* open = new QAction(QStringLiteral("&Open..."), this);
    open->setObjectName(QStringLiteral("actionOpen"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this, documents] {
        Later([documents] {
            if (documents) {
                documents->ShowOpenDocumentDialog();
            }
        });
    });
    file->Insert(open, kFileOpen);

    recentMenu_ = new QMenu(QStringLiteral("Open &Recent"), menu);
    recentMenu_->setObjectName(QStringLiteral("menuRecent"));
    // Filled again at each opening, so the list and the enabled state of its entries follow the
    // settings and the disk.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::FillRecentMenu);
    file->Insert(recentMenu_->menuAction(), kFileRecent);
    FillRecentMenu();

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    file->Insert(separator, kFileRecent + 5);

    auto* save = new QAction(QStringLiteral("&Save"), this);
    save->setObjectName(QStringLiteral("actionSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::Save);
    file->Insert(save, kFileSave);

    auto* saveAs = new QAction(QStringLiteral("Save &As..."), this);
    saveAs->setObjectName(QStringLiteral("actionSaveAs"));
    saveAs->setShortcut(QKeySequence::SaveAs);
    connect(saveAs, &QAction::triggered, this, &MainWindow::SaveAs);
    file->Insert(saveAs, kFileSaveAs);

    auto* import = new QAction(QStringLiteral("&Import Model..."), this);
    import->setObjectName(QStringLiteral("actionImportModel"));
    import->setIcon(QIcon(QStringLiteral(":/host/import-model.png")));
    connect(import, &QAction::triggered, this, &MainWindow::ImportModel);
    file->Insert(import, kFileImport);

    auto* exportAction = new QAction(QStringLiteral("&Export..."), this);
    exportAction->setObjectName(QStringLiteral("actionExport"));
    connect(exportAction, &QAction::triggered, this, &MainWindow::Export);
    // Exporters may be registered by plug-ins at any time before the menu opens.
    connect(menu, &QMenu::aboutToShow, exportAction, [this, exportAction] {
        // Without an application or a registry the entry is disabled as well.
        exportAction->setEnabled(application_ && application_->Serializers() &&
                                 !application_->Serializers()->GetExporterFormats().isEmpty());
    });
    file->Insert(exportAction, kFileExport);

    auto* separator2 = new QAction(this);
    separator2->setSeparator(true);
    file->Insert(separator2, kFileClose - 5);

    auto* close = new QAction(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("actionClose"));
    close->setShortcut(QKeySequence::Close);
    // Goes through closeEvent, so the menu entry and the window's own close button behave alike.
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    file->Insert(close, kFileClose);

    auto* quit = new QAction(QStringLiteral("&Quit"), this);
    quit->setObjectName(QStringLiteral("actionQuit"));
    quit->setShortcut(QKeySequence::Quit);
    // On macOS Qt moves an action with this role to the application menu.
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, [this, documents] {
        Later([documents] {
            if (!documents) {
                return;
            }
            // Each modified document asks; a refusal keeps the application running.
            for (Document* document : documents->Documents()) {
                // The first refusal ends the loop before quit is reached; documents closed earlier
                // in the loop stay closed.
                if (!documents->CloseDocument(document, true)) {
                    return;
                }
            }
            QCoreApplication::quit();
        });
    });
    file->Insert(quit, kFileQuit);
}

// Gives an empty list when there are no settings, so FillRecentMenu needs no case of its own for
// that.
QStringList MainWindow::RecentFiles() const
{
    ISettings* settings = application_ ? application_->Settings() : nullptr;
    return settings ? settings->Value(QStringLiteral("mru"), QStringList()).toStringList() : QStringList();
}

void MainWindow::FillRecentMenu()
{
    if (!recentMenu_) {
        return;
    }
    // The menu owns the actions it made, so clearing deletes them along with their connections.
    recentMenu_->clear();
    QPointer<DocumentsManager> documents = documents_;
    const QStringList files = RecentFiles();
    for (const QString& path : files) {
        QAction* action = recentMenu_->addAction(QDir::toNativeSeparators(path));
        action->setData(path);
        // A file that no longer exists stays in the list, but cannot be chosen.
        action->setEnabled(QFileInfo(path).isFile());
        connect(action, &QAction::triggered, this, [this, documents, path] {
            Later([documents, path] {
                if (documents) {
                    documents->OpenDocument(path, false);
                }
            });
        });
    }
    if (files.isEmpty()) {
        QAction* none = recentMenu_->addAction(QStringLiteral("No recent projects"));
        none->setEnabled(false);
        return;
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(QStringLiteral("Clear List"));
    // Only the stored list changes here; the menu shows it at its next opening, when it is filled
    // again.
    connect(clear, &QAction::triggered, this, [this] {
        if (application_ && application_->Settings()) {
            application_->Settings()->SetValue(QStringLiteral("mru"), QStringList());
        }
    });
}

void MainWindow::BuildEditMenu(QMenu* menu)
{
    OrderedActions* edit = OrderedActions::Of(menu);
    // Without a document or an undo stack the menu simply has no Undo and Redo entries.
    QUndoStack* stack = document_ && document_->Undo() ? document_->Undo()->Stack() : nullptr;
    if (stack) {
        // Actions made by the stack follow it by themselves: Qt updates their text and enabled
        // state as commands are pushed and undone.
        QAction* undo = stack->createUndoAction(this, QStringLiteral("&Undo"));
        undo->setObjectName(QStringLiteral("actionUndo"));
        undo->setShortcut(QKeySequence::Undo);
        edit->Insert(undo, kEditUndo);
        QAction* redo = stack->createRedoAction(this, QStringLiteral("&Redo"));
        redo->setObjectName(QStringLiteral("actionRedo"));
        redo->setShortcut(QKeySequence::Redo);
        edit->Insert(redo, kEditRedo);
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    // Place 999, directly before Preferences, so entries with lower places stay above the line.
    edit->Insert(separator, kEditPreferences - 1);
    auto* preferences = new QAction(QStringLiteral("&Preferences..."), this);
    preferences->setObjectName(QStringLiteral("actionPreferences"));
    preferences->setShortcut(QKeySequence::Preferences);
    preferences->setMenuRole(QAction::PreferencesRole);
    connect(preferences, &QAction::triggered, this, &MainWindow::ShowPreferences);
    edit->Insert(preferences, kEditPreferences);
}

void MainWindow::ShowPreferences()
{
    auto* dialog = new PreferencesDialog(application_, this);
    dialog->exec();
    delete dialog;
}

void MainWindow::BuildViewMenu(QMenu* menu)
{
    // Exclusive, so that at most one driver is ticked. The group is made even without a registry
    // and is then empty.
    viewGroup_ = new QActionGroup(this);
    viewGroup_->setExclusive(true);
    IDisplayDriversRegistry* drivers = application_ ? application_->DisplayDrivers() : nullptr;
    if (!drivers) {
        return;
    }
    OrderedActions* view = OrderedActions::Of(menu);
    int place = 0;
    // Each entry pairs a driver id with its menu text. The order of the registry becomes the order
    // in the menu: places 0, 1, 2 and so on.
    for (const auto& driver : drivers->Drivers()) {
        auto* action = new QAction(driver.second, viewGroup_);
        action->setCheckable(true);
        action->setData(driver.first);
        const QString id = driver.first;
        // Uses triggered and not toggled: CheckCurrentDriver changes the ticks from code, and with
        // toggled that would start another switch.
        connect(action, &QAction::triggered, this, [this, id] {
            if (!SwitchDriver(id)) {
                Report(QStringLiteral("The view \"%1\" could not be created.").arg(id));
            }
        });
        view->Insert(action, place++);
    }
    // Without any driver there is nothing to separate from the toggles.
    if (place > 0) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        view->Insert(separator, 99);
    }
}

void MainWindow::BuildViewToggles(QMenu* menu)
{
    AddSettingToggle(menu, QStringLiteral("Show Floor &Grid"), QStringLiteral("actionShowFloorGrid"),
                     QLatin1String(kShowFloorGridKey), true, kViewFloorGrid);
    AddSettingToggle(menu, QStringLiteral("Show &Wireframe"), QStringLiteral("actionShowWireframe"),
                     QLatin1String(kShowWireframeKey), false, kViewWireframe);
    // The settings are shared, so a change made elsewhere, for example in another window, reaches
    // this window's toggles too.
    if (ISettings* settings = application_ ? application_->Settings() : nullptr) {
        connect(settings, &ISettings::onValueChanged, this, &MainWindow::OnSettingChanged);
    }
}

// Makes a checkable entry bound to one boolean setting. A click writes the setting, and
// OnSettingChanged brings changes back to the entry. Without settings it shows the default value
// and is disabled.
QAction* MainWindow::AddSettingToggle(QMenu* menu, const QString& text, const QString& objectName,
                                      const QString& key, bool defaultValue, int place)
{
    ISettings* settings = application_ ? application_->Settings() : nullptr;
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setCheckable(true);
    // OnSettingChanged finds the entry by this key.
    action->setData(key);
    // Set before toggled is connected, so that showing the initial state does not write it back to
    // the settings.
    action->setChecked(settings ? QVariantToBool(settings->Value(key, defaultValue)) : defaultValue);
    action->setEnabled(settings != nullptr);
    connect(action, &QAction::toggled, this, [this, key](bool on) {
        if (application_ && application_->Settings()) {
            application_->Settings()->SetValue(key, on);
        }
    });
    settingToggles_.append(action);
    OrderedActions::Of(menu)->Insert(action, place);
    return action;
}

void MainWindow::OnSettingChanged(const QString& key, const QVariant& value)
{
    for (QAction* action : settingToggles_) {
        if (action->data().toString() == key) {
            // Without this, setChecked would emit toggled and write to the settings again while
            // they are still reporting the change.
            const QSignalBlocker quiet(action);
            action->setChecked(QVariantToBool(value));
        }
    }
    // The GL view reads the wireframe setting when it is made: every window makes its view again,
    // from the event loop, since the change may come from inside the view's own handlers.
    if (key == QLatin1String(kShowWireframeKey)) {
        // The window is the context object, so the rebuild is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, this, &MainWindow::RebuildView);
    }
}

// Makes the current driver's view anew, which SwitchDriver would refuse as no change. An empty id
// means that the placeholder is shown and there is nothing to rebuild. If the new view cannot be
// made, the old one stays.
void MainWindow::RebuildView()
{
    if (driverId_.isEmpty()) {
        return;
    }
    IDisplayDriver* driver = nullptr;
    if (QWidget* view = MakeView(driverId_, &driver)) {
        InstallView(view, driver, driverId_);
    }
}

// Fills the menu from the tools registry in three steps: it collects the tools with their order,
// sorts them, and makes an action for each. Calls into a tool are guarded one by one, so a tool
// that throws does not stop the others or the building of the window.
void MainWindow::BuildToolsMenu(QMenu* menu)
{
    IToolsRegistry* tools = application_ ? application_->Tools() : nullptr;
    if (!tools) {
        return;
    }
    std::vector<std::pair<int, ITool*>> sorted;
    for (unsigned i = 0; i < tools->Count(); ++i) {
        ITool* tool = tools->Tool(i);
        if (!tool) {
            continue;
        }
        try {
            sorted.emplace_back(tool->GetOrder(), tool);
        } catch (const std::exception& e) {
            if (document_) {
                document_->Logger()->Error(
                    QStringLiteral("A tool failed to answer: %1").arg(ExceptionText(e)));
            }
        }
    }
    // A stable sort keeps the registry's order among equal values: tools A, B and C with orders 5,
    // 1 and 5 come out as B, A, C.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const std::pair<int, ITool*>& a, const std::pair<int, ITool*>& b) { return a.first < b.first; });

    OrderedActions* ordered = OrderedActions::Of(menu);
    std::vector<std::pair<QAction*, ITool*>> entries;
    for (const auto& entry : sorted) {
        ITool* tool = entry.second;
        QString name;
        QKeySequence shortcut;
        try {
            name = tool->GetName();
            shortcut = tool->GetShortcut();
        } catch (const std::exception&) {
            // A tool that cannot give its name or shortcut gets no entry.
            continue;
        }
        auto* action = new QAction(name, this);
        action->setShortcut(shortcut);
        // Captures the plain tool pointer, so the tool has to live at least as long as this
        // action.
        connect(action, &QAction::triggered, this, [this, tool] {
            if (!document_) {
                return;
            }
            try {
                // A shortcut can fire while the menu's last check is stale.
                if (tool->IsEnabled(document_)) {
                    tool->Execute(document_);
                }
            } catch (const std::exception& e) {
                Report(ExceptionText(e));
            }
        });
        ordered->Insert(action, entry.first);
        entries.emplace_back(action, tool);
    }
    // The lambda holds its own copy of the entries, since the local vector ends with this method.
    // Each opening of the menu asks every tool again whether it applies to the document.
    connect(menu, &QMenu::aboutToShow, this, [this, entries] {
        for (const auto& entry : entries) {
            bool enabled = false;
            try {
                enabled = document_ && entry.second->IsEnabled(document_);
            } catch (const std::exception&) {
                // A tool that fails to answer counts as disabled.
                enabled = false;
            }
            entry.first->setEnabled(enabled);
        }
    });
}

// ---- documents

void MainWindow::Save()
{
    if (!document_ || !documents_) {
        return;
    }
    const QString path = document_->FilePath();
    // Only a project can be written back where it came from (script documents cannot).
    bool writable = false;
    if (!path.isEmpty() && application_ && application_->Serializers()) {
        // suffix() has no leading dot, so a format's ext matches only without one. Case does not
        // matter: "Plan.ABC" matches the ext "abc".
        const QString suffix = QFileInfo(path).suffix();
        for (const SerializerFormat& format : application_->Serializers()->GetSaverFormats()) {
            writable = writable || format.ext.compare(suffix, Qt::CaseInsensitive) == 0;
        }
    }
    // A document that was never saved has an empty path and comes this way too.
    if (!writable) {
        SaveAs();
        return;
    }
    try {
        documents_->SaveDocument(document_, path);
    } catch (const std::exception& e) {
        Report(
            QStringLiteral("Can't save \"%1\":\n%2").arg(QDir::toNativeSeparators(path), ExceptionText(e)));
    }
}

void MainWindow::SaveAs()
{
    if (!document_ || !documents_) {
        return;
    }
    if (!ui_) {
        return;
    }
    // The dialog belongs to this method, and the smart pointer frees it on every return below.
    std::unique_ptr<ISaveDialog> dialog(ui_->CreateSaveDialog(0, this));
    if (!dialog) {
        return;
    }
    QString extension;
    if (application_ && application_->Serializers()) {
        for (const SerializerFormat& format : application_->Serializers()->GetSaverFormats()) {
            dialog->AddType(format.name, format.ext);
            // The first format listed supplies the default extension.
            if (extension.isEmpty()) {
                extension = format.ext;
            }
        }
    }
    // Without an extension the suggested name would end in a bare dot, and there would be no
    // format to save in.
    if (extension.isEmpty()) {
        Report(QStringLiteral("No project format is available to save with."));
        return;
    }
    // completeBaseName drops only the last suffix: "gear.v2.old" with the extension "abc" gives
    // "gear.v2.abc". The folder is left out, so the dialog decides where to start.
    const QString suggested =
        document_->FilePath().isEmpty()
            ? QStringLiteral("Untitled.%1").arg(extension)
            : QFileInfo(document_->FilePath()).completeBaseName() + QLatin1Char('.') + extension;
    const QString path = dialog->Show(QStringLiteral("Save As"), extension, suggested);
    // An empty path means that the user cancelled, which is not an error and is not reported.
    if (path.isEmpty()) {
        return;
    }
    try {
        documents_->SaveDocument(document_, path);
    } catch (const std::exception& e) {
        Report(
            QStringLiteral("Can't save \"%1\":\n%2").arg(QDir::toNativeSeparators(path), ExceptionText(e)));
    }
}

void MainWindow::ImportModel()
{
    if (!document_) {
        return;
    }
    try {
        // The host's own palette entry: asks for a model file and adds it under the root.
        tryAddMeshToRoot(document_->Scene(), QStringLiteral("generator.external.model"));
    } catch (const std::exception& e) {
        Report(QStringLiteral("Can't import the model:\n%1").arg(ExceptionText(e)));
    }
}

void MainWindow::Export()
{
    if (!document_ || !ui_ || !application_ || !application_->Serializers()) {
        return;
    }
    ISerializersRegistry* serializers = application_->Serializers();
    const QList<SerializerFormat> formats = serializers->GetExporterFormats();
    // The menu entry's enabled state dates from the last opening of the menu, so the list is
    // tested again here.
    if (formats.isEmpty()) {
        Report(QStringLiteral("No export format is available."));
        return;
    }
    std::unique_ptr<ISaveDialog> dialog(ui_->CreateSaveDialog(3, this));
    if (!dialog) {
        return;
    }
    for (const SerializerFormat& format : formats) {
        dialog->AddType(format.name, format.ext);
    }
    const QString base = document_->FilePath().isEmpty()
                             ? QStringLiteral("Untitled")
                             : QFileInfo(document_->FilePath()).completeBaseName();
    // The default extension is left empty because the format is still open at this point;
    // FileDialog::Show then takes the extension of the chosen filter.
    const QString path =
        dialog->Show(QStringLiteral("Export"), QString(), base + QLatin1Char('.') + formats.first().ext);
    if (path.isEmpty()) {
        return;
    }
    // The format is the one whose extension the chosen file has, else the first.
    SerializerFormat chosen = formats.first();
    for (const SerializerFormat& format : formats) {
        // Case is ignored, so "part.STL" picks a format with the ext "stl". When several formats
        // share an extension, the first one wins.
        if (format.ext.compare(QFileInfo(path).suffix(), Qt::CaseInsensitive) == 0) {
            chosen = format;
            break;
        }
    }
    try {
        std::unique_ptr<QObject> exporter(serializers->CreateExporter(chosen.mime));
        // An exporter that writes the file itself is preferred; otherwise its bytes are fetched
        // and written here.
        if (auto* toFile = qobject_cast<IExporterToFile*>(exporter.get())) {
            toFile->Export(path, document_->Scene(), QVariantMap());
        } else if (auto* toData = qobject_cast<IExporterToData*>(exporter.get())) {
            const QByteArray bytes = toData->Export(document_->Scene(), QVariantMap());
            // Tested before writing, so that an existing file is not replaced by an empty one.
            if (bytes.isEmpty()) {
                throw ExporterException(QStringLiteral("The exporter produced nothing"));
            }
            SaveDataToFile(path, bytes);
        } else {
            // Also covers a null exporter, because qobject_cast gives null for null in both
            // branches above.
            throw ExporterException(
                QStringLiteral("The exporter of \"%1\" is not available").arg(chosen.name));
        }
    } catch (const std::exception& e) {
        Report(
            QStringLiteral("Can't export \"%1\":\n%2").arg(QDir::toNativeSeparators(path), ExceptionText(e)));
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // With no manager or no document there is nobody to ask, so the window closes at once.
    if (closeAllowed_ || !documents_ || !document_) {
        event->accept();
        return;
    }
    // The documents manager closes the document and then destroys this window; that must not
    // happen inside the window's own event handler.
    event->ignore();
    // Two quick close requests queue two commands. If the first one destroys the document, the
    // second finds a null pointer and does nothing.
    QPointer<Document> document = document_;
    QPointer<DocumentsManager> documents = documents_;
    Later([documents, document] {
        if (documents && document) {
            documents->CloseDocument(document, true);
        }
    });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting here is what lets Qt deliver the drop; one usable file among the dragged items is
    // enough.
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        return;
    }
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) {
        QMainWindow::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    QPointer<DocumentsManager> documents = documents_;
    // Opened once the drag has ended: opening may show messages.
    Later([documents, files] {
        // The manager is tested for each file, since opening one may run code that ends it before
        // the next.
        for (const QString& path : files) {
            if (documents) {
                documents->OpenDocument(path, false);
            }
        }
    });
}

// ---- panes, menus and tool bar for plug-ins

void MainWindow::AddPanel(QWidget* panel, int side, int order, bool scrollable)
{
    if (!panel) {
        return;
    }
    // A pane given again moves to its new place.
    left_->Remove(panel);
    right_->Remove(panel);
    // The side is reduced to one of the two known values, so an unknown side means the right.
    Panels(side == kLeftSide ? kLeftSide : kRightSide)->Add(panel, order, scrollable);
}

QWidget* MainWindow::GetActivePanel(int side) const
{
    return Panels(side == kLeftSide ? kLeftSide : kRightSide)->ActivePane();
}

void MainWindow::ActivatePanel(QWidget* panel)
{
    // The right area is tried only when the left one did not activate the pane.
    if (!left_->Activate(panel)) {
        right_->Activate(panel);
    }
}

void MainWindow::AddAction(const QString& menuPath, QAction* action, int priority)
{
    if (!action) {
        return;
    }
    // An action without a parent gets an owner here: ui_ if there is one, else the window. An
    // action that already has a parent keeps it.
    if (!action->parent()) {
        action->setParent(ui_ ? static_cast<QObject*>(ui_.data()) : this);
    }
    // A refused menu path is only logged. The action still exists and keeps its parent.
    if (!menus_->AddAction(menuPath, action, priority) && document_) {
        document_->Logger()->Warning(
            QStringLiteral("Menu command \"%1\" has no menu path and was not added").arg(action->text()));
    }
}

void MainWindow::AddToolbarButton(QAction* action, int order)
{
    if (!action) {
        return;
    }
    if (!action->parent()) {
        action->setParent(ui_ ? static_cast<QObject*>(ui_.data()) : this);
    }
    // The button id names an icon in the resources: the id "pan" leads to ":/toolbar/pan.png". It
    // is used only if the action has no icon yet and the resource exists, so an icon set by the
    // caller is kept.
    const QString id = action->property("buttonId").toString();
    const QString icon = QStringLiteral(":/toolbar/%1.png").arg(id);
    if (action->icon().isNull() && !id.isEmpty() && QFile::exists(icon)) {
        action->setIcon(QIcon(icon));
    }
    OrderedActions::Of(toolBar_)->Insert(action, order);
}

// Returns null when only the placeholder is shown, which has no driver, or when the capture
// throws, so callers must expect null.
IImage* MainWindow::TakeScreenshot()
{
    if (!driver_ || !view_) {
        return nullptr;
    }
    try {
        return driver_->GrabImage();
    } catch (const std::exception& e) {
        if (document_) {
            document_->Logger()->Error(
                QStringLiteral("The view could not be captured: %1").arg(ExceptionText(e)));
        }
    }
    return nullptr;
}

// ---- the 3D view

QWidget* MainWindow::MakeView(const QString& id, IDisplayDriver** driver)
{
    // Prefers the document's logger to the application's. With neither, failures go unlogged but
    // still give null.
    ILogger* logger = document_ ? document_->Logger() : (application_ ? application_->Logger() : nullptr);
    auto fail = [logger, &id](const QString& why) {
        if (logger) {
            logger->Error(QStringLiteral("View \"%1\" is not available: %2").arg(id, why));
        }
    };
    QObject* object = nullptr;
    try {
        // Creation can fail in two ways, by throwing or by giving null; both end in a logged
        // message and a null result.
        object = CreateObjectById(id);
    } catch (const std::exception& e) {
        fail(ExceptionText(e));
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    auto* display = qobject_cast<IDisplayDriver*>(object);
    // The object has to be a widget and a display driver at once. Anything else is deleted here,
    // and deleting null does nothing.
    if (!object || !widget || !display) {
        fail(object ? QStringLiteral("not a display driver") : QStringLiteral("it cannot be created"));
        delete object;
        return nullptr;
    }
    try {
        // The driver is attached before the widget is shown or given to the hub, so one that fails
        // here never becomes the current view. Without a document the scene is null.
        display->Attach(document_ ? document_->Scene() : nullptr, Hub(), logger);
    } catch (const std::exception& e) {
        fail(ExceptionText(e));
        // The widget and the driver are one object, so a single delete frees both.
        delete widget;
        return nullptr;
    }
    *driver = display;
    return widget;
}

// Stands in for the 3D view when no driver could be used, so that the window still has a central
// widget. The caller takes ownership.
QWidget* MainWindow::MakePlaceholder()
{
    auto* placeholder = new QFrame;
    placeholder->setObjectName(QStringLiteral("ViewPlaceholder"));
    placeholder->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(placeholder);
    auto* label = new QLabel(QStringLiteral("No 3D view is available."), placeholder);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return placeholder;
}

// Replaces the central view; the new one must already be made, so a failed attempt never costs the
// user the old view. The window takes ownership of the widget. The placeholder comes with a null
// driver and an empty id.
void MainWindow::InstallView(QWidget* view, IDisplayDriver* driver, const QString& id)
{
    QWidget* old = view_;
    DisplayEventsHub* hub = Hub();
    if (hub) {
        // The hub lets go of the old view before that view is deleted; otherwise it would hold
        // dangling pointers in between.
        hub->SetView(nullptr, nullptr);
    }
    if (old) {
        // Taking the widget out returns its ownership, so it can be deleted at once. Left in
        // place, setCentralWidget would only schedule its deletion, and the two views would
        // overlap for a while.
        takeCentralWidget();
        delete old;
    }
    view_ = view;
    driver_ = driver;
    driverId_ = id;
    setCentralWidget(view);
    if (hub) {
        hub->SetView(view, driver);
    }
    // Needed for switches that did not start from a click in the menu, such as the initial view.
    CheckCurrentDriver();
}

void MainWindow::CheckCurrentDriver()
{
    if (!viewGroup_) {
        return;
    }
    for (QAction* action : viewGroup_->actions()) {
        // setChecked emits toggled but not triggered, so moving the tick does not start a driver
        // switch. An empty id clears every tick.
        action->setChecked(!driverId_.isEmpty() && action->data().toString() == driverId_);
    }
}

void MainWindow::CreateInitialView()
{
    IDisplayDriversRegistry* drivers = application_ ? application_->DisplayDrivers() : nullptr;
    if (drivers) {
        // The lowest order first; a driver that fails gives way to the next.
        for (const auto& entry : drivers->Drivers()) {
            IDisplayDriver* driver = nullptr;
            if (QWidget* view = MakeView(entry.first, &driver)) {
                InstallView(view, driver, entry.first);
                return;
            }
        }
    }
    // The empty id makes RebuildView do nothing, while SwitchDriver can still put a real view in
    // place of the placeholder.
    InstallView(MakePlaceholder(), nullptr, QString());
}

bool MainWindow::SwitchDriver(const QString& id)
{
    // Ids that differ only in case count as the same driver. The current view is then kept as it
    // is, and the call succeeds.
    if (!driverId_.isEmpty() && id.compare(driverId_, Qt::CaseInsensitive) == 0) {
        return true;
    }
    IDisplayDriver* driver = nullptr;
    QWidget* view = MakeView(id, &driver);
    if (!view) {
        // A click has already moved the tick to the entry that failed; this moves it back to the
        // driver still in use.
        CheckCurrentDriver();
        return false;
    }
    InstallView(view, driver, id);
    return true;
}
