// The quick start guide: a picture and one line of text per step, with Back and Next.
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>

class Button;
class IWizard;
class Label;

struct GuideStep
{
    QString img;
    QString msg;
    QImage image;
};

// Every child node of the document element is a step (attributes "img" and "msg", any case);
// a file that cannot be read or is not well-formed XML gives none.
QVector<GuideStep> ReadGuideSteps(const QString& path);

// Draws its picture unscaled and centred over the frame's own background.
class CenterPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CenterPanel(QWidget* parent = nullptr);
    ~CenterPanel() override;

    // Where a picture of that size is drawn in a frame of that size.
    static QPoint ImagePosition(const QSize& image, const QSize& frame);

    QImage image;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class GuidePanel : public QWidget
{
    Q_OBJECT

public:
    GuidePanel(IWizard* wizard, QWidget* parent = nullptr);
    // The same over another list of steps (a file path), with the pictures in its folder.
    GuidePanel(IWizard* wizard, const QString& stepsFile, QWidget* parent = nullptr);
    ~GuidePanel() override;

    int Current() const { return current; }
    const QVector<GuideStep>& Steps() const { return steps; }
    Button* BackButton() const { return backButton; }
    Button* NextButton() const { return nextButton; }
    Label* Hint() const { return hint; }
    CenterPanel* Center() const { return centerPanel; }

private slots:
    void onBack();
    void onNext();

private:
    void Build(const QString& stepsFile);
    void ShowStep(int index);

    Button* backButton;
    Button* nextButton;
    Label* hint;
    CenterPanel* centerPanel;
    IWizard* wizard;
    QVector<GuideStep> steps;
    int current;
    QString prefix;
};
