#include "spotlog/SpotsWaitingLine.h"

#include <QPalette>

namespace korvex::spotlog {

namespace {

constexpr const char* kWaitingText =
    "記録を待っているスポットが %1 件あります。記録のデータベースに書き込めません"
    "（理由は korvex.log に）。書き込めるようになりしだい記録します。";

}  // namespace

SpotsWaitingLine::SpotsWaitingLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("spotsWaitingLine"));
    setWordWrap(true);
    setMargin(4);
    // Black on the hint colour of the window look: seen, but no alarm.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    colours.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    setPalette(colours);
    hide();
}

void SpotsWaitingLine::showWaiting(std::size_t count) {
    setText(QString::fromUtf8(kWaitingText).arg(count));
    setVisible(count > 0);
}

}  // namespace korvex::spotlog
