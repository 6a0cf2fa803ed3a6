// Draws the shapes panel's own icons: the light tile and the search field's two buttons. The
// outputs are committed under resources/; run this again only to change the artwork:
//
//     shapedrop-artwork ui/shapes/resources
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kGlow(0xff, 0xd5, 0x4f);

QImage Blank(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A glowing bulb with rays: the light tile.
QImage Light()
{
    QImage image = Blank(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(24, 20);
    QRadialGradient glow(centre, 12);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(0.6, kGlow);
    glow.setColorAt(1, kGlow.darker(130));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(glow);
    p.drawEllipse(centre, 11, 11);
    // The screw base.
    p.setBrush(kInk.lighter(160));
    p.drawRoundedRect(QRectF(19, 31, 10, 8), 2, 2);
    p.drawLine(QPointF(19, 35), QPointF(29, 35));
    // Rays.
    p.setPen(QPen(kGlow.darker(120), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = (i * 45 - 90) * M_PI / 180.0;
        if (i == 4)
            continue; // under the bulb, where the base is
        p.drawLine(centre + QPointF(std::cos(a) * 14, std::sin(a) * 14),
                   centre + QPointF(std::cos(a) * 19, std::sin(a) * 19));
    }
    return image;
}

// A magnifier.
QImage Search()
{
    QImage image = Blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.7, 9.7), QPointF(13.8, 13.8));
    return image;
}

// A cross in a disc.
QImage Clear()
{
    QImage image = Blank(16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk.lighter(170));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.2, 5.2), QPointF(10.8, 10.8));
    p.drawLine(QPointF(10.8, 5.2), QPointF(5.2, 10.8));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shapedrop-artwork <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool ok = Light().save(folder.filePath("light.png")) &&
                    Search().save(folder.filePath("search.png")) &&
                    Clear().save(folder.filePath("clear.png"));
    if (!ok) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
