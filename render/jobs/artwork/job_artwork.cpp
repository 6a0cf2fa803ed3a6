// Draws the committed icons of resources/job_manager (run by hand: job-artwork <folder>).
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// A new QImage holds uninitialised pixels, so the fill is what makes the background transparent.
QImage Canvas()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void Save(const QImage& image, const QString& folder, const QString& name)
{
    image.save(QDir(folder).filePath(name), "PNG");
}

// One status mark in the colour of an unselected or a selected row.
QImage StatusIcon(const QString& status, bool selected)
{
    // A status that matches no branch below returns this canvas still fully transparent.
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = selected ? QColor("#ffffff") : QColor("#ae3712");
    const QColor quiet = selected ? QColor("#ffffff") : QColor("#9a978e");
    // Only the "done" branch uses this pen. The other branches set their own pen or brush.
    QPen pen(status == "done" ? (selected ? QColor("#ffffff") : QColor("#6e8a47")) : accent, 2.0);
    if (status == "notdone") {
        p.setPen(QPen(quiet, 1.5));
        // The circle spans 2.5 to 13.5, centred on (8, 8). Its 1.5 wide stroke reaches 1.75 and
        // 14.25, inside the 16 pixel canvas.
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    } else if (status == "waiting") {
        p.setPen(QPen(quiet, 1.5));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        // Both clock hands start at the circle's centre, (8, 8).
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
    } else if (status == "rendering") {
        // Without an outline the triangle keeps exactly the size of its path.
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        QPainterPath play;
        play.moveTo(4, 3);
        play.lineTo(13, 8);
        play.lineTo(4, 13);
        play.closeSubpath();
        p.drawPath(play);
    } else if (status == "done") {
        p.setPen(pen);
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
    } else if (status == "error") {
        p.setPen(QPen(selected ? QColor("#ffffff") : QColor("#e04718"), 2.0));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return image;
}

QImage FolderIcon()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#5a5850"), 1.0));
    p.setBrush(QColor("#e9e8e4"));
    // Half-pixel coordinates let a stroke of width 1 cover whole pixels: the edges at x 1.5 and
    // 14.5 fill columns 1 and 14, where whole coordinates would blur over two columns each.
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    // The tab's lower edge, 2.5 + 2 = 4.5, falls on the body's upper edge, so the two share one
    // line.
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
    return image;
}

QImage DeleteIcon()
{
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor("#5a5850"), 1.0));
    p.setBrush(QColor("#e9e8e4"));
    p.drawRect(QRectF(3.5, 4.5, 9, 10));
    // The lid fills pixel row 3, directly above the body's top edge in row 4.
    p.drawLine(QPointF(2, 3.5), QPointF(14, 3.5));
    p.drawLine(QPointF(6.5, 6.5), QPointF(6.5, 12.5));
    p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Creates missing parent folders too, and an existing folder is fine.
    QDir().mkpath(folder);
    // Five states in two variants give ten files, such as task-done-s.png for a selected row.
    for (const char* status : {"notdone", "waiting", "rendering", "done", "error"}) {
        Save(StatusIcon(status, true), folder, QStringLiteral("task-%1-s.png").arg(status));
        Save(StatusIcon(status, false), folder, QStringLiteral("task-%1-u.png").arg(status));
    }
    Save(FolderIcon(), folder, QStringLiteral("open.png"));
    Save(DeleteIcon(), folder, QStringLiteral("delete.png"));
    return 0;
}
