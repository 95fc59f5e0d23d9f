#include "app/Unit1.h"

// Placeholder until web posting lands.
void TForm1::WirePosting() {}
void TForm1::Button1Click(QObject*) {}
void TForm1::CppWebBrowser1DocumentComplete() {}
