/*
 * Runs window tests against a real host and window layer, with small fake views and settings
 * pages. SetUp registers the fakes, builds the host, then the layer, and connects them; OpenWindow
 * gets a document from the host and its window from the layer. The fakes record calls in members
 * and static counters; the counters last for the whole process, so their values carry over from
 * test to test. ModalCloser works from a timer, which lets it answer a dialog while the test is
 * blocked in that dialog's event loop.
 */
#include "window_fixture.h"

#include <vortatest/test_host.h>

#include <foundation/CreatableType.h>

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <vector>

int FakeView::alive = 0;
FakeView* FakeView::last = nullptr;
int FakePage::totalLoads = 0;

FakeView::FakeView()
{
    ++alive;
    last = this;
    setMinimumSize(64, 48);
}

FakeView::~FakeView()
{
    --alive;
    // With views A and B made in that order, the end of A must leave the pointer at B; only the
    // newest view clears it.
    if (last == this) {
        last = nullptr;
    }
}

void FakeView::Attach(IScene* s, IDisplayEvents* e, ILogger* l)
{
    scene = s;
    events = e;
    logger = l;
    ++attachCount;
}

IImage* FakeView::GrabImage()
{
    // A 2 x 1 picture: blue then red (bytes B, G, R, A).
    const uchar pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    IImageManager* images = HostApplication::Instance()->ImageManager();
    return images->CreateImage(QSize(2, 1), pixels, 3, 72, 72);
}

void FakeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(70, 90, 120));
    gradient.setColorAt(1, QColor(200, 205, 215));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("3D view"));
}

void BrokenView::Attach(IScene*, IDisplayEvents*, ILogger*)
{
    throw Exception(QStringLiteral("no graphics here"));
}

FakePage::FakePage(int order, const QString& title) : order_(order)
{
    setWindowTitle(title);
}

void FakePage::Load(ISettings* settings)
{
    loadedWith = settings;
    ++loads;
    ++totalLoads;
}

ModalCloser::ModalCloser(int result) : result_(result)
{
    QTimer::singleShot(10, this, &ModalCloser::Poll);
}

void ModalCloser::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        // Looks every 10 ms and gives up at the 500th look without a dialog, after about five
        // seconds.
        if (++polls_ < 500) {
            QTimer::singleShot(10, this, &ModalCloser::Poll);
        }
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        texts.append(box->text());
        if (QAbstractButton* button = box->button(QMessageBox::StandardButton(button_))) {
            // The click ends the box with that button's result, so done() below must not run as
            // well.
            button->click();
            return;
        }
    } else {
        texts.append(modal->windowTitle());
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(result_);
    } else {
        modal->close();
    }
}

void WindowTest::RegisterFakes()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    RegisterCreatableType<FakeView>();
    RegisterCreatableType<OtherFakeView>();
    RegisterCreatableType<BrokenView>();
    RegisterCreatableType<PageOrder300>();
    RegisterCreatableType<PageOrder100>();
    RegisterCreatableType<PageOrder200>();
    RegisterCreatableType<NotAPage>();
}

void WindowTest::SetUp()
{
    RegisterFakes();
    host = std::make_unique<HostApplication>(TestHost::DefaultOptions());
    layer = std::make_unique<WindowLayer>(host.get(), host->DocumentsList());
    host->DocumentsList()->SetWindowLayer(layer.get());
}

void WindowTest::TearDown()
{
    // The layer was built with pointers to the host and its document list, so it is detached and
    // destroyed before the host goes.
    host->Shutdown();
    host->DocumentsList()->SetWindowLayer(nullptr);
    layer.reset();
    host.reset();
    Settle();
}

MainWindow* WindowTest::OpenWindow(Document** document)
{
    Document* d = host->DocumentsList()->NewDocument(true);
    if (document) {
        *document = d;
    }
    return layer->WindowOf(d);
}

void WindowTest::Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        // processEvents() leaves deferred deletions alone, so they are sent explicitly. Five
        // rounds also catch work posted by an earlier round.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
