// The cartana command line.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

//   cartana [options] [file...]                  a window per file, or one new document
//   cartana --list [options]                     the plug-ins and what each registered
//   cartana --headless [options] [file...]       opens the files without windows and exits
//   cartana --run <script document> [options]    runs the script without windows, output and
//                                                log to standard output; 1 when it failed
//   cartana render <project> -o <picture> [--size WxH] [--renderer ID] [--draft] [options]
// options: --plugins DIR (repeatable), --settings FILE, --help, --version
struct CommandLine
{
    enum Mode
    {
        WindowMode,
        ListMode,
        HelpMode,
        VersionMode,
        HeadlessMode,
        RenderMode,
        ScriptMode
    };

    Mode mode = WindowMode;
    QStringList files;
    QStringList pluginFolders;
    QString settingsFile;
    bool headless = false;
    // --run
    QString script;

    // render
    QString project;
    QString output;
    QString renderer;
    QSize size; // invalid: from the scene
    bool draft = false;

    // Not empty when the arguments cannot be used; the text says why.
    QString error;

    // The arguments after the program name.
    static CommandLine Parse(const QStringList& arguments);
    // "WxH" with both sides in 1..8192, else an invalid size.
    static QSize ParseSize(const QString& text);
    static QString Usage();

    static const int kMaxSide = 8192;
};
