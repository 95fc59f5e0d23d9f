#include <QApplication>

#include "app/Unit1.h"
#include "hamlog/Unit2.h"

// Placeholder entry until start-up lands.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    korvex::app::AppContext context;
    context.executablePath = QCoreApplication::applicationFilePath().toStdString();
    for (int i = 0; i < argc; ++i) context.arguments.emplace_back(argv[i]);
    TForm1 form1(context);
    Form1 = &form1;
    TForm2 form2;
    Form2 = &form2;
    form1.show();
    return app.exec();
}
