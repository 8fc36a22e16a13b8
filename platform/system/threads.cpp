// Threads and events behind Windows-style handles, for the music feeding thread and the sound
// buffers' position notifications. Events are local to the process; every handle is looked up
// in a table, so a closed or foreign handle fails cleanly instead of touching freed memory.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/win32_system.h"

namespace w32 {

struct Handle_ {
    virtual ~Handle_() = default;
};

}  // namespace w32

namespace {

using w32::DWORD;

struct EventObject : w32::Handle_ {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
    bool manualReset = false;
};

struct ThreadObject : w32::Handle_ {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::thread thread;

    ~ThreadObject() override {
        // Only reached with the thread already joined or let go; this is the backstop.
        if (thread.joinable()) thread.detach();
    }
};

std::mutex g_tableMutex;
std::unordered_map<w32::Handle_*, std::shared_ptr<w32::Handle_>>& Table() {
    static auto* table = new std::unordered_map<w32::Handle_*, std::shared_ptr<w32::Handle_>>;
    return *table;
}

std::atomic<DWORD> g_nextThreadId{1};

w32::HANDLE Register(std::shared_ptr<w32::Handle_> object) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    w32::Handle_* key = object.get();
    Table()[key] = std::move(object);
    return key;
}

std::shared_ptr<w32::Handle_> Lookup(w32::HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = Table().find(handle);
    if (it == Table().end()) return nullptr;
    return it->second;
}

std::shared_ptr<w32::Handle_> Unregister(w32::HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = Table().find(handle);
    if (it == Table().end()) return nullptr;
    std::shared_ptr<w32::Handle_> object = std::move(it->second);
    Table().erase(it);
    return object;
}

// Waits on the condition until ready() holds or ms have passed; INFINITE waits for ever.
template <typename Ready>
bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, DWORD ms,
             Ready ready) {
    if (ms == w32::INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

DWORD WaitEvent(EventObject& event, DWORD ms) {
    std::unique_lock<std::mutex> lock(event.mutex);
    if (!WaitFor(lock, event.changed, ms, [&] { return event.signalled; }))
        return w32::WAIT_TIMEOUT;
    if (!event.manualReset) event.signalled = false;
    return w32::WAIT_OBJECT_0;
}

DWORD WaitThread(ThreadObject& thread, DWORD ms) {
    std::unique_lock<std::mutex> lock(thread.mutex);
    if (thread.thread.get_id() == std::this_thread::get_id()) return w32::WAIT_TIMEOUT;
    if (!WaitFor(lock, thread.ended, ms, [&] { return thread.finished; })) return w32::WAIT_TIMEOUT;
    if (thread.thread.joinable()) thread.thread.join();
    return w32::WAIT_OBJECT_0;
}

}  // namespace

namespace w32 {

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE proc, LPVOID parameter, DWORD flags,
                    DWORD* threadId) {
    if (proc == nullptr || (flags & CREATE_SUSPENDED) != 0) return nullptr;
    auto object = std::make_shared<ThreadObject>();
    {
        // The new thread reports its end under this lock, so it cannot end before it is stored.
        std::lock_guard<std::mutex> lock(object->mutex);
        try {
            object->thread = std::thread([object, proc, parameter] {
                proc(parameter);
                std::lock_guard<std::mutex> ending(object->mutex);
                object->finished = true;
                object->ended.notify_all();
            });
        } catch (...) {
            return nullptr;
        }
    }
    if (threadId != nullptr) *threadId = g_nextThreadId.fetch_add(1);
    return Register(std::move(object));
}

BOOL SetThreadPriority(HANDLE thread, int) {
    return std::dynamic_pointer_cast<ThreadObject>(Lookup(thread)) != nullptr ? TRUE : FALSE;
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
    auto event = std::make_shared<EventObject>();
    event->manualReset = manualReset != FALSE;
    event->signalled = initialState != FALSE;
    return Register(std::move(event));
}

BOOL SetEvent(HANDLE handle) {
    auto event = std::dynamic_pointer_cast<EventObject>(Lookup(handle));
    if (event == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = true;
    if (event->manualReset) {
        event->changed.notify_all();
    } else {
        event->changed.notify_one();
    }
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = std::dynamic_pointer_cast<EventObject>(Lookup(handle));
    if (event == nullptr) return FALSE;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    std::shared_ptr<Handle_> object = Lookup(handle);
    if (auto event = std::dynamic_pointer_cast<EventObject>(object)) return WaitEvent(*event, ms);
    if (auto thread = std::dynamic_pointer_cast<ThreadObject>(object))
        return WaitThread(*thread, ms);
    return WAIT_FAILED;
}

void Sleep(DWORD ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<Handle_> object = Unregister(handle);
    if (object == nullptr) return FALSE;
    if (auto thread = std::dynamic_pointer_cast<ThreadObject>(object)) {
        std::lock_guard<std::mutex> lock(thread->mutex);
        // A thread still running goes on by itself, as a closed Windows thread handle does.
        if (thread->thread.joinable()) {
            if (thread->finished && thread->thread.get_id() != std::this_thread::get_id()) {
                thread->thread.join();
            } else {
                thread->thread.detach();
            }
        }
    }
    return TRUE;
}

}  // namespace w32
