// A real document window of the stand-in host with the OpenGL view and the navigation, shown on
// the X display; the tests send it Qt's own mouse, wheel and key events.
#pragma once

// Mouse events go through the window system interface, as the window system's own do.
#define QTEST_QPA_MOUSE_HANDLING

#include "navigation_fixture.h"

#include <vortatest/built_plugin.h>

#include <hostcore/documents_manager.h>
#include <hostui/main_window.h>
#include <hostui/window_layer.h>

#include <vorta/Display.h>
#include <vorta/Images.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

// Five rounds, because handling one event can post others, such as a layout that posts a repaint.
// DeferredDelete is sent by hand since processEvents called outside an event loop leaves objects
// given to deleteLater waiting.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vistagl.plugin) << vistagl.loader.errorString().toStdString();
        ASSERT_TRUE(orbitnav.plugin) << orbitnav.loader.errorString().toStdString();
        host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
        // The window layer has to be in place before the plug-ins start and the document opens,
        // since the document's window is looked up through it below.
        layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
        host->DocumentsList()->SetWindowLayer(layer.get());
        host->InitializePlugins({vistagl.plugin, orbitnav.plugin});
        document = host->DocumentsList()->NewDocument(true);
        window = layer->WindowOf(document);
        ASSERT_TRUE(window);
        ASSERT_EQ(window->DriverId(), "drivers.display.gl.advanced") << "the OpenGL view is needed";
        view = window->View();
        scene = document->HostSceneObject();
        camera = scene->GetCamera();
        window->resize(1000, 700);
        window->show();
        // The size is read only after the window is exposed and its layouts have settled. At,
        // Centre and PlaceCamera use this stored copy, so a test that resizes the window must
        // update viewSize too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        Settle();
        viewSize = view->size();
        ASSERT_GT(viewSize.width(), 200);
        ASSERT_GT(viewSize.height(), 200);
    }
    void TearDown() override
    {
        // The host shuts down while the layer is still attached. The documents list then drops its
        // pointer before the layer is destroyed, and the host goes last because the layer was
        // built on it.
        host->Shutdown();
        host->DocumentsList()->SetWindowLayer(nullptr);
        layer.reset();
        host.reset();
        Settle();
    }

    // Puts the camera where a test wants it, its frame as wide as the view.
    void PlaceCamera(const TVec3<float>& centre, float distance, float h, float v)
    {
        // With the frame's aspect equal to the view's, ProjectToView has no bars to allow for.
        camera->SetAll(centre, false, distance, h, v, 35.0f,
                       float(viewSize.width()) / float(viewSize.height()), 0.5f, 60.0f);
        Settle();
    }
    QPoint At(const TVec3<float>& world) const { return PixelOf(camera, world, viewSize); }
    QPoint Centre() const { return QPoint(viewSize.width() / 2, viewSize.height() / 2); }

    void Wheel(int delta)
    {
        const QPoint pos = Centre();
        // The delta is the angle delta, where 120 is one notch of a common wheel, and the pixel
        // delta stays empty. sendEvent returns after delivery, so callers can check the camera at
        // once.
        QWheelEvent event(QPointF(pos), QPointF(view->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    void Drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The first move has no button down, so the view sees the pointer arrive before the press.
        // From x 100 to 140 the steps are 110, 120, 130 and 140, so the last move already reaches
        // the release point. The modifiers go with the press and release alone.
        QTest::mouseMove(view, from);
        QTest::mousePress(view, Qt::LeftButton, modifiers, from);
        // In steps, as a hand would move.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(view, from + (to - from) * i / 4);
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, to);
        Settle();
    }
    // The command with this text in the window's menus.
    QAction* Command(const QString& text) const
    {
        // Walks the menus with a stack instead of recursion, so submenus of any depth are
        // searched. The text must match exactly, and without a match the result is null.
        std::vector<QAction*> pending;
        for (QAction* action : window->menuBar()->actions())
            pending.push_back(action);
        while (!pending.empty()) {
            QAction* action = pending.back();
            pending.pop_back();
            if (action->text() == text)
                return action;
            if (QMenu* menu = action->menu())
                for (QAction* item : menu->actions())
                    pending.push_back(item);
        }
        return nullptr;
    }
    // The frame as the view shows it, overlays included.
    QImage Frame() const
    {
        IImage* image = window->Driver()->GrabImage();
        if (!image)
            return QImage();
        QImage frame(image->GetBytes(), image->GetWidth(), image->GetHeight(), image->GetWidth() * 4,
                     QImage::Format_ARGB32);
        // The QImage above only wraps the driver's bytes, so it needs its own copy before Release
        // may free them.
        frame = frame.copy();
        image->Release();
        return frame;
    }

    // The plug-ins are declared before the host so that they are destroyed after it.
    BuiltPlugin vistagl{"vistagl"};
    BuiltPlugin orbitnav{"orbitnav"};
    std::unique_ptr<HostApplication> host;
    std::unique_ptr<WindowLayer> layer;
    Document* document = nullptr;
    MainWindow* window = nullptr;
    QWidget* view = nullptr;
    HostScene* scene = nullptr;
    IFreeCamera* camera = nullptr;
    QSize viewSize;
};
