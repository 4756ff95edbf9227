#include "embedded/io/pdf_canvas.h"

#include <system_error>
#include <utility>

namespace kalvo::embedded::pdf {

Canvas::Text Canvas::Measure(const std::string& text, const CellFormat& format) {
    Text measured;
    const char* family = format.fontName.empty() ? KALVO_PDF_STANDARD_FONT : format.fontName.c_str();
    measured.id = backend_.measure(document_, text.data(), text.size(), family, format.bold ? 1 : 0, format.fontSize,
                                   &measured.width, &measured.height);
    double ink[4];
    backend_.ink(document_, measured.id, ink);
    measured.ink = {ink[0], ink[1], ink[2], ink[3]};
    return measured;
}

void Canvas::ShowIn(const Text& text, double x, double y, const Rect& box, double margin) {
    const Rect& ink = text.ink;
    const bool inside = ink.w <= 0 || ink.h <= 0 ||
                        (x + ink.x >= box.x + margin && x + ink.x + ink.w <= box.x + box.w - margin &&
                         y + ink.y >= box.y + margin && y + ink.y + ink.h <= box.y + box.h - margin);
    if (inside) {
        Show(text, x, y);
        return;
    }
    Save();
    Rectangle(box);
    Clip();
    Show(text, x, y);
    Restore();
}

void Canvas::Picture(std::vector<unsigned char> pixels, int32_t width, int32_t height, const Rect& box) {
    Add(KALVO_PDF_PICTURE, box.x, box.y, box.w, box.h, static_cast<int32_t>(pictures_.size()));
    pictures_.push_back({std::move(pixels), width, height});
}

Canvas::Canvas(const KalvoPdfBackend& backend, KalvoPdfDocument* document, bool alongside)
    : backend_(backend), document_(document) {
    if (!alongside) return;
    try {
        thread_ = std::thread(&Canvas::DrawAlongside, this);
    } catch (const std::system_error&) {
        // No thread to spare: Flush draws.
    }
}

Canvas::~Canvas() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Canvas::DrawSteps(const Steps& steps) const {
    std::vector<KalvoPdfPicture> pictures;
    pictures.reserve(steps.pictures.size());
    for (const PictureData& p : steps.pictures) pictures.push_back({p.width, p.height, p.width * 4, p.pixels.data()});
    backend_.draw(document_, steps.ops.data(), steps.ops.size(), pictures.data(), pictures.size());
}

void Canvas::Flush() {
    Steps steps{std::move(ops_), std::move(pictures_)};
    ops_.clear();
    pictures_.clear();
    if (!thread_.joinable()) {
        DrawSteps(steps);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back(std::move(steps));
    }
    changed_.notify_all();
}

void Canvas::DrawAlongside() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        const Steps steps = std::move(waiting_.front());
        waiting_.pop_front();
        drawing_ = true;
        lock.unlock();
        try {
            DrawSteps(steps);
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            lock.unlock();
        }
        lock.lock();
        drawing_ = false;
        changed_.notify_all();
    }
}

void Canvas::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !drawing_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace kalvo::embedded::pdf
