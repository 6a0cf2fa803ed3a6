// The document window: menus, tool bar, the panes of both sides and the central 3D view.
#pragma once

#include <hostcore/document.h>
#include <hostui/window_user_interface.h>

#include <vorta/UserInterface.h>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

class Document;
class DocumentsManager;
class DisplayEventsHub;
class IApplicationContext;
class IDisplayDriver;
class IImage;
class MenuModel;
class PanelArea;
class QActionGroup;
class QMenu;
class QToolBar;

class MainWindow : public QMainWindow, public IMainWindow
{
    Q_OBJECT
    Q_INTERFACES(IMainWindow)
public:
    // Side values of AddPanel.
    static const int kRightSide = 0;
    static const int kLeftSide = 1;

    // Builds the window of a document: its user interface object (a child of the document), the
    // event hub and the view of the display driver with the lowest order, attached to the scene.
    MainWindow(IApplicationContext* application, Document* document, DocumentsManager* documents,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // IMainWindow
    QString GetTitle() const override;
    QString GetFilePath() const override;

    WindowUserInterface* UserInterfaceObject() const { return ui_.data(); }
    DisplayEventsHub* Hub() const;
    Document* GetDocument() const { return document_; }
    IApplicationContext* Application() const { return application_; }
    MenuModel* Menus() const { return menus_; }
    PanelArea* Panels(int side) const;
    QToolBar* MainToolBar() const { return toolBar_; }

    // The central view: the driver's widget, or a placeholder when no driver could be made.
    QWidget* View() const { return view_; }
    IDisplayDriver* Driver() const { return driver_; }
    QString DriverId() const { return driverId_; }
    // Replaces the view by one of the driver registered under id; on failure the current view
    // stays and false is returned.
    bool SwitchDriver(const QString& id);

    // What WindowUserInterface forwards.
    void AddPanel(QWidget* panel, int side, int order, bool scrollable);
    QWidget* GetActivePanel(int side) const;
    void ActivatePanel(QWidget* panel);
    void AddAction(const QString& menuPath, QAction* action, int priority);
    void AddToolbarButton(QAction* action, int order);
    IImage* TakeScreenshot();

    // Lets the window close without asking the documents manager (the manager is closing it).
    void AllowClose() { closeAllowed_ = true; }

    // The recent projects as the "mru" setting holds them.
    QStringList RecentFiles() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildFileMenu(QMenu* menu);
    void BuildEditMenu(QMenu* menu);
    void BuildViewMenu(QMenu* menu);
    // "Show Floor Grid" and "Show Wireframe".
    void BuildViewToggles(QMenu* menu);
    void BuildToolsMenu(QMenu* menu);
    // A checkable View command bound to a bool setting: it shows the stored value, writes the
    // user's choice and follows changes made elsewhere (another window, the preferences).
    QAction* AddSettingToggle(QMenu* menu, const QString& text, const QString& objectName, const QString& key,
                              bool defaultValue, int place);
    void OnSettingChanged(const QString& key, const QVariant& value);
    // A new view of the current driver: views take some settings only when they are made.
    void RebuildView();
    void FillRecentMenu();
    void CreateInitialView();
    // Makes and attaches the view of one driver; null (and logged) on failure.
    QWidget* MakeView(const QString& id, IDisplayDriver** driver);
    void InstallView(QWidget* view, IDisplayDriver* driver, const QString& id);
    QWidget* MakePlaceholder();
    void CheckCurrentDriver();
    void RefreshTitle();
    void Save();
    void SaveAs();
    // Asks for a model file and adds it to the scene.
    void ImportModel();
    // Asks for a file of one of the registered export formats and writes the scene into it.
    void Export();
    void ShowPreferences();
    // Runs a command later from the event loop, outside any handler of this window, because it
    // may destroy the window.
    void Later(std::function<void()> command);
    void Report(const QString& text);

    IApplicationContext* application_;
    QPointer<Document> document_;
    DocumentsManager* documents_;
    // Owned by the document, which normally outlives the window.
    QPointer<WindowUserInterface> ui_;
    MenuModel* menus_;
    PanelArea* right_;
    PanelArea* left_;
    QToolBar* toolBar_;
    QMenu* recentMenu_ = nullptr;
    QActionGroup* viewGroup_ = nullptr;
    QList<QAction*> settingToggles_;
    QPointer<QWidget> view_;
    IDisplayDriver* driver_ = nullptr;
    QString driverId_;
    bool closeAllowed_ = false;
};
