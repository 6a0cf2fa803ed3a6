// Draws the label pictures and palette icons of the beverage cans and the yogurt pack, and writes
// the yogurt pack's material files. The outputs are committed under resources/; run this again
// only to change them:
//
//     pantrypak-artwork generators/food/resources
//
// Each can label is as wide as its can's circumference and as high as its printed band (at 100
// pixels an inch, so the host measures it in centimetres), and marks its top edge and its seam.
#include "material_file_writer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

// About 39.37 pixels a centimetre.
constexpr double kPixelsPerCm = 100 / 2.54;

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels rather than points keeps the text in proportion to the picture, whatever
    // the screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Takes the image by non-const reference, because it stamps the density on it before writing. A
// failure is reported and returned, so the caller can go on with the other files.
bool Save(QImage& image, const QString& path)
{
    // 39.37 pixels a centimetre is 3937 a metre, which must agree with kPixelsPerCm or the picture
    // would measure a different size from the one it was drawn for.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// diameter and band height in centimetres.
QImage Label(double diameter, double band, const QColor& ground, const QColor& stripe, const QString& text)
{
    // For a diameter of 6.62 and a band of 9.2 the circumference is 20.80 cm, which gives 819 by
    // 362 pixels.
    const QSize size(int(std::lround(3.1415926535 * diameter * kPixelsPerCm)),
                     int(std::lround(band * kPixelsPerCm)));
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, ground.lighter(120));
    shade.setColorAt(1, ground.darker(130));
    p.fillRect(0, 0, w, h, shade);
    // A band along the top edge, a wave stripe round the can and the brand twice round it.
    p.fillRect(0, 0, w, h / 10, stripe);
    QPainterPath wave;
    wave.moveTo(0, h * 0.62);
    for (int x = 0; x <= w; x += 4)
        wave.lineTo(x, h * 0.62 + std::sin(x * 4 * 3.1415926535 / w) * h * 0.06);
    p.setPen(QPen(stripe, h / 18.0));
    p.drawPath(wave);
    p.setPen(Qt::white);
    p.setFont(Font(h / 6, true));
    // The brand is centred in each half of the width, so one of the two stays in view from most
    // sides and neither crosses the seam.
    p.drawText(QRect(0, int(h * 0.22), w / 2, h / 4), Qt::AlignCenter, text);
    p.drawText(QRect(w / 2, int(h * 0.22), w / 2, h / 4), Qt::AlignCenter, text);
    p.setFont(Font(h / 16, false));
    p.drawText(QRect(0, int(h * 0.8), w, h / 10), Qt::AlignCenter,
               QStringLiteral("TOP EDGE ABOVE  -  SEAM AT BOTH ENDS"));
    p.setPen(QPen(Qt::white, 3, Qt::DashLine));
    // Drawn just inside the edges, so that the 3-pixel pen is not cut off by the picture's border.
    p.drawLine(1, 0, 1, h);
    p.drawLine(w - 2, 0, w - 2, h);
    return image;
}

// Draws a can of the given proportions; only the ratio of the sizes matters. Both must be
// positive, as the longer one is a divisor.
QImage Icon(double width, double height, const QColor& colour)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The longer side becomes 40 of the 48 pixels, leaving 4 free at each end. A can of 6.62 by
    // 11.5 is drawn about 23 wide and 40 high.
    const double scale = 40 / std::max(width, height);
    const double w = width * scale, h = height * scale;
    const QRectF body(24 - w / 2, 24 - h / 2, w, h);
    p.setPen(QPen(QColor(0x55, 0x55, 0x5a), 1.2));
    p.setBrush(QColor(0xc8, 0xc8, 0xcc));
    p.drawRoundedRect(body, w * 0.18, w * 0.08);
    p.setBrush(colour);
    // The colour covers the middle 80% of the height, leaving a grey strip at the top and the
    // bottom for the bare metal.
    p.drawRect(body.adjusted(0, h * 0.1, 0, -h * 0.1));
    return image;
}

using Values = QMap<QString, QString>;

// The yogurt pack's materials share these values; each file lists where it differs.
const Values kYogurtShared = {
    {"opacity", "1"},
    {"reflection-depth", "4"},
    {"reflection-exit-color", "#000000"},
    {"reflection-physical", "true"},
    {"refraction-blur", "0"},
    {"refraction-depth", "4"},
    {"refraction-exit-color", "#000000"},
    {"refraction-exit-color-enabled", "false"},
    {"refraction-fog-level", "0"},
    {"refraction-samples", "1"},
    {"diffuse-tint", "#ffffff"},
    {"reflection-tint", "#ffffff"},
    {"refraction-fog-color", "#ffffff"},
    {"refraction-tint", "#ffffff"},
    {"bump-texture-name", ""},
    {"reflection-mask-name", ""},
    {"reflection-texture-name", ""},
};

// One output file: its file name, the material name written into it and the values added to
// kYogurtShared.
struct MaterialFile
{
    const char* file;
    const char* name;
    Values values;
};

// wrap-uv is given only for the label and the cover, the two materials with a picture. The other
// three files do not contain the key at all.
const MaterialFile kYogurtMaterials[] = {
    {"pack.mtl",
     "Body",
     {{"bump-level", "0"},
      {"diffuse-texture-name", ""},
      {"reflection-blur", "1"},
      {"reflection-fresnel", "true"},
      {"reflection-level", "0.12"},
      {"reflection-samples", "4"},
      {"refraction-index", "1.5"}}},
    {"label.mtl",
     "Label",
     {{"bump-level", "1"},
      {"diffuse-texture-name", ":/food/yogurt/YogurtLabel.png"},
      {"reflection-blur", "0.5"},
      {"reflection-fresnel", "false"},
      {"reflection-level", "0.05"},
      {"reflection-samples", "1"},
      {"refraction-index", "1"},
      {"wrap-uv", "false"}}},
    {"label-back.mtl",
     "Label Back",
     {{"bump-level", "1"},
      {"diffuse-texture-name", ""},
      {"reflection-blur", "0.5"},
      {"reflection-fresnel", "false"},
      {"reflection-level", "0.05"},
      {"reflection-samples", "1"},
      {"refraction-index", "1"}}},
    {"cover.mtl",
     "Cover",
     {{"bump-level", "1"},
      {"diffuse-texture-name", ":/food/yogurt/YogurtTop.png"},
      {"reflection-blur", "0.5"},
      {"reflection-fresnel", "false"},
      {"reflection-level", "0.05"},
      {"reflection-samples", "1"},
      {"refraction-index", "1"},
      {"wrap-uv", "false"}}},
    {"cover-back.mtl",
     "Cover Back",
     {{"bump-level", "0.5"},
      {"diffuse-texture-name", ""},
      {"reflection-blur", "0.25"},
      {"reflection-fresnel", "false"},
      {"reflection-level", "0.7"},
      {"reflection-samples", "2"},
      {"refraction-index", "1"}}},
};

bool WriteMaterial(const QDir& out, const MaterialFile& m)
{
    // Works on a copy, so one material's values do not leak into the next.
    Values values = kYogurtShared;
    // insert replaces an existing key, so a material's own value wins over the shared one.
    for (auto it = m.values.begin(); it != m.values.end(); ++it)
        values.insert(it.key(), it.value());
    return WriteMaterialFile(out.filePath(m.file), m.name, values);
}

// The yogurt label: the unrolled band of the default cup (5 by 4 with corners of 1, label 5
// high), its seam at both ends.
QImage YogurtLabel()
{
    // The straight sides are 5 - 2 and 4 - 2 long, and the four quarter corners of radius 1 make
    // one full circle: 6 + 4 + 6.28 = 16.28 cm, or 641 pixels. A change to the default cup has to
    // be repeated here, or the picture will be stretched.
    const double perimeter = 2 * (5 - 2) + 2 * (4 - 2) + 2 * 3.1415926535;
    QImage image(int(std::lround(perimeter * kPixelsPerCm)), int(std::lround(5 * kPixelsPerCm)),
                 QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, w, h, QColor(0xfb, 0xf6, 0xea));
    p.fillRect(0, 0, w, h / 8, QColor(0x3b, 0x7d, 0xd8));
    // Starts at h - h / 8 rather than at a rounded fraction, so the strip ends exactly at the
    // bottom edge: 173 + 24 = 197.
    p.fillRect(0, h - h / 8, w, h / 8, QColor(0x3b, 0x7d, 0xd8));
    p.setBrush(QColor(0xe0, 0x3c, 0x5a));
    p.setPen(Qt::NoPen);
    // The centres lie at 1/8, 3/8, 5/8 and 7/8 of the width, so the spacing carries on across the
    // seam and no dot is cut by it.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(w * (i + 0.5) / 4, h * 0.62), h * 0.12, h * 0.12);
    p.setPen(QColor(0x3b, 0x7d, 0xd8));
    p.setFont(Font(h / 6, true));
    p.drawText(QRect(0, h / 6, w, h / 4), Qt::AlignCenter, QStringLiteral("BERRY YOGURT"));
    return image;
}

// The foil of the default 3 by 2 pack: one picture over every cup.
QImage YogurtTop()
{
    // 21 by 10 cm, which comes to 827 by 394 pixels.
    QImage image(int(std::lround(21 * kPixelsPerCm)), int(std::lround(10 * kPixelsPerCm)),
                 QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient foil(0, 0, w, h);
    foil.setColorAt(0, QColor(0xd6, 0xdd, 0xe6));
    foil.setColorAt(1, QColor(0x9f, 0xae, 0xc2));
    p.fillRect(0, 0, w, h, foil);
    p.setPen(QPen(QColor(0x3b, 0x7d, 0xd8), 6));
    // One frame for each cup, 12 pixels inside its cell. Dividing by 3.0 and 2.0 keeps the
    // fractions, so the cells fill the picture evenly although 827 is not a multiple of 3.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            p.drawRoundedRect(QRectF(c * w / 3.0 + 12, r * h / 2.0 + 12, w / 3.0 - 24, h / 2.0 - 24), 20, 20);
    p.setPen(QColor(0xe0, 0x3c, 0x5a));
    p.setFont(Font(h / 7, true));
    p.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QStringLiteral("BERRY  -  TOP"));
    return image;
}

// Three cups side by side, each painted from back to front: the cup, the label strip over it, then
// the lid.
QImage YogurtIcon()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x50, 0x70), 1));
    for (int c = 0; c < 3; ++c) {
        // The lids start at 4, 18 and 32 and are 13 wide, so there is a gap of 1 between them and
        // the last ends at 45. The cup is 11 wide and starts 1 further in, so its lid overhangs on
        // both sides.
        const double x = 4 + c * 14;
        p.setBrush(QColor(0xfb, 0xf6, 0xea));
        p.drawRoundedRect(QRectF(x + 1, 16, 11, 26), 3, 3);
        p.setBrush(QColor(0x3b, 0x7d, 0xd8));
        p.drawRect(QRectF(x + 1, 22, 11, 12));
        p.setBrush(QColor(0xc8, 0xd0, 0xdc));
        p.drawRoundedRect(QRectF(x, 12, 13, 4), 1.5, 1.5);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, as fonts need a running GUI application. It also
    // removes the options Qt itself understands from argv, so the arguments are counted
    // afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pantrypak-artwork <resources folder>\n");
        // 2 marks wrong usage, 1 a file that could not be written and 0 success.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QImage label330 =
        Label(6.62, 9.2, QColor(0xb3, 0x12, 0x1a), QColor(0xf2, 0xc1, 0x2e), QStringLiteral("FIZZ 330"));
    QImage label250 =
        Label(5.3, 10.72, QColor(0x12, 0x4a, 0xa8), QColor(0xc9, 0xe8, 0xf7), QStringLiteral("ZEST 250"));
    // The icons use greater heights than the labels, 11.5 against 9.2, because they show the whole
    // can and not only the printed band.
    QImage icon330 = Icon(6.62, 11.5, QColor(0xb3, 0x12, 0x1a));
    QImage icon250 = Icon(5.3, 13.4, QColor(0x12, 0x4a, 0xa8));
    bool ok = Save(label330, out.filePath("BeverageCan330Texture.png"));
    // Save stands to the left of &&, so it runs even after an earlier failure. One run then
    // reports every picture that cannot be written.
    ok = Save(label250, out.filePath("BeverageCan250Texture.png")) && ok;
    ok = Save(icon330, out.filePath("BeverageCanStandard330ml.png")) && ok;
    ok = Save(icon250, out.filePath("BeverageCanSlim250ml.png")) && ok;
    // The folder has to exist already: nothing here creates it, and saving an image does not make
    // missing folders.
    const QDir yogurt(out.filePath("yogurt"));
    for (const MaterialFile& m : kYogurtMaterials)
        ok = WriteMaterial(yogurt, m) && ok;
    // Kept in named variables, because Save needs an image it can modify and does not take a
    // temporary.
    QImage yogurtLabel = YogurtLabel(), yogurtTop = YogurtTop(), yogurtIcon = YogurtIcon();
    ok = Save(yogurtLabel, yogurt.filePath("YogurtLabel.png")) && ok;
    ok = Save(yogurtTop, yogurt.filePath("YogurtTop.png")) && ok;
    ok = Save(yogurtIcon, yogurt.filePath("YogurtIcon.png")) && ok;
    return ok ? 0 : 1;
}
