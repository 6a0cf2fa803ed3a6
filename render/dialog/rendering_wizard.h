// The rendering wizard: numbered step labels at the top, one page at a time, and Cancel, Back
// and Next at the bottom. Next on the last page accepts and emits ok(this) before the modal loop
// returns, so the command that built the wizard reads its pages back.
#pragma once

#include <vortaui/Widgets.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

// Base of every wizard page. The page's window title is its step name.
class IRenderingWizardPanel : public QWidget
{
    Q_OBJECT
public:
    explicit IRenderingWizardPanel(QWidget* parent = nullptr) : QWidget(parent) {}

    // The page is about to become the current page.
    virtual void OnEnter() = 0;
    // Whether the wizard may leave the page; the page shows its own message when not.
    virtual bool Validate() = 0;
    // The page has just stopped being the current page.
    virtual void OnLeave() = 0;
    // Next's text while the page is current; empty for the wizard's default.
    virtual QString GetButtonText() = 0;

signals:
    // Only the page itself emits these.
    void buttonTextChanged();
    void buttonNextEnabled(bool enabled);
};

// One step label; the host's style sheet reads "selected".
class TopLabel : public Label
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected)
public:
    explicit TopLabel(const QString& text, QWidget* parent = nullptr);

    bool selected() const { return selected_; }

private:
    friend class RenderingWizard;
    bool selected_ = false;
};

class RenderingWizard : public QDialog
{
    Q_OBJECT
public:
    explicit RenderingWizard(QWidget* parent = nullptr);

    // The wizard becomes the page's parent.
    void AddPanel(IRenderingWizardPanel* panel);
    // Null when index is not a page.
    IRenderingWizardPanel* GetPanel(int index) const;
    int GetPanelCount() const { return panels_.size(); }

signals:
    void ok(RenderingWizard* wizard);

public slots:
    void onBtnNextEnabled(bool enabled);

private slots:
    void onBtnTextChanged();
    void onNext();
    void onBack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPanel(int index);
    void UpdateButtons(int index);
    void SelectStep(int index);
    IRenderingWizardPanel* CurrentPage() const;

    Button* next_;
    Button* back_;
    Button* cancel_;
    const QString defaultNextText_;
    QList<IRenderingWizardPanel*> panels_;
    int current_ = 0;
    QFrame* topFrame_;
    QHBoxLayout* topLayout_;
    QWidget* main_;
    QVBoxLayout* mainLayout_;
    QFrame* bottom_;
};
