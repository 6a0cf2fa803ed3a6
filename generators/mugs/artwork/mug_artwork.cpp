// Writes the material files and draws the palette icons of the mugs. The outputs are committed
// under resources/; run this again only to change them:
//
//     mugworks-artwork generators/mugs/resources
//
// The material files share one set of values; each lists only where it differs.
#include "material_file_writer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

using Values = QMap<QString, QString>;

// These 16 keys apply to all the mug materials. A key that is neither here nor in a material's own
// list does not reach its file, so a new setting belongs here or in each of the lists.
const Values kShared = {
    {"bump-level", "1"},
    {"bump-texture-name", ""},
    {"diffuse-texture-name", ""},
    {"reflection-mask-name", ""},
    {"reflection-depth", "4"},
    {"reflection-exit-color", "#000000"},
    {"reflection-samples", "2"},
    {"reflection-tint", "#ffffff"},
    {"refraction-blur", "0"},
    {"refraction-depth", "4"},
    {"refraction-exit-color", "#000000"},
    {"refraction-exit-color-enabled", "false"},
    {"refraction-samples", "2"},
    {"refraction-tint", "#ffffff"},
    {"specular-color", "#e6e6e6"},
    {"specular-level", "0"},
};

struct MaterialFile
{
    const char* file;
    const char* name;
    // Entries laid over the shared ones; on an equal key the entry here wins.
    Values values;
};

// Each row repeats the same 11 keys, none of which is shared, so a file receives 16 + 11 = 27
// values.
const MaterialFile kMaterials[] = {
    {"coffee-cup-body.mtl",
     "Body",
     {{"diffuse-tint", "#e8e7d8"},
      {"glossiness", "0"},
      {"opacity", "1"},
      {"reflection-blur", "0"},
      {"reflection-level", "0"},
      {"reflection-fresnel", "false"},
      {"reflection-physical", "false"},
      {"reflection-texture-name", ""},
      {"refraction-fog-color", "#ffffff"},
      {"refraction-fog-level", "0"},
      {"refraction-index", "1"}}},
    {"coffee-cup-lid.mtl",
     "Lid",
     {{"diffuse-tint", "#ffffff"},
      {"glossiness", "0.5"},
      {"opacity", "1"},
      {"reflection-blur", "1"},
      {"reflection-level", "0.03"},
      {"reflection-fresnel", "false"},
      {"reflection-physical", "false"},
      {"reflection-texture-name", ""},
      {"refraction-fog-color", "#ffffff"},
      {"refraction-fog-level", "0"},
      {"refraction-index", "1"}}},
    // The environment is one of the host's own pictures; resource paths take "/".
    {"tea.mtl",
     "Tea",
     {{"diffuse-tint", "#532900"},
      {"glossiness", "0"},
      {"opacity", "0.6"},
      {"reflection-blur", "0"},
      {"reflection-level", "0.03"},
      {"reflection-fresnel", "true"},
      {"reflection-physical", "true"},
      {"reflection-texture-name", ":/textures/env1 high.hdr"},
      {"refraction-fog-color", "#3d1e00"},
      {"refraction-fog-level", "0.56"},
      {"refraction-index", "1.45"}}},
};

bool WriteMaterial(const QDir& out, const MaterialFile& m)
{
    // Works on a copy, so one material's values do not leak into the next.
    Values values = kShared;
    // insert replaces the value of a key that is already present, which is why the shared values
    // must go in first.
    for (auto it = m.values.begin(); it != m.values.end(); ++it)
        values.insert(it.key(), it.value());
    return WriteMaterialFile(out.filePath(m.file), m.name, values);
}

QImage CoffeeCupIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cup narrows from 22 pixels at the top to 14 at the bottom, both centred on x = 24; y
    // grows downwards.
    QPainterPath cup;
    cup.moveTo(13, 12);
    cup.lineTo(35, 12);
    cup.lineTo(31, 44);
    cup.lineTo(17, 44);
    cup.closeSubpath();
    p.setPen(QPen(QColor(0x6b, 0x5a, 0x44), 1.2));
    // The same colour as the diffuse tint of the Body material; the two are separate literals and
    // must be changed together to stay alike.
    p.setBrush(QColor(0xe8, 0xe7, 0xd8));
    p.drawPath(cup);
    p.setBrush(QColor(0x8a, 0x5a, 0x2b));
    // Painted over the cup. At y = 31 the sides stand at 15.375 and 32.625, so the band from 15.5
    // to 32.5 just fits between them.
    p.drawRect(QRectF(15.5, 22, 17, 9));
    p.setBrush(Qt::white);
    // The lid ends at y = 12, the cup's top edge, and reaches 2 pixels beyond it on either side.
    // Drawn last, it covers the outline there.
    p.drawRoundedRect(QRectF(11, 5, 26, 7), 2, 2);
    return image;
}

QImage TeaMugIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x70, 0x70, 0x78), 4));
    p.setBrush(Qt::NoBrush);
    // The handle goes first, as a ring without a fill. The body, which reaches to x = 33, then
    // hides its left 4 pixels, so the ring seems to be attached.
    p.drawEllipse(QRectF(29, 17, 13, 16));
    p.setPen(QPen(QColor(0x70, 0x70, 0x78), 1.2));
    p.setBrush(QColor(0xf5, 0xf5, 0xf2));
    p.drawRoundedRect(QRectF(7, 10, 26, 32), 3, 3);
    // The tea uses the diffuse tint of the Tea material, and its ellipse lies across the mug's top
    // edge at y = 10.
    p.setBrush(QColor(0x53, 0x29, 0x00));
    p.drawEllipse(QRectF(9, 8, 22, 5));
    return image;
}

// The image format follows from the file's extension. A failure is printed and returned, so the
// caller can carry on with the other files.
bool Save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before the argument check, because it removes the options Qt itself understands from
    // argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mugworks-artwork <resources folder>\n");
        // Wrong usage returns 2, while a file that could not be written returns 1.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // The call stands to the left of the && so that it runs even after an earlier failure; the
    // other way round, the first failure would skip all later files.
    for (const MaterialFile& m : kMaterials)
        ok = WriteMaterial(out, m) && ok;
    ok = Save(CoffeeCupIcon(), out.filePath("coffee-cup.png")) && ok;
    ok = Save(TeaMugIcon(), out.filePath("tea-mug.png")) && ok;
    return ok ? 0 : 1;
}
