// The template files committed in the source tree must be exactly what the tool writes now,
// so that a change to the tool cannot leave stale models behind (regenerate with
// `ninja modelgen-update`).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString Tool()
{
    return QDir(qEnvironmentVariable("CARTANA_BINARY_DIR")).filePath("bin/cartana-modelgen");
}

// Runs the tool to its end and returns its standard output. A crash yields exit code -1, so it
// cannot pass for a code the tool chose, and a wait beyond 60 seconds is recorded as a failure.
QByteArray RunTool(const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(Tool(), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// An unreadable file comes back empty, just like an empty one, so callers must test isEmpty before
// comparing; two missing files would otherwise count as equal.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

TEST(CommittedTemplatesTest, MatchWhatTheToolWrites)
{
    int code = 0;
    // Without trimmed, the newline ending the list would add an empty last line and so an empty
    // file name.
    const QList<QByteArray> listing = RunTool({"--list"}, &code).trimmed().split('\n');
    ASSERT_EQ(code, 0);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    RunTool({out.path()}, &code);
    ASSERT_EQ(code, 0);

    const QDir source(qEnvironmentVariable("CARTANA_SOURCE_DIR"));
    QStringList files;
    for (const QByteArray& line : listing)
        files << QString::fromUtf8(line.split('\t').value(1));
    // These names keep a shortened listing from passing, since the loop below checks just the
    // files that are listed.
    ASSERT_TRUE(files.contains("generators/boxes/resources/models/sliding-round.gltf"));
    ASSERT_TRUE(files.contains("generators/boxes/resources/models/sliding-square.gltf"));
    ASSERT_TRUE(files.contains("generators/boxes/resources/models/tagged-box.gltf"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray fresh = ReadAll(QDir(out.path()).filePath(file));
        ASSERT_FALSE(fresh.isEmpty());
        const QByteArray committed = ReadAll(source.filePath(file));
        ASSERT_FALSE(committed.isEmpty()) << "not committed; run ninja modelgen-update";
        EXPECT_TRUE(fresh == committed) << "stale; run ninja modelgen-update";
    }
}

TEST(CommittedTemplatesTest, BadArgumentsFailWithUsage)
{
    // The two codes differ: 2 for an unknown option, 1 for a well-formed call naming an unknown
    // family.
    int code = 0;
    RunTool({"--no-such-option"}, &code);
    EXPECT_EQ(code, 2);
    QTemporaryDir out;
    RunTool({"--family", "no-such-family", out.path()}, &code);
    EXPECT_EQ(code, 1);
}
