// Reading a properties list back as rows of "type label property" for comparison with a table.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

// "title Pharma Bottle", "slider Diameter diameter 0.4 2000 2114 1", "button Fit to images
// fitShapeToImages", "label  " ...
inline QStringList DescribeProperties(const QList<QVariantMap>& list)
{
    QStringList rows;
    // Rows keep the list's order, one per entry, so a comparison also catches a missing or
    // misplaced entry. A key that an entry lacks reads as an empty string and leaves an empty
    // field, so the later fields keep their places.
    for (const QVariantMap& e : list) {
        const QString type = e.value("type").toString();
        // The type is stored before the branches, so a type that none of them knows still gives a
        // row with the type alone.
        QStringList row{type};
        if (type == "title" || type == "panel")
            row << e.value("text").toString();
        else if (type == "slider")
            row << e.value("label").toString() << e.value("property").toString()
                << QString::number(e.value("min").toFloat()) << QString::number(e.value("max").toFloat())
                << e.value("style").toString() << e.value("precision").toString();
        else if (type == "button")
            row << e.value("label").toString() << e.value("slot").toString();
        else if (type == "checkbox")
            row << e.value("label").toString() << e.value("property").toString()
                << e.value("order").toString();
        else if (type == "combobox")
            row << e.value("label").toString() << e.value("property").toString()
                << e.value("flag1").toString() << e.value("flag2").toString();
        else if (type == "label")
            row << e.value("text").toString() << e.value("flags").toString() << e.value("order").toString()
                << e.value("side").toString() << e.value("property").toString();
        // A slider row reads "slider|Diameter|diameter|0.4|2000|2114|1". QString::number prints
        // six significant digits, so a float 0.4 stays "0.4".
        rows << row.join('|');
    }
    return rows;
}
