// The Curve Editor dialog: its buttons and panels, presets and SVG files through the documents
// manager, OK and Cancel, the keys it swallows and the material box.
#include "editor/editor_dlg.h"
#include "editor_test_support.h"
#include "svg/svg_profile_import.h"

#include <vortatest/test_host.h>

#include <vorta/Functions.h>

#include <vortaui/Widgets.h>

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Receives what Help opens instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it has to stay a slot
    // called "open" that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

class CurveEditor : public ::testing::Test
{
protected:
    // QSignalSpy can store the argument of fireGetCurve, and value() can read it back, only when
    // the vector's type is known to Qt's meta-type system.
    static void SetUpTestSuite() { qRegisterMetaType<std::vector<sCurve>>(); }

    void SetUp() override
    {
        dialog = std::make_unique<EditorDlg>(ThreeSegments(), host.Context()->Documents(), nullptr);
        dialog->resize(1000, 800);
        // The dialog has to be shown before a test looks at its panels: isVisible() is false for
        // each child of a hidden window, so the checks for hidden panels would pass whatever the
        // dialog did.
        dialog->show();
        QApplication::processEvents();
        // A fatal failure here skips the test body, so no test writes into a folder that does not
        // exist.
        ASSERT_TRUE(folder.isValid());
    }

    // Looks the widget up by object name and type together. A miss is recorded with the name and
    // null is returned, since ASSERT macros cannot be used in a function that returns a value.
    template <typename T = QWidget> T* Find(const char* name) const
    {
        T* widget = dialog->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // Compares the whole text, dots included, so the file entries are "Open..." and "Save...". No
    // match is a test failure and returns null.
    QAction* Preset(const QString& text) const
    {
        for (QAction* action : dialog->presetsMenu()->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Wraps the dialog's own canvas, so what a test clicks there shows up in dialog->curves(), the
    // undo stack and the panels.
    Canvas Drive() const { return Canvas(dialog->canvas()); }
    // Found by type alone, without a name. With a second ComboBox in the dialog the result would
    // depend on the order of the children.
    QComboBox* MaterialBox() const { return dialog->findChild<ComboBox*>()->comboBox(); }
    QStringList Items(QComboBox* box) const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Returns the full path of the new file. The QFile closes as it goes out of scope, so the
    // bytes are on disk before the caller hands the path on.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the host whose
    // documents manager it was given is still alive. Keep dialog last.
    TestHost host;
    QTemporaryDir folder;
    std::unique_ptr<EditorDlg> dialog;
};

TEST_F(CurveEditor, BuiltWithItsToolsAndPanels)
{
    EXPECT_EQ(dialog->windowTitle(), "Curve Editor");
    EXPECT_EQ(dialog->minimumSize(), QSize(500, 350));
    EXPECT_FALSE(dialog->styleSheet().isEmpty());
    struct ButtonCase
    {
        const char* name;
        const char* tooltip;
        bool checkable;
        bool checked;
    };
    // Only the selection tool starts checked. The two zoom buttons are plain push buttons without
    // a tooltip.
    const ButtonCase buttons[] = {
        {"btnsel", "Selection tool", true, true},
        {"btnadd", "Add point tool", true, false},
        {"btndel", "Delete point tool", true, false},
        {"btnhard", "Make corner", true, false},
        {"btnsmooth", "Make smooth", true, false},
        {"btndson", "Make double-sided", true, false},
        {"btndsoff", "Make single-sided", true, false},
        {"btnplus", "", false, false},
        {"btnminus", "", false, false},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.name);
        Button* button = Find<Button>(c.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), c.tooltip);
        EXPECT_EQ(button->isCheckable(), c.checkable);
        EXPECT_EQ(button->isChecked(), c.checked);
    }
    EXPECT_EQ(Find<Button>("btnOk")->text(), "OK");
    EXPECT_EQ(Find<Button>("btnCancel")->text(), "Cancel");
    // In a QDialog, Return presses the default button, and an autoDefault button can become the
    // default by taking focus. OK must be neither, or Return in a field would accept the dialog.
    EXPECT_FALSE(Find<Button>("btnOk")->isDefault() || Find<Button>("btnOk")->autoDefault());
    EXPECT_EQ(Find<Button>("presets")->menu(), dialog->presetsMenu());
    // At start only the tools and the zoom show.
    for (const char* panel : {"sel", "coord", "material"})
        EXPECT_FALSE(Find<QFrame>(panel)->isVisible()) << panel;
    // The starting text has no decimal, unlike the text after a zoom step, such as "110.0%".
    QLineEdit* zoom = Find<QLineEdit>("zoom");
    EXPECT_EQ(zoom->text(), "100%");
    EXPECT_FALSE(zoom->isEnabled());
    // The material box offers the names the profile uses.
    EXPECT_EQ(Items(MaterialBox()), (QStringList{"Bottom", "Wall", "Shoulder"}));
    EXPECT_TRUE(MaterialBox()->isEditable());
}

TEST_F(CurveEditor, PresetMenu)
{
    QStringList texts;
    // Separators are written as "|", so the comparison covers the grouping of the entries as well
    // as their names and order.
    for (QAction* action : dialog->presetsMenu()->actions())
        texts << (action->isSeparator() ? QString("|") : action->text());
    EXPECT_EQ(texts, (QStringList{"Minimal", "Cylinder", "Sphere", "|", "Beer closed", "Beer opened", "Can 1",
                                  "Can 2", "Goblet", "Red wine closed", "Red wine opened",
                                  "Sparkling wine closed", "Sparkling wine opened", "Vase",
                                  "White wine closed", "White wine opened", "|", "Open...", "Save..."}));
    // The action carries the resource path of its sample in its object name.
    EXPECT_EQ(Preset("Vase")->objectName(), ":/lathe/samples/Vase.svg");
}

TEST_F(CurveEditor, APresetReplacesTheProfileAsOneStep)
{
    Preset("Cylinder")->trigger();
    const std::vector<sCurve> loaded = dialog->curves();
    // The menu text is not always the file name: "Cylinder" loads _Cylinder.svg. The expected
    // curves come from reading the same resource directly, without the dialog.
    const std::vector<sCurve> expected = ReadCurvesSvg(ReadAllFile(":/lathe/samples/_Cylinder.svg"));
    ExpectCurvesNear(loaded, expected);
    EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), 1);
    // The preset's segments share one material name, and the box lists it once. The names of the
    // replaced profile are gone.
    EXPECT_EQ(Items(MaterialBox()), QStringList{"Default"});
    EXPECT_TRUE(host.Windows().messages.isEmpty());
    EXPECT_TRUE(dialog->canvas()->grid()->hasFocus());
    dialog->canvas()->grid()->undoStack().undo();
    ExpectCurvesNear(dialog->curves(), ThreeSegments());
}

TEST_F(CurveEditor, FilesThatCannotBeLoadedAreReported)
{
    struct Case
    {
        const char* file;
        QByteArray bytes;
        const char* message;
    };
    // Three ways to fail: XML cut off in the middle, a valid file without a path, and two paths
    // with no common end, one running from 0,0 to 0,10 and the other from 50,50 to 60,60.
    const Case cases[] = {
        {"broken.svg", "<svg", "Cartana cannot load 'broken.svg'.\n\nError loading XML:\n"},
        {"empty.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         "Cartana cannot load 'empty.svg'.\n\nCan't find a one and only curve in the file."},
        {"apart.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0,0L0,10\"/><path d=\"M50,50L60,60\"/></svg>",
         "Cartana cannot load 'apart.svg'.\n\nThe file contains several independent curves that can't be "
         "joined "
         "into a single one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, so that exactly one message can be expected every time.
        host.Windows().messages.clear();
        host.Windows().openPath = Write(c.file, c.bytes);
        Preset("Open...")->trigger();
        ASSERT_EQ(host.Windows().messages.size(), 1);
        // Only the start is compared, because the XML error goes on with the parser's own text
        // after the line break.
        EXPECT_TRUE(host.Windows().messages[0].startsWith(c.message))
            << host.Windows().messages[0].toStdString();
        ExpectCurvesNear(dialog->curves(), ThreeSegments());
        // A failed load must leave no undo step, as well as leaving the profile alone.
        EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), 0);
    }
    // Cancelling the file dialog does nothing.
    host.Windows().messages.clear();
    // An empty path stands for a file dialog closed without a choice.
    host.Windows().openPath.clear();
    Preset("Open...")->trigger();
    EXPECT_TRUE(host.Windows().messages.isEmpty());
}

TEST_F(CurveEditor, SavesAndOpensSvgFiles)
{
    host.Windows().savePath = folder.filePath("profile.svg");
    Preset("Save...")->trigger();
    EXPECT_TRUE(host.Windows().messages.isEmpty());
    ASSERT_TRUE(QFile::exists(host.Windows().savePath));
    ExpectCurvesNear(ReadCurvesSvg(ReadAllFile(host.Windows().savePath)), ThreeSegments(), 2e-3f);

    // Loading another profile first makes the reopening visible; otherwise the final comparison
    // would hold even if Open did nothing. The sphere and the opened file make two undo steps, and
    // saving adds none.
    Preset("Sphere")->trigger();
    host.Windows().openPath = host.Windows().savePath;
    Preset("Open...")->trigger();
    EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), 2);
    ExpectCurvesNear(dialog->curves(), ThreeSegments(), 2e-3f);

    // A save that fails is reported.
    const QString blocker = Write("file", "not a folder");
    // The path uses a regular file as if it were a folder, so the SVG file cannot be created
    // there.
    host.Windows().savePath = blocker + "/inside.svg";
    Preset("Save...")->trigger();
    ASSERT_EQ(host.Windows().messages.size(), 1);
    EXPECT_TRUE(host.Windows().messages[0].startsWith("Error saving SVG file:\n"));
}

TEST_F(CurveEditor, OkHandsTheProfileBackOnce)
{
    QSignalSpy handed(dialog.get(), &EditorDlg::fireGetCurve);
    Find<Button>("btnOk")->click();
    ASSERT_EQ(handed.count(), 1);
    // First emission, first argument.
    ExpectCurvesNear(handed[0][0].value<std::vector<sCurve>>(), ThreeSegments());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CurveEditor, CancelHandsNothingBack)
{
    QSignalSpy handed(dialog.get(), &EditorDlg::fireGetCurve);
    Find<Button>("btnCancel")->click();
    EXPECT_EQ(handed.count(), 0);
    // Rejected is also the result of a dialog that has not been closed yet, so it is the
    // visibility check below that shows the click closed it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CurveEditor, EscapeAndReturnNeitherCloseNorAccept)
{
    QSignalSpy handed(dialog.get(), &EditorDlg::fireGetCurve);
    // A plain QDialog closes on Escape, and on Return or Enter it presses its default button. The
    // keys go to the dialog itself here, not to a field.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(dialog.get(), key);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    EXPECT_EQ(handed.count(), 0);
}

TEST_F(CurveEditor, PanelsFollowTheSelection)
{
    Canvas canvas = Drive();
    canvas.Click(canvas.View(canvas.PointAt({3, 6})->sceneCenter()));
    EXPECT_TRUE(Find<QFrame>("sel")->isVisible());
    EXPECT_TRUE(Find<QFrame>("coord")->isVisible());
    EXPECT_FALSE(Find<QFrame>("material")->isVisible());
    EXPECT_TRUE(Find<Button>("btnsmooth")->isChecked());
    // The fields are told apart only by the order findChildren returns them: x first, then y. They
    // show ten times the profile's units, so the point 3, 6 reads 30.00 and 60.00.
    const QList<QLineEdit*> fields = Find<QFrame>("coord")->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->text(), "30.00");
    EXPECT_EQ(fields[1]->text(), "60.00");

    // Halfway up the wall, which runs from y 0.5 to y 6: (0.5 + 6) / 2 = 3.25. The click lands on
    // the segment, away from its end points, so the material panel takes the place of the
    // coordinates.
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
    EXPECT_TRUE(Find<QFrame>("material")->isVisible());
    EXPECT_FALSE(Find<QFrame>("coord")->isVisible());
    EXPECT_EQ(MaterialBox()->currentText(), "Wall");
    EXPECT_TRUE(Find<Button>("btndson")->isChecked());

    // The tool buttons follow the mode.
    canvas.widget->onAddMode();
    EXPECT_TRUE(Find<Button>("btnadd")->isChecked());
    // The other direction: above, the mode set on the canvas checked the button; here the button
    // sets the mode.
    Find<Button>("btndel")->click();
    EXPECT_TRUE(canvas.control()->isDeleteMode());
    Find<Button>("btnsel")->click();
    EXPECT_FALSE(canvas.control()->isDeleteMode() || canvas.control()->isAddMode());
}

TEST_F(CurveEditor, CoordinateFieldsMoveThePoint)
{
    Canvas canvas = Drive();
    canvas.Click(canvas.View(canvas.PointAt({3, 6})->sceneCenter()));
    const QList<QLineEdit*> fields = Find<QFrame>("coord")->findChildren<QLineEdit*>();
    fields[0]->setFocus();
    fields[0]->setText("12.5");
    // Return in the field commits the value, and must not reach the dialog as an accept.
    QTest::keyClick(fields[0], Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), 1);
    // 12.5 in the field is 1.25 in the profile. The point is shared, as the end of the wall and
    // the start of the shoulder; its y stays at 6 because only the x field was edited.
    EXPECT_NEAR(dialog->curves()[1].p1.x, 1.25f, 1e-4);
    EXPECT_NEAR(dialog->curves()[2].p0.y, 6.0f, 1e-4);

    // Text that is no number moves nothing.
    fields[1]->setFocus();
    // Counted after the focus has moved, so that only the effect of the bad text and its Return is
    // measured.
    const int steps = dialog->canvas()->grid()->undoStack().count();
    fields[1]->setText("six");
    QTest::keyClick(fields[1], Qt::Key_Return);
    EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), steps);
    EXPECT_NEAR(dialog->curves()[2].p0.y, 6.0f, 1e-4);
}

TEST_F(CurveEditor, TypingAMaterialRenamesTheSegmentAtEveryKey)
{
    Canvas canvas = Drive();
    canvas.Click(canvas.View(canvas.Scene({3, 3.25f})));
    ASSERT_TRUE(Find<QFrame>("material")->isVisible());
    QLineEdit* text = MaterialBox()->lineEdit();
    ASSERT_TRUE(text);
    text->setFocus();
    // With everything selected, the first key replaces "Wall" instead of adding to it.
    text->selectAll();
    QTest::keyClicks(text, "Glass");
    EXPECT_EQ(dialog->curves()[1].name, "Glass");
    // One step for each of the five keys: G, Gl, Gla, Glas, Glass. The partial names must not stay
    // behind in the list.
    EXPECT_EQ(dialog->canvas()->grid()->undoStack().count(), 5);
    // The list holds exactly the names the profile uses.
    EXPECT_EQ(Items(MaterialBox()), (QStringList{"Bottom", "Glass", "Shoulder"}));
    EXPECT_EQ(MaterialBox()->currentText(), "Glass");
    // Choosing another name from the list renames it again.
    MaterialBox()->setCurrentIndex(0);
    // Entry 0 is "Bottom", so two segments now share that name. It is listed once, and "Glass"
    // disappears because no segment uses it any more.
    EXPECT_EQ(dialog->curves()[1].name, "Bottom");
    EXPECT_EQ(Items(MaterialBox()), (QStringList{"Bottom", "Shoulder"}));
}

TEST_F(CurveEditor, ZoomButtonsAndField)
{
    Find<Button>("btnplus")->click();
    EXPECT_EQ(Find<QLineEdit>("zoom")->text(), "110.0%");
    Find<Button>("btnminus")->click();
    // Each click multiplies or divides by 1.1: 100 to 110, back to 100, then 100 / 1.1 = 90.9.
    Find<Button>("btnminus")->click();
    EXPECT_EQ(Find<QLineEdit>("zoom")->text(), "90.9%");
}

TEST_F(CurveEditor, HelpOpensThePage)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    Find<Button>("btnHelp")->click();
    // The handler is global to the application and points at a local object, so it is removed
    // before the ASSERT below can leave the test early.
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(catcher.opened.size(), 1);
    // The handler is registered for https alone, so the help address has to use that scheme to
    // arrive here.
    EXPECT_EQ(catcher.opened[0], QUrl(EditorDlg::HelpAddress()));
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

#include "editor_dialog_test.moc"
