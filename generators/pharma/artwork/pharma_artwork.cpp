// Draws the label pictures and palette icons of the pharma generators. The outputs are committed
// under resources/; run this again only to change the artwork:
//
//     medipack-artwork generators/pharma/resources
//
// The labels mark their top edge and their seam, so that a turned or mirrored label shows at a
// glance in the view.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kPaper(0xf7, 0xf5, 0xee);
const QColor kInk(0x1f, 0x3b, 0x5c);
const QColor kAccent(0x2a, 0x9d, 0x8f);
const QColor kGlass(0xa8, 0xd0, 0xdc);
const QColor kCap(0xe9, 0xe4, 0xd8);

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A wrap-around label: paper, a coloured band along the top edge with an arrow pointing up, the
// product name, and a dashed line at the seam (u = 0 and u = 1).
QImage Label(const QSize& size, const QString& name, const QString& line)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    const int w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, w, h, kPaper);
    p.fillRect(0, 0, w, h / 6, kAccent);
    p.fillRect(0, h - h / 12, w, h / 12, kInk);
    QPainterPath arrow;
    arrow.moveTo(w * 0.06, h / 6 - h * 0.03);
    arrow.lineTo(w * 0.08, h * 0.03);
    arrow.lineTo(w * 0.10, h / 6 - h * 0.03);
    p.fillPath(arrow, kPaper);
    p.setPen(kInk);
    p.setFont(Font(h / 6, true));
    p.drawText(QRect(0, h / 5, w / 2, h / 3), Qt::AlignCenter, name);
    p.setFont(Font(h / 14, false));
    p.drawText(QRect(0, h / 2, w / 2, h / 4), Qt::AlignCenter, line);
    p.setPen(QPen(kInk, 3, Qt::DashLine));
    p.drawLine(2, 0, 2, h);
    p.drawLine(w - 3, 0, w - 3, h);
    // The back half of the label carries small print.
    p.setFont(Font(h / 22, false));
    for (int i = 0; i < 6; ++i)
        p.drawText(QRect(w / 2 + w / 16, h / 4 + i * h / 11, w / 2 - w / 8, h / 12), Qt::AlignLeft,
                   QStringLiteral("Keep out of reach of children. Store below 25 °C."));
    return image;
}

QImage Icon(void (*draw)(QPainter&))
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    draw(p);
    return image;
}

void DrawBottle(QPainter& p)
{
    QPainterPath body;
    body.moveTo(14, 44);
    body.lineTo(14, 20);
    body.quadTo(14, 15, 19, 13);
    body.lineTo(19, 9);
    body.lineTo(29, 9);
    body.lineTo(29, 13);
    body.quadTo(34, 15, 34, 20);
    body.lineTo(34, 44);
    body.closeSubpath();
    p.setBrush(kGlass);
    p.drawPath(body);
    p.setBrush(kPaper);
    p.drawRect(14, 24, 20, 13);
    p.setBrush(kCap);
    p.drawRoundedRect(18, 3, 12, 7, 2, 2);
}

void DrawJar(QPainter& p)
{
    p.setBrush(kCap);
    p.drawRoundedRect(6, 10, 36, 9, 3, 3);
    p.setBrush(kGlass);
    p.drawRoundedRect(8, 19, 32, 23, 4, 4);
    p.setBrush(kPaper);
    p.drawRect(8, 24, 32, 12);
}

void DrawCap(QPainter& p)
{
    p.setBrush(kCap);
    p.drawRoundedRect(10, 14, 28, 22, 4, 4);
    for (int x = 14; x <= 34; x += 4)
        p.drawLine(x, 18, x, 32);
}

// The tube: body, shoulder and cap, lying on its side.
void DrawTube(QPainter& p)
{
    QPainterPath body;
    body.moveTo(14, 16);
    body.lineTo(40, 13);
    body.lineTo(40, 35);
    body.lineTo(14, 32);
    body.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(body);
    p.setBrush(kAccent);
    p.drawRect(38, 12, 4, 24);
    p.setBrush(kCap);
    p.drawRect(9, 19, 5, 10);
    p.drawRoundedRect(3, 18, 7, 12, 2, 2);
}

// A blister of two rows of three pills.
void DrawPills(QPainter& p)
{
    p.setBrush(QColor(0xc8, 0xcb, 0xd0));
    p.drawRoundedRect(4, 10, 40, 28, 4, 4);
    p.setBrush(kPaper);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            p.drawEllipse(QPointF(12 + column * 12, 18 + row * 12), 4.5, 4.5);
}

// The tube's label: it wraps round the body (its height the circumference) and runs from the
// shoulder (left) over the body and the crimped seal (right).
QImage TubeLabel(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    const int w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, w, h, kPaper);
    // The band at the shoulder, the seal's strip at the far end.
    p.fillRect(0, 0, w / 12, h, kAccent);
    p.fillRect(w - w / 30, 0, w / 30, h, kInk);
    // The front half of the circumference carries the name, the back half the small print.
    p.setPen(kInk);
    p.setFont(Font(h / 8, true));
    p.drawText(QRect(w / 8, h / 2, w * 3 / 4, h / 4), Qt::AlignCenter, QStringLiteral("MEDIPACK"));
    p.setFont(Font(h / 18, false));
    p.drawText(QRect(w / 8, h * 3 / 4 - h / 40, w * 3 / 4, h / 10), Qt::AlignCenter,
               QStringLiteral("Ointment 30 g"));
    p.setFont(Font(h / 30, false));
    for (int i = 0; i < 5; ++i)
        p.drawText(QRect(w / 6, h / 20 + i * h / 18, w * 2 / 3, h / 20), Qt::AlignLeft,
                   QStringLiteral("For external use only. Close the cap after use."));
    // An arrow pointing towards the cap marks the label's left edge.
    QPainterPath arrow;
    arrow.moveTo(w / 48, h * 0.5);
    arrow.lineTo(w / 16, h * 0.46);
    arrow.lineTo(w / 16, h * 0.54);
    arrow.closeSubpath();
    p.fillPath(arrow, kPaper);
    return image;
}

// The printed back foil of the blister: the name repeated in staggered rows, a batch line at
// the top edge.
QImage PillsBack(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    const int w = size.width(), h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, w, h, QColor(0xd9, 0xdb, 0xde));
    p.setPen(kInk);
    p.setFont(Font(h / 26, true));
    const int rows = 6;
    for (int row = 0; row < rows; ++row) {
        const int y = h / 8 + row * (h * 7 / 8) / rows;
        for (int x = (row % 2) * w / 10 - w / 10; x < w; x += w / 5)
            p.drawText(QRect(x, y, w / 5, h / 10), Qt::AlignCenter, QStringLiteral("MEDIPACK 500 mg"));
    }
    p.fillRect(0, 0, w, h / 12, kAccent);
    p.setPen(kPaper);
    p.setFont(Font(h / 20, false));
    p.drawText(QRect(w / 40, 0, w, h / 12), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("LOT 2417-B   EXP 12/2028"));
    return image;
}

// The mark pressed into the middle of the pills' faces: a small cross in a ring.
QImage LogoSquare()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(128, 128), 46, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawRect(121, 100, 14, 56);
    p.drawRect(100, 121, 56, 14);
    return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: medipack-artwork RESOURCE_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // At 100 pixels a centimetre each label measures the default shape's label: fitting a new
    // bottle (4 across, label 5 high) or a new jar (7 across, label 2.4 high) to its own
    // picture leaves it as it is.
    bool ok = Save(Label(QSize(1257, 500), QStringLiteral("MEDIPACK"), QStringLiteral("Syrup 100 ml")),
                   folder, QStringLiteral("Label_Bottle.png"));
    ok = Save(Label(QSize(2199, 240), QStringLiteral("MEDIPACK"), QStringLiteral("Day cream 50 ml")), folder,
              QStringLiteral("Label_Jar.png")) &&
         ok;
    ok = Save(Icon(DrawBottle), folder, QStringLiteral("icon_bottle.png")) && ok;
    ok = Save(Icon(DrawJar), folder, QStringLiteral("icon_cremejar.png")) && ok;
    ok = Save(Icon(DrawCap), folder, QStringLiteral("icon_cap.png")) && ok;
    // A new tube (3 across, 15 long with a seal of 0.5) measures 15.5 by 9.42: fitting it to its
    // own label changes it by less than a pixel.
    ok = Save(TubeLabel(QSize(1550, 942)), folder, QStringLiteral("tube/TubeLabel.png")) && ok;
    ok = Save(Icon(DrawTube), folder, QStringLiteral("tube/icon.png")) && ok;
    // A new pack of caplets (five by three, 2 by 0.97 bubbles 1 apart) measures 15 by 5.9.
    ok = Save(PillsBack(QSize(1500, 590)), folder, QStringLiteral("pills/pills-back.png")) && ok;
    ok = Save(LogoSquare(), folder, QStringLiteral("pills/logo-square.png")) && ok;
    ok = Save(Icon(DrawPills), folder, QStringLiteral("pills/icon.png")) && ok;
    return ok ? 0 : 1;
}
