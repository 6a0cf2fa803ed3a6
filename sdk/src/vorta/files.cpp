/*
 * Reads and writes whole files and tidies paths and file names. Failed reads and writes leave as
 * FileException with the path in the text, while the path helpers only compute strings and report
 * no errors.
 */
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray ReadAllFile(const QString& path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw FileException(QString("Cannot read the file '%1'").arg(path));
    QByteArray data = file.readAll();
    // readAll has no error result of its own, so a read that broke off midway is noticed only
    // here.
    if (file.error() != QFileDevice::NoError)
        throw FileException(QString("Cannot read the file '%1': %2").arg(path, file.errorString()));
    return data;
}

void SaveDataToFile(const QString& path, const QByteArray& data)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw FileException(QString("Cannot create the folder '%1'").arg(info.absolutePath()));
    // Written beside the target and renamed over it, so a failed write keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileException(QString("Cannot write the file '%1': %2").arg(path, file.errorString()));
    // The target is replaced only by commit; leaving on a short write destroys the QSaveFile
    // uncommitted and drops the temporary file.
    if (file.write(data) != data.size() || !file.commit())
        throw FileException(QString("Cannot write the file '%1': %2").arg(path, file.errorString()));
}

bool TrySaveDataToFile(const QString& path, const QByteArray& data)
{
    SaveDataToFile(path, data);
    return true;
}

QString SanitizeFilename(const QString& name, const QString& replacement)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            result += replacement;
        else
            result += c;
    }
    // Trimming follows the replacement, so spaces and dots brought in by it go too. " a:b?. " with
    // "_" becomes " a_b_. " and then "a_b_"; a name of dots alone ends up empty.
    auto isTrimmed = [](QChar c) { return c.isSpace() || c == '.'; };
    int begin = 0;
    int end = result.size();
    while (begin < end && isTrimmed(result.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(result.at(end - 1)))
        --end;
    return result.mid(begin, end - begin);
}

QString SimplifyFilename(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // A relative path is taken from the current directory. cleanPath works with forward slashes,
    // so the native separators come last.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString BuildFullPath(const QString& folder, const QString& file)
{
    if (QDir::isAbsolutePath(file))
        return file;
    // "/a/b" with "../c.png" gives "/a/c.png"; an absolute file was returned above without
    // cleaning.
    return QDir::cleanPath(folder + '/' + file);
}

QString ForceNativeSeparators(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
