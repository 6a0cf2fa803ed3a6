// The four pages of the publish-to-Augment wizard: login, model information, progress and
// result. They collect input, call the dialog and show what it hands them.
#pragma once

#include <QUrl>
#include <QWidget>

class AugmentPublishDlg;
class Button;
class CheckBox;
class Label;
class QLineEdit;
class QProgressBar;
class QTextEdit;

// Its controls stay locked from onLogin() until onError() runs or the dialog replaces the page.
class AugmentStepOneDlg : public QWidget
{
    Q_OBJECT
public:
    // The dialog becomes the parent and must not be null, as the slots call it unchecked.
    explicit AugmentStepOneDlg(AugmentPublishDlg* dialog);

private slots:
    void onLogin();
    void onCreateAccount();
    void onError();

private:
    QLineEdit* login_;
    QLineEdit* password_;
    Button* link_;
    Button* logon_;
    AugmentPublishDlg* dialog_;
};

// Starts from the values passed in, so a form shown again after a failed upload still holds what
// was typed.
class AugmentStepTwoDlg : public QWidget
{
    Q_OBJECT
public:
    AugmentStepTwoDlg(const QString& author, const QString& name, const QString& description,
                      const QString& website, const QString& tags, bool isPublic, AugmentPublishDlg* dialog);

private slots:
    void onPublish();
    void onTextChanged(const QString& text);

private:
    QLineEdit* name_;
    QLineEdit* website_;
    QLineEdit* tags_;
    QLineEdit* author_;
    QTextEdit* description_;
    CheckBox* public_;
    Button* logout_;
    Button* publish_;
    AugmentPublishDlg* dialog_;
};

class AugmentStepThreeDlg : public QWidget
{
    Q_OBJECT
public:
    explicit AugmentStepThreeDlg(AugmentPublishDlg* dialog);

    void setCancelEnabled(bool enabled);
    // Takes bar units from 0 to 110, not a percentage; onProgress() does that conversion.
    void setProgressValue(int value);
    int progressValue() const;

public slots:
    // The upload's percentage, after the 5 the export counts for.
    void onProgress(int percent);

private:
    AugmentPublishDlg* dialog_;
    Button* cancel_;
    QProgressBar* progress_;
};

// Needs the final identifier when it is built, because the link is put together once in the
// constructor.
class AugmentStepFourDlg : public QWidget
{
    Q_OBJECT
public:
    AugmentStepFourDlg(const QString& modelId, AugmentPublishDlg* dialog);

    QUrl shortLink() const { return shortLink_; }

private slots:
    void onCopy();
    void onOpen();

private:
    AugmentPublishDlg* dialog_;
    // The setting's text followed directly by the identifier; no slash is added between them, so
    // the setting must end with one.
    QUrl shortLink_;
};
