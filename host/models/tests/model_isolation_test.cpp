// Files the importer itself does not survive (it aborts on one and loops for ever on the
// other when run in the host's own process) fail their load and leave the host running; the
// wait for a looping importer is bounded; the importing child dies with the host.
#include "model_data.h"

#include <hostmodels/assimp_model_factory.h>
#include <hostmodels/assimp_model_node.h>
#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Three vertices and the header's promise of one face, the file ending before the face.
const char kPlyCutBeforeItsFace[] = "ply\n"
                                    "format ascii 1.0\n"
                                    "element vertex 3\n"
                                    "property float x\n"
                                    "property float y\n"
                                    "property float z\n"
                                    "element face 1\n"
                                    "property list uchar int vertex_index\n"
                                    "end_header\n"
                                    "0 0 0\n"
                                    "1 0 0\n"
                                    "0 1 0\n";

// A header that ends inside a comment keyword.
const char kPlyHeaderCutShort[] = "ply\nformat ascii 1.0\ncom";

// The same file whole, which the importer reads.
const char kPlyWhole[] = "ply\n"
                         "format ascii 1.0\n"
                         "element vertex 3\n"
                         "property float x\n"
                         "property float y\n"
                         "property float z\n"
                         "element face 1\n"
                         "property list uchar int vertex_index\n"
                         "end_header\n"
                         "0 0 0\n"
                         "1 0 0\n"
                         "0 1 0\n"
                         "3 0 1 2\n";

class ShortImportLimit
{
public:
    explicit ShortImportLimit(int ms) { SetImportTimeLimitForTesting(ms); }
    ~ShortImportLimit() { SetImportTimeLimitForTesting(0); }
};

} // namespace

TEST(ModelIsolationTest, FilesTheImporterDoesNotSurviveFailTheirLoad)
{
    const ShortImportLimit limit(1500);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"importer aborts", kPlyCutBeforeItsFace, "the importer failed on it"},
        {"importer loops", kPlyHeaderCutShort, "the importer did not finish reading it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssimpModelFactory factory;
        EXPECT_EQ(std::unique_ptr<ModelNode>(factory.CreateModelNode(c.bytes)), nullptr);
        AssimpModelNode node;
        try {
            node.Load(c.bytes, {});
            ADD_FAILURE() << "Load accepted the bytes";
        } catch (const LoadingException& e) {
            EXPECT_EQ(e.GetMessage(), QStringLiteral("Cannot load the model: %1.").arg(c.reason));
        }
        EXPECT_EQ(node.PartCount(), 0);
    }
    // The host goes on reading models.
    AssimpModelFactory factory;
    std::unique_ptr<ModelNode> whole(factory.CreateModelNode(kPlyWhole));
    ASSERT_NE(whole, nullptr);
    whole->Load(kPlyWhole, {});
    const TBBox<float> box = whole->BoundingBox();
    EXPECT_EQ(box.min.x, 0.0f);
    EXPECT_EQ(box.max.x, 1.0f);
    EXPECT_EQ(box.max.y, 1.0f);
    EXPECT_EQ(box.max.z, 0.0f);
}

TEST(ModelIsolationTest, TheWaitGrowsWithTheFileAndIsBounded)
{
    const qint64 MiB = 1 << 20;
    struct Case
    {
        qint64 bytes;
        int limitMs;
    } cases[] = {
        {0, 10000},        {MiB - 1, 10000},  {MiB, 10250},        {40 * MiB, 20000},
        {80 * MiB, 30000}, {81 * MiB, 30000}, {1024 * MiB, 30000}, {-5, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ImportTimeLimitMs(c.bytes), c.limitMs);
    }
    SetImportTimeLimitForTesting(700);
    EXPECT_EQ(ImportTimeLimitMs(1024 * MiB), 700);
    SetImportTimeLimitForTesting(0);
    EXPECT_EQ(ImportTimeLimitMs(0), 10000);
}

#ifdef Q_OS_LINUX

namespace {

// The children of `parent`, read from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::vector<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent)
            children.push_back(pid);
    }
    return children;
}

} // namespace

TEST(ModelIsolationTest, TheImportingChildDiesWithTheHost)
{
    // Orphans of this test's processes come back to it, so it can see how they end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const pid_t host = ::fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        // A host busy reading a file on which the importer loops, with time to spare.
        SetImportTimeLimitForTesting(60000);
        QString error;
        ImportModel(kPlyHeaderCutShort, &error);
        _exit(0);
    }
    pid_t importer = 0;
    for (int i = 0; i < 500 && importer == 0; ++i) {
        const std::vector<pid_t> children = ChildrenOf(host);
        if (!children.empty())
            importer = children.front();
        else
            ::usleep(10000);
    }
    ::kill(host, SIGKILL);
    int status = 0;
    ::waitpid(host, &status, 0);
    ASSERT_NE(importer, 0) << "the host started no importer";

    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        const pid_t ended = ::waitpid(importer, &status, WNOHANG);
        if (ended == importer)
            gone = true;
        else
            ::usleep(10000);
    }
    if (!gone) {
        ::kill(importer, SIGKILL);
        ::waitpid(importer, &status, 0);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(gone) << "the importer outlived the host";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

#endif
