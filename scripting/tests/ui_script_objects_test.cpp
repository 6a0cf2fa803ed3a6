// app, ui and scene.snapshots: the format lists, messages, menu items run as script functions,
// screenshots, save dialogs and the snapshot list by position.
#include "script_fixture.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

// These tests evaluate script text with Value and Error, compare the text that comes back, and
// then look at the window, the logger or the snapshot manager to see what the call did on the host
// side. Script globals outlive one evaluation, so a later line can use a variable such as runs or
// d set by an earlier one. The window starts without a picture, and tests that need one call
// GiveScreenshot at the point where it should appear. Tables of Case rows are used where many
// calls must be refused with an exact message.
struct Case
{
    const char* script;
    const char* expected;
};

class UiScriptObjects : public ScriptTest
{
protected:
    // A 3x2 screenshot of pure red for the window to hand out.
    void GiveScreenshot()
    {
        QByteArray pixels;
        // Six pixels of four bytes fill the 3x2 picture. The explicit length is needed because the
        // literal starts with a zero byte, where a plain C string would end.
        for (int i = 0; i < 6; ++i)
            pixels.append("\x00\x00\xff\xff", 4); // BGRA
        Window()->screenshot = host.Context()->ImageManager()->CreateImage(
            QSize(3, 2), reinterpret_cast<const uchar*>(pixels.constData()), IMAGE_FORMAT_OPAQUE, 72, 72);
    }

    ISnapshotManager* Snapshots() const { return Scene()->GetSnapshotManager(); }
};

TEST_F(UiScriptObjects, TheApplicationListsItsFormats)
{
    // The new exporter is expected at the end of the list, so the script finds it with f.length -
    // 1 however many formats come before it.
    host.Context()->Serializers()->RegisterExporter("exporter.none", {"Test Model", "model/test", "tmod"});
    EXPECT_EQ(Value("String(app)"), "Application");
    EXPECT_EQ(Value("var f = app.exportFormats; var t = f[f.length - 1]; f[0].length + ' ' + t.type + ' ' + "
                    "t.mime + ' ' + t.ext"),
              "3 Test Model model/test tmod");
    EXPECT_EQ(Value("var i = app.imageSavingFormats[0]; i.type + ' ' + i.mime + ' ' + i.ext"),
              "PNG Image image/png png");
    // Arrays compare by identity in script, so each read hands out a fresh array, while the next
    // check shows that two reads still agree in length.
    EXPECT_EQ(Value("app.imageSavingFormats === app.imageSavingFormats"), "false");
    EXPECT_EQ(Value("app.exportFormats.length == app.exportFormats.length"), "true");
    EXPECT_EQ(Error("app.exportFormats = []"), "Can't assign exportFormats, it is read-only");
    EXPECT_EQ(Error("app.imageSavingFormats = []"), "Can't assign imageSavingFormats, it is read-only");
}

TEST_F(UiScriptObjects, AlertShowsAMessage)
{
    EXPECT_EQ(Value("String(ui)"), "User Interface Manager");
    // The trailing 1 gives the script its own result, so the check does not depend on what alert
    // returns.
    EXPECT_EQ(Value("ui.alert('Done'); 1"), "1");
    EXPECT_EQ(Window()->messages, QStringList{"Done"});
}

TEST_F(UiScriptObjects, MenuItemsAreCheckedBeforeAnythingIsAdded)
{
    // A null function is accepted only with '-' as the last path component. A string or a number
    // is refused by type, while null on '/Scripts/Run' gets the separator message.
    const Case cases[] = {
        {"ui.addMenuItem('Scripts/Run', 1, function() {})",
         "the first parameter is not a good menu item path"},
        {"ui.addMenuItem('', 1, function() {})", "the first parameter is not a good menu item path"},
        {"ui.addMenuItem('/Scripts/Run', -1, function() {})",
         "The 'priority' property should be in range [0:2147483647]"},
        {"ui.addMenuItem('/Scripts/Run', 'first', function() {})",
         "The 'priority' property expected to be an int number"},
        {"ui.addMenuItem('/Scripts/Run', 1, 'run()')",
         "the third param of addMenuItem() is expected to be a function, or null, if separator"},
        {"ui.addMenuItem('/Scripts/Run', 1, 5)",
         "the third param of addMenuItem() is expected to be a function, or null, if separator"},
        {"ui.addMenuItem('/Scripts/Run', 1, null)",
         "to add a separator, the last path component should be '-' and the function should be null"},
        // The priority is checked before the path.
        {"ui.addMenuItem('bad', -1, null)", "The 'priority' property should be in range [0:2147483647]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
    }
    // An item added before all its arguments were checked would show up here.
    EXPECT_TRUE(Window()->actions.empty());
}

TEST_F(UiScriptObjects, MenuItemsRunTheirFunctionEachTime)
{
    ASSERT_EQ(Value("var runs = 0; ui.addMenuItem('/Scripts/Tools/Count', 7, function() { runs++; });"
                    "ui.addMenuItem('/Scripts/Tools/-', 8, null);"
                    "ui.addMenuItem('/Scripts/Broken', 9, function() {\n var x = 1;\n throw new Error('bad "
                    "handler'); });"
                    "'added'"),
              "added");
    const auto tools = Window()->ActionsAt("/Scripts/Tools");
    // The size is asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].text, "Count");
    EXPECT_EQ(tools[0].priority, 7);
    EXPECT_TRUE(tools[1].action->isSeparator());
    EXPECT_EQ(tools[1].priority, 8);
    tools[0].action->trigger();
    tools[0].action->trigger();
    // The handler changes the same global that this separate evaluation reads, once for each
    // trigger.
    EXPECT_EQ(Value("runs"), "2");

    const auto scripts = Window()->ActionsAt("/Scripts");
    // Only 'Broken' sits directly under /Scripts; the entries of the Tools submenu are not
    // counted.
    ASSERT_EQ(scripts.size(), 1u);
    // Clearing the log first leaves only what the two triggers write.
    document->logger.Clear();
    scripts[0].action->trigger();
    scripts[0].action->trigger();
    // Each failure is logged with the item and the line; the item stays.
    const QString line = "Exception at menu item handler 'Broken', line 3: Error: bad handler\n";
    EXPECT_EQ(document->logger.Errors(), (QStringList{line, line}));
}

TEST_F(UiScriptObjects, ScreenshotsAreWrittenInTheFormatOfTheSuffix)
{
    QTemporaryDir folder;
    // The upper-case suffix shows that the format lookup ignores case.
    const QString picture = folder.filePath("shot.PNG");
    // The window has no picture yet, so the call must fail and leave no file behind.
    EXPECT_EQ(Error("ui.screenshot('" + picture + "')"), "Error taking screenshot");
    EXPECT_FALSE(QFileInfo::exists(picture));
    GiveScreenshot();
    EXPECT_EQ(Error("ui.screenshot('" + picture + "')"), "<no error>");
    const QImage written(picture);
    // A file that cannot be decoded gives a null image, which stops the test here before a pixel
    // is read.
    ASSERT_EQ(written.size(), QSize(3, 2));
    EXPECT_EQ(written.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(Error("ui.screenshot('" + folder.filePath("shot") + "')"),
              "Can't find saving plugin for format ''");
    EXPECT_EQ(Error("ui.screenshot('" + folder.filePath("shot.xyz") + "')"),
              "Can't find saving plugin for format 'xyz'");
}

TEST_F(UiScriptObjects, SaveDialogsOfTheThreeKinds)
{
    Window()->savePath = "/chosen/file.png";
    EXPECT_EQ(Value("var d = ui.createSaveDialog('Image'); String(d)"), "Saving Dialog");
    EXPECT_EQ(Value("ui.createSaveDialog('Project'); ui.createSaveDialog('Export'); 'made'"), "made");
    // The window records the kinds in call order: Image is 2, Project 0 and Export 3.
    EXPECT_EQ(Window()->saveDialogKinds, (std::vector<int>{2, 0, 3}));
    // Kind names are case-sensitive, and the refused call opens no dialog, so the count stays at
    // 3.
    EXPECT_EQ(Error("ui.createSaveDialog('image')"), "createSaveDialog: unknown type image");
    EXPECT_EQ(Window()->saveDialogKinds.size(), 3u);

    EXPECT_EQ(Value("var d = ui.createSaveDialog('Image'); d.addType('PNG picture', 'png'); d.show('file', "
                    "'png', 'Save shot')"),
              "/chosen/file.png");
    ASSERT_NE(Window()->lastDialog, nullptr);
    EXPECT_EQ(Window()->lastDialog->types, QStringList{"PNG picture|png"});
    EXPECT_EQ(Window()->lastDialog->shownTitle, "Save shot");
    // d is still the dialog from the evaluation above. Both refusals must leave its single type in
    // place.
    EXPECT_EQ(Error("d.addType('', 'png')"), "addType: type name parameter is empty");
    EXPECT_EQ(Error("d.addType('JPEG', '')"), "addType: extension parameter is empty");
    EXPECT_EQ(Window()->lastDialog->types.size(), 1);
}

TEST_F(UiScriptObjects, SnapshotsByPosition)
{
    EXPECT_EQ(Value("String(scene.snapshots)"), "Snapshots");
    // The list is empty, so even position 0 is refused.
    EXPECT_EQ(Error("scene.snapshots.rename(0, 'x')"), "rename() error: index 0 is out of range");
    EXPECT_EQ(Value("var s = scene.snapshots; s.take('one'); s.take('two'); s.take('three'); s.all.join()"),
              "one,two,three");
    // Without a window the thumbnail is one black pixel.
    const QImage placeholder = Snapshots()->GetSnapshots()[0]->GetThumbnail().toImage();
    EXPECT_EQ(placeholder.size(), QSize(1, 1));
    EXPECT_EQ(placeholder.pixelColor(0, 0), QColor(Qt::black));

    // A position is checked twice: -1 fails the general range check on 'pos', while 3 and 5 pass
    // it and then fail against the three snapshots present.
    const Case cases[] = {
        {"scene.snapshots.del(3)", "del() error: index 3 is out of range"},
        {"scene.snapshots.activate(5)", "activate() error: index 5 is out of range"},
        {"scene.snapshots.rename(3, 'x')", "rename() error: index 3 is out of range"},
        {"scene.snapshots.del(-1)", "The 'pos' property should be in range [0:2147483647]"},
        {"scene.snapshots.all = []", "'all' property is read-only"},
        {"scene.snapshots.take('cam', scene.camera)",
         "ui: invalid parameter 'Camera', User Interface Object expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Error(c.script), c.expected);
    }
    // No refused call may change the list, including the take that was given a camera instead of
    // ui.
    EXPECT_EQ(Value("scene.snapshots.all.join()"), "one,two,three");
    EXPECT_EQ(
        Value("scene.snapshots.rename(1, 'second'); scene.snapshots.del(2); scene.snapshots.all.join()"),
        "one,second");

    // A snapshot remembers the camera; activating it brings the view back.
    EXPECT_EQ(Value("scene.camera.distance = 123; scene.snapshots.take('far'); scene.camera.distance = 50;"
                    "scene.snapshots.activate(2); scene.camera.distance"),
              "123");

    // The list now holds one, second and far, so the next snapshot lands at position 3. Passing ui
    // makes its thumbnail come from the window's picture, 3x2 instead of 1x1.
    GiveScreenshot();
    EXPECT_EQ(Value("scene.snapshots.take('shot', ui); scene.snapshots.all.length"), "4");
    EXPECT_EQ(Snapshots()->GetSnapshots()[3]->GetThumbnail().toImage().size(), QSize(3, 2));
}

} // namespace
