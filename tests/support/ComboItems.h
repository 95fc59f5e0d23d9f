// The texts of a combo box's list, in list order, for comparing a whole list
// in one assertion.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace korvex::testing {

inline QStringList ItemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

}  // namespace korvex::testing
