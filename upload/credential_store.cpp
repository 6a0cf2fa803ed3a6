/*
 * Keeps a secret as UTF-8 text in one file and gives the process a shared store for it.
 * AugmentCredentials looks at the override on every call, so a replacement takes effect at the
 * next call.
 */
#include "credential_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileCredentialStore::FileCredentialStore(const QString& path) : path_(path) {}

QString FileCredentialStore::Read()
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool FileCredentialStore::Write(const QString& secret)
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QByteArray name = QFile::encodeName(path_);
    // Created owner-only from the start, and never through a symbolic link.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a new file; an existing one is tightened here before
    // the secret goes in.
    bool ok = ::fchmod(fd, 0600) == 0;
    const QByteArray bytes = secret.toUtf8();
    qint64 written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n <= 0)
            ok = false;
        else
            written += n;
    }
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

void FileCredentialStore::Remove()
{
    QFile::remove(path_);
}

namespace {
CredentialStore* g_override = nullptr;
}

CredentialStore* AugmentCredentials()
{
    if (g_override)
        return g_override;
    // The path is worked out once, at the first call that finds no override.
    static FileCredentialStore store(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                     "/augment-credentials");
    return &store;
}

void SetAugmentCredentials(CredentialStore* store)
{
    g_override = store;
}
