// Typing into an entry field as an operator does, then Enter: ASCII as key
// presses, Japanese as the input method commits it.
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace korvex::testing {

// `field` (or the editor inside it) must have the focus.
inline void TypeInto(QWidget* field, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target == field || field->isAncestorOf(target), qPrintable(field->objectName()));
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(target, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(target, &commit);
        }
    }
    QTest::keyClick(target, Qt::Key_Return);
}

}  // namespace korvex::testing
