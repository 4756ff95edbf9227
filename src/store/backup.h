// The data backup: the whole input store to and from a one-sheet .xlsx
// workbook, and the save of the program's own workbook.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

class Library;
class Registry;

// Asks for a file name; writes FormData A1:AN500 as values into a new
// workbook whose one sheet is "FormData", saved as .xlsx; reports the outcome.
void SaveDataBackup(Library& lib);
// Lets the user pick a backup and copies its FormData A1:AN500 over the
// store; reports the outcome. Application events are off meanwhile.
void RetrieveDataBackup(Library& lib);
// The same; true when the store now holds the backup (false: no file
// picked, no FormData in it, or the retrieval failed).
[[nodiscard]] bool RetrieveBackupIntoStore(Library& lib);
// Saves the program's own workbook in place, or under a name the user gives
// when it has never been saved; a failure is reported.
void SaveActiveWorkbook(Library& lib);

// The name a backup is written under: ".xlsx" appended unless the name's
// last five characters are ".xlsx" in any letter case.
std::string WithXlsxExtension(std::string_view name);

void RegisterBackupEntries(Registry& registry);

}  // namespace kalvo
