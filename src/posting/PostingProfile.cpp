#include "posting/PostingProfile.h"

#include <QString>
#include <QWebEngineProfile>

#include "platform/UserFolders.h"

namespace korvex::posting {

QWebEngineProfile* CreatePostingProfile(QObject* parent) {
    const std::string folder = korvex::platform::UserDataFolder();
    // Without a folder of the user's own nothing is kept: a profile without a
    // name lives in memory only.
    if (!korvex::platform::EnsureFolder(folder)) return new QWebEngineProfile(parent);
    const QString base = QString::fromLocal8Bit(folder.data(), static_cast<qsizetype>(folder.size()));

    auto* profile = new QWebEngineProfile(QStringLiteral("Korvex"), parent);
    profile->setPersistentStoragePath(base + QStringLiteral("/WebProfile"));
    profile->setCachePath(base + QStringLiteral("/WebCache"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

}  // namespace korvex::posting
