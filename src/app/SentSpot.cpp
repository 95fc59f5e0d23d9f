#include "app/SentSpot.h"

#include "entry/BandPlan.h"
#include "text/Cp932.h"
#include "text/QtText.h"

namespace korvex::app {

spotlog::SpotRecord SpotOfSentForm(const posting::SubmittedForm& form, const spotlog::SpotMoment& now) {
    using text::ToCp932;
    spotlog::SpotRecord spot;
    spot.utcSeconds = now.utcSeconds;
    spot.localTime = spotlog::FormatLocal(now.utcSeconds, now.utcOffsetMinutes);
    spot.callSign = text::Trim(ToCp932(form.callSign));
    spot.frequencyKhz = text::Trim(ToCp932(form.frequency));
    spot.band = std::string(entry::BandNameOf(spot.frequencyKhz));
    spot.mode = ToCp932(form.mode);
    spot.style = ToCp932(form.style);
    spot.qth = text::Trim(ToCp932(form.qth));
    spot.comment = text::Trim(ToCp932(form.comment));
    spot.pageAddress = ToCp932(form.address);
    return spot;
}

}  // namespace korvex::app
