#include "app/StartEnvironment.h"

#include <QLoggingCategory>
#include <QString>

#include "platform/ProcessEnvironment.h"

namespace korvex::app {

void PrepareStartEnvironment() {
    const platform::StartEnvironment plan = platform::PlanStartEnvironment(platform::CurrentProcessFacts());
    platform::ApplyStartEnvironment(plan);
    // Through the API, not QT_LOGGING_RULES: Qt's logging registry may have
    // read the environment before main() runs.
    if (!plan.loggingRules.empty())
        QLoggingCategory::setFilterRules(QString::fromStdString(plan.loggingRules));
}

}  // namespace korvex::app
