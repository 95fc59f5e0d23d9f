#include "hamlog/Unit2.h"

// Placeholder until the reference list window lands.
TForm2::TForm2(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Form2")); }
