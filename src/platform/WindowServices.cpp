#include "platform/WindowServices.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <exception>

#include "text/QtText.h"

namespace korvex::platform {

void ShowConfirmBox(const QString& text, QPoint topLeft) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("確認"), text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // A moved dialog keeps its place instead of being centred on show.
    box.move(topLeft);
    box.exec();
}

void ShowErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), message, QMessageBox::Ok);
    box.exec();
}

bool AskYesNo(const QString& question) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("確認"), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8("はい"));
    box.button(QMessageBox::No)->setText(QString::fromUtf8("いいえ"));
    // A press of Enter without reading does not post twice.
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box counts as No, so only a press of "はい" gives true.
    return box.exec() == QMessageBox::Yes;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

void WindowServices::runGuarded(const std::function<void()>& handler) const {
    try {
        handler();
    } catch (const std::exception& error) {
        showErrorBox(text::ToQString(error.what()));
    } catch (...) {
        // A thrown value of another type has no what() to show, so the box opens with an empty
        // message.
        showErrorBox(QString());
    }
}

WindowServices WithPlatformDefaults(WindowServices services) {
    if (!services.keyState) services.keyState = CreatePlatformKeyState();
    if (!services.showConfirmBox) services.showConfirmBox = ShowConfirmBox;
    if (!services.showErrorBox) services.showErrorBox = ShowErrorBox;
    if (!services.askYesNo) services.askYesNo = AskYesNo;
    if (!services.askSaveFileName) services.askSaveFileName = AskSaveFileName;
    return services;
}

}  // namespace korvex::platform
