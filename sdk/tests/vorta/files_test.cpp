// File helpers: reading, writing, names and paths.
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SanitizeFilename, Table)
{
    // Each forbidden character or control code is replaced on its own, while spaces and dots are
    // stripped from both ends in any mix: ". x :" loses its leading dot and space and becomes "x
    // _". The result may be empty, as for "...", so callers need a fallback name. An empty
    // replacement drops the character.
    struct
    {
        QString name, replacement, expected;
    } cases[] = {
        {"Job: final/1", "_", "Job_ final_1"},
        {"a\\b*c?d\"e<f>g|h", "_", "a_b_c_d_e_f_g_h"},
        {"  .name.  ", "_", "name"},
        {"tab\there\nnext", "_", "tab_here_next"},
        {QString("del") + QChar(0x7f), "_", "del_"},
        {"...", "_", ""},
        {"", "_", ""},
        {"Render 1.png", "_", "Render 1.png"},
        {QString::fromUtf8("\xc3\xbcn\xc3\xaf"
                           "code ok"),
         "_",
         QString::fromUtf8("\xc3\xbcn\xc3\xaf"
                           "code ok")},
        {"a:b", "", "ab"},
        {"a?b", "--", "a--b"},
        {". x :", "_", "x _"},
    };
    for (const auto& k : cases) {
        // Names the failing row, since all rows share one expectation.
        SCOPED_TRACE(k.name.toStdString());
        EXPECT_EQ(SanitizeFilename(k.name, k.replacement), k.expected);
    }
}

TEST(Paths, SimplifyAndBuild)
{
    EXPECT_EQ(SimplifyFilename("/tmp/a/../b/./c.txt"), "/tmp/b/c.txt");
    EXPECT_EQ(SimplifyFilename("/tmp//x/"), "/tmp/x");
    // A relative name is completed from the current folder, but an empty one stays empty and does
    // not turn into that folder.
    EXPECT_EQ(SimplifyFilename("x/y.cartana"), QDir::currentPath() + "/x/y.cartana");
    EXPECT_EQ(SimplifyFilename(""), "");

    EXPECT_EQ(BuildFullPath("/jobs/one", "scene.cartana"), "/jobs/one/scene.cartana");
    // The joined path is simplified too: /jobs/one/../two/x.png loses "one/..". An absolute name
    // replaces the folder altogether.
    EXPECT_EQ(BuildFullPath("/jobs/one", "../two/x.png"), "/jobs/two/x.png");
    EXPECT_EQ(BuildFullPath("/jobs/", "a//b"), "/jobs/a/b");
    EXPECT_EQ(BuildFullPath("/jobs", "/abs/x.png"), "/abs/x.png");

    // Compared with Qt's own answer, so the test holds whichever separator the platform uses.
    EXPECT_EQ(ForceNativeSeparators("/a/b"), QDir::toNativeSeparators("/a/b"));
}

TEST(ReadAllFile, FilesResourcesAndFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data has a zero byte in the middle; without it the array
    // would end after "a".
    file.write(QByteArray("a\0b", 3));
    // Closing writes out the buffered bytes, which the read below depends on.
    file.close();
    EXPECT_EQ(ReadAllFile(path), QByteArray("a\0b", 3));

    EXPECT_TRUE(ReadAllFile(":/testmaterials/tea.mtl").startsWith("<?xml"));

    // A missing file, a folder and an empty name all throw, so an empty result can only mean an
    // empty file.
    EXPECT_THROW(ReadAllFile(dir.filePath("missing")), FileException);
    EXPECT_THROW(ReadAllFile(dir.path()), FileException);
    EXPECT_THROW(ReadAllFile(""), FileException);
}

TEST(SaveDataToFile, CreatesFoldersAndReplacesContent)
{
    QTemporaryDir dir;
    // Neither "deep" nor "er" exists yet, so the save has to make both.
    const QString path = dir.filePath("deep/er/out.txt");
    SaveDataToFile(path, "first");
    EXPECT_EQ(ReadAllFile(path), "first");
    EXPECT_TRUE(TrySaveDataToFile(path, "second"));
    EXPECT_EQ(ReadAllFile(path), "second");
}

TEST(SaveDataToFile, FailuresThrowAndKeepWhatWasThere)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("plain");
    SaveDataToFile(blocker, "keep me");
    // A folder cannot be made where a file is.
    EXPECT_THROW(SaveDataToFile(blocker + "/inside.txt", "x"), FileException);
    // The Try form throws here as well, so its callers still have to handle FileException.
    EXPECT_THROW(TrySaveDataToFile(blocker + "/inside.txt", "x"), FileException);
    // A folder cannot be overwritten by a file.
    EXPECT_THROW(SaveDataToFile(dir.path(), "x"), FileException);
    // Paths beginning with ":/" are Qt resources, which can be read but not written.
    EXPECT_THROW(SaveDataToFile(":/testmaterials/tea.mtl", "x"), FileException);
    // The failed attempts to save below this file must not have touched it.
    EXPECT_EQ(ReadAllFile(blocker), "keep me");
}
