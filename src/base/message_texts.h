// Every text the program shows the user in a message box or a dialog's title
// bar, in one place. The texts are the program's own: change none of them
// without meaning to change what the user reads.
#pragma once

#include <string>
#include <string_view>

namespace kalvo::texts {

// Titles.
constexpr std::string_view kProgramTitle = "Wendlor Technologies";
constexpr std::string_view kPdfExportFailedTitle = "PDF Export Failed";
constexpr std::string_view kPickBackupTitle = "Select Kalvo Backup File";
constexpr std::string_view kSaveBackupTitle = "Save Kalvo Data Backup";
constexpr std::string_view kSaveWorkbookTitle = "Save Kalvo Workbook";
constexpr std::string_view kXlsxFilter = "Excel Workbook (*.xlsx), *.xlsx";

// Opening and closing.
constexpr std::string_view kOpenWithSavedData = "Open application with the data last saved?";
constexpr std::string_view kUseWorkbookClose = "Use the workbook close button to exit, not this control.";
// A second program workbook opened while another one has Kalvo.
std::string BoundToAnotherWorkbook(std::string_view ownerName);

// Forms.
constexpr std::string_view kFormNotLoaded = "Unable to load/ open input UserForm.";
constexpr std::string_view kChequeredPlateNotReloaded = "Unable to reload Chequered Plate input form.";
std::string FormNameNotRecognized(std::string_view formName);
std::string SelectSst(int lastSst, std::string_view row);
constexpr std::string_view kSelectMemberProfile = "Select 'Member Profile' to activate the 'Default' option.";
std::string StringerFieldNeeded(std::string_view field);

// The setup forms.
constexpr std::string_view kSelectProfileNames = "Select a profile name for each section type.";
constexpr std::string_view kLogoRefused =
    "The selected file cannot be used as the logo: it is not a picture, or the picture is too large.";
constexpr std::string_view kDesignationRefused =
    "Member Designation must start/end with a letter or number and cannot contain: \\ / : * ? \" < > |";
constexpr std::string_view kRevisionRefused = "Incorrect input in 'Rev' table.";
constexpr std::string_view kNothingEntered = "Select 'Skip' on bottom left corner to proceed.";
std::string ProjectInformationTips();
std::string SectionProfileTips();
std::string BackupRetrievalWarning();

// Backups and saving.
constexpr std::string_view kBackupSaved = "The Kalvo input data has been successfully saved.";
constexpr std::string_view kBackupSaveFailed = "Unable to save the Kalvo backup data.";
constexpr std::string_view kNoStoreSheet = "The selected workbook does not contain a sheet named 'FormData'.";
constexpr std::string_view kPickValidBackup = "Please select a valid Kalvo backup file.";
constexpr std::string_view kBackupRetrieved = "The saved Kalvo input data has been successfully retrieved.";
constexpr std::string_view kBackupRetrieveFailed = "Unable to retrieve the Kalvo backup data.";
// "Error 1004: ..." under a failed save or retrieval.
std::string ErrorNumbered(int number, std::string_view description);
// Two texts one empty line apart.
std::string TwoParagraphs(std::string_view first, std::string_view second);

// The bill of quantities and its PDF.
constexpr std::string_view kCalculated = "Kalvo calculated!";
constexpr std::string_view kOutputNotCreated = "Unable to create the output sheets.";
std::string TotalTooLarge(std::string_view classification);
// The grand total of the summaries, when no line's own total overflowed.
std::string StructureTotalTooLarge();
std::string PdfCreated(std::string_view path);
constexpr std::string_view kNoOutputSheets = "No worksheets found starting with 'Out'.";
constexpr std::string_view kSaveWorkbookFirst = "Please save the workbook first.";
std::string PdfExportError(std::string_view description);

}  // namespace kalvo::texts
