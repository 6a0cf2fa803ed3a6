/*
 * Reads a list of steps from XML and shows them one at a time, a picture in CenterPanel above a
 * bar with the text and two buttons. Build creates the widgets, reads the steps and enters the
 * first one through onNext. After that a click moves current by one and either calls ShowStep or,
 * past either end of the list, hands control back to the wizard. The wizard is only borrowed and
 * must exist whenever a button is clicked.
 */
#include "guide_panel.h"

#include "i_wizard.h"

#include <vortaui/Widgets.h>

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

QVector<GuideStep> ReadGuideSteps(const QString& path)
{
    QVector<GuideStep> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    QDomDocument document;
    if (!document.setContent(&file))
        return steps;
    // A node without either attribute still adds a step, with empty strings, so step numbers
    // follow the nodes of the file.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        GuideStep step;
        const QDomNamedNodeMap attributes = node.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (attribute.name().compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
                step.img = attribute.value();
            else if (attribute.name().compare(QLatin1String("msg"), Qt::CaseInsensitive) == 0)
                step.msg = attribute.value();
        }
        steps.append(step);
    }
    return steps;
}

CenterPanel::CenterPanel(QWidget* parent) : QFrame(parent) {}

CenterPanel::~CenterPanel() = default;

QPoint CenterPanel::ImagePosition(const QSize& image, const QSize& frame)
{
    // In the 800 by 465 area above the bar, a 600 by 400 picture starts at (100, 32), as 65 / 2
    // rounds down. A picture wider than the frame gets a negative x and is cropped equally on both
    // sides.
    return QPoint((frame.width() - image.width()) / 2, (frame.height() - image.height()) / 2);
}

void CenterPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(ImagePosition(image.size(), size()), image);
}

GuidePanel::GuidePanel(IWizard* wizard, QWidget* parent) : GuidePanel(wizard, QString(), parent) {}

GuidePanel::GuidePanel(IWizard* wizard, const QString& stepsFile, QWidget* parent)
    : QWidget(parent), wizard(wizard), current(-1), prefix(QStringLiteral(":/wizard/quickstart/"))
{
    // Pictures lie beside their list.
    if (!stepsFile.isEmpty())
        prefix = QFileInfo(stepsFile).absolutePath() + QLatin1Char('/');
    // The prefix must be final here, because Build already loads the first picture through it.
    Build(stepsFile.isEmpty() ? prefix + QStringLiteral("quickstart.xml") : stepsFile);
}

GuidePanel::~GuidePanel() = default;

void GuidePanel::Build(const QString& stepsFile)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    centerPanel = new CenterPanel(this);
    centerPanel->setObjectName(QStringLiteral("centerPanel"));
    layout->addWidget(centerPanel);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("bottomPanel"));
    bottom->setFixedHeight(75);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(0);
    backButton = new Button(QStringLiteral("Back"), bottom);
    backButton->setObjectName(QStringLiteral("btnBack"));
    bottomLayout->addWidget(backButton);
    bottomLayout->addSpacing(20);
    hint = new Label(QString(), bottom);
    hint->setAlignment(Qt::AlignCenter);
    // A long step text takes a second line rather than being cut at both ends.
    hint->setWordWrap(true);
    hint->setObjectName(QStringLiteral("hint"));
    bottomLayout->addWidget(hint);
    bottomLayout->addSpacing(20);
    nextButton = new Button(QStringLiteral("Next"), bottom);
    nextButton->setObjectName(QStringLiteral("btnNext"));
    bottomLayout->addWidget(nextButton);
    layout->addWidget(bottom);

    setObjectName(QStringLiteral("Panel"));
    setFixedSize(800, 540);
    setWindowTitle(QStringLiteral("Quick Start Guide"));

    connect(backButton, &QPushButton::clicked, this, &GuidePanel::onBack);
    connect(nextButton, &QPushButton::clicked, this, &GuidePanel::onNext);

    // Read after the widgets exist, since onNext writes to the hint, the picture and the Next
    // button.
    steps = ReadGuideSteps(stepsFile);
    // A guide without steps is not shown yet, so it cannot leave: it waits on its empty first
    // page, from which Back and Next both leave.
    if (steps.isEmpty())
        current = 0;
    else
        onNext();
}

void GuidePanel::onNext()
{
    // With three steps, reaching index 2 turns the button to Done, and the next click makes
    // current 3 and leaves. The start value of -1 lets the call from Build land on step 0.
    ++current;
    if (current < steps.size())
        ShowStep(current);
    else
        wizard->Back();
    nextButton->setText(current + 1 == steps.size() ? QStringLiteral("Done") : QStringLiteral("Next"));
}

void GuidePanel::onBack()
{
    nextButton->setText(QStringLiteral("Next"));
    // The old index decides: from step 2 the panel shows step 1, from step 0 it leaves.
    const int before = current;
    --current;
    if (before <= 0)
        wizard->Back();
    else
        ShowStep(current);
}

void GuidePanel::ShowStep(int index)
{
    if (index < 0 || index >= steps.size())
        return;
    // A reference, so the picture loaded below stays in the list for later visits; one that failed
    // to load is tried again each time.
    GuideStep& step = steps[index];
    hint->setText(step.msg);
    if (step.image.isNull())
        step.image = QImage(prefix + step.img);
    centerPanel->image = step.image;
    centerPanel->update();
}
