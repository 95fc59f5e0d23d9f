// The look every window of the program shares: Windows' system colours, the
// faces and the hint time.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace korvex::platform::look {

inline constexpr int kHintMilliseconds = 5000;

// Windows' system colours as the window shows them.
inline const QColor kClBtnFace(0xF0, 0xF0, 0xF0);
inline const QColor kCl3DLight(0xE3, 0xE3, 0xE3);

inline void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The named faces first; where they are missing, IPA's faces of the same kind.
inline QFont MakeFont(const char* face, const char* fallback) {
    QFont font;
    font.setFamilies({QString::fromUtf8(face), QString::fromUtf8(fallback)});
    font.setPixelSize(12);
    return font;
}
// The windows' own face, the entry fields' face, and the face of the post
// button and the reference list window.
inline QFont WindowFont() { return MakeFont("ＭＳ Pゴシック", "IPAPGothic"); }
inline QFont EntryFont() { return MakeFont("ＭＳ 明朝", "IPAMincho"); }
inline QFont ButtonFont() { return MakeFont("ＭＳ Ｐゴシック", "IPAPGothic"); }

}  // namespace korvex::platform::look
