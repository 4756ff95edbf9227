// Writes the workbook's side of the boundary (entry/host_code.h) into a folder.
//   kalvo_host_code <folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "base/library.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "entry/host_code.h"
#include "template/default_workbook.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kalvo_host_code <folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const kalvo::Library lib;
        // The macros the default workbook's controls run: what its buttons name.
        kalvo::embedded::EmbeddedHost host;
        const std::vector<std::string> macros = kalvo::tmpl::BuildDefaultWorkbook(host).ControlMacros();
        for (const kalvo::HostCodeFile& file : kalvo::HostCode(lib, macros)) {
            const std::filesystem::path path = folder / file.name;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out << file.text;
            if (!out) throw std::runtime_error("cannot write " + path.string());
        }
    } catch (const std::exception& e) {
        std::cerr << "kalvo_host_code: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
