// Whether the link to Hamlog has been used with this settings file, kept in
// Korvex's own section [Hamlog] as "LinkUsed=1" (beside "WinePrefix"). On
// Linux a Korvex whose link was used before starts the bridge under Wine in
// the background once its window is up, so that the first query finds it
// running; an operator who never used the link starts no Wine.
#pragma once

#include "settings/IniDocument.h"

namespace korvex::hamlog {

bool ReadHamlogLinkUsed(const settings::IniDocument& document);

// Writes the key once the link has been used; a file where it never was
// gets no key at all (and keeps one it has: the link was used before).
void WriteHamlogLinkUsed(settings::IniDocument& document, bool used);

}  // namespace korvex::hamlog
