// The welcome dialog's "Sample Projects" panel: the sample projects as thumbnails by group.
#pragma once

#include "preset_list.h"

#include <vortaui/CollectionView.h>

#include <QHash>
#include <QImage>
#include <QVector>
#include <QWidget>

class Button;
class Button2;
class IWizard;

class PresetsPanel : public QWidget, public ICollectionViewDelegate
{
    Q_OBJECT

public:
    PresetsPanel(IWizard* wizard, QWidget* parent = nullptr);
    // The same over another folder holding a "presets.xml" (ending with "/").
    PresetsPanel(IWizard* wizard, const QString& folder, QWidget* parent = nullptr);
    ~PresetsPanel() override;

    qint64 ItemCount(CollectionView* view, qint64 section) override;
    CollectionViewItem* ItemAt(CollectionView* view, const CollectionViewIndex& index) override;
    void ItemsActivated(CollectionView* view) override;
    void SelectionChanged(CollectionView* view) override;

    // Thumbnails are shrunk once to fit this size, keeping their aspect.
    static QSize ThumbnailBox() { return QSize(169, 126); }

    CollectionView* View() const { return view; }
    Button* OpenButton() const { return openButton; }
    const QVector<Button2*>& TabButtons() const { return tabButtons; }
    const QVector<PresetInfo>& Presets() const { return presets; }
    const QVector<PresetInfo>& Shown() const { return shown; }
    const QHash<QString, QImage>& Thumbnails() const { return thumbnails; }

private slots:
    void onBack();
    void onOpen();
    void onTabPresets();

private:
    void Build();

    Button* openButton;
    IWizard* wizard;
    CollectionView* view;
    QString prefix;
    QVector<PresetInfo> presets;
    QVector<PresetInfo> shown;
    QVector<Button2*> tabButtons;
    QStringList tabTitles;
    QMap<QString, QString> groupTitles;
    QHash<QString, QImage> thumbnails;
};
