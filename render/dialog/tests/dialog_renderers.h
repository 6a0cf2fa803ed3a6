// Renderers that misbehave in the ways the rendering dialog must survive, beside the fakes of
// host/testing, and a user interface that keeps a trace of the progress indicators it hands out.
#pragma once

#include <vortatest/fake_renderers.h>
#include <vortatest/recording_user_interface.h>

#include <vorta/Exceptions.h>

#include <QStringList>
#include <memory>

// Finishes inside Start like the synchronous fake, and records the dpi asked of GetResult.
class DpiRecordingRenderer : public SyncFakeRenderer
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.dpi"; }
    Q_INVOKABLE DpiRecordingRenderer() = default;
    IImage* GetResult(int dpi) override
    {
        lastDpi = dpi;
        return SyncFakeRenderer::GetResult(dpi);
    }
    static int lastDpi;
};

// Finishes, then cannot hand over its picture.
class NoResultRenderer : public SyncFakeRenderer
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.noresult"; }
    Q_INVOKABLE NoResultRenderer() = default;
    IImage* GetResult(int) override { throw Exception(QStringLiteral("Out of paper")); }
};

// Start fails.
class FailingStartRenderer : public AsyncFakeRenderer
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.failingstart"; }
    Q_INVOKABLE FailingStartRenderer() = default;
    void Start(bool) override
    {
        ++startCount;
        throw Exception(QStringLiteral("The graphics device was lost"));
    }
};

// A preview buffer with padded rows, which the dialog cannot read as packed ARGB32.
class PaddedPreviewRenderer : public AsyncFakeRenderer
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.padded"; }
    Q_INVOKABLE PaddedPreviewRenderer() = default;
    void GetPreview(PreviewImage& image) override
    {
        AsyncFakeRenderer::GetPreview(image);
        image.bytesPerLine += 4;
    }
};

// Offers no preview at all.
class NoPreviewRenderer : public IRender, public IRenderInit
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit)
public:
    static const char* staticClassName() { return "renderer.test.nopreview"; }
    Q_INVOKABLE NoPreviewRenderer() = default;
    void Init(IApplicationContext* context, IScene*, ILogger*, const QVariantMap& properties) override;
    void Start(bool) override {}
    void Stop() override {}
    IImage* GetResult(int dpi) override;

    IApplicationContext* context = nullptr;
    QSize size;
};

// Enters the renderers above into the creatable table and the registry.
void RegisterDialogRenderers(IRenderersRegistry* registry);

// Each indicator's calls ("value 5", "maximum 100", "state 0", "deleted"), one list per
// indicator in order of creation.
class TrackingUserInterface : public RecordingUserInterface
{
    Q_OBJECT
public:
    IProgressIndicator* CreateProgressIndicator() override;

    std::vector<std::shared_ptr<QStringList>> indicators;
    // Called when an indicator is made, for tests that look at the state at that moment.
    std::function<void()> onIndicator;
};
