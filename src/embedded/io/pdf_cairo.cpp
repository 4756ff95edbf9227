// The drawing backend: replays the painter's steps on a cairo PDF surface,
// texts laid out with pango (fonts from fontconfig). Nothing here knows the
// host: it is the code a program may load as a module.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <new>

#include "embedded/io/pdf_backend.h"
#include "embedded/io/pdf_text.h"

// The state shared by the backend's functions: the host's write callback and its closure, the
// cairo PDF surface and its context, the text cache built on that context, and a failure reason.
struct KalvoPdfDocument {
    KalvoPdfWrite write = nullptr;
    void* closure = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<kalvo::embedded::pdf::TextCache> texts;
    const char* failure = nullptr;  // a reason of our own, not cairo's
};

namespace kalvo::embedded::pdf {

namespace {

constexpr const char* kOutOfMemory = "out of memory";

// Cairo's stream callback, registered in Open with the document as closure. A zero return from the
// host's write maps to success and anything else to a write error, which cairo keeps as the
// surface's status for Status to report.
cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* document = static_cast<KalvoPdfDocument*>(closure);
    return document->write(document->closure, data, length) == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Returns null only when the document itself cannot be allocated. If the surface fails, the
// document comes back with no context and no text cache, so Measure, Draw and Ink do nothing and
// Status reports cairo's error.
KalvoPdfDocument* Open(KalvoPdfWrite write, void* closure, double width, double height, const char* createDate,
                       const KalvoPdfLimits* limits) {
    auto* document = new (std::nothrow) KalvoPdfDocument;
    if (document == nullptr) return nullptr;
    document->write = write;
    document->closure = closure;
    document->surface = cairo_pdf_surface_create_for_stream(&Write, document, width, height);
    if (cairo_surface_status(document->surface) != CAIRO_STATUS_SUCCESS) return document;
    if (createDate != nullptr)
        cairo_pdf_surface_set_metadata(document->surface, CAIRO_PDF_METADATA_CREATE_DATE, createDate);
    // The context must exist before the text cache, which is built on it.
    document->cr = cairo_create(document->surface);
    try {
        TextLimits textLimits;
        if (limits != nullptr) {
            // A zero limit keeps TextLimits' own default for that field; a null limits pointer
            // keeps them all.
            if (limits->work != 0) textLimits.work = limits->work;
            if (limits->keptBytes != 0) textLimits.keptBytes = limits->keptBytes;
            if (limits->pageBytes != 0) textLimits.pageBytes = limits->pageBytes;
        }
        // If building the cache throws bad_alloc, texts stays empty and the failure is recorded;
        // later calls then refuse to measure or draw.
        document->texts = std::make_unique<TextCache>(document->cr, textLimits);
    } catch (const std::bad_alloc&) {
        document->failure = kOutOfMemory;
    }
    return document;
}

// Returns the cache's id for the text in that font, or -1 when there is no cache or memory runs
// out. Width and height are written only on success; any nonzero bold counts as bold.
int32_t Measure(KalvoPdfDocument* document, const char* text, size_t length, const char* family, int bold,
                double points, double* width, double* height) {
    if (document == nullptr || !document->texts) return -1;
    try {
        const MeasuredText measured = document->texts->Measure({text, length}, {family, bold != 0, points});
        *width = measured.width;
        *height = measured.height;
        return measured.id;
    } catch (const std::bad_alloc&) {
        document->failure = kOutOfMemory;
        return -1;
    }
}

// The picture stretched over its box.
void PaintPicture(cairo_t* cr, const KalvoPdfPicture& picture, const KalvoPdfOp& op) {
    // The pixels are copied row by row because the picture's stride and cairo's may differ; each
    // row copies width * 4 bytes (ARGB32). If cairo gives no data, nothing is painted, but the
    // image is destroyed either way.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data != nullptr) {
        const int stride = cairo_image_surface_get_stride(image);
        for (int32_t y = 0; y < picture.height; ++y) {
            std::memcpy(data + static_cast<ptrdiff_t>(y) * stride,
                        picture.pixels + static_cast<ptrdiff_t>(y) * picture.stride,
                        static_cast<size_t>(picture.width) * 4);
        }
        cairo_surface_mark_dirty(image);
        // Save and restore keep the translation, scale and source from leaking into the steps that
        // follow.
        cairo_save(cr);
        cairo_translate(cr, op.a, op.b);
        // The scale maps the image's pixels onto the box: a 200-pixel-wide picture in a 100-point
        // box scales by 0.5.
        cairo_scale(cr, op.c / picture.width, op.d / picture.height);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(image);
}

// Each op becomes one cairo call; unknown codes are ignored. For text, index is the cache's id, a
// and b the position, and c and d go to the cache's Show. For a picture, index is its place in the
// pictures array, and an index out of range draws nothing.
void Step(KalvoPdfDocument& document, const KalvoPdfOp& op, const KalvoPdfPicture* pictures, size_t pictureCount) {
    cairo_t* cr = document.cr;
    switch (op.code) {
    case KALVO_PDF_SAVE: cairo_save(cr); break;
    case KALVO_PDF_RESTORE: cairo_restore(cr); break;
    case KALVO_PDF_TRANSLATE: cairo_translate(cr, op.a, op.b); break;
    case KALVO_PDF_SCALE: cairo_scale(cr, op.a, op.b); break;
    case KALVO_PDF_RECTANGLE: cairo_rectangle(cr, op.a, op.b, op.c, op.d); break;
    case KALVO_PDF_CLIP: cairo_clip(cr); break;
    case KALVO_PDF_FILL: cairo_fill(cr); break;
    case KALVO_PDF_STROKE: cairo_stroke(cr); break;
    case KALVO_PDF_MOVE_TO: cairo_move_to(cr, op.a, op.b); break;
    case KALVO_PDF_LINE_TO: cairo_line_to(cr, op.a, op.b); break;
    case KALVO_PDF_SET_RGB: cairo_set_source_rgb(cr, op.a, op.b, op.c); break;
    case KALVO_PDF_LINE_WIDTH: cairo_set_line_width(cr, op.a); break;
    case KALVO_PDF_TEXT: document.texts->Show(cr, op.index, op.a, op.b, op.c, op.d); break;
    case KALVO_PDF_PICTURE:
        if (op.index >= 0 && static_cast<size_t>(op.index) < pictureCount) PaintPicture(cr, pictures[op.index], op);
        break;
    case KALVO_PDF_PAGE_SIZE: cairo_pdf_surface_set_size(document.surface, op.a, op.b); break;
    case KALVO_PDF_SHOW_PAGE:
        cairo_show_page(cr);
        // The cache is told the page has ended only after cairo has emitted it.
        document.texts->EndPage();
        break;
    default: break;
    }
}

void Draw(KalvoPdfDocument* document, const KalvoPdfOp* ops, size_t count, const KalvoPdfPicture* pictures,
          size_t pictureCount) {
    // Draw does nothing without a context and a text cache, which is the case after a failed Open
    // or after Finish.
    if (document == nullptr || document->cr == nullptr || !document->texts) return;
    // Past its limits the document fails: nothing more is drawn.
    for (size_t i = 0; i < count && document->texts->Failure() == nullptr; ++i)
        Step(*document, ops[i], pictures, pictureCount);
}

// The context is destroyed and cleared first, so a later Draw returns early and Close does not
// destroy it twice. Finishing the surface writes the rest of the PDF through Write; Status then
// reports any write error.
void Finish(KalvoPdfDocument* document) {
    if (document == nullptr || document->surface == nullptr) return;
    if (document->cr != nullptr) cairo_destroy(document->cr);
    document->cr = nullptr;
    cairo_surface_finish(document->surface);
}

const char* Status(KalvoPdfDocument* document) {
    // Open returns null only on allocation failure, so a null document reads as out of memory.
    if (document == nullptr) return kOutOfMemory;
    // Reasons are checked in order: the document's own, then the text cache's, then cairo's. A
    // null result means no error.
    if (document->failure != nullptr) return document->failure;
    if (document->texts && document->texts->Failure() != nullptr) return document->texts->Failure();
    const cairo_status_t status = cairo_surface_status(document->surface);
    return status == CAIRO_STATUS_SUCCESS ? nullptr : cairo_status_to_string(status);
}

void Close(KalvoPdfDocument* document) {
    if (document == nullptr) return;
    // The cache, built on the context, goes first, then the context, then the surface.
    document->texts.reset();
    if (document->cr != nullptr) cairo_destroy(document->cr);
    cairo_surface_destroy(document->surface);
    delete document;
}

void Ink(KalvoPdfDocument* document, int32_t id, double box[4]) {
    if (document == nullptr || !document->texts) {
        // With no cache the box is all zeros.
        box[0] = box[1] = box[2] = box[3] = 0;
        return;
    }
    document->texts->Ink(id, box);
}

// Accepts any output and reports success, so nothing is written.
int Discard(void*, const unsigned char*, unsigned int) { return 0; }

// A document thrown away that lays out a text in the standard family,
// regular and bold: fontconfig is read, the fonts found and opened. Its
// page size plays no part in that.
void Warm() {
    KalvoPdfDocument* document = Open(&Discard, nullptr, 100, 100, nullptr, nullptr);
    double width = 0, height = 0;
    for (int bold : {0, 1}) Measure(document, "Ag 0", 4, KALVO_PDF_STANDARD_FONT, bold, 11, &width, &height);
    // Close also accepts the null document Open may return, as Measure does.
    Close(document);
}

// The field order must follow KalvoPdfBackend's, with the ABI number first.
constexpr KalvoPdfBackend kBackend{KALVO_PDF_ABI, Open, Measure, Draw, Finish, Status, Close, Ink, Warm};

}  // namespace

const KalvoPdfBackend& CairoBackend() { return kBackend; }

}  // namespace kalvo::embedded::pdf
