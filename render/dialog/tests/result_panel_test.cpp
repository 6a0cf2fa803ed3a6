// The result panel: its menu with and without a job manager, the log and share panels taking
// turns over the picture, saving through the host's savers with every failure shown, copying,
// and the references it holds on the picture.
#include "forwarding_context.h"
#include "panel_done.h"
#include "panel_holder.h"
#include "panel_share.h"
#include "rendersteps_fixture.h"

#include <vortaui/Widgets.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

namespace {

// The picture of the tests: 4 x 2 pixels of known colours.
QImage Picture()
{
    // In this format a pixel is a 32-bit 0xAARRGGBB value, so the colours below can be written and
    // later compared as they stand. All of them are opaque.
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                            0xFF000000u, 0xFF808080u, 0xFF123456u, 0xFFABCDEFu};
    // The table fills the picture row by row: entry 5 goes to x = 5 % 4 = 1, y = 5 / 4 = 1, and
    // the last entry, 0xFFABCDEF, to (3, 1).
    for (int i = 0; i < 8; ++i)
        image.setPixel(i % 4, i / 4, colours[i]);
    return image;
}

// An image that counts its references; converted copies delete themselves on their last
// release and are counted while alive.
class CountingImage : public IImage
{
public:
    // A new image starts with one reference, which belongs to whoever made it. With owned set it
    // lives on the heap and counts as a live copy until its last release; without it the object
    // belongs to its scope.
    explicit CountingImage(const QImage& image, bool owned = false)
        : image_(image.convertToFormat(QImage::Format_ARGB32)), owned_(owned)
    {
        if (owned_)
            ++liveCopies;
    }
    ~CountingImage() override
    {
        if (owned_)
            --liveCopies;
    }
    void AddRef() const override { ++refs; }
    // Only owned copies delete themselves at zero. The fixture's image is a plain member, so
    // deleting it here would destroy it a second time with the fixture.
    void Release() const override
    {
        if (--refs == 0 && owned_)
            delete this;
    }
    int GetWidth() const override { return image_.width(); }
    int GetHeight() const override { return image_.height(); }
    QSizeF GetSize() const override { return QSizeF(image_.size()); }
    bool IsFloat() const override { return false; }
    bool HasAlpha() const override { return false; }
    const uchar* GetBytes() const override { return image_.constBits(); }
    const float* GetFloats() const override { return nullptr; }
    // The caller receives a heap copy that already carries its one reference, so a single Release
    // frees it and lowers liveCopies. A forgotten Release leaves the counter raised.
    IImage* GetConverted(bool) const override { return new CountingImage(image_, true); }
    IImage* GetNormalMap(float) const override { return nullptr; }
    IImage* GetTransformed(int, const QRectF&) const override { return new CountingImage(image_, true); }
    IImage* Convert(int) const override { return new CountingImage(image_, true); }

    // Mutable because AddRef and Release are const in the interface yet have to change the count.
    mutable int refs = 1;
    // Shared by all images and not reset between tests, so a test compares it with the value it
    // read at its own start.
    static std::atomic<int> liveCopies;

private:
    QImage image_;
    bool owned_;
};
std::atomic<int> CountingImage::liveCopies{0};

// Takes the place of the window that shows the log and share panels. It adopts each panel as a
// child, which lets the tests find the content with findChild, and remembers it for later checks.
class Holder : public QWidget, public IPanelHolder
{
public:
    void InstallPanel(QWidget* panel) override
    {
        panel->setParent(this);
        panel->show();
        installed.append(panel);
    }
    // Guarded pointers turn null when a panel is deleted, so a test can ask whether the panel is
    // gone without touching freed memory. Entries stay in the list, with the first panel at index
    // 0.
    QList<QPointer<QWidget>> installed;
};

class ResultPanelTest : public RenderStepsTest
{
protected:
    // The panel is a child of the holder and is also owned by the returned pointer. This works as
    // long as the pointer goes first: a deleted child takes itself off its parent's list, while a
    // holder that went first would delete the panel too.
    std::unique_ptr<PanelDone> MakePanel(bool draft)
    {
        std::unique_ptr<PanelDone> panel(new PanelDone(ui, &image, &holder, &lines, draft));
        panel->setParent(&holder);
        holder.show();
        return panel;
    }
    // Separators are written as "-", so one list comparison checks the texts, their order and the
    // grouping.
    static QStringList MenuTexts(PanelDone* panel)
    {
        QStringList texts;
        for (QAction* action : panel->MoreMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // Gives nullptr for an unknown text, and the tests use the result directly, so the texts must
    // match the menu exactly.
    static QAction* MenuAction(PanelDone* panel, const QString& text)
    {
        for (QAction* action : panel->MoreMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // The list exists only while the log is open, so a null result serves as the check that it is
    // closed.
    QListWidget* OpenLog() const { return holder.findChild<QListWidget*>(QStringLiteral("log")); }

    // The panels keep pointers to these three members. The tests make their panels as locals,
    // which are gone before the fixture's members are destroyed.
    CountingImage image{Picture()};
    Holder holder;
    QStringList lines{"10:00: Render started", "10:01: Rendering done"};
};

class ResultPanelWithJobsTest : public ResultPanelTest
{
protected:
    // Replaces the inherited set-up instead of adding to it, because the job manager has to be
    // registered before the plug-ins start and the host is therefore started just once.
    void SetUp() override { StartHost(true); }
};

TEST_F(ResultPanelTest, TheMenuWithoutAJobManager)
{
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft);
        auto panel = MakePanel(draft);
        EXPECT_EQ(MenuTexts(panel.get()),
                  (QStringList{"Copy to Clipboard", "-", "Render at Production Quality"}));
        // The entry is there for both kinds of picture but can be used only on a draft; a
        // production picture has nothing better to ask for.
        EXPECT_EQ(MenuAction(panel.get(), "Render at Production Quality")->isEnabled(), draft);
        EXPECT_TRUE(MenuAction(panel.get(), "Copy to Clipboard")->isEnabled());
        EXPECT_EQ(panel->MoreButton()->menu(), panel->MoreMenu());
    }
}

TEST_F(ResultPanelWithJobsTest, TheMenuWithAJobManager)
{
    for (const bool draft : {true, false}) {
        SCOPED_TRACE(draft);
        auto panel = MakePanel(draft);
        EXPECT_EQ(MenuTexts(panel.get()),
                  (QStringList{"Copy to Clipboard", "-", "Render at Production Quality",
                               "Render Later at Production"}));
        EXPECT_EQ(MenuAction(panel.get(), "Render at Production Quality")->isEnabled(), draft);
        EXPECT_EQ(MenuAction(panel.get(), "Render Later at Production")->isEnabled(), draft);
    }
}

TEST_F(ResultPanelWithJobsTest, TheMenuAsksForProductionRenderings)
{
    auto panel = MakePanel(true);
    QSignalSpy repeat(panel.get(), &PanelDone::repeat);
    QSignalSpy later(panel.get(), &PanelDone::repeatLater);
    MenuAction(panel.get(), "Render at Production Quality")->trigger();
    MenuAction(panel.get(), "Render Later at Production")->trigger();
    ASSERT_EQ(repeat.count(), 1);
    // Both entries send false as the signal's argument, although the panel was made for a draft.
    EXPECT_EQ(repeat.at(0).at(0).toBool(), false);
    ASSERT_EQ(later.count(), 1);
    EXPECT_EQ(later.at(0).at(0).toBool(), false);
}

TEST_F(ResultPanelTest, ButtonsStartClosed)
{
    auto panel = MakePanel(false);
    EXPECT_EQ(panel->LogButton()->text(), "Log");
    // The closed Log button has no icon while the closed Share button has one. Log gets an icon
    // only while it reads "Close".
    EXPECT_TRUE(panel->LogButton()->icon().isNull());
    EXPECT_EQ(panel->ShareButton()->text(), "Share");
    EXPECT_FALSE(panel->ShareButton()->icon().isNull());
    EXPECT_TRUE(panel->LogButton()->isCheckable());
    EXPECT_TRUE(panel->ShareButton()->isCheckable());
    EXPECT_TRUE(panel->LogCallout()->isHidden());
    EXPECT_TRUE(panel->ShareCallout()->isHidden());
    EXPECT_EQ(panel->LogCallout()->objectName(), "callout1");
    EXPECT_EQ(panel->ShareCallout()->objectName(), "callout2");
    EXPECT_EQ(panel->SaveButton()->text(), "Save");
    EXPECT_TRUE(panel->SaveButton()->isDefault());
    for (const char* name : {"log", "save", "more", "share"})
        EXPECT_NE(panel->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ResultPanelTest, TheLogOpensAsASnapshotAndClosesAgain)
{
    auto panel = MakePanel(false);
    panel->LogButton()->click();
    QListWidget* log = OpenLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->count(), 2);
    EXPECT_EQ(log->item(0)->text(), "10:00: Render started");
    EXPECT_EQ(log->item(1)->text(), "10:01: Rendering done");
    EXPECT_EQ(log->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(panel->LogButton()->text(), "Close");
    EXPECT_FALSE(panel->LogButton()->icon().isNull());
    EXPECT_TRUE(panel->LogButton()->isChecked());
    EXPECT_FALSE(panel->LogCallout()->isHidden());
    ASSERT_EQ(holder.installed.size(), 1);
    EXPECT_EQ(holder.installed[0]->objectName(), "panelHolder");
    EXPECT_EQ(log->parent(), holder.installed[0]);

    // Lines logged later wait for the next opening.
    lines << QStringLiteral("10:02: Elapsed time: 0:02:00.000");
    // The list was filled when the log opened. The panel holds a pointer to the same lines, so a
    // view that followed them would already show 3.
    EXPECT_EQ(log->count(), 2);

    panel->LogButton()->click();
    // Deferred deletions are not run here, so the log and the frame around it must already be gone
    // when the click returns.
    EXPECT_EQ(OpenLog(), nullptr);
    EXPECT_TRUE(holder.installed[0].isNull());
    EXPECT_EQ(panel->LogButton()->text(), "Log");
    EXPECT_FALSE(panel->LogButton()->isChecked());
    EXPECT_TRUE(panel->LogCallout()->isHidden());
    // The open log may take the default role from Save, so closing has to give back both the
    // default and the autoDefault state.
    EXPECT_TRUE(panel->SaveButton()->isDefault());
    EXPECT_TRUE(panel->SaveButton()->autoDefault());

    panel->LogButton()->click();
    ASSERT_TRUE(OpenLog());
    // The new opening reads the lines again: the two from the start and the one added in between.
    EXPECT_EQ(OpenLog()->count(), 3);
}

TEST_F(ResultPanelTest, ShareReplacesAnOpenLog)
{
    auto panel = MakePanel(false);
    panel->LogButton()->click();
    ASSERT_TRUE(OpenLog());
    panel->ShareButton()->click();
    // Runs any deletion that was only scheduled, so that the search below does not find a panel
    // that is already on its way out.
    FlushDeletes();
    EXPECT_EQ(OpenLog(), nullptr);
    EXPECT_EQ(panel->LogButton()->text(), "Log");
    EXPECT_FALSE(panel->LogButton()->isChecked());
    EXPECT_TRUE(panel->LogCallout()->isHidden());
    EXPECT_NE(holder.findChild<PanelShare*>(), nullptr);
    EXPECT_EQ(panel->ShareButton()->text(), "Close");
    EXPECT_TRUE(panel->ShareButton()->isChecked());
    EXPECT_FALSE(panel->ShareCallout()->isHidden());

    // And the other way round.
    panel->LogButton()->click();
    FlushDeletes();
    EXPECT_EQ(holder.findChild<PanelShare*>(), nullptr);
    EXPECT_EQ(panel->ShareButton()->text(), "Share");
    EXPECT_FALSE(panel->ShareButton()->isChecked());
    EXPECT_TRUE(OpenLog());
    EXPECT_EQ(panel->LogButton()->text(), "Close");
    // Share closes its own panel again.
    panel->LogButton()->click();
    // The log is open at this point, so the first click closes it, the second opens the share
    // panel and the third closes that one.
    panel->ShareButton()->click();
    panel->ShareButton()->click();
    FlushDeletes();
    EXPECT_EQ(holder.findChild<PanelShare*>(), nullptr);
    EXPECT_TRUE(panel->ShareCallout()->isHidden());
    EXPECT_EQ(panel->OpenHolder(), nullptr);
}

TEST_F(ResultPanelTest, AContentThatGoesOnItsOwnResetsThePanel)
{
    auto panel = MakePanel(false);
    panel->ShareButton()->click();
    auto* share = holder.findChild<PanelShare*>();
    ASSERT_TRUE(share);
    // Only the content is deleted, not the frame that was installed in the holder. The panel has
    // to notice this, drop the frame as well and put its button back.
    delete share;
    FlushDeletes();
    EXPECT_EQ(panel->OpenHolder(), nullptr);
    EXPECT_TRUE(holder.installed[0].isNull());
    EXPECT_TRUE(panel->ShareCallout()->isHidden());
    EXPECT_EQ(panel->ShareButton()->text(), "Share");
    EXPECT_FALSE(panel->ShareButton()->isChecked());
    EXPECT_TRUE(panel->SaveButton()->isDefault());
    // Nothing is left open, so Log opens at once.
    panel->LogButton()->click();
    EXPECT_TRUE(OpenLog());
}

TEST_F(ResultPanelTest, TheResultHoldsOneReferenceToThePicture)
{
    const int copies = CountingImage::liveCopies;
    {
        auto panel = MakePanel(false);
        // One reference belongs to the fixture and one to the panel. The count falls back to 1
        // when the panel goes at the end of the block.
        EXPECT_EQ(image.refs, 2);
        MenuAction(panel.get(), "Copy to Clipboard")->trigger();
        // Whatever converted copies the clipboard action asked for have been released again by the
        // time it returns.
        EXPECT_EQ(CountingImage::liveCopies, copies);
    }
    EXPECT_EQ(image.refs, 1);
}

TEST_F(ResultPanelTest, CopyPutsThePictureOnTheClipboard)
{
    auto panel = MakePanel(false);
    QApplication::clipboard()->clear();
    MenuAction(panel.get(), "Copy to Clipboard")->trigger();
    const QImage copied = QApplication::clipboard()->pixmap(QClipboard::Clipboard).toImage();
    ASSERT_EQ(copied.size(), QSize(4, 2));
    const QImage expected = Picture();
    // pixel gives the colour as 0xAARRGGBB whatever the image's format is, so a pixmap that stores
    // its pixels differently still compares equal.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(copied.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// Adds a temporary folder that is removed with its files when the fixture goes, so saved pictures
// do not carry over from one test to the next.
class SaveTest : public ResultPanelTest
{
protected:
    void SetUp() override
    {
        ResultPanelTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    // Scripts the dialog's answer and then clicks Save. An empty path plays the part of a
    // cancelled dialog. Messages pile up over several calls unless the test clears them.
    void SaveAs(PanelDone* panel, const QString& path)
    {
        ui->savePath = path;
        panel->SaveButton()->click();
    }
    QTemporaryDir folder;
};

TEST_F(SaveTest, TheSuffixPicksTheFormatInAnyCase)
{
    auto panel = MakePanel(false);
    SaveAs(panel.get(), Path("front.PNG"));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("|").toStdString();
    // The braces make a list with the single element 2, not two elements: one dialog was asked
    // for, of kind 2.
    ASSERT_EQ(ui->saveDialogKinds, std::vector<int>{2});
    QFile file(Path("front.PNG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    const QImage back(Path("front.PNG"), "PNG");
    ASSERT_EQ(back.size(), QSize(4, 2));
    // The bottom right pixel holds the last colour of the table. PNG keeps colours exactly, so it
    // must come back unchanged.
    EXPECT_EQ(back.pixel(3, 1), 0xFFABCDEFu);

    SaveAs(panel.get(), Path("front.jpg"));
    EXPECT_TRUE(ui->messages.isEmpty());
    QFile jpeg(Path("front.jpg"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // For the JPEG only the leading bytes are compared, since its compression may change the
    // colours.
    EXPECT_TRUE(jpeg.read(3).startsWith("\xFF\xD8\xFF"));
}

TEST_F(SaveTest, UnknownSuffixesAndCancelling)
{
    // Only the part after the last dot counts: "front.png.txt" is looked up as 'txt' despite the
    // png before it, and a name without a dot gives an empty extension.
    struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"front", "Can't find an image saving plugin for extension ''"},
        {"front.gif", "Can't find an image saving plugin for extension 'gif'"},
        {"front.png.txt", "Can't find an image saving plugin for extension 'txt'"},
    };
    auto panel = MakePanel(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui->messages.clear();
        SaveAs(panel.get(), Path(c.file));
        EXPECT_EQ(ui->messages, QStringList{c.message});
        EXPECT_FALSE(QFile::exists(Path(c.file)));
    }
    ui->messages.clear();
    // Cancelling is not a failure, so it leaves neither a message nor a file.
    SaveAs(panel.get(), QString());
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// A save dialog that hands what it was shown to the test when it goes.
class KeptDialog : public ScriptedFileDialog
{
public:
    // The two targets are written in the destructor, so they have to outlive the dialog. Here they
    // are members of the user interface that creates it.
    KeptDialog(const QString& answer, QStringList* types, QString* title)
        : ScriptedFileDialog(answer), keptTypes_(types), keptTitle_(title)
    {
    }
    ~KeptDialog() override
    {
        *keptTypes_ = types;
        *keptTitle_ = shownTitle;
        ++deleted;
    }
    static int deleted;

private:
    QStringList* keptTypes_;
    QString* keptTitle_;
};
int KeptDialog::deleted = 0;

class DialogKeepingUi : public RecordingUserInterface
{
public:
    // Each call gives a new dialog that the caller has to delete. The kinds are recorded in the
    // same list the base class offers, so tests read them the same way.
    ISaveDialog* CreateSaveDialog(int kind, QWidget*) override
    {
        saveDialogKinds.push_back(kind);
        return new KeptDialog(savePath, &types, &title);
    }
    QStringList types;
    QString title;
};

TEST_F(SaveTest, TheDialogOffersTheHostsFormatsInOrderAndGoesAfterwards)
{
    DialogKeepingUi keeping;
    // Declared after the user interface it points to, so it is destroyed first.
    PanelDone panel(&keeping, &image, &holder, &lines, false);
    for (const QString& answer : {QString(), Path("x.png")}) {
        SCOPED_TRACE(answer.toStdString());
        KeptDialog::deleted = 0;
        keeping.savePath = answer;
        panel.SaveButton()->click();
        // Checked right after the click, without running deferred deletions: the dialog is gone
        // when saving returns, whether it was cancelled or answered.
        EXPECT_EQ(KeptDialog::deleted, 1);
        EXPECT_EQ(keeping.title, "Save Image");
        EXPECT_EQ(keeping.types,
                  (QStringList{"PNG Image|png", "JPEG Image|jpg", "TIFF Image|tif", "BMP Image|bmp"}));
    }
    EXPECT_EQ(keeping.saveDialogKinds, (std::vector<int>{2, 2}));
    EXPECT_TRUE(QFile::exists(Path("x.png")));
}

TEST_F(SaveTest, HostsWithoutWorkingSaversAreReported)
{
    // This manager starts without formats and gets its formats and failures from the test, while
    // the forwarding context puts it in the place of the host's own.
    ScriptedImageManager images(host->Context()->ImageManager());
    ForwardingContext context(host->Context(), &images);
    SetRenderStepsContext(&context);
    auto panel = MakePanel(false);

    // No formats at all: no dialog either.
    SaveAs(panel.get(), Path("a.png"));
    EXPECT_EQ(ui->messages, QStringList{"Can't save image: no saving plugins found"});
    // The missing formats are noticed before a dialog is created, so the user is not asked for a
    // name that could not be used.
    EXPECT_TRUE(ui->saveDialogKinds.empty());

    // Two formats for two ways to fail: for "tst" no saver can be created, and for "emp" a saver
    // exists but produces no data.
    images.formats = {{"image/x-test", "Test Image", "tst"}, {"image/x-empty", "Empty Image", "emp"}};
    images.empty = QStringList{"image/x-empty"};
    ui->messages.clear();
    // "TST" finds the format listed as "tst", and the message repeats the extension as it was
    // typed.
    SaveAs(panel.get(), Path("a.TST"));
    EXPECT_EQ(
        ui->messages,
        QStringList{
            "Can't create image saving plugin instance for mime type 'image/x-test' and extension 'TST'"});
    ui->messages.clear();
    SaveAs(panel.get(), Path("a.emp"));
    EXPECT_EQ(ui->messages, QStringList{"Can't encode the image as 'image/x-empty'"});
    // A picture that cannot be encoded must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(Path("a.emp")));
    EXPECT_EQ(images.created, (QStringList{"image/x-test", "image/x-empty"}));
    // The forwarding context ends with this test body, but TearDown runs later, so the host's own
    // context has to be back in place before that.
    SetRenderStepsContext(host->Context());
}

TEST_F(SaveTest, AFileThatCannotBeWrittenIsReported)
{
    auto panel = MakePanel(false);
    // A folder stands where the file should go.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    // A folder of the same name stops the write whatever rights the user running the tests has,
    // which a read-only file would not do.
    SaveAs(panel.get(), Path("taken.png"));
    // One message is expected and its wording is left open.
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_FALSE(ui->messages[0].isEmpty());
}

} // namespace
