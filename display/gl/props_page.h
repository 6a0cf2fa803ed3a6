// The display's page in the preferences window: the "Skylight" choice, written to
// "AdvancedGL/Skylight" as soon as it changes.
#pragma once

#include <vorta/UserInterface.h>

#include <QWidget>

class QComboBox;
class ISettings;

class PropsPage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    static const char* staticClassName() { return "properties.page.AdvancedGL"; }

    Q_INVOKABLE PropsPage();
    ~PropsPage() override = default;

    int GetOrder() const override { return 200; }
    void Load(ISettings* settings) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QComboBox* Combo() const { return combo_; }

private slots:
    void onSkylightChanged(const QString& text);

private:
    ISettings* settings_ = nullptr;
    QComboBox* combo_ = nullptr;
};
