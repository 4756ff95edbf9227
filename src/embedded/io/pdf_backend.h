// The seam between the PDF painter, which knows sheets and lives in the
// program, and the drawing backend (cairo and pango), which a program may
// load as a module only when it first writes a PDF. Plain C data crosses
// it, so the module carries no copy of the host's code or state.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Raised whenever the steps or the functions below change meaning.
#define KALVO_PDF_ABI 6

// The family a text without a font of its own prints in.
#define KALVO_PDF_STANDARD_FONT "Liberation Sans"

// One drawing step, in cairo's own terms so the backend replays it call
// for call (the bytes of the file depend on the order of the calls).
enum KalvoPdfOpCode : int32_t {
    KALVO_PDF_SAVE,
    KALVO_PDF_RESTORE,
    KALVO_PDF_TRANSLATE,  // a, b
    KALVO_PDF_SCALE,      // a, b
    KALVO_PDF_RECTANGLE,  // a, b, c, d: x, y, width, height
    KALVO_PDF_CLIP,
    KALVO_PDF_FILL,
    KALVO_PDF_STROKE,
    KALVO_PDF_MOVE_TO,     // a, b
    KALVO_PDF_LINE_TO,     // a, b
    KALVO_PDF_SET_RGB,     // a, b, c: red, green, blue from 0 to 1
    KALVO_PDF_LINE_WIDTH,  // a
    // index: a measured text; a, b: its top left corner; c < d: the span
    // from its left edge that the clip lets show (glyphs far outside it are
    // left out), else all of it
    KALVO_PDF_TEXT,
    KALVO_PDF_PICTURE,    // index: a picture of the call; a, b, c, d: the box it is stretched to
    KALVO_PDF_PAGE_SIZE,  // a, b: the size of the page begun next
    KALVO_PDF_SHOW_PAGE,
};

struct KalvoPdfOp {
    int32_t code;
    int32_t index;
    double a, b, c, d;
};

// Premultiplied ARGB32 pixels, rows `stride` bytes apart.
struct KalvoPdfPicture {
    int32_t width;
    int32_t height;
    int32_t stride;
    const unsigned char* pixels;
};

// Writes bytes of the file; 0 when all were written.
typedef int (*KalvoPdfWrite)(void* closure, const unsigned char* data, unsigned int length);

struct KalvoPdfDocument;

// What one document's texts may cost (0: the backend's own limit): units of
// work (layouts, glyph runs shaped, glyphs drawn), and the bytes of
// laid-out texts kept from one page to the next and held for one page.
struct KalvoPdfLimits {
    uint64_t work;
    uint64_t keptBytes;
    uint64_t pageBytes;
};

struct KalvoPdfBackend {
    uint32_t abi;  // KALVO_PDF_ABI
    // A document of pages of width x height points, written through write;
    // createDate ("YYYY-MM-DDTHH:MM:SS") and limits may be null. Never null:
    // a failure shows in status.
    KalvoPdfDocument* (*open)(KalvoPdfWrite write, void* closure, double width, double height, const char* createDate,
                              const KalvoPdfLimits* limits);
    // Lays out the part of a text a cell prints (its first 1,024 UTF-16
    // units) in a font, and gives its id for KALVO_PDF_TEXT and its size in
    // points; -1 on failure, or once the document is past its limits. The
    // id holds until the next KALVO_PDF_SHOW_PAGE is drawn.
    int32_t (*measure)(KalvoPdfDocument* document, const char* text, size_t length, const char* family, int bold,
                       double points, double* width, double* height);
    void (*draw)(KalvoPdfDocument* document, const KalvoPdfOp* ops, size_t count, const KalvoPdfPicture* pictures,
                 size_t pictureCount);
    // Ends the drawing and writes the rest of the file.
    void (*finish)(KalvoPdfDocument* document);
    // Why the document failed so far (its texts past their limits
    // included); null while it has not.
    const char* (*status)(KalvoPdfDocument* document);
    void (*close)(KalvoPdfDocument* document);
    // The inked part of a measured text, from its top left corner, in
    // points: box[0..3] = x, y, width, height; all 0 for an unknown id.
    void (*ink)(KalvoPdfDocument* document, int32_t id, double box[4]);
    // Reads the font configuration and opens the standard family's fonts, so
    // that the first document starts without that cost. Any thread may call
    // it, but never while another call into the backend runs.
    void (*warm)(void);
};

// The entry point of the module.
typedef const KalvoPdfBackend* (*KalvoPdfBackendEntry)(void);
#define KALVO_PDF_ENTRY "KalvoPdfBackendV1"

}  // extern "C"

namespace kalvo::embedded::pdf {
// The cairo backend, where a program links it in rather than loading it.
const KalvoPdfBackend& CairoBackend();
}  // namespace kalvo::embedded::pdf
