/* The Kalvo core library's exported functions: what a host (the workbook's
 * stub) includes to call the library, and nothing of its internals. Plain C,
 * so any host language with a C interface can use it. C linkage; stdcall on
 * 32-bit Windows. No C++ exception leaves these functions, and no type of the
 * library's C++ crosses them.
 *
 * Two contracts, one per kind of build; the functions and their meaning are
 * the same, only the types of objects and values differ:
 *
 * - Windows (kalvocore64.dll, kalvocore32.dll), the spreadsheet process's:
 *   every object is an OLE Automation IDispatch* (Nothing: a null pointer),
 *   every value an OLE Automation VARIANT (strings BSTR, arrays SAFEARRAY).
 *   An object passed in is borrowed for the call: the library adds a
 *   reference only to what it keeps after the call returns, gives it back
 *   when it lets go of the object (a form once it is unloaded) and the rest
 *   at TearDown; a form's Terminate, and a call that comes while the library
 *   gives references back, keep nothing past their return, so nothing is
 *   called on a form after its Terminate. A VARIANT the library writes
 *   (the folder, a by-reference argument, a result) is cleared first with
 *   VariantClear and then belongs to the caller, who clears it in turn. What
 *   a service function below hands back through its result is a new
 *   reference, which the library releases. This is what a macro module's
 *   Declare passes for "ByVal x As Object" and "ByRef x As Variant", and
 *   what a Function called through AddressOf receives for "ByRef x As
 *   Object" (an IDispatch**). An error that escapes a procedure, and a
 *   SetThisWorkbook that fails, is shown to the user once, in a message box
 *   with the critical icon naming the error's number, its text and the
 *   procedure, as the platform shows an unhandled macro error.
 *
 * - Elsewhere (libkalvocore64.so), the embedded host's: every object is the
 *   host object model's own object (in C++ a kalvo::rt::Object*, converted
 *   to void* from that type), every value a pointer to the runtime's Variant,
 *   opaque here (KalvoVariant). Both stay the host's. */
#ifndef KALVO_KALVOCORE_H
#define KALVO_KALVOCORE_H

#include <stdint.h>

/* 32-bit Windows: stdcall, as every compiler for it spells it. */
#if defined(_WIN32) && !defined(_WIN64)
#define KALVO_CALL __stdcall
#else
#define KALVO_CALL
#endif
/* On Windows the library's .def file names the exports. */
#if defined(_WIN32)
#define KALVO_EXPORT
#else
#define KALVO_EXPORT __attribute__((visibility("default")))
#endif

#if defined(_WIN32)
#include <oaidl.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
/* An object of the host: IDispatch*, null for Nothing. */
typedef IDispatch* KalvoObject;
/* A value: an OLE Automation VARIANT. */
typedef VARIANT KalvoValue;
#else
/* An object of the host's object model (a kalvo::rt::Object*), null for Nothing. */
typedef void* KalvoObject;
/* A value of the runtime (a kalvo::rt::Variant), owned by the caller. */
typedef struct KalvoVariant KalvoValue;
#endif

/* Completion status of KalvoInvoke. */
enum {
    KALVO_ENTRY_NOT_RUN = 0,   /* an event while the library is not bound: nothing ran */
    KALVO_ENTRY_COMPLETED = 1, /* the procedure ran to its end */
    KALVO_ENTRY_FAILED = 2,    /* an error escaped the procedure and ended it */
    KALVO_ENTRY_UNKNOWN = -1   /* no procedure of that name, or bad arguments */
};
/* SetThisWorkbook's status for a workbook while another open workbook has the
 * library bound: nothing of the library changed (the registrations made just
 * before it are dropped), and the user has been told once, in the program's
 * own message box, which workbook has it. That workbook's code then calls
 * nothing more, TearDown included, until it is closed and opened again. */
enum { KALVO_BOUND_TO_ANOTHER_WORKBOOK = 70 };
/* The kind RegisterHostObject stores the program's own workbook under. */
enum { KALVO_OBJECT_WORKBOOK = 3 };
/* The service types of RegisterHostCallback that the library calls, and the
 * class number of a Collection for the create-object service. */
enum { KALVO_SERVICE_LOADED_FORMS = 1, KALVO_SERVICE_UNLOAD_FORM = 2, KALVO_SERVICE_CREATE_OBJECT = 4 };
enum { KALVO_CLASS_COLLECTION = 26 };

/* Host form services handed over by RegisterHostCallback, by type. Each
 * returns 0, or the number of the error that stopped it; one that gives an
 * object hands it back through *result, which the library sets to null
 * before the call (null after it: Nothing):
 * 1: the host's collection of loaded forms;
 * 2: unloads the form given;
 * 4: creates an object of a class number (0..25 the forms, 26 Collection).
 * Types 3 and 5 are stored only; their signature is the host's business.
 * They are called with the convention of the exported functions. */
typedef int32_t(KALVO_CALL* KalvoLoadedFormsFn)(KalvoObject* result);
typedef int32_t(KALVO_CALL* KalvoUnloadFormFn)(KalvoObject form);
typedef int32_t(KALVO_CALL* KalvoCreateObjectFn)(int32_t classNumber, KalvoObject* result);

/* Binds the runtime and, with a workbook, initialises the modules and
 * returns 1. With Nothing: terminates the modules, keeps the runtime bound
 * and returns the runtime's status (0). Returns 0 when the runtime cannot be
 * bound, and a runtime status other than 0 unchanged, without initialising:
 * 13 when the object is no workbook, KALVO_BOUND_TO_ANOTHER_WORKBOOK while
 * another workbook that is still open has the library. The library stays
 * with the workbook bound until its TearDown or until it is no longer open;
 * the same workbook binding again binds as the first time. */
KALVO_EXPORT int32_t KALVO_CALL SetThisWorkbook(KalvoObject workbook);
/* Terminates the modules and releases the runtime, when bound; the library
 * then forgets (on Windows: releases) the host's objects, services and form
 * instances. Called while a call into the library is under way (from a
 * service, a message box or an event that call raised), it forgets the
 * program's state at once and lets go of the host's objects only when the
 * outermost call returns; meanwhile that call reaches no host object any
 * more and ends without showing an error. The host's last call: a Windows DLL stays in the process from
 * its first load on (a FreeLibrary leaves it there); elsewhere unloading the
 * library also runs it. */
KALVO_EXPORT void KALVO_CALL TearDown(void);
/* Store an object under its kind / a service under its type; any other code
 * is ignored. Both return the code and work whether bound or not. While a
 * workbook has the library bound, a registration waits for the next call:
 * a SetThisWorkbook that answers KALVO_BOUND_TO_ANOTHER_WORKBOOK drops it
 * (it was that other workbook's), any other call stores it first. */
KALVO_EXPORT uint32_t KALVO_CALL RegisterHostObject(uint32_t kind, KalvoObject object);
KALVO_EXPORT uint32_t KALVO_CALL RegisterHostCallback(uint32_t type, void* function);
/* *folder = the folder the runtime was loaded from (this library's, with its
 * closing separator; on Windows a BSTR), or Empty while not bound. */
KALVO_EXPORT void KALVO_CALL GetRuntimeFolder(KalvoValue* folder);
/* Pass-through to the runtime: hands a code, three objects and a flag on and
 * returns 0. */
KALVO_EXPORT int32_t KALVO_CALL RuntimeNotify(int32_t code, KalvoObject first, KalvoObject second, KalvoObject third,
                                              int32_t flag);
/* Pass-through to the runtime: returns *status at once when it is not 0,
 * otherwise the runtime's answer to the three values (always 0 here). */
KALVO_EXPORT int32_t KALVO_CALL RuntimeQuery(int16_t* status, const KalvoValue* first, const KalvoValue* second,
                                             const KalvoValue* third);
/* Runs the procedure registered under name (ASCII: "<form>.<control>_<Event>"
 * for handlers, the procedure's name otherwise) with the form (for form
 * procedures and handlers) and the argc values at args, in order, by
 * reference: what the procedure writes into a by-reference parameter goes
 * back into its value (on Windows into the variable a VT_BYREF value points
 * to). A Function's value goes to *result when result is not null. Returns a
 * KALVO_ENTRY_* status. */
KALVO_EXPORT int32_t KALVO_CALL KalvoInvoke(const char* name, KalvoObject form, KalvoValue* args, int32_t argc,
                                            KalvoValue* result);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* KALVO_KALVOCORE_H */
