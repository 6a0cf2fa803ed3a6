// A Qt plug-in made for another application: the host must leave it alone.
#include <QObject>
#include <QtPlugin>

class ForeignInterface
{
public:
    virtual ~ForeignInterface() = default;
    virtual int Answer() const = 0;
};
Q_DECLARE_INTERFACE(ForeignInterface, "org.example.Foreign")

class ForeignPlugin : public QObject, public ForeignInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.Foreign" FILE "foreign.json")
    Q_INTERFACES(ForeignInterface)
public:
    int Answer() const override { return 42; }
};

#include "foreign_plugin.moc"
