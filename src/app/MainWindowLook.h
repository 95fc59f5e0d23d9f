// The main window's fixed look: colours, fonts, hints, caption and the
// submission page's address.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace korvex::app::look {

// The submission page. Nothing in the program changes it.
inline constexpr const char* kSubmitPageUrl = "http://ostrel.example.jp/ostrel/submit.asp";

inline constexpr int kHintMilliseconds = 5000;

// "Korvex v1.2", 69 spaces, then our notice.
inline constexpr const char* kMainCaption =
    "Korvex v1.2"
    "                                                                     "
    "Spot entry for the Ostrel cluster";

inline constexpr const char* kPanel1Hint =
    "順番に入力を行い「Ｅｎｔｅｒキー」で次の入力項目へ進めてください。";
inline constexpr const char* kButton1Hint =
    "各入力項目を反映したOstrelのＷＥＢ画面を表示します。 （ "
    "レポーターのＣＡＬＬとＱＴＨはクッキーに自動保存されています ）";
inline constexpr const char* kButton3Hint =
    "パスワードを除くすべてをクリアします。 （ "
    "ＣＴＲＬ＋ＳＨＩＦＴキーを押しながら選択するとドロップダウンリストの記録内容が消去されます ）";
inline constexpr const char* kButton4Hint =
    "Hamlogの入力ウィンドウ/ログ選択/ログ最新１０件の内容を参照 （ "
    "CTRL+SHIFTキーを押しながら選択すると参照リストがデフォルト幅に戻る ）";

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
inline QFont WindowFont() { return MakeFont("ＭＳ Pゴシック", "IPAPGothic"); }
inline QFont EntryFont() { return MakeFont("ＭＳ 明朝", "IPAMincho"); }
inline QFont Button1Font() { return MakeFont("ＭＳ Ｐゴシック", "IPAPGothic"); }

}  // namespace korvex::app::look
