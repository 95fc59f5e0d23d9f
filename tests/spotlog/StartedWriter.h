// The spot log's writer program (SpotLogWriter.cpp) started as a process
// of its own, held at its start until release() lets it go; beside the
// test program that starts it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvex::spotlog {

class StartedWriter {
public:
    explicit StartedWriter(const std::vector<std::string>& arguments);
    ~StartedWriter();
    StartedWriter(const StartedWriter&) = delete;
    StartedWriter& operator=(const StartedWriter&) = delete;

    bool started() const;
    // Ends its standard input: the writer starts writing.
    void release();
    // Its exit code once it ended, or -1 when it could not be started or
    // ended abnormally.
    int wait();

private:
    struct Process;
    std::unique_ptr<Process> process_;
};

}  // namespace korvex::spotlog
