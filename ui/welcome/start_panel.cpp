/*
 * Builds the start page of the welcome dialog and carries out its commands. The constructor lays
 * out the widgets, connects their signals and reads the recent files once from the settings. The
 * collection view then asks ItemCount and ItemAt for its tiles and reports a choice through
 * ItemsChosen. Commands that open a document close the wizard first and then go to the documents
 * manager, while the samples and the guide are shown as new panels by the wizard. The settings and
 * the wizard are kept as plain pointers that later slots use, so both must stay valid as long as
 * the panel.
 */
#include "start_panel.h"

#include "button2.h"
#include "guide_panel.h"
#include "i_wizard.h"
#include "mru_button.h"
#include "plugin_context.h"
#include "presets_panel.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

const char* const StartPanel::kTutorialsUrlKey = "Wizard/TutorialsUrl";
const char* const StartPanel::kDefaultTutorialsUrl = "https://www.quorvex.com/cartana/tutorials";

namespace {

// Looked up at each call instead of being kept; null when the plug-in has no context, so callers
// test the result.
IDocumentsManager* Documents()
{
    IApplicationContext* context = WizardPluginContext();
    return context ? context->Documents() : nullptr;
}

Button2* MainButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new Button2(text, true, parent);
    button->setObjectName(QLatin1String(name));
    // Qt makes push buttons inside a dialog auto-default, which would let Enter press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

StartPanel::StartPanel(ISettings* settings, IWizard* wizard, QWidget* parent)
    : QWidget(parent), showOnStartup(nullptr), settings(settings), wizard(wizard), recentView(nullptr)
{
    const QVariant startup = settings->Value(QStringLiteral("ShowWizardAtStartup"), QVariant());
    // A setting that was never stored reads as null and counts as switched on; a stored false is
    // not null and stays false.
    const bool checked = startup.isNull() ? true : startup.toBool();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    auto* backImage = new QWidget(this);
    backImage->setObjectName(QStringLiteral("backImage"));
    backImage->setFixedSize(495, 260);
    auto* backLayout = new QVBoxLayout(backImage);
    backLayout->setContentsMargins(0, 0, 0, 0);
    auto* logo = new QWidget(backImage);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(495, 170);
    backLayout->addWidget(logo);
    auto* title = new Label(QStringLiteral("Welcome to Cartana"), backImage);
    title->setObjectName(QStringLiteral("lab1"));
    title->setAlignment(Qt::AlignCenter);
    backLayout->addWidget(title);
    auto* version =
        new Label(QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()), backImage);
    version->setObjectName(QStringLiteral("lab2"));
    version->setAlignment(Qt::AlignCenter);
    backLayout->addWidget(version);
    backLayout->addStretch();
    left->addWidget(backImage);

    Button2* newProject = MainButton(QStringLiteral("New Project"), "btn1", this);
    Button2* samples = MainButton(QStringLiteral("Sample Projects"), "btn2", this);
    Button2* guide = MainButton(QStringLiteral("Quick start guide"), "btn3", this);
    Button2* tutorials = MainButton(QStringLiteral("Tutorials"), "btn4", this);
    for (Button2* button : {newProject, samples, guide, tutorials})
        left->addWidget(button);
    left->addStretch();
    // Made without a parent: it becomes a child of the panel when its column is added to the
    // panel's layout below.
    showOnStartup = new CheckBox(QStringLiteral("Show this on startup"), 0, nullptr);
    showOnStartup->setChecked(checked);
    // Connected only now, so that building the panel writes nothing.
    connect(showOnStartup, &QCheckBox::toggled, this, &StartPanel::onTriggered);
    left->addWidget(showOnStartup);
    layout->addLayout(left);

    auto* mru = new QFrame(this);
    mru->setObjectName(QStringLiteral("leftMru"));
    // The 495 pixels of the left picture and these 305 fill the panel's fixed width of 800, as the
    // layout has no margins or spacing.
    mru->setFixedWidth(305);
    auto* right = new QVBoxLayout(mru);
    right->setContentsMargins(1, 20, 0, 0);
    right->setSpacing(0);
    auto* openMru = new Label(QStringLiteral("Open a recent project"), mru);
    openMru->setObjectName(QStringLiteral("openMru"));
    right->addWidget(openMru);
    right->addSpacing(10);
    // The panel hands itself over as the delegate while recentFiles is still empty, so the view
    // must be reloaded once the list is read.
    recentView = new CollectionView(this, QSize(300, 46), 0, 10, 0, 1, false, this);
    recentView->setSelectionType(1);
    recentView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    right->addWidget(recentView);
    auto* browse = new Button(QStringLiteral("Browse..."), mru);
    browse->setObjectName(QStringLiteral("openOther"));
    right->addWidget(browse);
    layout->addWidget(mru);

    setObjectName(QStringLiteral("startPanel"));
    setFixedSize(800, 540);
    setWindowTitle(QStringLiteral("Welcome to Cartana"));

    connect(newProject, &QPushButton::clicked, this, &StartPanel::onNewProject);
    connect(samples, &QPushButton::clicked, this, &StartPanel::onOpenSample);
    connect(guide, &QPushButton::clicked, this, &StartPanel::onQuickStartGuide);
    connect(tutorials, &QPushButton::clicked, this, &StartPanel::onSeeTutorial);
    connect(browse, &QPushButton::clicked, this, &StartPanel::onOpenOther);

    const QVariant mruValue = settings->Value(QStringLiteral("mru"), QStringList());
    // toStringList() would turn a lone string into a list of one entry; the type test leaves the
    // list empty for such a value.
    if (mruValue.userType() == QMetaType::QStringList)
        recentFiles = mruValue.toStringList();
    recentView->reload();
}

StartPanel::~StartPanel() = default;

// An empty list still counts as one item, the placeholder tile that ItemAt supplies; three files
// give three items.
qint64 StartPanel::ItemCount(CollectionView*, qint64)
{
    return recentFiles.isEmpty() ? 1 : recentFiles.size();
}

CollectionViewItem* StartPanel::ItemAt(CollectionView* view, const CollectionViewIndex& index)
{
    CollectionViewItem* reused = view->dequeueItem();
    if (!recentFiles.isEmpty()) {
        auto* tile = qobject_cast<MRUButton*>(reused);
        if (!tile)
            tile = new MRUButton(QString(), this);
        // Keeps at() within the list; for an index outside it the tile is returned without a file
        // being set here.
        if (index.item >= 0 && index.item < recentFiles.size())
            tile->SetFile(recentFiles.at(int(index.item)));
        return tile;
    }
    if (reused)
        return reused;
    return new EmptyMRUButton(this);
}

// Opens the first entry of the selection. The placeholder, an empty selection and an index outside
// the list do nothing and leave the wizard open.
void StartPanel::ItemsChosen(CollectionView* view)
{
    if (recentFiles.isEmpty())
        return;
    const CollectionSelection chosen = view->selection();
    if (chosen.empty())
        return;
    const qint64 item = chosen.begin()->item;
    if (item < 0 || item >= recentFiles.size())
        return;
    // Copied before Close(), after which the method touches no member of the panel.
    const QString path = recentFiles.at(int(item));
    wizard->Close();
    if (IDocumentsManager* documents = Documents())
        documents->OpenDocument(path, false);
}

void StartPanel::onTriggered(bool checked)
{
    settings->SetValue(QStringLiteral("ShowWizardAtStartup"), checked);
}

// Makes the same call as for a recent file, with an empty path instead of a file's.
void StartPanel::onNewProject()
{
    wizard->Close();
    if (IDocumentsManager* documents = Documents())
        documents->OpenDocument(QString(), false);
}

void StartPanel::onOpenSample()
{
    // nullptr selects the constructor that takes a parent, since a pointer conversion is preferred
    // to one to QString.
    wizard->ShowPanel(new PresetsPanel(wizard, nullptr));
}

void StartPanel::onQuickStartGuide()
{
    wizard->ShowPanel(new GuidePanel(wizard, nullptr));
}

// The setting is read at each click, so a changed address takes effect at once. The wizard stays
// open.
void StartPanel::onSeeTutorial()
{
    const QString address =
        settings->Value(QLatin1String(kTutorialsUrlKey), QLatin1String(kDefaultTutorialsUrl)).toString();
    // Tolerant parsing accepts small slips in a typed address, such as a space, which gets
    // encoded.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void StartPanel::onOpenOther()
{
    wizard->Close();
    if (IDocumentsManager* documents = Documents())
        documents->ShowOpenDocumentDialog();
}
