// The browser profile of the posting page. The Ostrel site keeps the
// reporter's CALL and QTH in cookies, so the profile is a named one kept on
// disk in the per-user data folder: cookies and the cache survive a restart
// (a profile without a name would be off the record and forget them).
#pragma once

class QObject;
class QWebEngineProfile;

namespace korvex::posting {

// A new profile over <UserDataFolder>/WebProfile and <UserDataFolder>/WebCache
// (in memory only when that folder is not at hand).
// Delete every page that uses it before the profile itself.
QWebEngineProfile* CreatePostingProfile(QObject* parent);

}  // namespace korvex::posting
