// Writes the script of a project at scale (see scale_project.h) after
// playing it once on the default workbook, Finish and PDF included:
//   scale_script quarter|half|all|<share 0..1> [SCRIPT]
// The script goes to SCRIPT, or to stdout; the rows filled go to stderr.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "scale_project.h"

namespace {

double ShareOf(const std::string& text) {
    if (text == "quarter") return 0.25;
    if (text == "half") return 0.5;
    if (text == "all") return 1.0;
    char* end = nullptr;
    const double share = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(share > 0 && share <= 1))
        throw std::invalid_argument("not a share: " + text);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s quarter|half|all|<share 0..1> [SCRIPT]\n", argv[0]);
        return 2;
    }
    char pattern[] = "/tmp/kalvo-scale-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    int status = 0;
    try {
        kalvo::bench::ScaleProject project(folder, ShareOf(argv[1]));
        project.FillForms();
        project.Finish();
        if (argc == 3) {
            std::ofstream(argv[2]) << project.Script();
        } else {
            std::cout << project.Script();
        }
        std::cerr << "scale_script: " << project.RowsDone() << " rows filled\n";
    } catch (const std::exception& e) {
        std::cerr << "scale_script: " << e.what() << "\n";
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
