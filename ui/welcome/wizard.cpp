/*
 * Puts the welcome command into a window's File menu and, for a first window, may start a single
 * timer. Both ways end in onProjectWizard, which builds and runs the dialog; the timer's way first
 * passes through ShowWizard, which gives up if the scene holds anything but lights. The setting is
 * read once, in the constructor, while the scene is examined when the timer fires.
 */
#include "wizard.h"

#include "wizard_dialog.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QTimer>

Wizard::Wizard(IDocumentContext* document, IUserInterface* userInterface, ISettings* settings,
               bool firstWindow, QObject* parent)
    : QObject(parent), document(document), userInterface(userInterface), settings(settings)
{
    auto* action = new QAction(QStringLiteral("Welcome Screen..."), this);
    connect(action, &QAction::triggered, this, &Wizard::onProjectWizard);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    userInterface->AddAction(QStringLiteral("File"), separator, 50);
    userInterface->AddAction(QStringLiteral("File"), action, 50);

    const bool showAtStartup = settings->Value(QStringLiteral("ShowWizardAtStartup"), true).toBool();
    // The timer is tied to this object, so it doesn't fire once the object is destroyed.
    if (showAtStartup && firstWindow)
        QTimer::singleShot(kStartupDelayMs, this, SLOT(ShowWizard()));
}

Wizard::~Wizard() = default;

void Wizard::ShowWizard()
{
    if (!userInterface)
        return;
    IScene* scene = document->Scene();
    if (!scene || !scene->GetRoot())
        return;
    // A new project comes with its first light; lights alone show nothing, so that scene is
    // still empty to the user.
    for (INode* child : scene->GetRoot()->GetChildren())
        if (child->GetType() != NODE_TYPE_LIGHT)
            return;
    onProjectWizard();
}

void Wizard::onProjectWizard()
{
    if (!userInterface)
        return;
    auto* dialog = new WizardDlg(settings, nullptr);
    try {
        const QByteArray css = ReadAllFile(QStringLiteral(":/wizard/styles.css"));
        // The style sheet ends at the first zero byte, if there is one: "a{}\0x" gives "a{}".
        // Without one the whole file is used.
        const int end = css.indexOf('\0');
        dialog->setStyleSheet(QString::fromLatin1(end < 0 ? css : css.left(end)));
    } catch (const Exception&) {
        // Without its style sheet the dialog still works, only plainer.
    }
    userInterface->ExecDialog(dialog);
}
