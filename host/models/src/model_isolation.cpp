// Running the importer in a child process: the child reads the bytes, extracts the model and
// writes it to a pipe; the host reads it back. A child that crashes, hangs or writes nonsense
// is a failed load.
#include "model_data.h"

#include <QtGlobal>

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

namespace {

#ifdef Q_OS_UNIX

// Longer than any sane model takes; a child still busy then is taken to be looping.
constexpr int kImportTimeoutMs = 120000;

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

[[noreturn]] void RunChild(int out, const QByteArray& bytes)
{
    // A crash here must not leave core files behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    QString error;
    const std::shared_ptr<const ModelData> model = ImportModelHere(bytes, &error);
    // One status byte, then the model or the message.
    QByteArray reply = model ? QByteArray("M") + SerializeModel(*model) : QByteArray("E") + error.toUtf8();
    _exit(WriteAll(out, reply) ? 0 : 1);
}

#endif

} // namespace

std::shared_ptr<const ModelData> ImportModel(const QByteArray& bytes, QString* error)
{
#ifdef Q_OS_UNIX
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ImportModelHere(bytes, error);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ImportModelHere(bytes, error);
    }
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(fds[1], bytes);
    }
    ::close(fds[1]);

    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const qint64 left = kImportTimeoutMs - clock.elapsed();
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
    if (reply.startsWith('E'))
        return fail(QString::fromUtf8(reply.mid(1)));
    std::shared_ptr<const ModelData> model = reply.startsWith('M') ? DeserializeModel(reply.mid(1)) : nullptr;
    if (!model)
        return fail("the importer failed on it");
    return model;
#else
    return ImportModelHere(bytes, error);
#endif
}
