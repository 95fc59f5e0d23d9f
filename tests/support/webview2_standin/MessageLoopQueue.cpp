#include "MessageLoopQueue.h"

#include <utility>

namespace korvex::standin {

namespace {

constexpr UINT kRunTask = WM_APP + 0x57;
constexpr const wchar_t* kWindowClass = L"KorvexWebView2StandInQueue";

}  // namespace

MessageLoopQueue& MessageLoopQueue::Instance() {
    // Never destroyed: a fetching thread may post after main has returned.
    static MessageLoopQueue* const queue = new MessageLoopQueue;
    return *queue;
}

MessageLoopQueue::MessageLoopQueue() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              windowClass.hInstance, nullptr);
}

void MessageLoopQueue::post(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    PostMessageW(window_, kRunTask, 0, 0);
}

void MessageLoopQueue::runNext() {
    std::function<void()> task;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    // Outside the lock: a task posts further tasks.
    task();
}

LRESULT CALLBACK MessageLoopQueue::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunTask) {
        Instance().runNext();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace korvex::standin
