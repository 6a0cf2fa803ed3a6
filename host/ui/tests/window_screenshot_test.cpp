// A picture of a furnished document window, kept in the build folder for people to look at.
#include "window_fixture.h"

#include <hostui/window_user_interface.h>

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {

using WindowScreenshotTest = WindowTest;

TEST_F(WindowScreenshotTest, AFurnishedWindowIsSavedAsAPicture)
{
    // Registered before the window opens, so that FakeView is there to be chosen; the colour check
    // below relies on its gradient.
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    for (const char* title : {"Shapes", "Camera"}) {
        auto* pane = new QLabel(QStringLiteral("%1 pane").arg(QLatin1String(title)));
        pane->setWindowTitle(QLatin1String(title));
        // The first letter decides: Shapes gets order 10 without scrolling, Camera order 50 with
        // it.
        ui->AddPanel(pane, 1, title[0] == 'S' ? 10 : 50, title[0] != 'S');
    }
    auto* scene = new QLabel(QStringLiteral("Scene tree"));
    scene->setWindowTitle(QStringLiteral("Scene"));
    ui->AddPanel(scene, 0, 10, true);
    ui->AddAction(QStringLiteral("Scene"), new QAction(QStringLiteral("Create")), 10);
    ui->AddAction(QStringLiteral("Scene/Create"), new QAction(QStringLiteral("Light")), 0);
    ui->AddToolbarButton(new QAction(QStringLiteral("Selection")), 10);
    ui->AddToolbarButton(new QAction(QStringLiteral("Render...")), 20);
    window->resize(1024, 640);
    window->show();
    // Lets pending layout and paint events run before the picture is taken.
    Settle();

    const QImage picture = window->grab().toImage();
    // The pixel lookup below uses window coordinates. On a display with a scale factor of 2 the
    // picture would be twice as large and the point would miss.
    ASSERT_EQ(picture.size(), window->size());

    // The view paints itself bluish at the top, in the middle of the window.
    const QPoint inView = window->View()->mapTo(window, QPoint(window->View()->width() / 2, 2));
    const QColor colour = picture.pixelColor(inView);
    EXPECT_GT(colour.blue(), colour.red());

    // The current folder serves when the variable is not set.
    const QString folder = QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath()))
                               .filePath(QStringLiteral("test-artifacts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("host_window.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QImage back(path);
    EXPECT_EQ(back.size(), picture.size());
}

} // namespace
