/*
 * Builds a titled page whose margin-free vertical layout holds just a stretch.
 */
#include "props_page.h"

#include <QVBoxLayout>

PropsPage::PropsPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("HTTP Uploader");
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
}
