// The start panel: recent project tiles, the start-up switch and the four commands.
#include "button2.h"
#include "mru_button.h"
#include "start_panel.h"
#include "wizard_fixture.h"

#include <vortaui/Widgets.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct StartPanelFixture : ::testing::Test
{
    // A panel over the settings as they stand when it is made.
    std::unique_ptr<StartPanel> MakePanel()
    {
        auto panel = std::make_unique<StartPanel>(&scope.application.settings, &wizard);
        panel->resize(800, 540);
        return panel;
    }
    // Gives null when the item is not an MRUButton, as with the tile shown for an empty list.
    MRUButton* Tile(StartPanel& panel, int item)
    {
        return qobject_cast<MRUButton*>(panel.ItemAt(panel.RecentView(), {0, item}));
    }

    WizardContextScope scope;
    RecordingWizard wizard{&scope.log};
};

QImage Render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

TEST_F(StartPanelFixture, BuildsTheNamedWidgetsAtItsFixedSize)
{
    auto panel = MakePanel();
    EXPECT_EQ(panel->objectName(), "startPanel");
    EXPECT_EQ(panel->windowTitle(), "Welcome to Cartana");
    EXPECT_EQ(panel->minimumSize(), QSize(800, 540));
    EXPECT_EQ(panel->maximumSize(), QSize(800, 540));
    const struct
    {
        const char* name;
        const char* text;
    } buttons[] = {{"btn1", "New Project"},
                   {"btn2", "Sample Projects"},
                   {"btn3", "Quick start guide"},
                   {"btn4", "Tutorials"}};
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.name);
        auto* button = panel->findChild<Button2*>(expected.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->label->text(), expected.text);
        // Buttons inside a QDialog are autoDefault unless told otherwise, and Enter could then
        // press one of them.
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_EQ(panel->findChild<QWidget*>("leftMru")->width(), 305);
    EXPECT_EQ(panel->findChild<Label*>("lab1")->text(), "Welcome to Cartana");
    EXPECT_EQ(panel->findChild<Button*>("openOther")->text(), "Browse...");
    EXPECT_EQ(panel->RecentView()->tileSize(), QSize(300, 46));
    EXPECT_EQ(panel->RecentView()->columnCount(), 1);
    EXPECT_EQ(panel->RecentView()->selectionType(), 1);
}

TEST_F(StartPanelFixture, StartupSwitchShowsTheSettingAndWritesOnlyOnToggle)
{
    // An invalid QVariant marks the case where the key is left unwritten; the switch then shows as
    // on.
    const struct
    {
        const char* name;
        QVariant stored;
        bool checked;
    } cases[] = {{"never written", QVariant(), true}, {"off", false, false}, {"on", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettings settings;
        if (c.stored.isValid())
            settings.SetValue("ShowWizardAtStartup", c.stored);
        // Taken after the setting is stored, so the comparison below covers just the building of
        // the panel, which must write nothing.
        const int changesBefore = settings.ChangeCount();
        StartPanel panel(&settings, &wizard);
        EXPECT_EQ(panel.ShowOnStartup()->isChecked(), c.checked);
        EXPECT_EQ(panel.ShowOnStartup()->text(), "Show this on startup");
        EXPECT_EQ(settings.ChangeCount(), changesBefore);
        // Two clicks write the opposite value and then the first one again. In the case that
        // starts unwritten, this leaves an explicit true in the settings.
        panel.ShowOnStartup()->click();
        EXPECT_EQ(settings.Value("ShowWizardAtStartup"), QVariant(!c.checked));
        panel.ShowOnStartup()->click();
        EXPECT_EQ(settings.Value("ShowWizardAtStartup"), QVariant(c.checked));
    }
}

TEST_F(StartPanelFixture, RecentFilesBecomeTilesWithTheIconAndNameOfTheirKind)
{
    // The name ends at the first dot and the kind comes from the last one: box.old.cartana is
    // shown as box with the cartana icon. CARTANAJOB shows that the suffix matches in any case,
    // and txt that an unknown kind keeps its name but has no icon.
    scope.application.settings.SetValue("mru", QStringList{"/projects/one.cartana", "/scripts/two.cartanajs",
                                                           "/old/old.oldcart", "/jobs/render.CARTANAJOB",
                                                           "/projects/box.old.cartana", "/misc/notes.txt"});
    auto panel = MakePanel();
    ASSERT_EQ(panel->ItemCount(panel->RecentView(), 0), 6);
    const struct
    {
        const char* name;
        const char* icon;
    } expected[] = {{"one", ":/wizard/cartana.png"}, {"two", ":/wizard/cartanajs.png"},
                    {"old", ":/wizard/oldcart.png"}, {"render", ":/wizard/cartanajob.png"},
                    {"box", ":/wizard/cartana.png"}, {"notes", nullptr}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        MRUButton* tile = Tile(*panel, i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->Path(), panel->RecentFiles().at(i));
        EXPECT_EQ(tile->Name(), expected[i].name);
        EXPECT_EQ(tile->toolTip(), panel->RecentFiles().at(i));
        if (expected[i].icon) {
            ASSERT_FALSE(tile->Icon().isNull());
            // QImage comparison takes the format into account, and a pixmap may come back in
            // another format than the file, so the file is converted to the pixmap's format first.
            EXPECT_EQ(tile->Icon().toImage(),
                      QImage(expected[i].icon).convertToFormat(tile->Icon().toImage().format()));
        } else {
            EXPECT_TRUE(tile->Icon().isNull());
        }
    }
}

TEST_F(StartPanelFixture, WithoutRecentFilesOneEmptyTileIsShownAndChoosingItDoesNothing)
{
    // QVariant turns a plain string into a list of one when asked for a string list, so the last
    // case needs the panel to look at the stored type.
    const struct
    {
        const char* name;
        QVariant mru;
    } cases[] = {
        {"no setting", QVariant()}, {"empty list", QStringList()}, {"not a list", QString("/a.cartana")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettings settings;
        if (c.mru.isValid())
            settings.SetValue("mru", c.mru);
        StartPanel panel(&settings, &wizard);
        EXPECT_EQ(panel.ItemCount(panel.RecentView(), 0), 1);
        CollectionViewItem* tile = panel.ItemAt(panel.RecentView(), {0, 0});
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(qobject_cast<MRUButton*>(tile), nullptr);
        EXPECT_EQ(tile->height(), 180);
        panel.RecentView()->setSelection({{0, 0}});
        // The placeholder can be selected like a file tile, so the panel has to notice by itself
        // that no path stands behind it. The log is not cleared between the cases, so a call made
        // in an earlier one would still fail the check.
        panel.ItemsChosen(panel.RecentView());
        EXPECT_TRUE(scope.log.calls.isEmpty());
    }
}

TEST_F(StartPanelFixture, EmptyTileDrawsItsTextInLightGreyOnly)
{
    EmptyMRUButton tile;
    tile.resize(300, 180);
    QImage image(tile.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    tile.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRect inked;
    // Keeps the smallest red value found, which is the darkest ink despite the name. Smoothed
    // glyph edges blend with white and lie above 230, while the solid part of a stroke reaches 230
    // itself.
    int lightest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::white))
                continue;
            inked |= QRect(x, y, 1, 1);
            lightest = std::min(lightest, c.red());
            EXPECT_EQ(c.red(), c.green());
            EXPECT_EQ(c.green(), c.blue());
        }
    ASSERT_FALSE(inked.isEmpty());
    // Text starts at x 90 on the baseline y 160, drawn in RGB 230 and nothing darker.
    EXPECT_GE(inked.left(), 88);
    EXPECT_LE(inked.left(), 95);
    EXPECT_LE(inked.bottom(), 170);
    EXPECT_GE(inked.top(), 140);
    EXPECT_EQ(lightest, 230);
}

TEST_F(StartPanelFixture, TileDrawsItsFillIconAndLongPathCutAtTheRight)
{
    MRUButton tile(QString(), nullptr);
    tile.setProperty("backgroundDefault", QColor(Qt::white));
    tile.setProperty("backgroundSelected", QColor(0xf6, 0x8d, 0x1f));
    const QString longPath = "/very/long/folder/name/that/goes/on/and/on/and/on/for/ever/project.cartana";
    tile.SetFile(longPath);
    tile.resize(300, 46);

    // The icon field runs from x 10 to 64 and y 0 to 45, corners included, so it is 55 x 46. A 32
    // x 32 icon is centred in it: its left edge at 22 makes it span 22 to 53 around the centre 37,
    // and its top at 7 leaves 7 rows above and below.
    EXPECT_EQ(MRUButton::IconRect(QSize(32, 32), QSize(300, 46)), QRect(22, 7, 32, 32));
    // A 60 pixel wide icon exceeds the 55 of the field and gets the whole field instead.
    EXPECT_EQ(MRUButton::IconRect(QSize(60, 32), QSize(300, 46)), QRect(QPoint(10, 0), QPoint(64, 45)));
    // A height equal to the field's 46 already gets the whole field, so an icon has to be lower
    // than that to be centred.
    EXPECT_EQ(MRUButton::IconRect(QSize(32, 46), QSize(300, 46)), QRect(QPoint(10, 0), QPoint(64, 45)));

    const QFont font2 = tile.property("font2").value<QFont>();
    EXPECT_EQ(tile.ElidedPath(), QFontMetrics(font2).elidedText(longPath, Qt::ElideRight, 210));
    // The comparison above would also hold for a path that fits; the ellipsis proves that this one
    // was cut.
    EXPECT_TRUE(tile.ElidedPath().endsWith(QChar(0x2026)));

    QImage image = Render(&tile);
    const QImage icon = QImage(":/wizard/cartana.png").convertToFormat(QImage::Format_ARGB32);
    // The expected picture is the icon painted over the white fill, so transparent pixels compare
    // correctly. Both sides are brought to RGB32 so that a difference in format does not make them
    // unequal.
    EXPECT_EQ(image.copy(22, 7, 32, 32).convertToFormat(QImage::Format_RGB32), [&] {
        QImage composed(32, 32, QImage::Format_RGB32);
        composed.fill(Qt::white);
        QPainter p(&composed);
        p.drawImage(0, 0, icon);
        return composed;
    }());
    // This pixel is left of the icon field, which starts at x 10, so it shows the bare fill.
    EXPECT_EQ(image.pixelColor(5, 40), QColor(Qt::white));
    tile.setSelected(true);
    image = Render(&tile);
    EXPECT_EQ(image.pixelColor(5, 40), QColor(0xf6, 0x8d, 0x1f));
}

TEST_F(StartPanelFixture, ChoosingARecentTileClosesTheDialogThenOpensThatProject)
{
    scope.application.settings.SetValue("mru", QStringList{"/p/a.cartana", "/p/b.cartana", "/p/c.cartana"});
    auto panel = MakePanel();
    panel->RecentView()->setSelection({{0, 1}});
    panel->ItemsChosen(panel->RecentView());
    // Item 1 is the second path. In contrast to the samples, the file is opened itself, with
    // asCopy false.
    EXPECT_EQ(scope.log.calls, QStringList({"Close", "OpenDocument \"/p/b.cartana\" false"}));
}

TEST_F(StartPanelFixture, CommandsDriveTheDialogAndTheDocuments)
{
    struct Case
    {
        const char* button;
        QStringList calls;
    };
    // A new project is an OpenDocument call with an empty path. The commands that lead to another
    // panel log no Close, since the dialog stays to show it. The ShowPanel text is the window
    // title of the new panel, so it can differ from the caption: "Quick start guide" opens "Quick
    // Start Guide".
    const Case cases[] = {
        {"btn1", {"Close", "OpenDocument \"\" false"}},
        {"btn2", {"ShowPanel Sample Projects"}},
        {"btn3", {"ShowPanel Quick Start Guide"}},
        {"openOther", {"Close", "ShowOpenDocumentDialog"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        scope.log.calls.clear();
        auto panel = MakePanel();
        panel->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(scope.log.calls, c.calls);
    }
}

// QDesktopServices calls a handler by the name of its slot, so the class needs Q_OBJECT, and since
// it is defined in a source file, the moc output is included at the end of that file.
struct UrlRecorder : QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

TEST_F(StartPanelFixture, TutorialsOpensTheConfiguredPageAndKeepsTheDialogOpen)
{
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    auto panel = MakePanel();
    panel->findChild<QPushButton*>("btn4")->click();
    // Written after the panel was built, so the address has to be read at the click. The first
    // click found no setting and used the default.
    scope.application.settings.SetValue(StartPanel::kTutorialsUrlKey, "https://example.test/learn");
    panel->findChild<QPushButton*>("btn4")->click();
    // Comes before the assertions because a failing ASSERT returns at once and would skip it.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], QUrl(StartPanel::kDefaultTutorialsUrl));
    EXPECT_EQ(recorder.urls[1], QUrl("https://example.test/learn"));
    EXPECT_TRUE(scope.log.calls.isEmpty());
}

TEST(Button2Test, HoverFlagMakesTheLabelFollowThePointer)
{
    Button2 hovering("Go", true);
    Button2 plain("Stay", false);
    EXPECT_EQ(hovering.label->text(), "Go");
    EXPECT_TRUE(hovering.text().isEmpty());
    EXPECT_FALSE(hovering.isSelected());
    const struct
    {
        QEvent::Type type;
        const char* sheet;
    } steps[] = {{QEvent::HoverEnter, "Label { color: #fff; }"},
                 {QEvent::HoverLeave, "Label { color: #000; }"}};
    for (const auto& step : steps) {
        QHoverEvent eventForHovering(step.type, QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&hovering, &eventForHovering);
        EXPECT_EQ(hovering.label->styleSheet(), step.sheet);
        QHoverEvent eventForPlain(step.type, QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&plain, &eventForPlain);
        // Without the flag the label gets no style sheet at all, so hovering cannot change its
        // colour.
        EXPECT_TRUE(plain.label->styleSheet().isEmpty());
    }
    hovering.setProperty("selected", true);
    EXPECT_TRUE(hovering.isSelected());
}

} // namespace

#include "start_panel_test.moc"
