// Draws the default pictures and the palette icons of the picture generators. The outputs are
// committed under resources/; run this again only to change the artwork:
//
//     flatprint-artwork generators/pictures/resources
//
// The two pictures are stored at 40.96 pixels a centimetre, so that the host reports the front
// picture 25 units wide, the width of a new card: fitting a new card to it keeps its width.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const int kDotsPerMetre = 4096;
const int kWidth = 1024;
const int kHeight = 569;

QImage NewPicture(int w, int h, bool alpha)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    return image;
}

// A ridge of hills across the picture: a smooth random-looking skyline from sums of sines.
QPainterPath Ridge(double w, double h, double base, double amplitude, double phase, double bottom)
{
    QPainterPath path;
    path.moveTo(0, bottom);
    for (int i = 0; i <= 256; ++i) {
        const double x = w * i / 256.0;
        const double t = x / w * 6.2831853;
        const double y =
            base - amplitude * (0.55 * std::sin(t * 1.3 + phase) + 0.3 * std::sin(t * 3.1 + 2 * phase) +
                                0.15 * std::sin(t * 7.7 + 3 * phase));
        path.lineTo(x, h * y);
    }
    path.lineTo(w, bottom);
    path.closeSubpath();
    return path;
}

// The front picture: a landscape photograph at dusk over a lake, with a thin white print margin.
QImage Front()
{
    QImage image = NewPicture(kWidth, kHeight, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = kWidth, h = kHeight;

    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0.0, QColor(0x1d, 0x2b, 0x53));
    sky.setColorAt(0.45, QColor(0x7e, 0x4f, 0x8c));
    sky.setColorAt(0.8, QColor(0xf2, 0x8c, 0x6b));
    sky.setColorAt(1.0, QColor(0xfd, 0xd2, 0x8e));
    p.fillRect(QRectF(0, 0, w, h * 0.62), sky);

    QRadialGradient sun(w * 0.68, h * 0.55, h * 0.2);
    sun.setColorAt(0.0, QColor(255, 245, 200, 255));
    sun.setColorAt(0.35, QColor(255, 214, 150, 220));
    sun.setColorAt(1.0, QColor(255, 180, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.68, h * 0.55), h * 0.2, h * 0.2);

    p.setBrush(QColor(0x5b, 0x3f, 0x6e));
    p.drawPath(Ridge(w, h, 0.50, 0.10, 0.4, h * 0.63));
    p.setBrush(QColor(0x3a, 0x2b, 0x4c));
    p.drawPath(Ridge(w, h, 0.56, 0.07, 1.9, h * 0.63));

    QLinearGradient water(0, h * 0.62, 0, h);
    water.setColorAt(0.0, QColor(0xe8, 0x9a, 0x7a));
    water.setColorAt(0.3, QColor(0x6a, 0x4a, 0x78));
    water.setColorAt(1.0, QColor(0x18, 0x22, 0x40));
    p.fillRect(QRectF(0, h * 0.62, w, h * 0.38), water);
    // The sun's reflection: broken horizontal strokes below it.
    p.setBrush(QColor(255, 224, 170, 150));
    for (int i = 0; i < 14; ++i) {
        const double y = h * (0.64 + 0.022 * i);
        const double half = w * (0.07 - 0.004 * i) * (1.0 + 0.3 * std::sin(i * 2.3));
        p.drawRoundedRect(QRectF(w * 0.68 - half, y, 2 * half, h * 0.008), 3, 3);
    }
    // A shore with reeds in the foreground.
    p.setBrush(QColor(0x12, 0x14, 0x22));
    p.drawPath(Ridge(w, h, 0.93, 0.03, 4.2, h));
    p.setPen(QPen(QColor(0x12, 0x14, 0x22), 2.2));
    for (int i = 0; i < 40; ++i) {
        const double x = w * (0.02 + 0.012 * i + 0.004 * std::sin(i * 5.1));
        const double top = h * (0.78 + 0.05 * std::sin(i * 1.7));
        p.drawLine(QPointF(x, h), QPointF(x + 6 * std::sin(i * 0.9), top));
    }

    // The white margin of a photographic print.
    p.setPen(QPen(QColor(250, 250, 246), 14));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7, 7, w - 14, h - 14));
    return image;
}

// The back of the print: photographic paper with the lab's faint diagonal imprint and a note.
QImage Back()
{
    QImage image = NewPicture(kWidth, kHeight, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = kWidth, h = kHeight;
    p.fillRect(image.rect(), QColor(0xf7, 0xf5, 0xef));

    QFont imprint(QStringLiteral("DejaVu Sans"));
    imprint.setPixelSize(18);
    p.setFont(imprint);
    p.setPen(QColor(0xd9, 0xd4, 0xc8));
    p.save();
    p.rotate(-24);
    for (int row = -4; row < 16; ++row)
        for (int col = -2; col < 8; ++col)
            p.drawText(QPointF(col * 230.0 + (row % 2) * 115.0, row * 60.0), QStringLiteral("PHOTO PAPER"));
    p.restore();

    // A handwritten-looking caption: ink strokes as rounded bars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2c, 0x3e, 0x7a, 200));
    const double widths[] = {0.34, 0.26, 0.3};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(w * 0.08, h * (0.14 + 0.09 * i), w * widths[i], h * 0.022), 6, 6);
    // The stamp box in the corner.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xb9, 0xb2, 0xa4), 3, Qt::DashLine));
    p.drawRect(QRectF(w * 0.82, h * 0.08, w * 0.1, h * 0.2));
    return image;
}

// One card of an icon, lying or standing, with a tiny landscape on it.
void DrawCard(QPainter& p, const QRectF& r, double angle)
{
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(0x30, 0x30, 0x38), 1.2));
    p.setBrush(QColor(250, 250, 246));
    p.drawRoundedRect(c, 1.5, 1.5);
    const QRectF inner = c.adjusted(2, 2, -2, -2);
    QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
    sky.setColorAt(0, QColor(0x3d, 0x5a, 0x9e));
    sky.setColorAt(1, QColor(0xf2, 0x9c, 0x6b));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(inner);
    QPainterPath hill;
    hill.moveTo(inner.left(), inner.bottom());
    hill.lineTo(inner.left(), inner.center().y() + inner.height() * 0.1);
    hill.quadTo(inner.center().x(), inner.top() + inner.height() * 0.2, inner.right(),
                inner.center().y() + inner.height() * 0.15);
    hill.lineTo(inner.right(), inner.bottom());
    p.setBrush(QColor(0x2e, 0x3b, 0x4f));
    p.drawPath(hill);
    p.restore();
}

QImage Icon(const std::function<void(QPainter&)>& draw)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

bool Save(const QImage& image, const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: flatprint-artwork OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = Save(Front(), dir, "ImageFront.png") && Save(Back(), dir, "ImageBack.png");
    ok = ok && Save(Icon([](QPainter& p) { DrawCard(p, QRectF(6, 11, 36, 26), 0); }), dir, "image.png");
    ok = ok && Save(Icon([](QPainter& p) {
                        for (int i = 0; i < 5; ++i)
                            DrawCard(p, QRectF(7 + i * 0.6, 20 - i * 3.0, 34, 22), -4 + i * 2.0);
                    }),
                    dir, "images_stack.png");
    ok = ok && Save(Icon([](QPainter& p) {
                        for (int i = 0; i < 4; ++i)
                            DrawCard(p, QRectF(12, 22 - i * 2.5, 32, 20), 0);
                        DrawCard(p, QRectF(2, 12, 24, 20), -28);
                    }),
                    dir, "images_stack_1.png");
    ok = ok && Save(Icon([](QPainter& p) {
                        for (int i = 0; i < 5; ++i) {
                            p.save();
                            p.translate(24, 40);
                            p.rotate(-50 + i * 25);
                            DrawCard(p, QRectF(-8, -34, 16, 24), 0);
                            p.restore();
                        }
                    }),
                    dir, "images_fan.png");
    return ok ? 0 : 1;
}
