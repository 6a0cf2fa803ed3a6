// Running the importer in a child process: the child reads the bytes, extracts the model and
// writes it to a pipe; the host reads it back. A child that crashes, hangs or writes nonsense
// is a failed load.
//
// Why a child at all: Assimp aborts on some cut files (a PLY file that ends before the faces
// its header announces) and loops for ever on others (a PLY header cut inside a comment), and
// user files reach it in every format it reads. The glTF checks of gltf_preflight.cpp cover
// the project's own templates; they cannot cover every importer.
//
// Why forking a process that runs other threads is sound here: POSIX promises only
// async-signal-safe calls in such a child, and the child makes many more. It is safe with
// glibc, the only C library this host is built for, because
// - glibc's fork() takes the malloc arenas, the stdio list and the dynamic loader's locks in
//   the parent and re-initialises them in the child, so new/delete, stdio and lazy symbol
//   binding work there;
// - nothing else the child touches takes a lock another host thread may hold: it reads the
//   bytes owned by the calling thread, runs the JSON checks and Assimp on them (Assimp's
//   importers keep no global locks; its logger is never created) and fills value types
//   (QString, QByteArray, std::vector), none of which lock;
// - no library the host loads installs fork handlers that could block the parent (checked for
//   Qt, Mesa, GLEW, Assimp, Embree and TBB);
// - the child never returns into the host: it ends with _exit, so no atexit handler, static
//   destructor or Qt object of the parent runs in it.
// A lock that some other thread happened to hold at the instant of the fork would stall the
// child; the parent's time limit then turns that, like an importer loop, into a failed load.
//
// The host's GUI thread waits for the child, so the wait is bounded (ImportTimeLimitMs), and
// the child is killed with the host: it can never outlive it.
#include "model_data.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace {

// A sane model of any size is read well within these; a child still busy after them is taken
// to be looping. The longest wait is what a user may have to sit through.
constexpr int kBaseLimitMs = 10000;
constexpr int kLimitMsPerMiB = 250;
constexpr int kMaxLimitMs = 30000;

std::atomic<int> g_limitOverrideMs{0};

#ifdef Q_OS_UNIX

bool WriteAll(int fd, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

[[noreturn]] void RunChild(int out, const QByteArray& bytes, const QString& folder, pid_t host)
{
#ifdef Q_OS_LINUX
    // Dies with the host. The host may have gone before this line ran: then leave at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (::getppid() != host)
        _exit(1);
    // A crash here must not leave core files behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QString error;
    bool wanted = false;
    const std::shared_ptr<const ModelData> model = ImportModelHere(bytes, &error, folder, &wanted);
    // One status byte, then the model, or whether other files were wanted ('0', '1') and the
    // message.
    QByteArray reply = model ? QByteArray("M") + SerializeModel(*model)
                             : QByteArray("E") + (wanted ? '1' : '0') + error.toUtf8();
    _exit(WriteAll(out, reply) ? 0 : 1);
}

#endif

} // namespace

int ImportTimeLimitMs(qint64 byteCount)
{
    const int forced = g_limitOverrideMs.load();
    if (forced > 0)
        return forced;
    const qint64 mebibytes = std::max<qint64>(0, byteCount) >> 20;
    return int(std::min<qint64>(kMaxLimitMs, kBaseLimitMs + mebibytes * kLimitMsPerMiB));
}

void SetImportTimeLimitForTesting(int milliseconds)
{
    g_limitOverrideMs.store(std::max(0, milliseconds));
}

std::shared_ptr<const ModelData> ImportModel(const QByteArray& bytes, QString* error, const QString& folder,
                                             bool* wantedOtherFiles)
{
    if (wantedOtherFiles)
        *wantedOtherFiles = false;
#ifdef Q_OS_UNIX
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ImportModelHere(bytes, error, folder, wantedOtherFiles);
    const pid_t host = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ImportModelHere(bytes, error, folder, wantedOtherFiles);
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], bytes, folder, host);
    }
    ::close(fds[1]);

    const int limitMs = ImportTimeLimitMs(bytes.size());
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const qint64 left = limitMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the clock decides
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // end of the child's output
        reply.append(buffer, int(n));
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::shared_ptr<const ModelData>();
    };
    if (timedOut)
        return fail("the importer did not finish reading it");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the importer failed on it");
    if (reply.startsWith('E')) {
        if (wantedOtherFiles)
            *wantedOtherFiles = reply.size() > 1 && reply[1] == '1';
        return fail(QString::fromUtf8(reply.mid(2)));
    }
    std::shared_ptr<const ModelData> model = reply.startsWith('M') ? DeserializeModel(reply.mid(1)) : nullptr;
    if (!model)
        return fail("the importer failed on it");
    if (wantedOtherFiles)
        *wantedOtherFiles = model->wantedOtherFiles;
    return model;
#else
    return ImportModelHere(bytes, error, folder, wantedOtherFiles);
#endif
}
