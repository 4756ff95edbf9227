// Compiled with one layer's include root only (layer_include/<layer>) and
// the header to reach as KALVO_PROBE_HEADER: it builds when the header's
// layer is at or below that layer, and must fail when it is above.
#include KALVO_PROBE_HEADER
