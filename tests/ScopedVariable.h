// Sets or removes an environment variable for one test and puts back what
// was there at the end of the scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace korvex::testing {

class ScopedVariable {
public:
    // nullptr removes the variable. Windows holds no empty variable: there
    // "" removes it too.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* previous = std::getenv(name)) previous_ = previous;
        Set(name, value);
    }
    ScopedVariable(const char* name, const std::string& value) : ScopedVariable(name, value.c_str()) {}
    ~ScopedVariable() { Set(name_.c_str(), previous_ ? previous_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        // Also the process's environment that GetEnvironmentVariable reads.
        _putenv_s(name, value ? value : "");
#else
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
#endif
    }

    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace korvex::testing
