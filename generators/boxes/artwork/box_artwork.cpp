// Draws the pictures and palette icons of the box generators. The outputs are committed under
// resources/; run this again only to change the artwork:
//
//     cartonry-artwork generators/boxes/resources
//
// Every side picture names its side and marks its top edge, so that a wrongly placed or turned
// texture shows at a glance in the view.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

const QColor kPaper(0xf4, 0xef, 0xe4);
const QColor kInk(0x2b, 0x3a, 0x55);
const QColor kAccent(0xd9, 0x5d, 0x39);
const QColor kSoft(0x9f, 0xb8, 0xc9);

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A panel: paper ground, a frame inset from the edges, a band along the top edge with an arrow
// pointing up, and the side's name.
void DrawPanel(QPainter& p, const QSize& size, const QString& side, const QColor& band)
{
    const int w = size.width(), h = size.height();
    const int m = qMax(6, qMin(w, h) / 24);
    p.fillRect(0, 0, w, h, kPaper);
    p.setPen(QPen(kInk, qMax(2, m / 3)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(m, m, w - 2 * m, h - 2 * m));

    const int bandHeight = qMax(12, qMin(h / 7, w / 3));
    p.fillRect(QRectF(m, m, w - 2 * m, bandHeight), band);
    QPainterPath arrow;
    const double ax = m + bandHeight * 0.6, top = m + bandHeight * 0.2, bottom = m + bandHeight * 0.8;
    arrow.moveTo(ax, top);
    arrow.lineTo(ax + bandHeight * 0.3, bottom);
    arrow.lineTo(ax - bandHeight * 0.3, bottom);
    arrow.closeSubpath();
    p.fillPath(arrow, kPaper);

    p.setPen(kInk);
    p.setFont(Font(qMax(10, qMin(w, h) / 9), true));
    p.drawText(QRectF(m, h - m - qMin(w, h) / 4, w - 2 * m, qMin(w, h) / 5), Qt::AlignCenter, side);
}

void DrawTitle(QPainter& p, const QRectF& area, const QString& text)
{
    p.setPen(kInk);
    QFont font = Font(int(area.height() * 0.45), true);
    p.setFont(font);
    p.drawText(area, Qt::AlignCenter, text);
}

// Lines of "text" as rounded bars, for backs and sides.
void DrawTextBars(QPainter& p, const QRectF& area, int lines)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kSoft);
    const double step = area.height() / lines;
    for (int i = 0; i < lines; ++i) {
        const double length = area.width() * (0.55 + 0.45 * ((i * 7) % 5) / 4.0);
        p.drawRoundedRect(QRectF(area.left(), area.top() + i * step, length, step * 0.45), step * 0.2,
                          step * 0.2);
    }
}

void DrawBarcode(QPainter& p, const QRectF& area)
{
    p.fillRect(area, Qt::white);
    double x = area.left() + area.width() * 0.05;
    const double unit = area.width() / 95.0;
    for (int i = 0; x < area.right() - area.width() * 0.05; ++i) {
        const int bar = 1 + (i * 5 + 3) % 3;
        if (i % 2 == 0)
            p.fillRect(QRectF(x, area.top() + area.height() * 0.08, bar * unit, area.height() * 0.84),
                       Qt::black);
        x += bar * unit;
    }
}

void DrawEmblem(QPainter& p, const QPointF& centre, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(kPaper);
    p.drawEllipse(centre, radius * 0.62, radius * 0.62);
    p.setBrush(kInk);
    p.drawEllipse(centre, radius * 0.3, radius * 0.3);
}

QImage Picture(int w, int h, const QString& side, const QColor& band, int style)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawPanel(p, QSize(w, h), side, band);
    const double m = qMax(6, qMin(w, h) / 24);
    const QRectF inner(m * 2, m * 2 + qMax(12, qMin(h / 7, w / 3)), w - 4 * m,
                       h - 4 * m - qMax(12, qMin(h / 7, w / 3)) - qMin(w, h) / 4);
    switch (style) {
    case 0: // a front: title and emblem
        DrawTitle(p, QRectF(inner.left(), inner.top(), inner.width(), inner.height() * 0.22), "CARTANA");
        DrawEmblem(p, QPointF(w / 2.0, inner.top() + inner.height() * 0.6),
                   qMin(inner.width(), inner.height() * 0.7) * 0.4);
        break;
    case 1: // a back: text and a barcode
        DrawTextBars(p, QRectF(inner.left(), inner.top(), inner.width(), inner.height() * 0.6), 9);
        DrawBarcode(p, QRectF(inner.right() - inner.width() * 0.45, inner.bottom() - inner.height() * 0.25,
                              inner.width() * 0.45, inner.height() * 0.22));
        break;
    case 2: // a narrow side: a few text lines
        DrawTextBars(p, inner.adjusted(0, inner.height() * 0.1, 0, -inner.height() * 0.3), 6);
        break;
    case 3: // a tag: a punched hole and a big word
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(w / 2.0, inner.top() + inner.height() * 0.15), h * 0.05, h * 0.05);
        DrawTitle(
            p, QRectF(inner.left(), inner.top() + inner.height() * 0.3, inner.width(), inner.height() * 0.6),
            "NEW");
        break;
    }
    return image;
}

// A 48 x 48 palette icon: a box in a simple oblique view, with what makes the shape special.
QImage Icon(int kind)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    const double r = kind == 3 ? 5 : 0;
    const QRectF front(8, 14, 24, 28);
    QPolygonF top, side;
    top << QPointF(8, 14) << QPointF(16, 6) << QPointF(40, 6) << QPointF(32, 14);
    side << QPointF(32, 14) << QPointF(40, 6) << QPointF(40, 34) << QPointF(32, 42);
    p.setBrush(kSoft);
    p.drawPolygon(side);
    p.setBrush(kPaper);
    p.drawPolygon(top);
    p.setBrush(kAccent);
    p.drawRoundedRect(front, r, r);
    if (kind == 1) { // the insert drawn out of the sleeve
        p.setBrush(kPaper);
        p.drawRect(QRectF(11, 4, 18, 10));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawRect(QRectF(13, 20, 14, 12));
    } else if (kind == 2) { // the tag over the upper front
        p.setBrush(kInk);
        p.drawRect(QRectF(8, 14, 24, 11));
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(20, 19.5), 2.2, 2.2);
    }
    return image;
}

bool Save(QImage image, const QDir& folder, const QString& name)
{
    // 100 pixels to the centimetre, the scale of the box templates, so that a box fitted to its
    // own default pictures keeps its template size.
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    if (image.save(folder.filePath(name), "PNG", 9))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cartonry-artwork <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    struct Item
    {
        const char* file;
        int w, h;
        const char* side;
        QColor band;
        int style;
    };
    const Item items[] = {
        {"front.png", 1024, 1186, "FRONT", kAccent, 0},
        {"back.png", 1024, 1186, "BACK", kInk, 1},
        {"left.png", 205, 1186, "LEFT", kInk, 2},
        {"right.png", 205, 1186, "RIGHT", kInk, 2},
        {"top.png", 1024, 205, "TOP", kAccent, -1},
        {"bottom.png", 1024, 205, "BOTTOM", kInk, -1},
        {"tagged-front-top.png", 1024, 386, "TAG", kAccent, 3},
        {"tagged-front-bottom.png", 1024, 665, "FRONT", kAccent, 0},
        {"tagged-back.png", 1024, 1051, "BACK", kInk, 1},
        {"tagged-left.png", 410, 665, "LEFT", kInk, 2},
        {"tagged-right.png", 410, 665, "RIGHT", kInk, 2},
        {"tagged-top.png", 1024, 410, "TOP", kAccent, -1},
        {"tagged-bottom.png", 1024, 410, "BOTTOM", kInk, -1},
    };
    bool ok = true;
    for (const Item& item : items)
        ok = Save(Picture(item.w, item.h, item.side, item.band, item.style), folder, item.file) && ok;
    const char* icons[] = {"icon-box.png", "icon-box-sliding.png", "icon-box-tagged.png",
                           "icon-box-rounded.png"};
    for (int kind = 0; kind < 4; ++kind)
        ok = Save(Icon(kind), folder, icons[kind]) && ok;
    return ok ? 0 : 1;
}
