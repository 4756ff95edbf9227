// stb_image's decoder compiled into the program rather than taken from
// libstb: a run then maps one shared library fewer at start, and the
// decoder's pages are read only when a picture is.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
