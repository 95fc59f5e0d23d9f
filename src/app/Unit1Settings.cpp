#include "app/Unit1.h"

// Placeholder until the settings file lands.
void TForm1::LoadSettings() {}
void TForm1::SaveSettings() {}
