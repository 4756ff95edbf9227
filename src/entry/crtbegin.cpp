// kalvocore32.dll's own crtbegin.o, found by the linker in place of the
// toolchain's (-B): it registers the DLL's unwind tables with the libgcc
// linked into the DLL, and with nothing else. The toolchain's looks for
// libgcc_s_dw2-1.dll in the process first and, where another module has
// loaded it, registers the tables there; C++ exceptions thrown in the DLL
// can then stop unwinding and end the host in terminate.
//
// The contract is the toolchain's: crtend.o calls __gcc_register_frame at
// start-up and ends .eh_frame with a zero terminator; the label below, at
// the start of this object's .eh_frame contents (the compiler's own unwind
// entries follow it), marks where this DLL's part of the section starts, as
// this object is linked ahead of every other one but the start-up code's.
#include <cstdlib>

asm(".section .eh_frame,\"dr\"\n"
    ".balign 4\n"
    "kalvo_eh_frame_begin:\n"
    ".text\n");

extern "C" {
extern const char ehFrameBegin[] asm("kalvo_eh_frame_begin");
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
void __gcc_register_frame();
void __gcc_deregister_frame();
}

namespace {

// libgcc's bookkeeping for the tables (its struct object: six pointers).
alignas(void*) unsigned char frameObject[8 * sizeof(void*)];

}  // namespace

extern "C" void __gcc_deregister_frame() { __deregister_frame_info(ehFrameBegin); }

extern "C" void __gcc_register_frame() {
    __register_frame_info(ehFrameBegin, frameObject);
    std::atexit(__gcc_deregister_frame);
}
