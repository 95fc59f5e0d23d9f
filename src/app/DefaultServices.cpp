/*
 * Supplies modal Qt message boxes and a key-state reader as fallbacks. FillDefaultServices tests
 * each slot before filling it, so a service the caller has set survives; both boxes block in
 * exec() until dismissed.
 */
#include "app/DefaultServices.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/KeyState.h"

namespace korvex::app {

void ShowConfirmBox(const QString& text, QPoint topLeft) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("確認"), text, QMessageBox::Ok);
    // Fixes the label, which Qt would otherwise take from its translation or platform theme.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // A moved dialog keeps its place instead of being centred on show.
    box.move(topLeft);
    box.exec();
}

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), message, QMessageBox::Ok);
    box.exec();
}

void FillDefaultServices(TForm1::Services& services) {
    if (!services.keyState) services.keyState = platform::CreatePlatformKeyState();
    if (!services.showConfirmBox) services.showConfirmBox = ShowConfirmBox;
    if (!services.showErrorBox) services.showErrorBox = ShowErrorBox;
}

}  // namespace korvex::app
