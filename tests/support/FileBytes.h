// A file's bytes for a test to look into (a log, a dump, a fixture).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace korvex::testing {

// Empty when the file cannot be read.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace korvex::testing
