#include "app/Unit1.h"

// Placeholder until the Clear command lands.
void TForm1::Button3Click(QObject*) {}
