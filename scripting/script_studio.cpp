/*
 * Adds the editor command to a document's window and runs the typed script from a modal dialog.
 * The dialog registers itself as a script output, so printed text and errors reach the log while
 * the script runs. Each run is wrapped in one scene modification, kept when the result is 0 and
 * cancelled otherwise, with camera and metadata restored by hand.
 */
#include "script_studio.h"

#include "js_edit.h"

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QListWidget>
#include <QVBoxLayout>

ScriptStudioHelper::ScriptStudioHelper(IDocumentContext* document, QObject* parent)
    : QObject(parent), document(document), action(new QAction(QStringLiteral("Script Editor"), this))
{
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // One action per window holds the shortcut: application-wide, two windows would make it
    // ambiguous and neither would fire.
    action->setShortcutContext(Qt::WindowShortcut);
    // The document must have a user interface here; InitializeDocument checks this before creating
    // the helper.
    document->UserInterface()->AddAction(QStringLiteral("Scene"), action, 160);
    connect(action, &QAction::triggered, this, &ScriptStudioHelper::activate);
}

void ScriptStudioHelper::activate()
{
    if (IUserInterface* ui = document->UserInterface())
        ui->ExecDialog(new ScriptStudio(document));
}

ScriptStudio::ScriptStudio(IDocumentContext* document) : QDialog(nullptr), document(document)
{
    editor = new JSEdit(this);
    editor->setFrameStyle(QFrame::NoFrame | QFrame::Plain);

    Button* runButton = new Button(QStringLiteral("Run Script"), this);
    runButton->setToolTip(QStringLiteral("Run script"));
    Button* clearButton = new Button(QStringLiteral("Clear Log"), this);
    clearButton->setToolTip(QStringLiteral("Clear log"));

    QHBoxLayout* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 15, 20, 15);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(runButton);
    connect(runButton, &QPushButton::clicked, this, &ScriptStudio::run);
    connect(clearButton, &QPushButton::clicked, this, &ScriptStudio::clearLog);

    log = new QListWidget(this);
    log->setObjectName(QStringLiteral("log"));
    log->setSelectionMode(QAbstractItemView::NoSelection);
    // The log accepts focus by click and Tab although its entries cannot be selected.
    log->setFocusPolicy(Qt::StrongFocus);
    log->setAttribute(Qt::WA_MacShowFocusRect, false);
    log->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);

    QFrame* panelHolder = new QFrame(this);
    panelHolder->setObjectName(QStringLiteral("panelHolder"));
    QVBoxLayout* panelLayout = new QVBoxLayout(panelHolder);
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(log);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor);
    layout->addLayout(buttons);
    layout->addWidget(panelHolder);

    setModal(true);
    setWindowTitle(QStringLiteral("Script Editor"));
    setMinimumSize(500, 230);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // As the default button, it is triggered by Enter when the focused widget does not use the key
    // itself.
    runButton->setAutoDefault(true);
    runButton->setDefault(true);

    // Registered last, because Print and PrintError write to the log, which must exist by then.
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->AddOutput(this);
}

ScriptStudio::~ScriptStudio()
{
    // Pairs with the registration in the constructor: the engine keeps plain pointers and would
    // otherwise print to a destroyed dialog.
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->RemoveOutput(this);
}

void ScriptStudio::Print(const QString& text)
{
    log->addItem(text);
}

void ScriptStudio::PrintError(const QString& text)
{
    log->addItem(text);
}

void ScriptStudio::run()
{
    IScriptRunner* runner = document->ScriptRunner();
    if (!runner) {
        log->addItem(QStringLiteral("Scripts cannot run in this document: no script runner is available"));
        return;
    }
    IScene* scene = document->Scene();
    // The camera and the metadata are saved with the project but are no undo steps, so a failed
    // run puts them back itself.
    const QVariantMap camera = scene->GetCamera()->SaveState();
    // A copy of all entries taken before the script runs, so that added, changed and removed keys
    // can each be undone.
    QVariantMap metadata;
    for (const QString& key : scene->GetMetadataKeys())
        metadata.insert(key, scene->GetMetadata(key));
    scene->BeginModification();
    const int result = runner->Evaluate(editor->toPlainText());
    // Any other result discards the changes, including a script's own die(3); die(0) keeps them.
    if (result == 0) {
        scene->EndModification();
        return;
    }
    scene->CancelModification();
    // Removes the keys the script added; the next loop then rewrites the old values. If the
    // metadata was a=1 and the script set a=2 and b=3, b is removed here and a returns to 1 below.
    // Keys the script deleted come back the same way.
    for (const QString& key : scene->GetMetadataKeys()) {
        if (!metadata.contains(key))
            scene->SetMetadata(key, QVariant());
    }
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it)
        scene->SetMetadata(it.key(), it.value());
    // An unchanged camera is left alone.
    if (scene->GetCamera()->SaveState() != camera)
        scene->GetCamera()->RestoreState(camera, true);
}

void ScriptStudio::clearLog()
{
    log->clear();
}
