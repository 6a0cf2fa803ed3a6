// The welcome dialog's first panel: greeting, the four main commands, the start-up switch and
// the recent projects.
#pragma once

#include <vortaui/CollectionView.h>

#include <QStringList>
#include <QWidget>

class CheckBox;
class ISettings;
class IWizard;

class StartPanel : public QWidget, public ICollectionViewDelegate
{
    Q_OBJECT

public:
    StartPanel(ISettings* settings, IWizard* wizard, QWidget* parent = nullptr);
    ~StartPanel() override;

    qint64 ItemCount(CollectionView* view, qint64 section) override;
    CollectionViewItem* ItemAt(CollectionView* view, const CollectionViewIndex& index) override;
    void ItemsChosen(CollectionView* view) override;

    // The setting that holds the tutorials page, and its address when unset.
    static const char* const kTutorialsUrlKey;
    static const char* const kDefaultTutorialsUrl;

    CollectionView* RecentView() const { return recentView; }
    CheckBox* ShowOnStartup() const { return showOnStartup; }
    const QStringList& RecentFiles() const { return recentFiles; }

private slots:
    void onTriggered(bool checked);
    void onNewProject();
    void onOpenSample();
    void onQuickStartGuide();
    void onSeeTutorial();
    void onOpenOther();

private:
    CheckBox* showOnStartup;
    ISettings* settings;
    IWizard* wizard;
    CollectionView* recentView;
    QStringList recentFiles;
};
