/*
 * Turns the argument words into one CommandLine value for RunCartana to act on. Parse goes over
 * them twice: a short scan decides whether the render command is meant, then the main loop reads
 * options and operands, with Is recognising an option and TakeValue fetching its value. The mode
 * is settled after the loop, because combinations such as --run with --list can be judged once
 * every word is read. A mistake is not thrown: the first one found fills the error text and ends
 * the parse, so a caller must look at error before using the other fields.
 */
#include <hostapp/command_line.h>

#include <QRegularExpression>

// Text that is no usable size gives an invalid QSize, which Parse detects with isValid. "640 X
// 480" becomes 640 by 480, while "640" fails the pattern and "0x480" fails the range test.
QSize CommandLine::ParseSize(const QString& text)
{
    // The limit of nine digits keeps toInt from overflowing: 999999999 still fits a 32-bit int, so
    // an oversized side reaches the kMaxSide test with its real value.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,9})\\s*[xX]\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return QSize();
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        return QSize();
    }
    return QSize(width, height);
}

// The size range, default size and default renderer are plain text here, not taken from kMaxSide
// or RenderCommand's constants, so a change to those has to be repeated in this text.
QString CommandLine::Usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  cartana [options] [file...]         open the files (or a new project) in windows\n"
        "  cartana --list [options]            list the plug-ins and everything each registered\n"
        "  cartana --headless [options] [file...]\n"
        "                                      open the files without windows, then exit\n"
        "  cartana render <project> -o <picture> [--size WxH] [--renderer ID] [--draft] [options]\n"
        "                                      render a project to a picture without a window\n"
        "  cartana --run <script.cartanajs> [options]\n"
        "                                      run a script document without windows; its output\n"
        "                                      and the log go to standard output; exit code 1 when\n"
        "                                      the script failed\n"
        "\n"
        "Options:\n"
        "  --plugins DIR     load the plug-ins of DIR only (may be given more than once)\n"
        "  --settings FILE   read and write the settings in FILE\n"
        "  --headless        create no windows\n"
        "  --help            show this text\n"
        "  --version         show the version\n"
        "\n"
        "Render options:\n"
        "  -o, --output FILE  the picture to write; its suffix picks the format (png, jpg, tif, bmp)\n"
        "  --size WxH         picture size, each side 1..8192 (default: the project's, else 800x600)\n"
        "  --renderer ID      renderer id (default: renderer.builtin.raytracer)\n"
        "  --draft            draft quality\n");
}

namespace {

// "--name=value" or "--name value"; false with an error when the value is missing.
bool TakeValue(const QStringList& arguments, int& i, const QString& name, QString& value, QString& error)
{
    // For "--size=800x600" the prefix "--size=" is seven characters long and the value is what
    // follows it, "800x600".
    const QString argument = arguments[i];
    const QString prefix = name + QLatin1Char('=');
    if (argument.startsWith(prefix)) {
        value = argument.mid(prefix.size());
    } else if (i + 1 < arguments.size()) {
        // Moving the caller's index makes its loop step over the value. The next word is taken
        // whatever it looks like, even when it begins with a dash.
        value = arguments[++i];
    } else {
        error = QStringLiteral("Option %1 needs a value").arg(name);
        return false;
    }
    // This catches "--name=" as well as an empty word after the name. Parse relies on it: an empty
    // script or sizeText later means that the option was not given.
    if (value.isEmpty()) {
        error = QStringLiteral("Option %1 needs a value").arg(name);
        return false;
    }
    return true;
}

// The equals sign is part of the comparison, so a longer option that merely begins with the same
// letters does not match.
bool Is(const QString& argument, const char* name)
{
    const QString n = QLatin1String(name);
    return argument == n || argument.startsWith(n + QLatin1Char('='));
}

} // namespace

CommandLine CommandLine::Parse(const QStringList& arguments)
{
    CommandLine line;
    // "render" is the first word that is not one of the general options, so that
    // "cartana --settings s.ini render p.cartana -o p.png" works as well as the other order.
    int renderIndex = -1;
    // The scan stops at the first word that is neither "render" nor a general option. In "cartana
    // a.cartana render" it stops at the file, and "render" is then a second file to open.
    for (int j = 0; j < arguments.size(); ++j) {
        const QString& argument = arguments[j];
        if (argument == QLatin1String("render")) {
            renderIndex = j;
            break;
        }
        // The separate value is stepped over, so a plug-in folder named "render" is not mistaken
        // for the command. The "--plugins=DIR" form holds its value itself and needs no extra
        // step.
        if (argument == QLatin1String("--plugins") || argument == QLatin1String("--settings")) {
            ++j;
        } else if (!Is(argument, "--plugins") && !Is(argument, "--settings") &&
                   argument != QLatin1String("--headless")) {
            break;
        }
    }
    const bool render = renderIndex >= 0;
    if (render) {
        line.mode = RenderMode;
        line.headless = true;
    }
    int i = 0;
    bool list = false;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    QString sizeText;
    for (; i < arguments.size(); ++i) {
        // The command word itself is no operand. Without render the index is -1, which i cannot
        // equal.
        if (i == renderIndex) {
            continue;
        }
        const QString argument = arguments[i];
        // A lone "-" counts as an operand, and so does every word after "--", which lets file
        // names begin with a dash.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            if (render) {
                if (!line.project.isEmpty()) {
                    line.error = QStringLiteral("render takes one project, not also \"%1\"").arg(argument);
                    return line;
                }
                line.project = argument;
            } else {
                line.files.append(argument);
            }
            continue;
        }
        QString value;
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
        } else if (argument == QLatin1String("--version")) {
            version = true;
        } else if (!render && argument == QLatin1String("--list")) {
            // From here on, options tied to one way of running are tested together with render.
            // Used in the wrong place, such as --list after render or --draft without it, they
            // fall through to the unknown option error.
            list = true;
        } else if (argument == QLatin1String("--headless")) {
            line.headless = true;
        } else if (!render && Is(argument, "--run")) {
            if (!TakeValue(arguments, i, QStringLiteral("--run"), value, line.error)) {
                return line;
            }
            if (!line.script.isEmpty()) {
                line.error = QStringLiteral("--run takes one script document");
                return line;
            }
            line.script = value;
        } else if (Is(argument, "--plugins")) {
            if (!TakeValue(arguments, i, QStringLiteral("--plugins"), value, line.error)) {
                return line;
            }
            line.pluginFolders.append(value);
        } else if (Is(argument, "--settings")) {
            if (!TakeValue(arguments, i, QStringLiteral("--settings"), value, line.error)) {
                return line;
            }
            line.settingsFile = value;
        } else if (render && (argument == QLatin1String("-o") || Is(argument, "--output"))) {
            // The short form has no "-o=FILE" spelling. The name is kept as typed so that a
            // missing value is reported under the option the user wrote.
            const QString name = argument == QLatin1String("-o") ? argument : QStringLiteral("--output");
            if (!TakeValue(arguments, i, name, value, line.error)) {
                return line;
            }
            line.output = value;
        } else if (render && Is(argument, "--size")) {
            // The text is kept and converted after the loop, so a repeated --size replaces the
            // earlier one and a bad size does not get in the way of --help.
            if (!TakeValue(arguments, i, QStringLiteral("--size"), sizeText, line.error)) {
                return line;
            }
        } else if (render && Is(argument, "--renderer")) {
            if (!TakeValue(arguments, i, QStringLiteral("--renderer"), value, line.error)) {
                return line;
            }
            line.renderer = value;
        } else if (render && argument == QLatin1String("--draft")) {
            line.draft = true;
        } else {
            line.error = QStringLiteral("Unknown option \"%1\"").arg(argument);
            return line;
        }
    }
    // Help is answered before the checks for required arguments, so "cartana render --help" works
    // without a project. It also wins over --version, but an unknown option anywhere on the line
    // has already returned an error.
    if (help) {
        line.mode = HelpMode;
        return line;
    }
    if (version) {
        line.mode = VersionMode;
        return line;
    }
    if (render) {
        if (line.project.isEmpty()) {
            line.error = QStringLiteral("render needs a project file");
        } else if (line.output.isEmpty()) {
            line.error = QStringLiteral("render needs an output picture (-o FILE)");
        } else if (!sizeText.isEmpty()) {
            // When no size was given, line.size is left alone, and an invalid size in the request
            // means the scene's own size or the default.
            line.size = ParseSize(sizeText);
            if (!line.size.isValid()) {
                line.error = QStringLiteral("Bad size \"%1\": expected WIDTHxHEIGHT, each side 1..%2")
                                 .arg(sizeText)
                                 .arg(kMaxSide);
            }
        }
        return line;
    }
    // The order of these tests ranks the modes: a script first, then --list, then --headless.
    // "--list --headless" therefore lists, and with none of the three the mode keeps its initial
    // value.
    if (!line.script.isEmpty()) {
        if (list) {
            line.error = QStringLiteral("--run and --list cannot be used together");
        } else if (!line.files.isEmpty()) {
            line.error =
                QStringLiteral("--run takes one script document, not also \"%1\"").arg(line.files.first());
        } else {
            line.mode = ScriptMode;
            line.headless = true;
        }
    } else if (list) {
        line.mode = ListMode;
    } else if (line.headless) {
        line.mode = HeadlessMode;
    }
    return line;
}
