#include <vorta/Materials.h>

#include "material_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

namespace {
const char* const kMaterialMimeType = "text/cartana-material";
}

MaterialMimeData::MaterialMimeData(const QVariantMap& parameters, const QString& text)
    : m_parameters(parameters), m_baseFolder(text)
{
    const QByteArray document = WriteMaterialDocument(text, parameters);
    // The material format first: receivers look at the first format of a drag.
    setData(kMaterialMimeType, document);
    setText(text);

    // The materials list takes only drags that carry exactly one URL.
    QTemporaryFile file(QDir::temp().filePath("cartana-material-XXXXXX.mtl"));
    file.setAutoRemove(false);
    if (file.open()) {
        file.write(document);
        m_tempFile = file.fileName();
        file.close();
        setUrls({QUrl::fromLocalFile(m_tempFile)});
    }
}

MaterialMimeData::~MaterialMimeData()
{
    // A drag that ended without a drop leaves no file behind either.
    Cleanup();
}

QVariantMap MaterialMimeData::GetParameters() const
{
    return m_parameters;
}

QString MaterialMimeData::GetBaseFolder() const
{
    return m_baseFolder;
}

void MaterialMimeData::Cleanup()
{
    if (!m_tempFile.isEmpty()) {
        QFile::remove(m_tempFile);
        m_tempFile.clear();
    }
}
