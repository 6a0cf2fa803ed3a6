/*
 * Turns the picture entries an importer leaves in a material's parameters into at most one path to
 * a picture that has been decoded successfully. Resolve answers repeated materials from
 * materials_; on a miss, ResolvePicture builds a key for the picture reference and looks in done_,
 * and only a miss there reaches FromFile or FromData. Those two report failure as an empty path
 * plus a problem text. Neither cache is cleared here, so a picture changed on disk later is not
 * checked again by the same object.
 */
#include "imported_materials.h"

#include <images/image_manager.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The keys the host's model node gives the picture of a material of the file.
const char kTexturePathKey[] = "imported-texture-path";
const char kTextureDataKey[] = "imported-texture-data";
const char kTextureRefusedKey[] = "imported-texture-refused";

const char kDiffusePicture[] = "diffuse-texture-name";

} // namespace

// context may be null: warnings are then dropped and Qt does the decoding.
ImportedMaterials::ImportedMaterials(IApplicationContext* context, const QString& folder,
                                     const QString& model)
    : context_(context), folder_(folder), model_(model)
{
}

// Only computes the path; FromData creates the folder when it first stores something.
QString ImportedMaterials::PictureFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("imported-pictures"));
}

QVariantMap ImportedMaterials::Resolve(const QString& material, QVariantMap parameters)
{
    // Parts of one material share its parameters: resolved once.
    const auto known = materials_.constFind(material);
    // The material name alone is the key, so a later call with the same name gets the first result
    // whatever parameters it passes.
    if (known != materials_.constEnd())
        return known.value();
    parameters = ResolvePicture(material, std::move(parameters));
    materials_.insert(material, parameters);
    return parameters;
}

QVariantMap ImportedMaterials::ResolvePicture(const QString& material, QVariantMap parameters)
{
    // take() removes the importer's entries as it reads them, so they do not reach the material
    // even when the picture is refused.
    const QVariant name = parameters.take(QString::fromLatin1(kTexturePathKey));
    const QVariant data = parameters.take(QString::fromLatin1(kTextureDataKey));
    const QVariant refused = parameters.take(QString::fromLatin1(kTextureRefusedKey));

    QString key, problem;
    // Carried bytes win over a name, and the name is not tried if the bytes fail. The prefixes
    // keep the kinds apart: a file named "data:ab" gets the key "file:data:ab", which no carried
    // picture can have.
    if (data.isValid())
        key = QStringLiteral("data:") +
              QString::fromLatin1(
                  QCryptographicHash::hash(data.toByteArray(), QCryptographicHash::Sha1).toHex());
    else if (name.isValid())
        key = QStringLiteral("file:") + name.toString();
    else if (refused.isValid())
        key = QStringLiteral("refused:") + refused.toString();
    else
        return parameters;

    auto found = done_.constFind(key);
    if (found == done_.constEnd()) {
        QString path;
        if (data.isValid())
            path = FromData(data.toByteArray(), &problem);
        else if (name.isValid())
            path = FromFile(name.toString(), &problem);
        else
            problem = QStringLiteral("the picture the file carries is too large or malformed");
        // An empty path is stored too. A second material with the same bad picture finds it here,
        // so only the first material is named in the log.
        found = done_.insert(key, path);
        if (path.isEmpty() && context_)
            context_->Logger()->Warning(
                QStringLiteral("Model '%1', material '%2': %3; the material keeps its colour")
                    .arg(model_, material, problem));
    }
    if (!found.value().isEmpty())
        parameters.insert(QString::fromLatin1(kDiffusePicture), found.value());
    return parameters;
}

QString ImportedMaterials::FromFile(const QString& written, QString* problem) const
{
    // Names as files write them: "\\" from other systems, "file:" addresses (Collada), and
    // percent escapes in addresses (glTF).
    QString name = written;
    // Done before the address test so that one written with backslashes is recognised as well.
    // With folder "/m/car", "tex\wood.png" becomes "/m/car/tex/wood.png".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        name = QUrl(name).toLocalFile();
    auto locate = [this](const QString& n) {
        return QDir::cleanPath(QDir::isAbsolutePath(n) ? n : QDir(folder_).filePath(n));
    };
    QString path = locate(name);
    // The name as written goes first: a file really called "a%20b.png" is preferred to "a b.png".
    if (!QFileInfo::exists(path) && name.contains(QLatin1Char('%')))
        path = locate(QUrl::fromPercentEncoding(name.toUtf8()));
    // Inside the folder or not (".." or an absolute name), only a regular file that decodes as
    // a picture is taken: nothing else is opened.
    const QFileInfo info(path);
    // An empty name would resolve to the folder itself, which can exist, so it is tested
    // separately to be reported as missing.
    if (name.isEmpty() || !info.exists()) {
        *problem = QStringLiteral("the picture '%1' is missing").arg(written);
        return QString();
    }
    if (!info.isFile() || !Readable(path)) {
        *problem = QStringLiteral("'%1' is not a picture that can be read").arg(written);
        return QString();
    }
    return info.absoluteFilePath();
}

// Decodes the whole picture and discards it, since a valid header does not prove that the rest can
// be read. After Release the pointer is only compared with null.
bool ImportedMaterials::Readable(const QString& path) const
{
    IImageManager* images = context_ ? context_->ImageManager() : nullptr;
    if (images) {
        IImage* image = images->LoadImage(path);
        if (image)
            image->Release();
        return image != nullptr;
    }
    QImageReader reader(path);
    return !reader.read().isNull();
}

QString ImportedMaterials::FromData(const QByteArray& bytes, QString* problem) const
{
    // Decoded before it is stored: a damaged picture never reaches the disk.
    bool decoded = false;
    // LoadImageFromData is called on the concrete ImageManager. With no context or another
    // implementation the cast gives null and Qt decodes instead.
    if (auto* images = dynamic_cast<ImageManager*>(context_ ? context_->ImageManager() : nullptr)) {
        IImage* image = images->LoadImageFromData(bytes);
        if (image)
            image->Release();
        decoded = image != nullptr;
    } else {
        decoded = !QImage::fromData(bytes).isNull();
    }
    if (!decoded) {
        *problem = QStringLiteral("the picture the file carries cannot be read");
        return QString();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The extension comes from the bytes, not from a name in the model. It is empty when Qt does
    // not know a format that the image manager could decode, hence "img" below.
    QByteArray format = QImageReader::imageFormat(&buffer);
    if (format == "jpeg")
        format = "jpg";
    if (format.isEmpty())
        format = "img";
    // Named by content: the same picture imported again is the same file.
    const QString folder = PictureFolder();
    const QString path = QDir(folder).filePath(
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
        QLatin1Char('.') + QString::fromLatin1(format));
    const QFileInfo existing(path);
    // The name is already the hash, so an equal size is enough to reuse the file; one of another
    // length, such as a truncated copy, is written again.
    if (existing.isFile() && existing.size() == bytes.size())
        return path;
    QSaveFile file(path);
    // The order matters: the folder must exist before QSaveFile can open its temporary file there,
    // and only commit() puts that file under the final name. A failure at any step leaves an
    // earlier file as it was.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit()) {
        *problem = QStringLiteral("the picture the file carries cannot be stored in '%1'").arg(folder);
        return QString();
    }
    return path;
}
