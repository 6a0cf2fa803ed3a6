// What the tool dialogs show: every entry of their properties lists names a property the object
// reads and writes, with the titles and ranges of each tool, and the dialogs are fixed-size
// windows without a help button.
#include "easy_lighting.h"
#include "fit_to_view.h"
#include "stack_tool.h"
#include "step_and_repeat.h"
#include "test_shapes.h"
#include "tools_fixture.h"

#include <QMetaProperty>
#include <memory>

namespace {

// Gives each test a fresh windowed document whose scene holds one box, already selected, so that
// the tools have something to act on.
class ToolWindowsTest : public ToolsInTheHost
{
protected:
    // The scene pointer stays null until the base SetUp has opened a document, and the box is
    // created under an id of the test shapes. Both steps therefore come before AddMesh.
    void SetUp() override
    {
        RegisterTestShapes();
        ToolsInTheHost::SetUp();
        box = scene->GetRoot()->AddMesh("box", kBoxId);
        Select({box});
    }

    // "type:label:property" of every entry, with the slider ranges.
    static QStringList Describe(const QList<QVariantMap>& entries)
    {
        QStringList lines;
        for (const QVariantMap& entry : entries) {
            QString line = entry.value("type").toString();
            // The order of these keys fixes the order of the parts. A slider labelled Columns on
            // repeatX with the range 1 to 30 becomes "slider:Columns:repeatX:1..30".
            for (const char* key : {"label", "text", "title", "property"}) {
                if (entry.contains(key))
                    line += ':' + entry.value(key).toString();
            }
            if (entry.contains("min"))
                line += QStringLiteral(":%1..%2")
                            .arg(entry.value("min").toDouble())
                            .arg(entry.value("max").toDouble());
            lines.append(line);
        }
        return lines;
    }

    // Entries without a property name, such as titles and panels, bind nothing and are skipped.
    static void ExpectBoundProperties(QObject* object, const QList<QVariantMap>& entries)
    {
        for (const QVariantMap& entry : entries) {
            const QString name = entry.value("property").toString();
            if (name.isEmpty())
                continue;
            SCOPED_TRACE(name.toStdString());
            const int index = object->metaObject()->indexOfProperty(name.toUtf8().constData());
            // Fatal because the index is used on the next line. It leaves only this helper, so the
            // calling test goes on with its next dialog.
            ASSERT_GE(index, 0);
            EXPECT_TRUE(object->metaObject()->property(index).isWritable());
            EXPECT_TRUE(object->property(name.toUtf8().constData()).isValid());
        }
    }

    INode* box = nullptr;
};

TEST_F(ToolWindowsTest, EveryDialogListsPropertiesItCanWrite)
{
    struct Case
    {
        const char* tool;
        const char* title;
        QSize size;
        int lines;
    };
    const Case cases[] = {
        {"Easy Lighting...", "Easy Lighting", {600, 420}, 7},
        {"Fit To View...", "Fit To View", {400, 190}, 4},
        {"Step and Repeat...", "Step and Repeat", {600, 450}, 9},
        {"Stack...", "Stacks", {600, 550}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // The callback holds the checks and has to be in place before Execute opens the dialog. It
        // is set anew on each pass because it refers to the current case.
        window->execCallback = [&](QDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), c.title);
            EXPECT_EQ(dialog->size(), c.size);
            // Equal minimum and maximum sizes are what setFixedSize leaves behind, so these two
            // lines prove that the user can't resize the dialog.
            EXPECT_EQ(dialog->minimumSize(), c.size);
            EXPECT_EQ(dialog->maximumSize(), c.size);
            EXPECT_TRUE(dialog->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
            EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
            QPushButton* ok = dialog->findChild<QPushButton*>("ok");
            EXPECT_TRUE(ok && ok->text() == "OK" && ok->autoDefault());
            QPushButton* cancel = dialog->findChild<QPushButton*>("cancel");
            EXPECT_TRUE(cancel && cancel->text() == "Cancel");
            // A ToolWindow keeps its properties in a separate implementation object; any other
            // dialog is expected to provide the list itself.
            QObject* object = dialog;
            if (auto* tool = dynamic_cast<stagehand::ToolWindow*>(dialog))
                object = tool->Implementation();
            IUserInterfaceProperties* properties = dynamic_cast<IUserInterfaceProperties*>(object);
            EXPECT_TRUE(properties);
            if (properties) {
                const QList<QVariantMap> entries = properties->GetProperties();
                EXPECT_EQ(entries.size(), c.lines) << Describe(entries).join(" | ").toStdString();
                ExpectBoundProperties(object, entries);
            }
            // Cancel ends the dialog without marking the edits as accepted.
            return Press(dialog, "cancel");
        };
        ToolNamed(c.tool)->Execute(document);
    }
}

// Builds the implementation objects directly, without a dialog, and compares their lists as text.
// The nine lines of the grid are the nine entries the dialog test counts.
TEST_F(ToolWindowsTest, ListsNameTheToolsValuesAndRanges)
{
    stagehand::StepAndRepeatImpl grid(scene, true, box);
    EXPECT_EQ(Describe(grid.GetProperties()),
              QStringList({"title:Step and Repeat", "panel:Repeats", "slider:Columns:repeatX:1..30",
                           "slider:Rows:repeatY:1..30", "slider:Layers:repeatZ:1..30", "panel:Steps",
                           "slider:Right:stepX:-100..100", "slider:Back:stepY:-100..100",
                           "slider:Up:stepZ:-100..100"}));
    stagehand::EasyLightingImplementation lighting(scene, true);
    const QStringList light = Describe(lighting.GetProperties());
    // Fatal, since the lines below index into the list.
    ASSERT_EQ(light.size(), 7);
    EXPECT_EQ(light[2], "slider:Horizontal angle:angleH:-180..180");
    EXPECT_EQ(light[3], "slider:Vertical angle:angleV:1..89");
}

} // namespace
