// Draws the default cover and page pictures and the palette icons of the ring binders. The
// outputs are committed under resources/; run this again only to change the artwork:
//
//     ringfile-artwork generators/binders/resources
//
// The pictures are stored at 60.95 pixels a centimetre, so that the host reports the front
// cover 8.4 units wide, the width of a new binder.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const int kDotsPerMetre = 6095;

QImage NewPicture(int w, int h, bool alpha)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    return image;
}

// A cloth-blue cover with a label field; the spine strip's holes punched along its left edge.
QImage Cover(int h, bool front)
{
    QImage image = NewPicture(512, h, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cloth(0, 0, 512, h);
    cloth.setColorAt(0, QColor(36, 64, 140));
    cloth.setColorAt(1, QColor(22, 40, 96));
    p.fillRect(image.rect(), cloth);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int y = 0; y < h; y += 4)
        p.drawLine(0, y, 512, y);
    if (front) {
        const QRectF label(120, h * 0.18, 320, 150);
        p.setPen(QPen(QColor(210, 214, 224), 3));
        p.setBrush(QColor(244, 242, 236));
        p.drawRoundedRect(label, 8, 8);
        p.setPen(QColor(40, 52, 90));
        QFont title("Sans", 24, QFont::Bold);
        p.setFont(title);
        p.drawText(label.adjusted(0, 16, 0, -60), Qt::AlignCenter, "REPORTS");
        p.setFont(QFont("Sans", 16));
        p.drawText(label.adjusted(0, 80, 0, -10), Qt::AlignCenter, "2026 - Volume 1");
    } else {
        p.setPen(QColor(255, 255, 255, 120));
        p.setFont(QFont("Sans", 12));
        p.drawText(QRectF(0, h - 60, 492, 40), Qt::AlignRight | Qt::AlignVCenter, "recycled board");
    }
    return image;
}

QImage Inside()
{
    QImage image = NewPicture(512, 710, false);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(226, 230, 238));
    p.setPen(QPen(QColor(200, 206, 220), 2));
    for (int x = -710; x < 512; x += 24)
        p.drawLine(x, 0, x + 710, 710);
    return image;
}

// A ruled page with a red margin line beside the holes.
QImage Page()
{
    QImage image = NewPicture(512, 682, false);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(252, 252, 248));
    p.setPen(QPen(QColor(150, 180, 220), 1.5));
    for (int y = 70; y < 672; y += 22)
        p.drawLine(0, y, 512, y);
    p.setPen(QPen(QColor(220, 90, 90), 2));
    p.drawLine(70, 0, 70, 682);
    return image;
}

// The Angle-D binder's wrap-around cover: back board, spine and front board side by side, in the
// template's proportion 7 : 3 : 7.
QImage WrapCover()
{
    QImage image = NewPicture(1024, 649, false);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double board = 1024 * 7.0 / 17.0, spine = 1024 * 3.0 / 17.0;
    p.fillRect(image.rect(), QColor(128, 28, 32));
    p.fillRect(QRectF(board, 0, spine, 649), QColor(104, 20, 24));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int y = 0; y < 649; y += 5)
        p.drawLine(0, y, 1024, y);
    // The spine label and the front label.
    p.setPen(QPen(QColor(230, 226, 214), 2));
    p.setBrush(QColor(244, 240, 228));
    p.drawRoundedRect(QRectF(board + spine * 0.15, 120, spine * 0.7, 220), 6, 6);
    const QRectF front(board + spine + board * 0.18, 110, board * 0.64, 130);
    p.drawRoundedRect(front, 8, 8);
    p.setPen(QColor(104, 20, 24));
    p.setFont(QFont("Sans", 22, QFont::Bold));
    p.drawText(front, Qt::AlignCenter, "ARCHIVE");
    p.save();
    p.translate(board + spine / 2, 230);
    p.rotate(-90);
    p.setFont(QFont("Sans", 16, QFont::Bold));
    p.drawText(QRectF(-100, -20, 200, 40), Qt::AlignCenter, "2026");
    p.restore();
    return image;
}

QImage WrapInside()
{
    QImage image = NewPicture(1024, 649, false);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(236, 232, 224));
    p.setPen(QPen(QColor(214, 208, 196), 2));
    for (int x = 0; x < 1024; x += 16)
        p.drawLine(x, 0, x, 649);
    return image;
}

// A closed binder seen from the front, its binding drawn by `binding` along the left edge.
QImage Icon(const std::function<void(QPainter&)>& binding)
{
    QImage image = NewPicture(48, 48, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(14, 26, 70), 1));
    p.setBrush(QColor(40, 70, 150));
    p.drawRoundedRect(QRectF(12, 4, 32, 40), 2, 2);
    p.setBrush(QColor(244, 242, 236));
    p.drawRect(QRectF(20, 12, 18, 10));
    binding(p);
    return image;
}

void Save(const QImage& image, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ringfile-artwork <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    Save(Cover(711, true), folder, "binder_front.png");
    Save(Cover(710, false), folder, "binder_back.png");
    Save(Inside(), folder, "binder_inside.png");
    Save(Page(), folder, "page.png");
    Save(Icon([](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(20, 20, 20));
             p.drawRect(QRectF(6, 4, 5, 40));
             for (int y = 6; y < 44; y += 5)
                 p.drawRoundedRect(QRectF(6, y, 10, 3), 1, 1);
         }),
         folder, "icon-binder-comb.png");
    Save(Icon([](QPainter& p) {
             p.setPen(QPen(QColor(170, 170, 180), 1.2));
             p.setBrush(Qt::NoBrush);
             for (int y = 6; y < 44; y += 4)
                 p.drawEllipse(QRectF(7, y, 9, 2.5));
         }),
         folder, "icon-binder-wire.png");
    Save(Icon([](QPainter& p) {
             p.setPen(QPen(QColor(170, 170, 180), 1.5));
             for (int y = 5; y < 44; y += 3)
                 p.drawLine(QPointF(7, y + 2.5), QPointF(16, y));
         }),
         folder, "icon-binder-coil.png");
    Save(WrapCover(), folder, "angle_d_binder.png");
    Save(WrapInside(), folder, "angle_d_binder_inside.png");
    Save(Icon([](QPainter& p) {
             p.setPen(QPen(QColor(170, 170, 180), 2));
             p.setBrush(Qt::NoBrush);
             for (int y : {12, 30})
                 p.drawArc(QRectF(4, y, 14, 8), 90 * 16, 180 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(120, 30, 30));
             p.drawRect(QRectF(9, 4, 4, 40));
         }),
         folder, "icon-andled.png");
    return 0;
}
