// Where the window tests' local site serves the submission page, and where
// that page's form sends the spot: the page fixture's form
// (tests/posting/fixtures/submit_cp932.html) has this action.
#pragma once

#include <QString>

namespace korvex::testing {

inline const QString kSubmitPath = QStringLiteral("/ostrel/submit.asp");
inline const QString kPostPath = QStringLiteral("/ostrel/post.asp");

}  // namespace korvex::testing
