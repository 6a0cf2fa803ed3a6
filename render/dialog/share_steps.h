// The pages of the share wizard: choose a service, type a message, watch the upload, give a
// PIN code when the service asks for one, and see the link of the uploaded picture.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QPushButton>
#include <QString>

class Button;
class IUploadersRegistry;
class Label;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QTextEdit;

// A service button: the service's icon above its name elided to 50 pixels. The full name is
// the dynamic property "prov"; the button's own text stays empty.
class ElidedButton : public QPushButton
{
    Q_OBJECT
public:
    ElidedButton(const QString& name, const QPixmap& icon, QWidget* parent = nullptr);

    // The name as shown.
    QString ShownName() const;

private:
    QLabel* textLabel_;
};

class StepOne : public QFrame
{
    Q_OBJECT
public:
    StepOne(IUploadersRegistry* registry, QWidget* parent = nullptr);

signals:
    void targetProvider(const QString& name);

private slots:
    void clicked();
};

class StepTwo : public QFrame
{
    Q_OBJECT
public:
    explicit StepTwo(QWidget* parent = nullptr);

    QTextEdit* MessageEdit() const { return messageEdit_; }

signals:
    void message(const QString& text);

private slots:
    void clicked();

private:
    QTextEdit* messageEdit_;
};

class StepThree : public QFrame
{
    Q_OBJECT
public:
    explicit StepThree(QWidget* parent = nullptr);

    Label* UploadLabel() const { return uploadLabel_; }
    QProgressBar* UploadBar() const { return uploadBar_; }

public slots:
    void setProgress(int percent);

private:
    QProgressBar* uploadBar_;
    Label* uploadLabel_;
};

class StepFour : public QFrame
{
    Q_OBJECT
public:
    explicit StepFour(QWidget* parent = nullptr);

    // The address at which the user obtains a PIN code; empty until the service sends one.
    QString browserUrl;

    QLineEdit* PinEdit() const { return pinEdit_; }

signals:
    void pin(const QString& code);

private slots:
    void openBrowser();
    void next();

private:
    QLineEdit* pinEdit_;
};

class StepFive : public QFrame
{
    Q_OBJECT
public:
    // doneReceiver's clicked() is emitted, after the current event, when Done is pressed.
    StepFive(QWidget* parent, QObject* doneReceiver);

    Button* UrlButton() const { return urlButton_; }
    Button* DoneButton() const { return doneButton_; }

private slots:
    void onLinkActivated();
    void copy();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Button* urlButton_;
    Button* doneButton_;
    QHBoxLayout* bottomRow_;
    bool centred_ = false;
};
