/*
 * Registers the test renderers by class name and title, and hands out progress indicators that log
 * the calls made on them. The renderer without a preview takes its context and size in Init and
 * makes its picture from them in GetResult, so Init has to come first. Each indicator shares its
 * log with the user interface, so the log, "deleted" included, can be read after the indicator is
 * gone.
 */
#include "dialog_renderers.h"

#include <vortatest/test_registration.h>

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>

#include <vector>

int DpiRecordingRenderer::lastDpi = 0;

void NoPreviewRenderer::Init(IApplicationContext* ctx, IScene*, ILogger*, const QVariantMap& properties)
{
    context = ctx;
    size = QSize(properties.value(QStringLiteral("width")).toInt(),
                 properties.value(QStringLiteral("height")).toInt());
}

IImage* NoPreviewRenderer::GetResult(int dpi)
{
    const std::vector<quint32> pixels(size_t(size.width()) * size_t(size.height()), 0xFF00FF00u);
    return context->ImageManager()->CreateImage(size, reinterpret_cast<const uchar*>(pixels.data()),
                                                IMAGE_FORMAT_OPAQUE, dpi, dpi);
}

namespace {

template <typename T> void Enter(IRenderersRegistry* registry, const char* title)
{
    // The registry receives only the class name, so the class itself is registered under that name
    // as well.
    RegisterTestClass<T>();
    registry->RegisterRenderer(QString::fromLatin1(T::staticClassName()), QString::fromLatin1(title), 0);
}

class TrackedIndicator : public IProgressIndicator
{
public:
    explicit TrackedIndicator(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}
    ~TrackedIndicator() override { log_->append(QStringLiteral("deleted")); }
    void SetValue(int value) override { log_->append(QStringLiteral("value %1").arg(value)); }
    void SetMaximum(int maximum) override { log_->append(QStringLiteral("maximum %1").arg(maximum)); }
    void SetState(int state) override { log_->append(QStringLiteral("state %1").arg(state)); }

private:
    std::shared_ptr<QStringList> log_;
};

} // namespace

void RegisterDialogRenderers(IRenderersRegistry* registry)
{
    Enter<DpiRecordingRenderer>(registry, "Dpi");
    Enter<NoResultRenderer>(registry, "No result");
    Enter<FailingStartRenderer>(registry, "Failing start");
    Enter<PaddedPreviewRenderer>(registry, "Padded");
    Enter<NoPreviewRenderer>(registry, "No preview");
}

IProgressIndicator* TrackingUserInterface::CreateProgressIndicator()
{
    indicators.push_back(std::make_shared<QStringList>());
    // Runs when the new log is already last in the list but still empty, before the indicator
    // exists.
    if (onIndicator)
        onIndicator();
    return new TrackedIndicator(indicators.back());
}
