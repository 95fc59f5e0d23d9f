#include "spotlog/SpotListButton.h"

#include <QKeySequence>

#include "platform/WindowLook.h"

namespace korvex::spotlog {

namespace {

// Says its key as the rig button's hint does.
constexpr const char* kSpotListButtonHint =
    "投稿したスポットの記録を新しい順に一覧します。 （ Ａｌｔ＋Ｌキーでも開けます。"
    "一覧で選んだスポットは「Ｅｎｔｅｒキー」かダブルクリックで入力欄に戻ります ）";

}  // namespace

SpotListButton::SpotListButton(QWidget* parent) : QPushButton(QString::fromUtf8("記録"), parent) {
    setObjectName(QStringLiteral("spotListButton"));
    // A click leaves the focus in the field the operator was typing in; Tab
    // still reaches the button.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QString::fromUtf8(kSpotListButtonHint));
    setToolTipDuration(platform::look::kHintMilliseconds);
    // The entry fields use Enter and typing keys only; Alt+L is free.
    setShortcut(QKeySequence(Qt::ALT | Qt::Key_L));
}

}  // namespace korvex::spotlog
