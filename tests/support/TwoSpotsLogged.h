// What the spot-logging window tests type and what the log must then hold,
// on every platform, read back from its database and written as the export
// writes it, byte for byte: two spots typed, each submitted from the
// submission page, the second with the page's comment changed in the page
// before it was sent.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "entry/EntryPanel.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotStore.h"
#include "support/WindowControls.h"
#include "text/QtText.h"

namespace korvex::testing {

// 2026-12-17 12:05:09 UTC, 21:05:09 in Japan; the second spot 95 s later.
inline constexpr std::int64_t kFirstSpotUtc = 1797509109;
inline constexpr std::int64_t kSecondSpotDelay = 95;
inline constexpr const char* kSpotLogHeader =
    "\xEF\xBB\xBFUTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n";
// The first spot's comment; the second is typed empty and sent as this.
inline constexpr const char* kFirstComment = "UP 1 \"QSX\", 599";
inline constexpr const char* kCommentChangedInThePage = "TNX";

// A spot as the operator leaves it in the entry: fixed style (設・常置場所
// (固定局)), CW, QTH 東京都 and a password.
inline void TypeSpot(entry::EntryPanel& panel, const WindowControls& ui, const QString& call,
                     const QString& khz, const QString& comment) {
    panel.setFieldText(ui.callField, call.toStdString());
    panel.setFieldText(ui.frequencyField, khz.toStdString());
    panel.setItemIndexQuietly(ui.styleField, 6);
    panel.setItemIndexQuietly(ui.modeField, 2);                   // CW
    panel.setFieldText(ui.qthField, "\x93\x8C\x8B\x9E\x93\x73");  // 東京都
    panel.setFieldText(ui.commentField, text::ToCp932(comment));
    ui.passwordField->setText(QStringLiteral("secret9"));
}

// The file after JA1ABC on 7024.5 and JH2XYZ/1 on 14050.2, both sent from
// the page at `page`.
inline QByteArray TwoSpotsLogged(const QByteArray& page) {
    const QByteArray style =
        "\xE8\xA8\xAD\xE3\x83\xBB\xE5\xB8\xB8\xE7\xBD\xAE\xE5\xA0\xB4\xE6\x89\x80 "
        "(\xE5\x9B\xBA\xE5\xAE\x9A\xE5\xB1\x80)";
    const QByteArray qth = "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD";
    return QByteArray(kSpotLogHeader) + "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW," +
           style + "," + qth + ",\"UP 1 \"\"QSX\"\", 599\"," + page + "\r\n" +
           "2026-12-17T12:06:44Z,2026-12-17 21:06:44,JH2XYZ/1,14050.2,14MHz,CW," + style + "," + qth + "," +
           kCommentChangedInThePage + "," + page + "\r\n";
}

// The spots in the database at `path` as the export writes them, the first
// `passedOver` left out; only the header when there are none.
inline QByteArray LoggedSpotsAsCsv(const std::string& path, std::size_t passedOver = 0) {
    spotlog::SpotStore store(path);
    std::string bytes = spotlog::SpotCsvHeader();
    std::size_t seen = 0;
    store.forEach({}, [&](const spotlog::SpotRecord& spot) {
        if (++seen > passedOver) bytes += spotlog::SpotCsvLine(spot);
    });
    return QByteArray::fromStdString(bytes);
}

// How many spots the database at `path` holds.
inline std::size_t LoggedSpotCount(const std::string& path) {
    spotlog::SpotStore store(path);
    std::size_t count = 0;
    store.forEach({}, [&](const spotlog::SpotRecord&) { ++count; });
    return count;
}

}  // namespace korvex::testing
