// The sample projects gallery: reading presets.xml, the tabs, the tiles and opening a sample.
#include "button2.h"
#include "preset_list.h"
#include "preset_tile.h"
#include "presets_panel.h"
#include "wizard_fixture.h"

#include <vortaui/Widgets.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// The file is flushed and closed as the QFile goes out of scope, so the returned path can be read
// at once. WriteOnly truncates, so a second call with the same name replaces the former content.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// Folds the list into one string, so that a single comparison checks the count, the order and the
// three fields. An empty list gives an empty string and one entry without any field gives "||",
// which keeps the two cases apart.
QString Describe(const QVector<PresetInfo>& presets)
{
    QStringList parts;
    for (const PresetInfo& p : presets)
        parts << p.project + '|' + p.thumbnail + '|' + p.group;
    return parts.join(", ");
}

// The table fixes how loose the reading is: element names do not matter, attribute names match in
// any case, and values keep theirs, so "Boxes" stays "Boxes". A parse error yields no entries at
// all, even where a complete start tag came first.
TEST(ReadPresetsTest, EveryChildOfTheDocumentElementIsAnEntry)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        const char* content;
        const char* expected;
    } cases[] = {
        {"shipped form",
         "<presets>\n  <preset project=\"a.cartana\" thumbnail=\"a.png\" group=\"boxes\"/>\n"
         "  <preset project=\"b.cartana\" thumbnail=\"b.png\" group=\"books\"/>\n</presets>",
         "a.cartana|a.png|boxes, b.cartana|b.png|books"},
        {"any names, capital attributes",
         "<list><item Project=\"p.cartana\" THUMBNAIL=\"p.png\" GrOuP=\"Boxes\"/></list>",
         "p.cartana|p.png|Boxes"},
        {"other attributes ignored, missing ones empty",
         "<presets><preset project=\"x.cartana\" colour=\"red\"/></presets>", "x.cartana||"},
        {"a comment is an empty entry", "<presets><!-- later --><preset group=\"discs\"/></presets>",
         "||, ||discs"},
        {"an element without attributes is an entry", "<presets><preset/></presets>", "||"},
        {"empty document element", "<presets/>", ""},
        {"not well-formed", "<presets><preset project=\"a.cartana\"></presets>", ""},
        {"not XML", "project=a.cartana", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = WriteFile(dir, "presets.xml", c.content);
        EXPECT_EQ(Describe(ReadPresets(path)), c.expected);
    }
    EXPECT_TRUE(ReadPresets(dir.filePath("missing.xml")).isEmpty());
}

TEST(PresetsOfGroupTest, TabsShowTheirGroupInFileOrderAndOtherTakesFlexibles)
{
    // The groups vary in case, yet "Boxes" and "FLEXIBLES" must still match their tabs. The
    // entries with an empty group and with "toys" fit no named tab but All, so Other does not
    // collect leftovers.
    const QVector<PresetInfo> presets = {
        {"bag.cartana", "", "flexibles"},   {"box.cartana", "", "Boxes"},  {"bottle.cartana", "", "other"},
        {"pouch.cartana", "", "FLEXIBLES"}, {"none.cartana", "", ""},      {"odd.cartana", "", "toys"},
        {"cd.cartana", "", "discs"},        {"book.cartana", "", "books"},
    };
    const struct
    {
        const char* tab;
        QStringList projects;
    } cases[] = {
        {"All",
         {"bag.cartana", "box.cartana", "bottle.cartana", "pouch.cartana", "none.cartana", "odd.cartana",
          "cd.cartana", "book.cartana"}},
        {"Boxes", {"box.cartana"}},
        {"Books", {"book.cartana"}},
        {"Discs", {"cd.cartana"}},
        {"Stationery", {}},
        {"Devices", {}},
        {"Other", {"bag.cartana", "bottle.cartana", "pouch.cartana"}},
        // Tab titles are matched exactly; an unknown one shows everything.
        {"other",
         {"bag.cartana", "box.cartana", "bottle.cartana", "pouch.cartana", "none.cartana", "odd.cartana",
          "cd.cartana", "book.cartana"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        QStringList shown;
        for (const PresetInfo& p : PresetsOfGroup(presets, PresetGroupKey(c.tab)))
            shown << p.project;
        EXPECT_EQ(shown, c.projects);
    }
}

struct GalleryFixture : ::testing::Test
{
    // Declared ahead of the wizard, which takes the address of its log; members are destroyed in
    // reverse order, so the log outlives the wizard. The plug-in context is also set before a test
    // body builds a panel.
    WizardContextScope scope;
    RecordingWizard wizard{&scope.log};
};

// Counts of the shipped list, by tab.
TEST_F(GalleryFixture, ShippedListFillsTheTabs)
{
    PresetsPanel panel(&wizard);
    EXPECT_EQ(panel.windowTitle(), "Sample Projects");
    EXPECT_EQ(panel.objectName(), "Panel");
    EXPECT_EQ(panel.minimumSize(), QSize(800, 540));
    // The tabs after All add up to it, 17 + 21 + 0 + 14 + 0 + 9 = 61, and an entry has one group,
    // so no shipped entry shows under All alone. A sample added to the list changes the count of
    // its own tab and that of All.
    const struct
    {
        const char* tab;
        int count;
        const char* first;
    } tabs[] = {{"All", 61, "binder_angled_1.cartana"},
                {"Boxes", 17, "box_1.cartana"},
                {"Books", 21, "book_1.cartana"},
                {"Discs", 0, nullptr},
                {"Stationery", 14, "binder_angled_1.cartana"},
                {"Devices", 0, nullptr},
                {"Other", 9, "bottle_1.cartana"}};
    ASSERT_EQ(panel.TabButtons().size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(tabs[i].tab);
        Button2* tab = panel.TabButtons()[i];
        EXPECT_EQ(tab->label->text(), tabs[i].tab);
        EXPECT_EQ(tab->objectName(), "btn2");
        tab->click();
        EXPECT_EQ(panel.ItemCount(panel.View(), 0), tabs[i].count);
        EXPECT_EQ(panel.View()->itemCount(0), tabs[i].count);
        // Discs and Devices are empty, and first() must not be called on an empty vector.
        if (tabs[i].first) {
            EXPECT_EQ(panel.Shown().first().project, tabs[i].first);
        }
        for (Button2* other : panel.TabButtons())
            EXPECT_EQ(other->isSelected(), other == tab);
    }
    // Every shipped entry names a project and a thumbnail that the resources hold.
    for (const PresetInfo& p : panel.Presets()) {
        SCOPED_TRACE(p.project.toStdString());
        EXPECT_TRUE(QFile::exists(":/wizard/presets/" + p.project));
        // A picture that fails to load gives a null image of size 0 x 0, so this check also
        // catches a missing thumbnail.
        EXPECT_EQ(QImage(":/wizard/presets/" + p.thumbnail).size(), QSize(400, 300));
    }
}

TEST_F(GalleryFixture, OpenFollowsTheSelectionAndEveryTabChangeDisablesIt)
{
    PresetsPanel panel(&wizard);
    EXPECT_TRUE(panel.TabButtons()[0]->isSelected());
    EXPECT_FALSE(panel.OpenButton()->isEnabled());
    EXPECT_EQ(panel.OpenButton()->objectName(), "btnOpen");
    panel.View()->setSelection({{0, 2}});
    EXPECT_TRUE(panel.OpenButton()->isEnabled());
    panel.View()->setSelection({});
    EXPECT_FALSE(panel.OpenButton()->isEnabled());
    // Selects again, so that the click has both a selection to drop and an enabled button to
    // disable.
    panel.View()->setSelection({{0, 2}});
    // The tab already shown, clicked again, reloads and disables Open.
    panel.TabButtons()[0]->click();
    EXPECT_FALSE(panel.OpenButton()->isEnabled());
    EXPECT_TRUE(panel.View()->selection().empty());
    EXPECT_TRUE(panel.TabButtons()[0]->isSelected());
}

TEST_F(GalleryFixture, OpeningClosesTheDialogThenOpensTheSampleAsACopy)
{
    PresetsPanel panel(&wizard);
    panel.TabButtons()[1]->click(); // Boxes
    // Items are counted from 0 within the tab shown, so item 3 of Boxes is box_4.
    panel.View()->setSelection({{0, 3}});
    panel.OpenButton()->click();
    EXPECT_EQ(scope.log.calls,
              QStringList({"Close", "OpenDocument \":/wizard/presets/box_4.cartana\" true"}));

    scope.log.calls.clear();
    // With several tiles selected, the first one is opened and the rest are passed over: items 0
    // and 5 give box_1 alone.
    panel.View()->setSelection({{0, 0}, {0, 5}});
    panel.ItemsActivated(panel.View());
    EXPECT_EQ(scope.log.calls,
              QStringList({"Close", "OpenDocument \":/wizard/presets/box_1.cartana\" true"}));

    scope.log.calls.clear();
    // With nothing selected, activation has no item to open, and click() on a disabled button
    // emits no signal, so the log stays empty.
    panel.View()->setSelection({});
    panel.ItemsActivated(panel.View());
    panel.findChild<QPushButton*>("btnOpen")->click();
    EXPECT_TRUE(scope.log.calls.isEmpty());
}

TEST_F(GalleryFixture, BackReturnsThroughTheWizard)
{
    PresetsPanel panel(&wizard);
    // A Button2 keeps its caption in its label and leaves its own text empty, so a search by text
    // passes over the tabs. The single log entry shows that one button matched.
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (button->text() == "Back")
            button->click();
    EXPECT_EQ(scope.log.calls, QStringList({"Back"}));
}

TEST_F(GalleryFixture, ThumbnailsAreShrunkOnceAndSharedByName)
{
    QTemporaryDir dir;
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(QColor(10, 120, 200));
    wide.save(dir.filePath("wide.png"));
    QImage tall(100, 400, QImage::Format_RGB32);
    tall.fill(Qt::red);
    tall.save(dir.filePath("tall.png"));
    WriteFile(dir, "presets.xml",
              "<presets><preset project=\"a.cartana\" thumbnail=\"wide.png\"/>"
              "<preset project=\"b.cartana\" thumbnail=\"wide.png\"/>"
              "<preset project=\"c.cartana\" thumbnail=\"tall.png\"/>"
              "<preset project=\"d.cartana\" thumbnail=\"missing.png\"/></presets>");
    PresetsPanel panel(&wizard, dir.path() + "/");
    ASSERT_EQ(panel.ItemCount(panel.View(), 0), 4);
    // The view has asked for the tiles it shows; ask for each once more as it would.
    const QSize expected[] = {{168, 126}, {168, 126}, {31, 126}, {0, 0}};
    // Takes the tiles that come back without a parent, so that they are destroyed with it; tiles
    // that have one are left to that owner.
    QWidget holder;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* tile = qobject_cast<Preset*>(panel.ItemAt(panel.View(), {0, i}));
        ASSERT_NE(tile, nullptr);
        // The pictures are fitted to a height of 126 with their proportions kept: 126 x 400 / 300
        // = 168, and 126 x 100 / 400 = 31.5, cut to 31. The missing one stays 0 x 0.
        EXPECT_EQ(tile->thumbnailImage.size(), expected[i]);
        EXPECT_EQ(tile->margin, 8);
        if (!tile->parent())
            tile->setParent(&holder);
    }
    EXPECT_EQ(panel.Thumbnails().size(), 3);
    // value() also returns a null image for an unknown key, so contains() is needed to show that
    // the failed load is remembered.
    EXPECT_TRUE(panel.Thumbnails().value("missing.png").isNull());
    EXPECT_TRUE(panel.Thumbnails().contains("missing.png"));
    // Shrinking keeps the colour of a flat picture.
    EXPECT_EQ(panel.Thumbnails().value("wide.png").pixelColor(80, 60), QColor(10, 120, 200));
}

TEST(PresetTileTest, DrawsTheThumbnailAtHalfTheMarginOverItsFill)
{
    Preset tile;
    tile.setProperty("backgroundDefault", QColor(0xc5, 0xc5, 0xc5));
    tile.setProperty("backgroundSelected", QColor(0xda, 0x43, 0x16));
    tile.setProperty("backgroundHover", QColor(0xdd, 0xdd, 0xdd));
    tile.margin = 8;
    // The thumbnail leaves 177 - 168 = 9 pixels of width and 134 - 126 = 8 of height. Half the
    // margin of 8 puts it at (4, 4), so it covers x 4 to 171 and y 4 to 129.
    tile.resize(177, 134);
    QImage thumbnail(168, 126, QImage::Format_RGB32);
    thumbnail.fill(Qt::blue);
    tile.thumbnailImage = thumbnail;

    // Magenta is none of the fills, so a pixel the tile fails to paint shows up. The empty render
    // flags leave out the window background and child widgets, so what remains is the tile's own
    // painting.
    auto render = [&tile] {
        QImage image(tile.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        tile.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    QImage image = render();
    EXPECT_EQ(tile.ThumbnailPosition(), QPoint(4, 4));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(171, 129), QColor(Qt::blue));
    // 5 pixels of fill at the right, 4 at the bottom, 4 at the top and left.
    EXPECT_EQ(image.pixelColor(172, 60), QColor(0xc5, 0xc5, 0xc5));
    EXPECT_EQ(image.pixelColor(176, 60), QColor(0xc5, 0xc5, 0xc5));
    EXPECT_EQ(image.pixelColor(60, 130), QColor(0xc5, 0xc5, 0xc5));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0xc5, 0xc5, 0xc5));

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&tile, &enter);
    // Pixel (1, 1) lies in the 4 pixel border, so it shows the fill and not the thumbnail.
    EXPECT_EQ(render().pixelColor(1, 1), QColor(0xdd, 0xdd, 0xdd));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&tile, &leave);
    EXPECT_EQ(render().pixelColor(1, 1), QColor(0xc5, 0xc5, 0xc5));

    // A selected tile keeps its selected fill under the pointer, and gets its own fill back
    // once deselected after the pointer left.
    tile.setSelected(true);
    QCoreApplication::sendEvent(&tile, &enter);
    EXPECT_EQ(render().pixelColor(1, 1), QColor(0xda, 0x43, 0x16));
    QCoreApplication::sendEvent(&tile, &leave);
    tile.setSelected(false);
    EXPECT_EQ(render().pixelColor(1, 1), QColor(0xc5, 0xc5, 0xc5));
    // After all the changes of state the property must hold the original colour; a hover colour
    // left in it would become the tile's normal fill.
    EXPECT_EQ(tile.property("backgroundDefault").value<QColor>(), QColor(0xc5, 0xc5, 0xc5));
}

} // namespace
