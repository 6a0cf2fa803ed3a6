// Draws the label pictures and palette icons of the beverage cans. The outputs are committed
// under resources/; run this again only to change the artwork:
//
//     pantrypak-artwork generators/food/resources
//
// Each label is as wide as its can's circumference and as high as its printed band (at 100
// pixels an inch, so the host measures it in centimetres), and marks its top edge and its seam.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kPixelsPerCm = 100 / 2.54;

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

bool Save(QImage& image, const QString& path)
{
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
    p.drawText(QRect(0, int(h * 0.22), w / 2, h / 4), Qt::AlignCenter, text);
    p.drawText(QRect(w / 2, int(h * 0.22), w / 2, h / 4), Qt::AlignCenter, text);
    p.setFont(Font(h / 16, false));
    p.drawText(QRect(0, int(h * 0.8), w, h / 10), Qt::AlignCenter,
               QStringLiteral("TOP EDGE ABOVE  -  SEAM AT BOTH ENDS"));
    p.setPen(QPen(Qt::white, 3, Qt::DashLine));
    p.drawLine(1, 0, 1, h);
    p.drawLine(w - 2, 0, w - 2, h);
    return image;
}

QImage Icon(double width, double height, const QColor& colour)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = 40 / std::max(width, height);
    const double w = width * scale, h = height * scale;
    const QRectF body(24 - w / 2, 24 - h / 2, w, h);
    p.setPen(QPen(QColor(0x55, 0x55, 0x5a), 1.2));
    p.setBrush(QColor(0xc8, 0xc8, 0xcc));
    p.drawRoundedRect(body, w * 0.18, w * 0.08);
    p.setBrush(colour);
    p.drawRect(body.adjusted(0, h * 0.1, 0, -h * 0.1));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pantrypak-artwork <resources folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QImage label330 =
        Label(6.62, 9.2, QColor(0xb3, 0x12, 0x1a), QColor(0xf2, 0xc1, 0x2e), QStringLiteral("FIZZ 330"));
    QImage label250 =
        Label(5.3, 10.72, QColor(0x12, 0x4a, 0xa8), QColor(0xc9, 0xe8, 0xf7), QStringLiteral("ZEST 250"));
    QImage icon330 = Icon(6.62, 11.5, QColor(0xb3, 0x12, 0x1a));
    QImage icon250 = Icon(5.3, 13.4, QColor(0x12, 0x4a, 0xa8));
    bool ok = Save(label330, out.filePath("BeverageCan330Texture.png"));
    ok = Save(label250, out.filePath("BeverageCan250Texture.png")) && ok;
    ok = Save(icon330, out.filePath("BeverageCanStandard330ml.png")) && ok;
    ok = Save(icon250, out.filePath("BeverageCanSlim250ml.png")) && ok;
    return ok ? 0 : 1;
}
