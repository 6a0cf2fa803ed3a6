// Saving an unchanged scene writes the same bytes in every run of the program, whatever hash
// seed Qt picked for that process.
#include "stand_in_objects.h"
#include "xml_saving_format.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

// Run with this variable set, the test only saves its scene to the file it names.
const char kOutputVariable[] = "PROJXML_SAVED_BYTES_OUT";

// Enough elements, each with enough attributes, that two hash orders almost surely differ
// somewhere; a children list long enough for the reader's many-attributes route.
struct BusyScene
{
    BusyScene()
    {
        RegisterStandInClasses();
        scene.title = QStringLiteral("Shelf \"A\" & <B>");
        scene.root = &root;
        for (int i = 0; i < 24; ++i)
            scene.metadata.insert(QStringLiteral("render.key%1").arg(i), i * 3);
        root.scene = &scene;
        root.name = QStringLiteral("Root");
        for (int i = 0; i < 40; ++i) {
            meshes.emplace_back(new StandInMesh);
            StandInMesh* mesh = meshes.back().get();
            mesh->scene = &scene;
            mesh->parentNode = &root;
            mesh->name = QStringLiteral("Box %1\n'\u00e9'\t\U0001F600").arg(i);
            mesh->width = 1.5f + float(i);
            mesh->depth = 1.0 / (i + 1);
            mesh->segments = i;
            mesh->visible = i % 2 == 0;
            mesh->tint = QColor(i, 2 * i, 3 * i, 200);
            root.children.append(mesh);
        }
    }
    StandInScene scene;
    StandInGroup root;
    std::vector<std::unique_ptr<StandInMesh>> meshes;
};

QByteArray SaveBusyScene()
{
    BusyScene busy;
    return XmlSavingFormat().Save(&busy.scene, QString());
}

QString CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return QString::fromLatin1(info->test_suite_name()) + '.' + QString::fromLatin1(info->name());
}

} // namespace

TEST(SavedProjectBytes, AreTheSameWhateverTheHashSeed)
{
    const QByteArray here = SaveBusyScene();
    const QString output = qEnvironmentVariable(kOutputVariable);
    if (!output.isEmpty()) {
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(here);
        return;
    }

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    ASSERT_FALSE(program.isEmpty());
    // Fixed seeds, and one left to Qt's random choice.
    const char* seeds[] = {"1", "2", "3", nullptr};
    for (const char* seed : seeds) {
        SCOPED_TRACE(seed ? seed : "random");
        const QString path = folder.filePath(QStringLiteral("saved-%1.cartana").arg(seed ? seed : "random"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (seed)
            environment.insert(QStringLiteral("QT_HASH_SEED"), QString::fromLatin1(seed));
        else
            environment.remove(QStringLiteral("QT_HASH_SEED"));
        environment.insert(QString::fromLatin1(kOutputVariable), path);
        QProcess child;
        child.setProcessEnvironment(environment);
        // Qt notes a forced seed on the error channel; shown only when the child fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(program, {QStringLiteral("--gtest_filter=") + CurrentTestName()});
        ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray there = file.readAll();
        ASSERT_FALSE(there.isEmpty());
        EXPECT_TRUE(there == here) << "a save in this process and one under another seed differ";
    }
}
