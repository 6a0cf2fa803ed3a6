/*
 * Holds the record of a material's values and converts each value to and from the text of a
 * parameter map. Copying a record shares its pictures through counted references, and comparing
 * two records decides whether anything differs. The reading functions either return a complete
 * value or throw through one common refusal that names the key, and the writing functions produce
 * forms which the reading ones accept. The last functions fit a crop into the unit square and turn
 * picture names into paths and back; they work on text alone and open no file.
 */
#include "material_values.h"

#include <vorta/Exceptions.h>

#include <QColor>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>

// The position of a key is its slot index, shared with `pictures` and `images`; moving an entry
// would pair a key with another slot's picture.
const std::array<const char*, MaterialValues::kSlots> kPictureKeys = {
    "diffuse-texture-name", "reflection-texture-name", "reflection-mask-name", "bump-texture-name",
    "reflection-blur-mask-name"};

// No AddRef happens here: the reference the caller holds passes to the result, whose destructor
// releases it. The caller must not release it again.
ImageRef ImageRef::Adopt(IImage* image)
{
    ImageRef ref;
    ref.image_ = image;
    return ref;
}

ImageRef::ImageRef(const ImageRef& other) : image_(other.image_)
{
    if (image_)
        image_->AddRef();
}

ImageRef& ImageRef::operator=(const ImageRef& other)
{
    // The new picture is counted before the old one is released. If both are the same object with
    // one reference left, releasing first could destroy it while it is still being assigned.
    if (other.image_)
        other.image_->AddRef();
    if (image_)
        image_->Release();
    image_ = other.image_;
    return *this;
}

ImageRef::~ImageRef()
{
    if (image_)
        image_->Release();
}

MaterialValues::MaterialValues()
{
    // These keys have no field of their own, so their defaults live in `kept`. operator== compares
    // that map too, so changing one of them makes two records differ.
    kept.insert(QStringLiteral("reflection-depth"), QStringLiteral("4"));
    kept.insert(QStringLiteral("reflection-exit-color"), QStringLiteral("#000000"));
    kept.insert(QStringLiteral("refraction-depth"), QStringLiteral("4"));
    kept.insert(QStringLiteral("refraction-exit-color"), QStringLiteral("#000000"));
    kept.insert(QStringLiteral("refraction-exit-color-enabled"), QStringLiteral("false"));
    kept.insert(QStringLiteral("refraction-tint"), QStringLiteral("#ffffff"));
}

namespace {

bool Same(const ColorF& a, const ColorF& b)
{
    // The comparison is exact, without a tolerance, so even the smallest step counts as a change.
    // A NaN component makes a colour unequal to itself.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

[[noreturn]] void Refuse(const QString& key, const QVariant& value, const char* expected)
{
    // The three-argument arg() fills all places in one pass, so a value that itself contains "%2"
    // shows up in the message as it was given.
    throw InvalidParameterException(
        QStringLiteral("SetParameters"), key,
        QStringLiteral("Invalid value '%1' of the material parameter '%2': %3 expected")
            .arg(value.toString(), key, QString::fromLatin1(expected)));
}

bool IsNumberType(const QVariant& value)
{
    // The cast to int allows QMetaType labels, which include Float. Bool is not listed, so
    // ToNumber refuses `true` instead of reading it as 1.
    switch (int(value.type())) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double ToNumber(const QString& key, const QVariant& value, const char* expected)
{
    bool ok = false;
    double number = 0.0;
    if (IsNumberType(value))
        number = value.toDouble(&ok);
    else if (value.type() == QVariant::String || value.type() == QVariant::ByteArray)
        number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        Refuse(key, value, expected);
    return number;
}

} // namespace

bool MaterialValues::operator==(const MaterialValues& o) const
{
    // A slot matches only if both path and picture object match; the same file loaded twice gives
    // two objects and therefore unequal records.
    for (int i = 0; i < kSlots; ++i) {
        if (pictures[i] != o.pictures[i] || images[i].get() != o.images[i].get())
            return false;
    }
    return crop == o.crop && textureTransformation == o.textureTransformation && wrapUV == o.wrapUV &&
           repeatU == o.repeatU && repeatV == o.repeatV && offsetU == o.offsetU && offsetV == o.offsetV &&
           Same(diffuseTint, o.diffuseTint) && opacity == o.opacity && diffuseLighting == o.diffuseLighting &&
           Same(specularColor, o.specularColor) && specularLevel == o.specularLevel &&
           glossiness == o.glossiness && reflectionLevel == o.reflectionLevel &&
           fresnelReflection == o.fresnelReflection && physicalReflection == o.physicalReflection &&
           reflectionBlur == o.reflectionBlur && reflectionSamples == o.reflectionSamples &&
           Same(reflectionTint, o.reflectionTint) && refractionIndex == o.refractionIndex &&
           refractionBlur == o.refractionBlur && refractionSamples == o.refractionSamples &&
           refractionAttenuation == o.refractionAttenuation &&
           Same(refractionTransmittance, o.refractionTransmittance) && thinObject == o.thinObject &&
           bumpLevel == o.bumpLevel && kept == o.kept;
}

namespace MaterialText {

float ToFloat(const QString& key, const QVariant& value)
{
    double number = ToNumber(key, value, "a number");
    // The limit lies a little below the largest float (about 3.4e38), so the narrowing below
    // cannot overflow.
    if (std::fabs(number) > 3.0e38)
        Refuse(key, value, "a number");
    return float(number);
}

double ToDouble(const QString& key, const QVariant& value)
{
    return ToNumber(key, value, "a number");
}

int ToInt(const QString& key, const QVariant& value)
{
    double number = ToNumber(key, value, "a whole number");
    double rounded = std::round(number);
    // A tiny rounding error passes: 4.0000001 gives 4, while 2.5 rounds to 3, is off by 0.5 and is
    // refused. The second test keeps the cast within int; being symmetric, it also refuses
    // -2147483648.
    if (std::fabs(number - rounded) > 1e-6 || std::fabs(rounded) > 2147483647.0)
        Refuse(key, value, "a whole number");
    return int(rounded);
}

bool ToBool(const QString& key, const QVariant& value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool();
    if (IsNumberType(value)) {
        double number = value.toDouble();
        // Numbers other than 0 and 1 are refused rather than taken as true, so a 2 meant for
        // another key is noticed.
        if (number == 0.0 || number == 1.0)
            return number != 0.0;
        Refuse(key, value, "true or false");
    }
    QString text = value.toString().trimmed().toLower();
    // Text is matched by word, not by number: "1" is true, but "1.0" is refused although the
    // double 1.0 passes above.
    if (text == "true" || text == "yes" || text == "on" || text == "1")
        return true;
    if (text == "false" || text == "no" || text == "off" || text == "0")
        return false;
    Refuse(key, value, "true or false");
}

ColorF ToColor(const QString& key, const QVariant& value)
{
    if (value.type() == QVariant::Color) {
        QColor c = value.value<QColor>();
        if (!c.isValid())
            Refuse(key, value, "a colour");
        return ColorF{float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF())};
    }
    QString text = value.toString().trimmed();
    // A comma marks the component form, since neither hex forms nor colour names contain one.
    if (text.contains(',')) {
        QStringList parts = text.split(',');
        if (parts.size() != 3 && parts.size() != 4)
            Refuse(key, value, "a colour");
        // Alpha starts at 1 for the three-part form: "1,0.5,0" becomes (1, 0.5, 0, 1). The size
        // check above keeps the index within these four.
        float c[4] = {1, 1, 1, 1};
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            double v = parts[i].trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v))
                Refuse(key, value, "a colour");
            // Finite components outside 0..1 are clamped, not refused: "2,0,-1" reads as (1, 0,
            // 0).
            c[i] = float(std::clamp(v, 0.0, 1.0));
        }
        return ColorF{c[0], c[1], c[2], c[3]};
    }
    QColor colour(text);
    if (text.isEmpty() || !colour.isValid())
        Refuse(key, value, "a colour");
    return ColorF{float(colour.redF()), float(colour.greenF()), float(colour.blueF()),
                  float(colour.alphaF())};
}

QRectF ToRect(const QString& key, const QVariant& value)
{
    if (value.type() == QVariant::RectF || value.type() == QVariant::Rect)
        return value.toRectF();
    QStringList parts;
    if (value.type() == QVariant::List || value.type() == QVariant::StringList) {
        for (const QVariant& item : value.toList())
            parts.append(item.toString());
    } else {
        // A run of separators counts as one, so "0, 0, 1, 1" and "0 0 1 1" both give four parts.
        parts = value.toString().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    }
    if (parts.size() != 4)
        Refuse(key, value, "four numbers x, y, width, height");
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            Refuse(key, value, "four numbers x, y, width, height");
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

QString ToText(const QString& key, const QVariant& value)
{
    // A missing value reads as empty text; only a type without a text form is refused.
    if (!value.isValid() || value.isNull())
        return QString();
    if (!value.canConvert<QString>())
        Refuse(key, value, "a text");
    return value.toString();
}

QString FromFloat(float value)
{
    // The shortest text that reads back as the same float, fixed notation on a tie.
    char buffer[32];
    // The longest shortest-form double takes 24 characters, so the buffer here and in FromDouble
    // is large enough and the error code needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString FromDouble(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString FromBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString FromColor(const ColorF& colour)
{
    const float c[4] = {colour.r, colour.g, colour.b, colour.a};
    int bytes[4];
    bool exact = true;
    for (int i = 0; i < 4; ++i) {
        bytes[i] = int(std::lround(c[i] * 255.0f));
        // The hex form is used only if each byte divides back to the very same float. 230/255
        // gives 230 and passes; 0.5 gives 127.5, rounds to 128, and 128/255 is about 0.502, so the
        // colour is written as components instead.
        if (bytes[i] < 0 || bytes[i] > 255 || float(bytes[i] / 255.0) != c[i])
            exact = false;
    }
    if (exact) {
        QColor q(bytes[0], bytes[1], bytes[2], bytes[3]);
        return bytes[3] == 255 ? q.name(QColor::HexRgb) : q.name(QColor::HexArgb);
    }
    return QStringLiteral("%1,%2,%3,%4")
        .arg(FromFloat(c[0]), FromFloat(c[1]), FromFloat(c[2]), FromFloat(c[3]));
}

QString FromRect(const QRectF& rect)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(FromDouble(rect.x()), FromDouble(rect.y()), FromDouble(rect.width()), FromDouble(rect.height()));
}

} // namespace MaterialText

QRectF ClampCropToUnitSquare(const QRectF& crop)
{
    // A rectangle already inside is kept as it is, so that clamping again changes nothing.
    if (crop.width() >= 0 && crop.height() >= 0 && crop.x() >= 0 && crop.y() >= 0 &&
        crop.x() + crop.width() <= 1 && crop.y() + crop.height() <= 1)
        return crop;
    // Orders the two ends of one axis, then limits them: start 0.75 with extent -0.5 gives 0.25 to
    // 0.75.
    auto axis = [](double start, double extent, double& low, double& high) {
        low = std::min(start, start + extent);
        high = std::max(start, start + extent);
        // This must come before the clamping below. A span from -3 to -1 would otherwise end with
        // low 0 and high -1, a negative extent; here it becomes 0 to 0.
        if (high < 0.0) {
            low = high = 0.0;
        } else if (low > 1.0) {
            low = high = 1.0;
        }
        low = std::max(low, 0.0);
        high = std::min(high, 1.0);
    };
    double x0, x1, y0, y1;
    axis(crop.x(), crop.width(), x0, x1);
    axis(crop.y(), crop.height(), y0, y1);
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

QString ResolvePicturePath(const QString& name, const QString& baseFolder)
{
    QString path = name.trimmed();
    // Without this return an empty name would be joined to the folder and yield the folder itself
    // as a picture.
    if (path.isEmpty())
        return QString();
    // Separators are unified before the path is tested and cleaned, so that "..\a.png" in "/p/m"
    // resolves to "/p/a.png" on every platform.
    path.replace('\\', '/');
    if (QDir::isRelativePath(path)) {
        QString folder = baseFolder.isEmpty() ? QDir::currentPath() : baseFolder;
        folder.replace('\\', '/');
        path = QDir(folder).filePath(path);
    }
    return QDir::cleanPath(path);
}

QString PicturePathRelativeTo(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.isEmpty() || path.startsWith(':'))
        return path;
    const QString base = QDir::cleanPath(QString(folder).replace('\\', '/'));
    // The added slash makes the match end at a folder boundary: with the folder "/p/mat", the path
    // "/p/material/a.png" is not taken for one inside it. The path is compared as given, so it
    // should already be in the form ResolvePicturePath returns.
    if (!path.startsWith(base + '/'))
        return path;
    return path.mid(base.size() + 1);
}
