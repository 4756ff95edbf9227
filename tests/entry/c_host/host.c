/* A host written in C against the public header alone, linked with the
 * DLL's import library as a user's would be: each exported function is
 * called once with arguments that need no runtime value, and the program
 * exits 0 when each answers as the header says. */
#include <stdio.h>

#include "contract/kalvocore.h"

static int failures = 0;

static void Expect(const char* call, long answer, long expected) {
    if (answer == expected) return;
    printf("%s answered %ld, not %ld\n", call, answer, expected);
    ++failures;
}

int main(void) {
    int16_t status = 7;
    Expect("SetThisWorkbook(Nothing)", SetThisWorkbook(0), 0);
    Expect("RegisterHostObject(2)", (long)RegisterHostObject(2, 0), 2);
    Expect("RegisterHostCallback(9)", (long)RegisterHostCallback(9, 0), 9);
    Expect("RuntimeQuery(status 7)", RuntimeQuery(&status, 0, 0, 0), 7);
    Expect("RuntimeNotify", RuntimeNotify(0, 0, 0, 0, 0), 0);
    Expect("KalvoInvoke(no name)", KalvoInvoke(0, 0, 0, 0, 0), KALVO_ENTRY_UNKNOWN);
    GetRuntimeFolder(0);
    TearDown();
    if (failures == 0) printf("every exported function answered\n");
    return failures;
}
