// Writes the material files and draws the pictures, the chrome environment and the palette
// icons of the devices. The outputs are committed under resources/; run this again only to
// change them:
//
//     gadgetry-artwork generators/devices/resources
//
// The material files share one set of values; each lists only where it differs, and the
// families (bodies, fronts, glass, screens, elements) share their differences.
#include "material_file_writer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

using Values = QMap<QString, QString>;

// The full set of keys with their defaults. A change here reaches each material that does not
// override the key.
const Values kShared = {
    {"bump-level", "0.5"},
    {"bump-texture-name", ""},
    {"diffuse-texture-name", ""},
    {"diffuse-tint", "#ffffff"},
    {"glossiness", "0"},
    {"opacity", "1"},
    {"reflection-blur", "0"},
    {"reflection-depth", "4"},
    {"reflection-exit-color", "#000000"},
    {"reflection-fresnel", "true"},
    {"reflection-level", "0.15"},
    {"reflection-mask-name", ""},
    {"reflection-physical", "true"},
    {"reflection-samples", "1"},
    {"reflection-texture-name", ""},
    {"reflection-tint", "#ffffff"},
    {"refraction-blur", "0"},
    {"refraction-depth", "4"},
    {"refraction-exit-color", "#000000"},
    {"refraction-exit-color-enabled", "false"},
    {"refraction-fog-color", "#ffffff"},
    {"refraction-fog-level", "0"},
    {"refraction-index", "1.48"},
    {"refraction-samples", "1"},
    {"refraction-tint", "#ffffff"},
    {"specular-color", "#ffffff"},
    {"specular-level", "1"},
};

// Returns a changed copy; base is taken by value, so the family passed in stays as it was. An
// existing key is replaced and an unknown one is added, so a misspelt key would leave the default
// in force beside a stray entry.
Values With(Values base, const Values& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

struct MaterialFile
{
    // Without folder or extension; WriteMaterial appends ".mtl".
    QString file;
    QString name;
    Values values;
};

// Families are layered with With, the last change winning. For iphone5_side, metal sets the tint
// to #dadada and the chrome texture, steel raises the reflection level from 0.15 to 0.3, and the
// last layer turns the tint to #000000 while the chrome stays.
QList<MaterialFile> Materials()
{
    const Values metal = With(kShared, {{"bump-level", "1"},
                                        {"diffuse-tint", "#dadada"},
                                        {"reflection-blur", "1"},
                                        {"reflection-fresnel", "false"},
                                        {"reflection-physical", "false"},
                                        {"reflection-samples", "4"},
                                        {"reflection-texture-name", ":/devices/chrome.hdr"},
                                        {"refraction-index", "1"},
                                        {"specular-color", "#e6e6e6"},
                                        {"specular-level", "0.48"}});
    const Values steel = With(metal, {{"reflection-level", "0.3"}, {"specular-level", "1"}});
    const Values black = With(kShared, {{"diffuse-tint", "#000000"}});
    const Values glass = With(kShared, {{"diffuse-tint", "#FFFFFF"}, {"opacity", "0.2"}});
    const Values elements = With(kShared, {{"diffuse-texture-name", ":/devices/iElements.png"},
                                           {"reflection-fresnel", "false"},
                                           {"reflection-level", "0"},
                                           {"reflection-physical", "false"},
                                           {"refraction-index", "1"}});
    // Needs no capture because kShared has namespace scope. The picture name must match one that
    // main saves.
    auto screen = [](const char* picture) {
        return With(kShared, {{"diffuse-texture-name", QStringLiteral(":/devices/%1").arg(picture)}});
    };
    // The first column is what the device generators put into ":/devices/%1.mtl", so renaming an
    // entry means changing their material maps too.
    return {
        {"monitor_body", "Body", metal},
        {"ipad_body", "Body", With(metal, {{"diffuse-texture-name", ":/devices/ipad_body.png"}})},
        {"iphone4_body", "Body", steel},
        {"iphone5_side", "Body", With(steel, {{"diffuse-tint", "#000000"}})},
        {"monitor_front", "Frame", black},
        {"iphone4_front", "Frame", black},
        {"ipad_front", "Frame", black},
        {"iphone5_body", "Frame", black},
        {"iphone5_edge", "Frame", black},
        {"iphone4_glass", "Frame", glass},
        {"iphone5_glass", "Frame", glass},
        {"ipad_glass", "Frame", glass},
        {"monitor_screen", "Screen", screen("monitor_screen.jpg")},
        {"iphone4_screen", "Screen", screen("iphone4_screen.jpg")},
        {"iphone5_screen", "Screen", screen("iphone5_screen.jpg")},
        {"ipad_screen", "Screen", screen("ipad_screen.jpg")},
        {"iphone4_back", "Frame",
         With(kShared,
              {{"diffuse-texture-name", ":/devices/iphone4_back.png"}, {"diffuse-tint", "#FFFFFF"}})},
        {"iphone5_back", "Screen",
         With(kShared, {{"diffuse-texture-name", ":/devices/iphone5_back.png"},
                        {"reflection-blur", "0.5"},
                        {"reflection-fresnel", "false"},
                        {"reflection-level", "0.3"},
                        {"reflection-mask-name", ":/devices/iphone5_back_refl_mask.png"},
                        {"reflection-samples", "8"}})},
        {"iphone4_elements", "Elements", elements},
        {"iphone5_elements", "Elements", elements},
        {"ipad_elements", "Elements", elements},
    };
}

bool WriteMaterial(const QDir& out, const MaterialFile& m)
{
    return WriteMaterialFile(out.filePath(m.file + ".mtl"), m.name, m.values);
}

// The null format lets Qt choose the encoder from the suffix. JPEG is saved at quality 85; -1
// keeps Qt's default for the rest. A failure is reported and returned, not thrown, so the caller
// can go on to the next file.
bool Save(const QImage& image, const QString& path)
{
    if (image.save(path, nullptr, path.endsWith(".jpg") ? 85 : -1))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A home screen: a wallpaper gradient, rows of app tiles and a dock; the top is marked.
QImage Screen(int w, int h, const QColor& from, const QColor& to, int columns)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wall(0, 0, w, h);
    wall.setColorAt(0, from);
    wall.setColorAt(1, to);
    p.fillRect(0, 0, w, h, wall);
    p.fillRect(0, 0, w, h / 40 + 2, QColor(0, 0, 0, 120));
    // Cells are square, so the column count alone sets the tile size: 320 pixels in 4 columns give
    // cells of 80 and tiles of 49.6.
    const double cell = double(w) / columns;
    const double tile = cell * 0.62;
    // Only whole rows within 78% of the height are drawn: 480 * 0.78 / 80 = 4.68 gives 4. With the
    // offset of h / 30 the grid ends above 82% of the height, clear of the dock that starts at
    // 86%.
    const int rows = int((h * 0.78) / cell);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // 37 shares no factor with 360, so no hue repeats within 360 tiles and neighbours
            // differ clearly; tile 10 gets 370 % 360 = 10.
            const QColor colour = QColor::fromHsv((r * columns + c) * 37 % 360, 150, 230);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(
                QRectF(c * cell + (cell - tile) / 2, h / 30.0 + r * cell + (cell - tile) / 2, tile, tile),
                tile * 0.2, tile * 0.2);
        }
    p.fillRect(QRectF(0, h * 0.86, w, h * 0.14), QColor(255, 255, 255, 70));
    return image;
}

// A device back in one colour with the logo ring and a text mark, all scaled from the picture's
// size.
QImage Plain(int w, int h, const QColor& colour, const QString& mark)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps the mark readable on either kind of back: dark grey on a light colour, light grey on a
    // dark one.
    p.setPen(colour.lightness() > 128 ? QColor(0x60, 0x60, 0x66) : QColor(0xd0, 0xd0, 0xd6));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(10, w / 10));
    p.setFont(font);
    // An apple-less logo: a circle with a leaf, above the centre.
    p.setBrush(Qt::NoBrush);
    // Only the width changes, 6 pixels at w = 512 and 3 at 256; the contrast colour is carried
    // over and also serves the text below.
    p.setPen(QPen(p.pen().color(), std::max(2, w / 80)));
    p.drawEllipse(QPointF(w / 2.0, h * 0.35), w * 0.08, w * 0.08);
    p.drawText(QRect(0, int(h * 0.75), w, h / 10), Qt::AlignCenter, mark);
    return image;
}

QImage ReflectionMask(int w, int h)
{
    // Glass bands at the top and bottom of the back reflect; the metal between is matt.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.fillRect(0, 0, w, h / 6, Qt::white);
    // Subtracting the same integer quotient keeps both bands equal even when h is no multiple of
    // 6. At 540 they cover rows 0 to 89 and 450 to 539.
    p.fillRect(0, h - h / 6, w, h / 6, Qt::white);
    return image;
}

QImage Elements()
{
    // Home button ring, speaker grille and camera lens.
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(QColor(0x18, 0x18, 0x1a));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's radius equals that of the circle drawn with it, so the last stop falls on the
    // rim and the dark stop at 48 pixels from the centre.
    QRadialGradient lens(64, 64, 60);
    lens.setColorAt(0, QColor(0x30, 0x30, 0x38));
    lens.setColorAt(0.8, QColor(0x10, 0x10, 0x14));
    lens.setColorAt(1, QColor(0x90, 0x90, 0x98));
    p.setBrush(lens);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(64, 64), 60, 60);
    p.setPen(QPen(QColor(0x80, 0x80, 0x88), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(46, 46, 36, 36), 8, 8);
    return image;
}

// Draws a 48 by 48 palette icon. Only the ratio of width to height matters, since the longer side
// is scaled to a fixed length.
QImage Icon(double width, double height, bool stand)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The longer side becomes 42 pixels, or 34 with a stand to leave room below. For 55.6 by 33
    // the body is 34 by about 20.2, centred at y = 20, and the foot ends near y = 41.
    const double scale = (stand ? 34 : 42) / std::max(width, height);
    const double w = width * scale, h = height * scale;
    const QRectF body(24 - w / 2, (stand ? 20 : 24) - h / 2, w, h);
    // Drawn before the body, so the body's outline lies over the joint.
    if (stand) {
        p.fillRect(QRectF(21, body.bottom(), 6, 8), QColor(0xb0, 0xb0, 0xb4));
        p.fillRect(QRectF(14, body.bottom() + 8, 20, 3), QColor(0xb0, 0xb0, 0xb4));
    }
    p.setPen(QPen(QColor(0x40, 0x40, 0x44), 1.2));
    p.setBrush(QColor(0x1a, 0x1a, 0x1c));
    p.drawRoundedRect(body, stand ? 1 : w * 0.15, stand ? 1 : w * 0.15);
    QLinearGradient glow(body.topLeft(), body.bottomRight());
    glow.setColorAt(0, QColor(0x3a, 0x8f, 0xd9));
    glow.setColorAt(1, QColor(0x8a, 0x4f, 0xc9));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    const double inset = std::min(w, h) * 0.08;
    // A body on a stand gets a thin frame with a double margin at the bottom; a handheld one keeps
    // 12% of its height free above and below the screen.
    p.drawRect(body.adjusted(inset, stand ? inset : h * 0.12, -inset, stand ? -inset * 2 : -h * 0.12));
    return image;
}

// A small Radiance picture of a studio: bright soft boxes over a grey floor, for chrome to
// reflect. Flat RGBE pixels.
bool WriteChrome(const QString& path)
{
    // The header text below repeats these two sizes, so they must change together.
    const int w = 64, h = 32;
    QByteArray bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 32 +X 64\n");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0 in the top row to exactly 1 in the last, hence h - 1.
            const double v = double(y) / (h - 1);
            // The upper half fades from 1.0 at the top towards 0.6 at the middle; the floor is a
            // flat 0.25.
            double level = v < 0.5 ? 0.6 + 0.8 * (0.5 - v) : 0.25;
            // Holds for rows 5 to 10 and columns 4 to 11 of each 16, which makes four boxes of 8
            // by 6 pixels.
            if (v > 0.15 && v < 0.35 && (x % 16) > 3 && (x % 16) < 12)
                level = 6.0;
            // The nearest power of two keeps three mantissa bytes and one exponent.
            int exponent = 0;
            // frexp gives a mantissa from 0.5 up to but not including 1. Level 6 is 0.75 * 2^3,
            // stored as 192 with exponent byte 131.
            const double mantissa = std::frexp(level, &exponent);
            // A mantissa just under 1 could round to 256 and wrap to 0 in a byte, so it is held at
            // 255. The smallest is 128, so no pixel can look like a run-length marker, which
            // starts with small bytes.
            const char m = char(std::lround(mantissa * 256) > 255 ? 255 : std::lround(mantissa * 256));
            // Three equal mantissas make the pixel grey.
            bytes.append(m).append(m).append(m).append(char(exponent + 128));
        }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 0 when all files were written, 1 when at least one failed and 2 for wrong arguments. The
// application object comes first because drawing text needs Qt's font system.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gadgetry-artwork <resources folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // The call stands left of &&, so each file is tried even after a failure; the other order
    // would skip the rest. The saves below keep to the same pattern.
    for (const MaterialFile& m : Materials())
        ok = WriteMaterial(out, m) && ok;
    ok = Save(Screen(1280, 720, QColor(0x1d, 0x3b, 0x6e), QColor(0x6a, 0x2c, 0x70), 12),
              out.filePath("monitor_screen.jpg")) &&
         ok;
    ok = Save(Screen(320, 480, QColor(0x0f, 0x52, 0x7a), QColor(0x4d, 0xa3, 0x6b), 4),
              out.filePath("iphone4_screen.jpg")) &&
         ok;
    ok = Save(Screen(320, 568, QColor(0x7a, 0x2f, 0x1b), QColor(0xe0, 0x9a, 0x3c), 4),
              out.filePath("iphone5_screen.jpg")) &&
         ok;
    ok = Save(Screen(768, 1024, QColor(0x22, 0x55, 0x3a), QColor(0x2a, 0x6f, 0xa8), 5),
              out.filePath("ipad_screen.jpg")) &&
         ok;
    ok = Save(Plain(512, 660, QColor(0xd8, 0xd8, 0xdc), QStringLiteral("iPad")),
              out.filePath("ipad_body.png")) &&
         ok;
    ok = Save(Plain(256, 504, QColor(0x14, 0x14, 0x16), QStringLiteral("iPhone")),
              out.filePath("iphone4_back.png")) &&
         ok;
    ok = Save(Plain(256, 540, QColor(0x2a, 0x2a, 0x2e), QStringLiteral("iPhone")),
              out.filePath("iphone5_back.png")) &&
         ok;
    // The same size as iphone5_back.png, the picture this mask is paired with in the material.
    ok = Save(ReflectionMask(256, 540), out.filePath("iphone5_back_refl_mask.png")) && ok;
    ok = Save(Elements(), out.filePath("iElements.png")) && ok;
    ok = WriteChrome(out.filePath("chrome.hdr")) && ok;
    ok = Save(Icon(55.6, 33, true), out.filePath("monitor_icon.png")) && ok;
    ok = Save(Icon(5.86, 11.52, false), out.filePath("iphone4_icon.png")) && ok;
    ok = Save(Icon(18.57, 24.12, false), out.filePath("ipad_icon.png")) && ok;
    ok = Save(Icon(5.86, 12.38, false), out.filePath("iphone5_icon.png")) && ok;
    return ok ? 0 : 1;
}
