// The notices the program says while a test runs, read back from the notice
// log they are kept in (a folder of the test's own, for as long as the
// object lives).
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/Notice.h"

namespace korvex::testing {

class KeptNotices {
public:
    KeptNotices() {
        platform::KeepNoticesIn(QDir::toNativeSeparators(folder_.path()).toLocal8Bit().toStdString());
    }
    ~KeptNotices() { platform::KeepNoticesIn(""); }
    KeptNotices(const KeptNotices&) = delete;
    KeptNotices& operator=(const KeptNotices&) = delete;

    QStringList lines() const {
        QFile log(folder_.filePath(QString::fromLatin1(platform::kNoticeLogName)));
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir folder_;
};

}  // namespace korvex::testing
