// "cartana render": a project rendered to a picture without a window.
#pragma once

#include <QSize>
#include <QString>

class HostApplication;
class IScene;
class QTextStream;

struct RenderRequest
{
    QString project;
    QString output;
    QString renderer; // empty: the default renderer
    QSize size;       // invalid: the scene's, else the default size
    bool draft = false;
};

// Exit codes of the command.
enum RenderExit
{
    RENDER_OK = 0,
    RENDER_FAILED = 1
};

class RenderCommand
{
public:
    static const char* const kDefaultRenderer;
    static const QSize kDefaultSize;

    RenderCommand(HostApplication& host, QTextStream& out, QTextStream& err);

    // Renders and saves; every failure is reported on err and gives RENDER_FAILED.
    int Run(const RenderRequest& request);

    // The size stored with the scene ("render.width", "render.height"), else kDefaultSize.
    static QSize SceneSize(const IScene* scene);
    // The resolution stored with the scene ("render.dpi"), else 72.
    static int SceneDpi(const IScene* scene);

private:
    int Fail(const QString& message);
    void ShowProgress(int percent);

    HostApplication& host_;
    QTextStream& out_;
    QTextStream& err_;
    bool terminal_;
    int lastPercent_ = -1;
};
