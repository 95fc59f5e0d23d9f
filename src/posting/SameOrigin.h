// The submission page's site: scheme, host and port. It alone receives the
// entry (its password among it), and only what is sent to it is a spot.
#pragma once

#include <QUrl>

namespace korvex::posting {

inline int DefaultPort(const QUrl& url) {
    if (url.scheme() == QLatin1String("http")) return 80;
    if (url.scheme() == QLatin1String("https")) return 443;
    return -1;
}

inline bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host() == b.host() && a.port(DefaultPort(a)) == b.port(DefaultPort(b));
}

}  // namespace korvex::posting
