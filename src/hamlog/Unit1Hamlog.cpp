#include "app/Unit1.h"

// Placeholder until the Hamlog reference lands.
void TForm1::WireHamlog() {}
void TForm1::Button4Click(QObject*) {}
void TForm1::QueryHamlog() {}
