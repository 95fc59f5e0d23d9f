// The rows of a Clear test: Shift and Ctrl held or not, and whether the
// histories are emptied (with both held, and only then).
#pragma once

#include <QTest>

namespace korvex::testing {

inline void AddClearKeyRows() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("historiesEmptied");
    QTest::newRow("no key") << false << false << false;
    QTest::newRow("Shift alone") << true << false << false;
    QTest::newRow("Ctrl alone") << false << true << false;
    QTest::newRow("Shift and Ctrl") << true << true << true;
}

}  // namespace korvex::testing
