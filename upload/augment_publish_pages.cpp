/*
 * Builds the wizard's pages and passes their input to the dialog. Each page makes its widgets in
 * the constructor, sets the window title that the dialog shows as its heading, and sends button
 * clicks either to its own slots or straight to the dialog. The login and form pages lock their
 * controls before calling the dialog, because that call can replace the page or run the event loop
 * before it returns. The progress page is driven from outside by the dialog and the uploader, and
 * the result page works on its own link.
 */
#include "augment_publish_pages.h"

#include "augment_publish_dlg.h"
#include "upload_context.h"

#include <vortaui/Widgets.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

Label* FieldLabel(const QString& text, QWidget* parent,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    Label* label = new Label(text, parent);
    label->setAlignment(alignment);
    return label;
}

// Returns the widget with its own type, so the call can wrap a new expression. The attribute has
// an effect on macOS only.
template <typename W> W* NoFocusRing(W* widget)
{
    widget->setAttribute(Qt::WA_MacShowFocusRect, false);
    return widget;
}

// Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press one
// of them by accident. The object name lets a style sheet select the button.
Button* PlainButton(const QString& text, const char* name, QWidget* parent)
{
    Button* button = NoFocusRing(new Button(text, parent));
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// ---- login

AugmentStepOneDlg::AugmentStepOneDlg(AugmentPublishDlg* dialog) : QWidget(dialog), dialog_(dialog)
{
    setWindowTitle("Logon to your Augment account");

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(35);

    QGridLayout* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(15);
    login_ = NoFocusRing(new QLineEdit(this));
    password_ = NoFocusRing(new QLineEdit(this));
    password_->setEchoMode(QLineEdit::Password);
    grid->addWidget(FieldLabel("Login:", this), 0, 0);
    grid->addWidget(login_, 0, 1);
    grid->addWidget(new Label(QString(), this), 0, 2);
    grid->addWidget(FieldLabel("Password:", this), 1, 0);
    grid->addWidget(password_, 1, 1);
    logon_ = NoFocusRing(new Button("Logon", this));
    logon_->setObjectName("btnLogon");
    // Enter in either field presses Logon, as the account link below is made with PlainButton()
    // and can't take the default role.
    logon_->setDefault(true);
    grid->addWidget(logon_, 2, 1);
    layout->addLayout(grid);

    layout->addStretch();
    link_ = PlainButton("Create Augment account", "link", this);
    layout->addWidget(link_);

    connect(logon_, &QPushButton::clicked, this, &AugmentStepOneDlg::onLogin);
    connect(link_, &QPushButton::clicked, this, &AugmentStepOneDlg::onCreateAccount);
}

// Locks the page until an answer comes. The lock has to precede the call, since a bad service
// address is reported within it, before onLogin() returns.
void AugmentStepOneDlg::onLogin()
{
    link_->setEnabled(false);
    login_->setEnabled(false);
    password_->setEnabled(false);
    // Focus is dropped first because Qt would otherwise pass it on when a focused widget is
    // disabled.
    logon_->clearFocus();
    logon_->setEnabled(false);
    dialog_->onLogin(login_->text(), password_->text());
}

// The setting overrides the built-in address of the account pages.
void AugmentStepOneDlg::onCreateAccount()
{
    QDesktopServices::openUrl(
        QUrl(UploadSetting(AugmentPublishDlg::AccountUrlSetting(), AugmentPublishDlg::DefaultAccountUrl())
                 .toString()));
}

// Run by the dialog's error() signal when the service answered without a key. The typed login and
// password stay, ready for another try.
void AugmentStepOneDlg::onError()
{
    link_->setEnabled(true);
    login_->setEnabled(true);
    password_->setEnabled(true);
    logon_->setEnabled(true);
}

// ---- model information

AugmentStepTwoDlg::AugmentStepTwoDlg(const QString& author, const QString& name, const QString& description,
                                     const QString& website, const QString& tags, bool isPublic,
                                     AugmentPublishDlg* dialog)
    : QWidget(dialog), dialog_(dialog)
{
    setWindowTitle("Model Information");

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QGridLayout* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 10, 0);
    grid->setVerticalSpacing(15);

    name_ = NoFocusRing(new QLineEdit(name, this));
    public_ = new CheckBox("Make the model public", 0, this);
    public_->setChecked(isPublic);
    description_ = NoFocusRing(new QTextEdit(this));
    description_->setPlainText(description);
    // Tab moves on to the website field instead of inserting a tab character.
    description_->setTabChangesFocus(true);
    website_ = NoFocusRing(new QLineEdit(website, this));
    tags_ = NoFocusRing(new QLineEdit(tags, this));
    author_ = NoFocusRing(new QLineEdit(author, this));

    Label* nameLabel = FieldLabel("Model name:", this);
    Label* required = FieldLabel("(required)", this, Qt::AlignLeft | Qt::AlignVCenter);
    required->setObjectName("lab");
    Label* descriptionLabel = FieldLabel("Description:", this, Qt::AlignRight | Qt::AlignTop);
    descriptionLabel->setObjectName("descr");
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(required, 0, 2);
    grid->addWidget(public_, 1, 1);
    grid->addWidget(descriptionLabel, 2, 0);
    grid->addWidget(description_, 2, 1);
    grid->addWidget(FieldLabel("Website:", this), 3, 0);
    grid->addWidget(website_, 3, 1);
    grid->addWidget(FieldLabel("Tags:", this), 4, 0);
    grid->addWidget(tags_, 4, 1);
    grid->addWidget(FieldLabel("Author:", this), 5, 0);
    grid->addWidget(author_, 5, 1);
    layout->addLayout(grid);
    layout->addStretch();

    QHBoxLayout* buttons = new QHBoxLayout;
    logout_ = PlainButton("Logout", "btnLogout", this);
    publish_ = PlainButton("Publish", "btnPublish", this);
    buttons->addWidget(logout_);
    buttons->addStretch();
    buttons->addWidget(publish_);
    layout->addLayout(buttons);

    // Tab visits the public check box between the name and the description, following the rows
    // from top to bottom.
    setTabOrder(name_, public_);
    setTabOrder(public_, description_);
    setTabOrder(description_, website_);
    setTabOrder(website_, tags_);
    setTabOrder(tags_, author_);

    connect(logout_, &QPushButton::clicked, dialog_, &AugmentPublishDlg::onLogout);
    connect(publish_, &QPushButton::clicked, this, &AugmentStepTwoDlg::onPublish);
    connect(name_, &QLineEdit::textChanged, this, &AugmentStepTwoDlg::onTextChanged);
    // The name was set before the signal was connected, so the button's first state is worked out
    // here: disabled for an empty name, enabled when the form comes back with the earlier one.
    onTextChanged(name_->text());

    // Runs once the event loop is reached, when the dialog has already put the page in place. With
    // the label as context object, the call is dropped if the page is gone by then.
    QTimer::singleShot(0, nameLabel, [nameLabel] { nameLabel->setFocus(); });
}

// Only an empty name blocks publishing; a name made of spaces is accepted.
void AugmentStepTwoDlg::onTextChanged(const QString& text)
{
    publish_->setEnabled(!text.isEmpty());
}

// Both buttons are locked because the dialog handles pending events and then exports before this
// call returns, and a second click must not start another run. They are not unlocked here: after a
// failure the dialog builds a new form.
void AugmentStepTwoDlg::onPublish()
{
    publish_->clearFocus();
    publish_->setEnabled(false);
    logout_->setEnabled(false);
    dialog_->onPublish(name_->text(), description_->toPlainText(), website_->text(), tags_->text(),
                       author_->text(), public_->isChecked());
}

// ---- progress

AugmentStepThreeDlg::AugmentStepThreeDlg(AugmentPublishDlg* dialog) : QWidget(dialog), dialog_(dialog)
{
    setWindowTitle("Publishing to Augment");

    progress_ = new QProgressBar(this);
    // The 110 units are 5 for the export, 100 for the upload and a last 5 that are filled when the
    // service returns the model's identifier.
    progress_->setRange(0, 110);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    cancel_ = NoFocusRing(new Button("Cancel", this));
    cancel_->setObjectName("btnCancel");
    // Enter cancels the upload while this page is shown.
    cancel_->setDefault(true);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(80);
    layout->addWidget(progress_);
    layout->addSpacing(15);
    QHBoxLayout* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel_);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();

    // The page does not change on a click; the dialog replaces it when the uploader reports the
    // abort.
    connect(cancel_, &QPushButton::clicked, dialog_, &AugmentPublishDlg::onCancel);
}

void AugmentStepThreeDlg::setCancelEnabled(bool enabled)
{
    cancel_->setEnabled(enabled);
}

void AugmentStepThreeDlg::setProgressValue(int value)
{
    progress_->setValue(value);
}

int AugmentStepThreeDlg::progressValue() const
{
    return progress_->value();
}

// 0 percent shows as 5 and 100 percent as 105, so the bar is not full until the dialog sets 110.
void AugmentStepThreeDlg::onProgress(int percent)
{
    progress_->setValue(percent + 5);
}

// ---- result

AugmentStepFourDlg::AugmentStepFourDlg(const QString& modelId, AugmentPublishDlg* dialog)
    : QWidget(dialog), dialog_(dialog),
      shortLink_(UploadSetting(AugmentPublishDlg::ShortLinkSetting(), AugmentPublishDlg::DefaultShortLink())
                     .toString() +
                 modelId)
{
    setWindowTitle("Publishing Done");

    Label* done = new Label("Your model has been uploaded to Augment", this);
    done->setObjectName("lab");
    done->setAlignment(Qt::AlignCenter);
    Label* link = new Label(this);
    link->setObjectName("link");
    link->setAlignment(Qt::AlignCenter);
    link->setTextFormat(Qt::RichText);
    // The address goes into HTML twice, as target and as text, so characters such as "&" must be
    // escaped: "a&b" becomes "a&amp;b".
    const QString address = shortLink_.toString().toHtmlEscaped();
    link->setText(QString("<a href=\"%1\" style=\"color:#da4316\">%1</a>").arg(address));
    // With this off, a click emits linkActivated() and ends in onOpen(), the same way as the Open
    // button.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, &AugmentStepFourDlg::onOpen);

    Button* copy = PlainButton("Copy to clipboard", "btnCopy", this);
    Button* open = PlainButton("Open", "btnOpen", this);
    Button* close = PlainButton("Close", "btnClose", this);
    connect(copy, &QPushButton::clicked, this, &AugmentStepFourDlg::onCopy);
    connect(open, &QPushButton::clicked, this, &AugmentStepFourDlg::onOpen);
    connect(close, &QPushButton::clicked, dialog_, &QDialog::accept);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(30);
    layout->addWidget(done);
    layout->addSpacing(10);
    layout->addWidget(link);
    layout->addSpacing(20);
    QHBoxLayout* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(copy);
    row->addWidget(open);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    QHBoxLayout* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Deferred like the form's focus call, so that it runs after the page has been added to the
    // dialog.
    QTimer::singleShot(0, open, [open] { open->setFocus(); });
}

// Copies the plain address, not the escaped form shown in the label.
void AugmentStepFourDlg::onCopy()
{
    QApplication::clipboard()->setText(shortLink_.toString());
}

void AugmentStepFourDlg::onOpen()
{
    QDesktopServices::openUrl(shortLink_);
}
