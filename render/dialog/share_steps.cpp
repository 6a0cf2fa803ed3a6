/*
 * Builds the pages for sharing an image: choice of service, message, upload progress, PIN entry
 * and the finished link. The pages do not know each other. Each reports the user's input through a
 * signal, such as targetProvider, message or pin, and whoever holds the pages decides what
 * follows. Progress and the address to open come in from outside. All share the header made by
 * MakePageLayout and append their own rows below its separator.
 */
#include "share_steps.h"

#include "external_link.h"

#include <vorta/Upload.h>
#include <vortaui/Widgets.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// In pixels, not characters.
const int kElidedNameWidth = 50;

// The header of every page: title, instruction and step counter, then a separator line.
QVBoxLayout* MakePageLayout(QFrame* page, const QString& title, const QString& info, const QString& step)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 10);
    header->setAlignment(Qt::AlignCenter);
    auto* titleLabel = new Label(title, page);
    titleLabel->setObjectName(QStringLiteral("title"));
    auto* infoLabel = new Label(info, page);
    infoLabel->setObjectName(QStringLiteral("info"));
    infoLabel->setAlignment(Qt::AlignCenter);
    auto* stepLabel = new Label(step, page);
    stepLabel->setObjectName(QStringLiteral("step"));
    stepLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(titleLabel);
    header->addWidget(infoLabel);
    header->addWidget(stepLabel);

    // Constructed with the page, so it becomes the page's layout at once; callers only append to
    // it. The header row has no parent until addLayout hands it over.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addLayout(header);
    layout->addWidget(new SeparatorLine(page));
    return layout;
}

Label* MakeLabel(const QString& text, QWidget* parent, const QString& name = QString(),
                 Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new Label(text, parent);
    label->setAlignment(alignment);
    // Without a name the label keeps an empty object name, so rules that select by name pass it
    // over.
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

// ---- service button

ElidedButton::ElidedButton(const QString& name, const QPixmap& icon, QWidget* parent) : QPushButton(parent)
{
    // The text is cut once, with the font the button has at this moment, and is not recomputed if
    // the font or the button's size changes later.
    textLabel_ = new QLabel(fontMetrics().elidedText(name, Qt::ElideRight, kElidedNameWidth), this);
    auto* iconLabel = new QLabel(this);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPixmap(icon);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(iconLabel);
    layout->addWidget(textLabel_);
    // Keeps the full name, because the label may show only a shortened one. StepOne::clicked reads
    // it back, so both places must use the same property name.
    setProperty("prov", name);
}

QString ElidedButton::ShownName() const
{
    // The name as displayed, possibly ending in an ellipsis; it is not suited to looking up a
    // service.
    return textLabel_->text();
}

// ---- 1: service

StepOne::StepOne(IUploadersRegistry* registry, QWidget* parent) : QFrame(parent)
{
    QVBoxLayout* layout = MakePageLayout(this, QStringLiteral("Share Image"),
                                         QStringLiteral("Select service"), QStringLiteral("1 / 4"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 20, 20, 20);
    row->setAlignment(Qt::AlignCenter);
    row->setSpacing(20);
    // A null registry gives a page without buttons, as does an empty one.
    const int count = registry ? registry->Count() : 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new ElidedButton(registry->Name(i), registry->Icon(i), this);
        button->setObjectName(QStringLiteral("prov"));
        row->addWidget(button);
        // All buttons share one slot, which tells them apart by their property. A service added to
        // the registry therefore needs no code here.
        connect(button, &QPushButton::clicked, this, &StepOne::clicked);
    }
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

void StepOne::clicked()
{
    // sender() is null when the slot is called directly rather than through a signal. The name is
    // then empty and nothing is emitted.
    QObject* button = sender();
    const QString name = button ? button->property("prov").toString() : QString();
    if (!name.isEmpty())
        emit targetProvider(name);
}

// ---- 2: message

StepTwo::StepTwo(QWidget* parent) : QFrame(parent)
{
    QVBoxLayout* layout = MakePageLayout(this, QStringLiteral("Share"), QStringLiteral("Enter your message"),
                                         QStringLiteral("2 / 4"));
    auto* messageRow = new QHBoxLayout;
    messageRow->setContentsMargins(10, 10, 10, 10);
    messageRow->setAlignment(Qt::AlignCenter);
    messageEdit_ = new QTextEdit(this);
    messageEdit_->setObjectName(QStringLiteral("message"));
    messageRow->addWidget(messageEdit_);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(20, 20, 20, 20);
    buttonRow->setAlignment(Qt::AlignRight);
    auto* upload = new Button(QStringLiteral("Upload image"), this);
    upload->setObjectName(QStringLiteral("upload"));
    // Lets Enter trigger the upload when the page sits in a dialog; within the text edit Enter
    // still starts a new line.
    upload->setDefault(true);
    buttonRow->addWidget(upload);
    connect(upload, &QPushButton::clicked, this, &StepTwo::clicked);

    layout->addSpacing(10);
    layout->addWidget(MakeLabel(QStringLiteral("Message"), this));
    layout->addLayout(messageRow);
    layout->addSpacing(20);
    layout->addWidget(new SeparatorLine(this));
    layout->addLayout(buttonRow);
    layout->addStretch();
}

void StepTwo::clicked()
{
    // Formatting from pasted text is dropped. An empty message is passed on too, so the receiver
    // has to accept one.
    emit message(messageEdit_->toPlainText());
}

// ---- 3: upload

StepThree::StepThree(QWidget* parent) : QFrame(parent)
{
    QVBoxLayout* layout = MakePageLayout(this, QStringLiteral("Share"), QStringLiteral("Upload image"),
                                         QStringLiteral("3 / 4"));
    uploadLabel_ = MakeLabel(QStringLiteral("Uploading... 0%"), this, QStringLiteral("yellow"));
    uploadBar_ = new QProgressBar(this);
    // The percentage is shown by the label above, so the bar's own text is switched off.
    uploadBar_->setTextVisible(false);
    // Matches the percent that setProgress passes straight to the bar.
    uploadBar_->setRange(0, 100);
    auto* barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 20, 0, 20);
    barRow->setAlignment(Qt::AlignCenter);
    barRow->addStretch();
    barRow->addWidget(uploadBar_);
    barRow->addStretch();

    layout->addSpacing(55);
    layout->addWidget(uploadLabel_);
    layout->addLayout(barRow);
    layout->addSpacing(33);
    layout->addWidget(new SeparatorLine(this));
    layout->addWidget(
        MakeLabel(QStringLiteral("Please wait, uploading is in progress"), this, QStringLiteral("process")));
    layout->addStretch();
}

void StepThree::setProgress(int percent)
{
    // percent belongs in 0 to 100: the bar ignores a value outside its range, while the label
    // prints whatever it is given.
    uploadBar_->setValue(percent);
    uploadLabel_->setText(QStringLiteral("Uploading... %1%").arg(percent));
}

// ---- 4: PIN code

StepFour::StepFour(QWidget* parent) : QFrame(parent)
{
    // The counter repeats the upload page's "3 / 4", so five pages fit a count of four and the
    // link page can read "4 / 4".
    QVBoxLayout* layout = MakePageLayout(this, QStringLiteral("Share"), QStringLiteral("Enter PIN code"),
                                         QStringLiteral("3 / 4"));
    auto* browser = new Button(QStringLiteral("Open browser"), this);
    browser->setObjectName(QStringLiteral("browser"));
    auto* browserRow = new QHBoxLayout;
    browserRow->setContentsMargins(0, 0, 0, 0);
    browserRow->setAlignment(Qt::AlignCenter);
    browserRow->addWidget(browser);

    auto* pinRow = new QHBoxLayout;
    pinRow->setContentsMargins(20, 0, 20, 0);
    pinRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pinRow->addWidget(MakeLabel(QStringLiteral("PIN code"), this, QStringLiteral("pin"),
                                Qt::AlignRight | Qt::AlignVCenter));
    pinRow->addSpacing(15);
    pinEdit_ = new QLineEdit(this);
    pinEdit_->setObjectName(QStringLiteral("line"));
    pinRow->addWidget(pinEdit_);
    pinRow->addStretch();

    auto* next = new Button(QStringLiteral("Next"), this);
    next->setObjectName(QStringLiteral("next"));
    next->setDefault(true);
    auto* nextRow = new QHBoxLayout;
    nextRow->setContentsMargins(20, 15, 20, 10);
    nextRow->setAlignment(Qt::AlignRight);
    nextRow->addWidget(next);

    layout->addSpacing(15);
    layout->addWidget(MakeLabel(QStringLiteral("Authorization is required to download images"), this,
                                QStringLiteral("yellow")));
    layout->addLayout(browserRow);
    layout->addLayout(pinRow);
    layout->addSpacing(25);
    layout->addWidget(new SeparatorLine(this));
    layout->addLayout(nextRow);
    layout->addStretch();

    connect(browser, &QPushButton::clicked, this, &StepFour::openBrowser);
    connect(next, &QPushButton::clicked, this, &StepFour::next);
    // Focus starts on the browser button rather than the PIN field, since the user has to open the
    // web page first to get a code.
    browser->setFocus();
}

void StepFour::openBrowser()
{
    // Does nothing while browserUrl is empty, so the address has to be set before the user can get
    // anywhere with this button.
    if (!browserUrl.isEmpty())
        OpenWebPage(browserUrl);
}

void StepFour::next()
{
    // The text goes out exactly as typed, neither trimmed nor checked, and may be empty.
    emit pin(pinEdit_->text());
}

// ---- 5: link

StepFive::StepFive(QWidget* parent, QObject* doneReceiver) : QFrame(parent)
{
    QVBoxLayout* layout = MakePageLayout(this, QStringLiteral("Share"), QStringLiteral("Upload completed"),
                                         QStringLiteral("4 / 4"));
    // The button's text is also where the link is kept: opening and copying both read it from
    // there, so the text must be the complete address and not a shortened form.
    urlButton_ = new Button(QStringLiteral("none"), this);
    urlButton_->setCursor(Qt::PointingHandCursor);
    urlButton_->setObjectName(QStringLiteral("url"));
    auto* urlRow = new QHBoxLayout;
    urlRow->setContentsMargins(0, 0, 0, 0);
    urlRow->setAlignment(Qt::AlignCenter);
    urlRow->addWidget(urlButton_);

    auto* copyButton = new Button(QStringLiteral("Copy link"), this);
    copyButton->setObjectName(QStringLiteral("copy"));
    // Its click is forwarded to doneReceiver's own clicked() signal. The connection is made by
    // name, so the receiver can be any QObject with such a signal, but a missing one shows up only
    // at run time. With a null receiver the click is not forwarded.
    doneButton_ = new Button(QStringLiteral("Done"), this);
    doneButton_->setObjectName(QStringLiteral("done"));
    doneButton_->setDefault(true);
    bottomRow_ = new QHBoxLayout;
    bottomRow_->setContentsMargins(20, 20, 20, 10);
    bottomRow_->setAlignment(Qt::AlignRight);
    bottomRow_->addStretch();
    bottomRow_->addWidget(copyButton);
    bottomRow_->addStretch();
    bottomRow_->addWidget(doneButton_);

    layout->addSpacing(60);
    layout->addWidget(MakeLabel(QStringLiteral("URL of the uploaded image"), this));
    layout->addSpacing(20);
    layout->addLayout(urlRow);
    layout->addSpacing(30);
    layout->addWidget(new SeparatorLine(this));
    layout->addLayout(bottomRow_);
    layout->addStretch();

    connect(urlButton_, &QPushButton::clicked, this, &StepFive::onLinkActivated);
    connect(copyButton, &QPushButton::clicked, this, &StepFive::copy);
    // Queued: the share panel that holds this page closes through that button.
    if (doneReceiver)
        connect(doneButton_, SIGNAL(clicked()), doneReceiver, SIGNAL(clicked()), Qt::QueuedConnection);
}

void StepFive::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // As wide as Done on the left, which puts "Copy link" in the middle of the row.
    if (!centred_) {
        // The page can be shown more than once, and without this flag each show would insert
        // another spacer and push the button further right. The width is taken here because before
        // layout a widget reports only a default size. With Done 80 wide, the row starts with 80
        // empty pixels and the two stretches share the rest equally.
        centred_ = true;
        bottomRow_->insertSpacing(0, doneButton_->width());
    }
}

void StepFive::onLinkActivated()
{
    // Moves focus off the link, so that the next key press acts on Done and does not open the page
    // again.
    doneButton_->setFocus();
    if (!urlButton_->text().isEmpty())
        OpenWebPage(urlButton_->text());
}

void StepFive::copy()
{
    // Writes to the ordinary clipboard used by paste, not to the mouse selection that X11 keeps
    // separately. An empty link leaves the clipboard's contents alone.
    if (!urlButton_->text().isEmpty())
        QApplication::clipboard()->setText(urlButton_->text(), QClipboard::Clipboard);
}
