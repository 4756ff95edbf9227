// libxlsxwriter, opened when a workbook is first written rather than linked:
// it brings the system's crypto library with it, whose loading and start-up
// would cost every command a few milliseconds, though only the commands that
// save a workbook need either. Internal to the writer.
#pragma once

#include <xlsxwriter.h>

// Every libxlsxwriter function the writer calls.
#define KALVO_XLSXWRITER_FUNCTIONS(X)      \
    X(format_set_align)                    \
    X(format_set_bg_color)                 \
    X(format_set_bold)                     \
    X(format_set_bottom)                   \
    X(format_set_font_name)                \
    X(format_set_font_size)                \
    X(format_set_left)                     \
    X(format_set_num_format)               \
    X(format_set_pattern)                  \
    X(format_set_right)                    \
    X(format_set_top)                      \
    X(lxw_strerror)                        \
    X(lxw_workbook_free)                   \
    X(workbook_add_format)                 \
    X(workbook_add_worksheet)              \
    X(workbook_close)                      \
    X(workbook_define_name)                \
    X(workbook_new_opt)                    \
    X(workbook_set_custom_property_string) \
    X(workbook_set_properties)             \
    X(worksheet_activate)                  \
    X(worksheet_center_horizontally)       \
    X(worksheet_center_vertically)         \
    X(worksheet_fit_to_pages)              \
    X(worksheet_gridlines)                 \
    X(worksheet_hide)                      \
    X(worksheet_insert_image_buffer_opt)   \
    X(worksheet_print_area)                \
    X(worksheet_repeat_rows)               \
    X(worksheet_set_column)                \
    X(worksheet_set_header)                \
    X(worksheet_set_landscape)             \
    X(worksheet_set_margins)               \
    X(worksheet_set_paper)                 \
    X(worksheet_set_print_scale)           \
    X(worksheet_set_row)                   \
    X(worksheet_set_start_page)            \
    X(worksheet_write_blank)               \
    X(worksheet_write_boolean)             \
    X(worksheet_write_formula_str)         \
    X(worksheet_write_number)              \
    X(worksheet_write_string)

namespace kalvo::embedded::xlsx {

struct XlsxWriterLibrary {
#define KALVO_XLSXWRITER_MEMBER(name) decltype(&::name) name;
    KALVO_XLSXWRITER_FUNCTIONS(KALVO_XLSXWRITER_MEMBER)
#undef KALVO_XLSXWRITER_MEMBER
};

// Its functions. The first call opens the library, once per process, from
// any thread; rt::Error 1004 when it cannot be opened.
const XlsxWriterLibrary& Lxw();

}  // namespace kalvo::embedded::xlsx
