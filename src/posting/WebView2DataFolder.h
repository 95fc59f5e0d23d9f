// Where WebView2 keeps the page's cookies and cache: the folder
// <LOCALAPPDATA>\Korvex\WebView2, beside the program's other per-user data.
#pragma once

#include <string>

namespace korvex::posting {

// The folder, read and made as UTF-16 throughout: a user name that the ANSI
// code page cannot spell still names the folder that was made. Empty when
// %LOCALAPPDATA% is not set or the folder cannot be made; WebView2 would then
// pick a folder of its own beside the program, which may be shared or not
// writable.
std::wstring WebView2DataFolder();

}  // namespace korvex::posting
