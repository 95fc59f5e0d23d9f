// Turns ASCII letters into capitals as they are typed or pasted, by the code
// page 932 rules (a two-byte character's second byte is never touched). A
// character the code page cannot hold shows as "?", as the program holds it.
#pragma once

#include <QValidator>

namespace korvex::entry {

class UpperAsciiValidator : public QValidator {
public:
    explicit UpperAsciiValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

}  // namespace korvex::entry
