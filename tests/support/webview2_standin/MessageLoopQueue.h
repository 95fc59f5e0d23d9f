// Work for later, on the thread that made the first environment, through
// that thread's message loop: a hidden message-only window of the stand-in's
// own receives one posted message per task, so that every completion handler
// and event of the stand-in arrives from the loop (Qt's Windows event
// dispatcher hands every message of the thread to DispatchMessage), never
// inside the call that caused it.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace korvex::standin {

class MessageLoopQueue {
public:
    // The queue of this process; its window is made on the calling thread
    // the first time.
    static MessageLoopQueue& Instance();

    // Runs `task` later on the queue's thread. Any thread may post.
    void post(std::function<void()> task);

private:
    MessageLoopQueue();
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void runNext();

    HWND window_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

// MessageLoopQueue::Instance().post(task).
inline void Later(std::function<void()> task) { MessageLoopQueue::Instance().post(std::move(task)); }

}  // namespace korvex::standin
