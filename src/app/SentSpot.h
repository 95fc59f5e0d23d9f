// A form the browser sent from the submission page, as the spot it logs:
// stamped with the moment, its band named from its frequency, its texts in
// code page 932 with the spaces around the typed ones trimmed.
#pragma once

#include "posting/PageScripts.h"
#include "spotlog/SpotRecord.h"
#include "spotlog/SpotTime.h"

namespace korvex::app {

spotlog::SpotRecord SpotOfSentForm(const posting::SubmittedForm& form, const spotlog::SpotMoment& now);

}  // namespace korvex::app
