// The welcome dialog's command in one document window, and its showing at start-up.
#pragma once

#include <QObject>
#include <QPointer>

class IDocumentContext;
class IUserInterface;
class ISettings;

class Wizard : public QObject
{
    Q_OBJECT

public:
    Wizard(IDocumentContext* document, IUserInterface* userInterface, ISettings* settings, bool firstWindow,
           QObject* parent);
    ~Wizard() override;

    // The delay between the first window and the dialog's own showing.
    static constexpr int kStartupDelayMs = 1000;

private slots:
    void ShowWizard();
    void onProjectWizard();

private:
    IDocumentContext* document;
    // The window may close before the start-up timer fires; its document goes with it.
    QPointer<IUserInterface> userInterface;
    ISettings* settings;
};
