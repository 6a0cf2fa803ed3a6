// Renderers for tests of what drives a rendering: one that finishes inside Start, one that
// runs on a timer with a live preview buffer, and one whose Init throws.
#pragma once

#include <vorta/Render.h>

#include <QTimer>
#include <vector>

class IApplicationContext;

// Reads "width" and "height" (1..8192) as the real renderers do.
class FakeRendererBase : public IRender, public IRenderInit, public IRenderPreview
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit IRenderPreview)
public:
    FakeRendererBase();
    ~FakeRendererBase() override;

    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& properties) override;
    void GetPreview(PreviewImage& image) override;
    // A picture of the buffer (every pixel the fill colour once rendered), or null before Start.
    IImage* GetResult(int dpi) override;

    IScene* scene = nullptr;
    ILogger* logger = nullptr;
    IApplicationContext* context = nullptr;
    QVariantMap properties;
    int width = 0;
    int height = 0;
    bool draft = false;
    // The ARGB32 word of every pixel of the finished picture.
    quint32 fillColour = 0xFF3366CCu;
    int startCount = 0;
    int stopCount = 0;

    // Instances alive in the process (for ownership tests).
    static int LiveCount();

protected:
    void Fill();
    const char* name_ = "FakeRenderer";
    std::vector<quint32> pixels_;
    bool rendered_ = false;
};

// Done before Start returns: progress 0, 50, 100, one log line, done(0).
class SyncFakeRenderer : public FakeRendererBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.sync"; }
    Q_INVOKABLE SyncFakeRenderer() { name_ = "SyncFakeRenderer"; }
    void Start(bool preview) override;
    void Stop() override { ++stopCount; }
};

// Start returns at once; a timer advances 25 per cent every `stepMs` and ends with done(0).
// Stop while running ends with done(1); Stop at any other time emits nothing.
class AsyncFakeRenderer : public FakeRendererBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.async"; }
    Q_INVOKABLE AsyncFakeRenderer();
    void Start(bool preview) override;
    void Stop() override;
    bool IsRunning() const { return timer_.isActive(); }

    int stepMs = 5;

private:
    void Step();
    QTimer timer_;
    int percent_ = 0;
};

// Init throws InvalidParameterException as a renderer does for a missing "width".
class ThrowingFakeRenderer : public FakeRendererBase
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "renderer.test.throwing"; }
    Q_INVOKABLE ThrowingFakeRenderer() { name_ = "ThrowingFakeRenderer"; }
    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& properties) override;
    void Start(bool) override {}
    void Stop() override {}
};

// Enters the three into the creatable table and the registry ("Fake sync", "Fake async",
// "Fake throwing", kind 0).
void RegisterFakeRenderers(IRenderersRegistry* registry);
