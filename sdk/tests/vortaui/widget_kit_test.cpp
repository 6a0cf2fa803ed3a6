/*
 * Tests the smaller widgets one at a time, without a property list or document around them. The
 * first tests cover class names and style sheets, followed by the check box, combo box and
 * separator, and the last ones measure ImageViewer by its geometry and its painted pixels. Most
 * run the same steps over a table of cases, building a new widget for each row so that no state
 * carries over.
 */
#include <vortaui/CollectionView.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// CollectionView is built with a delegate. This one reports no items, so there is no index for
// which ItemAt would have to supply a tile.
class NoTiles : public ICollectionViewDelegate
{
public:
    qint64 ItemCount(CollectionView*, qint64) override { return 0; }
    CollectionViewItem* ItemAt(CollectionView*, const CollectionViewIndex&) override { return nullptr; }
};

// Style sheet type selectors go by the meta-object's class name. A class that lost its Q_OBJECT
// macro would report the name of its base class, and rules written for it would stop matching.
TEST(WidgetKit, MetaObjectClassNamesAreTheStyleSheetNames)
{
    NoTiles delegate;
    const struct
    {
        std::unique_ptr<QWidget> widget;
        const char* name;
    } cases[] = {
        {std::make_unique<Label>(), "Label"},
        {std::make_unique<Button>(QStringLiteral("B")), "Button"},
        {std::make_unique<CheckBox>(QStringLiteral("C"), 0), "CheckBox"},
        {std::make_unique<ComboBox>(QStringLiteral("K"), false), "ComboBox"},
        {std::make_unique<InputLineSlider>(QString(), 193, 0), "InputLineSlider"},
        {std::make_unique<SeparatorLine>(), "SeparatorLine"},
        {std::make_unique<ImageViewer>(), "ImageViewer"},
        {std::make_unique<ThumbnailsList>(), "ThumbnailsList"},
        {std::make_unique<CollectionViewItem>(), "CollectionViewItem"},
        {std::make_unique<CollectionView>(&delegate, QSize(10, 10), 0, 0, 0, 1, false), "CollectionView"},
        {std::make_unique<PropertyListWidget>(nullptr, nullptr), "PropertyListWidget"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.widget->metaObject()->className(), c.name);
    }
}

TEST(WidgetKit, StyleSheetRulesSelectTheKitClasses)
{
    QWidget parent;
    // A qproperty rule sets a Qt property when the widget is polished, which makes the match
    // readable as a plain number.
    parent.setStyleSheet(QStringLiteral("Label { qproperty-indent: 7; }"));
    auto* kit = new Label(QStringLiteral("kit"), &parent);
    auto* plain = new QLabel(QStringLiteral("plain"), &parent);
    // Polishing normally happens when a widget is first shown; these are never shown, so it is
    // forced.
    kit->ensurePolished();
    plain->ensurePolished();
    EXPECT_EQ(kit->indent(), 7);
    EXPECT_EQ(plain->indent(), -1);
}

// Only order 2 puts the box after the text, by turning the layout direction round. Other values,
// even an unlisted 5, keep the box in front.
TEST(WidgetKit, CheckBoxOrderPlacesTheBox)
{
    const struct
    {
        int order;
        Qt::LayoutDirection direction;
    } cases[] = {{0, Qt::LeftToRight}, {2, Qt::RightToLeft}, {1, Qt::LeftToRight}, {5, Qt::LeftToRight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        CheckBox box(QStringLiteral("Speed up"), c.order);
        EXPECT_EQ(box.layoutDirection(), c.direction);
        QSignalSpy toggled(&box, &QCheckBox::toggled);
        box.click();
        EXPECT_EQ(toggled.count(), 1);
    }
}

TEST(WidgetKit, ComboBoxLabelBesideOrAbove)
{
    for (bool above : {false, true}) {
        SCOPED_TRACE(above);
        ComboBox box(QStringLiteral("Material:"), above);
        box.resize(300, 120);
        // Showing the box runs its layout; before that the label and combo box have no meaningful
        // geometry to compare.
        box.show();
        ASSERT_NE(box.findChild<QComboBox*>(QStringLiteral("combo")), nullptr);
        const QRect label = box.label()->geometry();
        const QRect combo = box.comboBox()->geometry();
        if (above) {
            // QRect::bottom() is the last row inside the rectangle. A label 20 high at the top
            // ends at 19, and a combo box directly below starts at 20.
            EXPECT_LE(label.bottom(), combo.top());
        } else {
            EXPECT_LE(label.right(), combo.left());
        }
    }
}

TEST(WidgetKit, ComboBoxValues)
{
    ComboBox box(QStringLiteral("Material:"), false);
    box.setValues({QStringLiteral("Cover"), QStringLiteral("Pages")});
    // Spies on the inner QComboBox, with the signature written out to choose the overload that
    // carries the text.
    QSignalSpy textSpy(box.comboBox(), SIGNAL(currentIndexChanged(const QString&)));
    box.setCurrentValue(QStringLiteral("Pages"));
    EXPECT_EQ(box.currentValue(), QStringLiteral("Pages"));
    ASSERT_EQ(textSpy.count(), 1);
    EXPECT_EQ(textSpy.at(0).at(0).toString(), QStringLiteral("Pages"));

    // New values that still hold the current one keep it.
    box.setValues({QStringLiteral("Back"), QStringLiteral("Pages"), QStringLiteral("Cover")});
    EXPECT_EQ(box.currentValue(), QStringLiteral("Pages"));
    // The refill must not be announced as a change, since the user's choice is still "Pages".
    EXPECT_EQ(textSpy.count(), 1);

    // Unknown names: ignored by a fixed box, shown as typed by an editable one.
    box.setCurrentValue(QStringLiteral("Spine"));
    EXPECT_EQ(box.currentValue(), QStringLiteral("Pages"));
    box.setEditable(true);
    QSignalSpy editSpy(box.comboBox(), SIGNAL(editTextChanged(const QString&)));
    box.setCurrentValue(QStringLiteral("Spine"));
    EXPECT_EQ(box.currentValue(), QStringLiteral("Spine"));
    EXPECT_EQ(editSpy.count(), 1);
    // The unknown name is only text in the edit field and has not been added to the three entries.
    EXPECT_EQ(box.comboBox()->count(), 3);
}

TEST(WidgetKit, SeparatorLineIsAThinNamedLine)
{
    SeparatorLine line(nullptr, QStringLiteral("rule"));
    EXPECT_EQ(line.objectName(), QStringLiteral("rule"));
    EXPECT_EQ(line.frameShape(), QFrame::HLine);
    // A fixed height policy keeps a layout from stretching the line when there is space left over.
    EXPECT_EQ(line.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

// The viewer is 100 by 100. A 200 by 100 picture is halved to 100 by 50, and the 50 rows left over
// are split, giving a top of 25. For 50 by 400 the factor is a quarter: 12 wide after rounding, so
// the left edge is (100 - 12) / 2 = 44.
TEST(ImageViewer, PictureIsShrunkToFitAndCentred)
{
    const struct
    {
        QSize picture;
        QRect expected;
    } cases[] = {
        {QSize(200, 100), QRect(0, 25, 100, 50)}, // shrunk, aspect kept
        {QSize(40, 20), QRect(30, 40, 40, 20)},   // never enlarged
        {QSize(100, 100), QRect(0, 0, 100, 100)},
        {QSize(50, 400), QRect(44, 0, 12, 100)}, // 12.5 wide rounds down in Qt's scaling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        ImageViewer viewer;
        viewer.resize(100, 100);
        QImage picture(c.picture, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        viewer.setImage(picture);
        EXPECT_EQ(viewer.imageRect(), c.expected);
        // The hint remains the picture's full size, even when it is drawn smaller.
        EXPECT_EQ(viewer.sizeHint(), c.picture);
    }
}

TEST(ImageViewer, CheckerboardShowsUnderTransparentPixels)
{
    QImage clear(32, 32, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (bool checker : {false, true}) {
        SCOPED_TRACE(checker);
        ImageViewer viewer;
        viewer.resize(32, 32);
        viewer.setImage(clear);
        if (checker)
            viewer.addTransparent();
        // grab() paints the widget into a pixmap without showing it, so real pixels can be read.
        const QImage shot = viewer.grab().toImage();
        const QColor first = shot.pixelColor(2, 2);
        const QColor second = shot.pixelColor(10, 2);
        if (checker) {
            // 8-pixel squares, white first, then grey.
            EXPECT_EQ(first, QColor(255, 255, 255));
            // Column 10 lies in the second square of the first row, hence grey. The point (10, 10)
            // is one square further down as well, which brings the pattern back to white.
            EXPECT_EQ(second, QColor(204, 204, 204));
            EXPECT_EQ(shot.pixelColor(10, 10), QColor(255, 255, 255));
        } else {
            // Without the pattern both points show the same plain background, whose colour is left
            // open.
            EXPECT_EQ(first, second);
        }
    }
}

TEST(ImageViewer, KeepsItsOwnCopy)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ImageViewer viewer;
    viewer.setImage(picture);
    // Repainting the caller's image afterwards must not reach the viewer, which would show green
    // if it merely pointed to that image.
    picture.fill(Qt::green);
    EXPECT_EQ(viewer.image().pixelColor(0, 0), QColor(Qt::blue));
}

} // namespace
