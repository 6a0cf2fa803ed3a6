/*
 * Stores settings by key, either in an INI file or, when there is no file, in a map in memory.
 * Values go to the file as tagged text through Encode and come back through Decode, so their type
 * survives; the map keeps them as they are. An invalid variant stands for a missing key
 * throughout. SetValue compares with what is stored and signals only a real difference.
 */
#include <hostcore/settings_store.h>

#include <QBuffer>
#include <QDataStream>
#include <QSettings>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

// Plain types are written as "<type>:<text>" so that the file stays readable;
// everything else goes through QDataStream and Base64 under "variant:".
const char kVariantTag[] = "variant";

// These tags end up in settings files and are matched again in Decode, so changing one makes
// existing entries unreadable as typed values. An empty result sends the value to the binary form.
QString TagFor(int type)
{
    switch (type) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
        return QStringLiteral("int");
    case QMetaType::UInt:
        return QStringLiteral("uint");
    case QMetaType::LongLong:
        return QStringLiteral("longlong");
    case QMetaType::ULongLong:
        return QStringLiteral("ulonglong");
    case QMetaType::Double:
        return QStringLiteral("double");
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QString:
        return QStringLiteral("string");
    default:
        return QString();
    }
}

} // namespace

// Without a file object every read and write goes to the map.
SettingsStore::SettingsStore(QObject* parent) : ISettings(parent) {}

SettingsStore::SettingsStore(const QString& path, QObject* parent)
    : ISettings(parent), file_(new QSettings(path, QSettings::IniFormat))
{
}

SettingsStore* SettingsStore::CreateInMemory(QObject* parent)
{
    return new SettingsStore(parent);
}

SettingsStore::~SettingsStore()
{
    if (file_)
        file_->sync();
}

QString SettingsStore::DefaultFileName()
{
    // The environment variable takes precedence over the user's standard location.
    const QString fromEnv = qEnvironmentVariable("CARTANA_SETTINGS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // This object serves only to learn the path Qt would choose.
    QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvex"),
                   QStringLiteral("Cartana"));
    return user.fileName();
}

QString SettingsStore::FileName() const
{
    return file_ ? file_->fileName() : QString();
}

void SettingsStore::Sync()
{
    if (file_)
        file_->sync();
}

// Turns a value into one line of text: the integer 5 becomes "int:5".
QString SettingsStore::Encode(const QVariant& value)
{
    const int type = value.userType();
    const QString tag = TagFor(type);
    if (!tag.isEmpty()) {
        QString text;
        // 17 significant digits for a double and 9 for a float are enough to read back exactly the
        // same number.
        if (type == QMetaType::Double)
            text = QString::number(value.toDouble(), 'g', 17);
        else if (type == QMetaType::Float)
            text = QString::number(value.toFloat(), 'g', 9);
        else if (type == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else
            text = value.toString();
        return tag + QLatin1Char(':') + text;
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The stream version is fixed and must equal the one in Decode, or stored values could be
        // misread after a change of Qt.
        out.setVersion(QDataStream::Qt_5_15);
        out << value;
    }
    return QString::fromLatin1(kVariantTag) + QLatin1Char(':') + QString::fromLatin1(bytes.toBase64());
}

// Reverses Encode. Whatever does not fit the tagged form is returned as stored, so a malformed
// entry is passed on instead of lost.
QVariant SettingsStore::Decode(const QVariant& stored)
{
    if (stored.userType() != QMetaType::QString)
        return stored; // written by someone else in QSettings' own form
    const QString text = stored.toString();
    const int colon = text.indexOf(QLatin1Char(':'));
    // No colon, or one at the very start, means there is no tag.
    if (colon <= 0)
        return stored;
    const QString tag = text.left(colon);
    const QString body = text.mid(colon + 1);
    bool ok = true;
    QVariant result;
    // Text is tagged as well when written, so the string "int:5" is stored as "string:int:5" and
    // comes back as text. Only the first colon separates, and later ones belong to the value.
    if (tag == QLatin1String("string"))
        return body;
    if (tag == QLatin1String("bool")) {
        if (body == QLatin1String("true"))
            return true;
        if (body == QLatin1String("false"))
            return false;
        return stored;
    }
    if (tag == QLatin1String("int"))
        result = body.toInt(&ok);
    else if (tag == QLatin1String("uint"))
        result = body.toUInt(&ok);
    else if (tag == QLatin1String("longlong"))
        result = body.toLongLong(&ok);
    else if (tag == QLatin1String("ulonglong"))
        result = body.toULongLong(&ok);
    else if (tag == QLatin1String("double"))
        result = body.toDouble(&ok);
    else if (tag == QLatin1String("float"))
        result = body.toFloat(&ok);
    else if (tag == QLatin1String(kVariantTag)) {
        const QByteArray bytes = QByteArray::fromBase64(body.toLatin1());
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_15);
        in >> result;
        // Damaged data can leave the stream in order but yield no value, so both are tested.
        ok = in.status() == QDataStream::Ok && result.isValid();
    } else {
        return stored; // a plain string that happens to hold a colon
    }
    // A body that does not convert, such as "int:abc", is returned as the whole stored string.
    return ok ? result : stored;
}

QVariant SettingsStore::Read(const QString& key) const
{
    if (file_)
        return file_->contains(key) ? Decode(file_->value(key)) : QVariant();
    return memory_.value(key);
}

QVariant SettingsStore::Value(const QString& key, const QVariant& defaultValue) const
{
    const QVariant stored = Read(key);
    // The default is only returned, not stored.
    return stored.isValid() ? stored : defaultValue;
}

// Stores a value or, if it is invalid, removes the key. Writing what is already there does nothing
// and sends no signal, which also covers removing a missing key.
void SettingsStore::SetValue(const QString& key, const QVariant& value)
{
    const QVariant old = Read(key);
    // A change of type counts as a change: readers convert as they please.
    const bool changed =
        old.isValid() != value.isValid() || old.userType() != value.userType() || old != value;
    if (!changed)
        return;
    if (file_) {
        if (value.isValid())
            file_->setValue(key, Encode(value));
        else
            file_->remove(key);
    } else if (value.isValid()) {
        memory_.insert(key, value);
    } else {
        memory_.remove(key);
    }
    // Sent after the store is updated, so a listener that reads the key gets the new value; after
    // a removal the signal carries an invalid one.
    emit onValueChanged(key, value);
}
