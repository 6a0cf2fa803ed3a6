// Pictures that libvorta carries for every plug-in, found by their resource paths.
#include <vorta/Functions.h>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

TEST(HostResources, ResultPanelIconsAreThere)
{
    for (const char* path : {":/render-ui-close.png", ":/render-ui-share.png"}) {
        SCOPED_TRACE(path);
        // Read as plug-ins read their resources.
        const QImage icon = QImage::fromData(ReadAllFile(QString::fromLatin1(path)), "PNG");
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(24, 24));
        // Drawn on a transparent ground: the corner is clear, the middle is not.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10);
    }
}
