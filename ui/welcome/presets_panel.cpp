/*
 * Shows the sample projects of a folder as a tabbed gallery and opens the chosen one. The
 * constructor reads the list and Build creates the widgets, then clicks the first tab to fill the
 * view. The panel passes itself to the view, which takes its items from ItemCount and ItemAt, and
 * both read shown, the subset for the current tab. A selection enables Open; opening closes the
 * wizard and gives the project's path to the application context.
 */
#include "presets_panel.h"

#include "button2.h"
#include "i_wizard.h"
#include "plugin_context.h"
#include "preset_tile.h"

#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

PresetsPanel::PresetsPanel(IWizard* wizard, QWidget* parent)
    : PresetsPanel(wizard, QStringLiteral(":/wizard/presets/"), parent)
{
}

PresetsPanel::PresetsPanel(IWizard* wizard, const QString& folder, QWidget* parent)
    : QWidget(parent), openButton(nullptr), wizard(wizard), view(nullptr), prefix(folder)
{
    tabTitles = PresetTabTitles();
    groupTitles = PresetGroupTitles();
    // The folder is joined by plain concatenation, here and for thumbnails and projects, so it
    // must end with a slash.
    presets = ReadPresets(prefix + QStringLiteral("presets.xml"));
    shown = presets;
    // Comes last, because the tab click at its end already filters presets through groupTitles.
    Build();
}

PresetsPanel::~PresetsPanel() = default;

void PresetsPanel::Build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("topPanel"));
    top->setFixedHeight(50);
    auto* topLayout = new QHBoxLayout(top);
    // The tabs stand on the bar's lower edge: a bottom margin as wide as the top one would
    // leave them 10 pixels of height.
    topLayout->setContentsMargins(30, 20, 30, 0);
    topLayout->setSpacing(3);
    topLayout->setAlignment(Qt::AlignBottom);
    for (const QString& title : tabTitles) {
        // Has no parent until addWidget places it in the bar's layout.
        auto* tab = new Button2(title, false, nullptr);
        tab->setObjectName(QStringLiteral("btn2"));
        tab->setSelected(false);
        connect(tab, &QPushButton::clicked, this, &PresetsPanel::onTabPresets);
        topLayout->addWidget(tab);
        tabButtons.append(tab);
    }
    if (!tabButtons.isEmpty())
        tabButtons.first()->setSelected(true);
    layout->addWidget(top);

    auto* collFrame = new QFrame(this);
    collFrame->setObjectName(QStringLiteral("collFrame"));
    auto* collLayout = new QHBoxLayout(collFrame);
    collLayout->setContentsMargins(0, 0, 0, 0);
    collLayout->setSpacing(0);
    view = new CollectionView(this, QSize(177, 134), 15, 15, 0, 4, true, this);
    view->setSelectionType(1);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    collLayout->addWidget(view);
    layout->addWidget(collFrame);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("bottomPanel"));
    bottom->setFixedHeight(75);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(20, 24, 20, 20);
    bottomLayout->setSpacing(0);
    auto* back = new Button(QStringLiteral("Back"), bottom);
    bottomLayout->addWidget(back);
    bottomLayout->addStretch();
    openButton = new Button(QStringLiteral("Open"), bottom);
    openButton->setObjectName(QStringLiteral("btnOpen"));
    openButton->setEnabled(false);
    openButton->setDefault(true);
    openButton->setAutoDefault(true);
    bottomLayout->addWidget(openButton);
    layout->addWidget(bottom);

    setObjectName(QStringLiteral("Panel"));
    setFixedSize(800, 540);
    setWindowTitle(QStringLiteral("Sample Projects"));

    connect(back, &QPushButton::clicked, this, &PresetsPanel::onBack);
    connect(openButton, &QPushButton::clicked, this, &PresetsPanel::onOpen);

    // The click runs onTabPresets at once, which uses the view and openButton, so both must exist
    // by now.
    if (!tabButtons.isEmpty())
        tabButtons.first()->click();
}

qint64 PresetsPanel::ItemCount(CollectionView*, qint64)
{
    return shown.size();
}

CollectionViewItem* PresetsPanel::ItemAt(CollectionView* collection, const CollectionViewIndex& index)
{
    // The cast gives null when there is no tile to reuse, and a new one is made; its margin of 8
    // puts the thumbnail at (4, 4).
    auto* tile = qobject_cast<Preset*>(collection->dequeueItem());
    if (!tile) {
        tile = new Preset(nullptr);
        tile->margin = 8;
    }
    if (index.item < 0 || index.item >= shown.size())
        return tile;
    const PresetInfo& entry = shown.at(int(index.item));
    auto found = thumbnails.constFind(entry.thumbnail);
    // A thumbnail is loaded and scaled once, then kept by file name across tab changes. A file
    // that fails to load is kept as a null image and not tried again.
    if (found == thumbnails.constEnd()) {
        QImage image(prefix + entry.thumbnail);
        if (!image.isNull())
            image = image.scaled(ThumbnailBox(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        found = thumbnails.insert(entry.thumbnail, image);
    }
    tile->thumbnailImage = found.value();
    return tile;
}

void PresetsPanel::ItemsActivated(CollectionView*)
{
    onOpen();
}

void PresetsPanel::SelectionChanged(CollectionView* collection)
{
    openButton->setEnabled(!collection->selection().empty());
}

void PresetsPanel::onBack()
{
    wizard->Back();
}

void PresetsPanel::onOpen()
{
    const CollectionSelection chosen = view->selection();
    if (chosen.empty())
        return;
    const qint64 item = chosen.begin()->item;
    if (item < 0 || item >= shown.size())
        return;
    // Built before Close, so nothing of the panel is read once the dialog has been told to close.
    const QString path = prefix + shown.at(int(item)).project;
    wizard->Close();
    // Without a context the dialog just closes.
    if (IApplicationContext* context = WizardPluginContext())
        context->Documents()->OpenDocument(path, true);
}

void PresetsPanel::onTabPresets()
{
    auto* sender = qobject_cast<Button*>(QObject::sender());
    if (!sender)
        return;
    for (Button2* tab : tabButtons) {
        tab->setSelected(tab == sender);
        // Style sheet rules that test the selected property take effect only when the widget is
        // polished anew.
        tab->style()->unpolish(tab);
        tab->style()->polish(tab);
    }
    shown.clear();
    auto* senderTab = qobject_cast<Button2*>(sender);
    // The title "Discs" gives "discs"; a title without a group leaves the key empty, which shows
    // all entries.
    QString key;
    if (senderTab)
        key = groupTitles.key(senderTab->label->text());
    shown = PresetsOfGroup(presets, key);
    // Must follow the change of shown, which ItemCount and ItemAt read.
    view->reload();
    openButton->setEnabled(false);
}
