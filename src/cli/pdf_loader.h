// The PDF backend of the kalvo command, found once per process. A command
// that knows up front that it writes a PDF has it found and its fonts
// warmed on a thread of their own while it does the rest of its work; the
// first PDF then waits for that thread, and a failure to find it is told
// at that PDF as it would be without the head start.
#pragma once

#include <string>
#include <system_error>
#include <thread>

#include "embedded/io/pdf_backend.h"

namespace kalvo::cli::detail {

struct LoadedBackend {
    const KalvoPdfBackend* backend = nullptr;
    std::string why;  // when there is none
};

// Start and Get are for one thread (the command's); the thread Start makes
// is the only other one to touch the result, and ends before Get reads it.
class BackendLoader {
public:
    using Load = LoadedBackend (*)();

    explicit BackendLoader(Load load) : load_(load) {}
    ~BackendLoader() { Join(); }
    BackendLoader(const BackendLoader&) = delete;
    BackendLoader& operator=(const BackendLoader&) = delete;

    void Start() {
        if (state_ != State::Idle) return;
        try {
            worker_ = std::thread([this] {
                loaded_ = load_();
                if (loaded_.backend != nullptr && loaded_.backend->warm != nullptr) loaded_.backend->warm();
            });
            state_ = State::Loading;
        } catch (const std::system_error&) {
            // No thread to spare: the first PDF loads it.
        }
    }

    const LoadedBackend& Get() {
        if (state_ == State::Idle) loaded_ = load_();
        Join();
        state_ = State::Done;
        return loaded_;
    }

private:
    enum class State { Idle, Loading, Done };

    void Join() {
        if (worker_.joinable()) worker_.join();
    }

    Load load_;
    State state_ = State::Idle;
    std::thread worker_;
    LoadedBackend loaded_;
};

}  // namespace kalvo::cli::detail
