// The 27 project values of the project information form, as the bill of
// quantities reads them once and writes them into each summary sheet.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kalvo {

struct ProjectValues {
    struct Revision {
        bool yesNo = false;
        std::string revNum;  // as typed: "A", "P1", "2"
        std::string preBy;
        std::string preDat;
        std::string cheBy;
        std::string cheDat;
    };
    std::string cliNam;
    std::string proNum;
    std::string docNum;
    std::string proTit;
    std::string strNam;  // the structure name, the PDF file's stem
    std::string strTyp;
    std::string strMem;
    std::string locGri;
    std::string memDes;
    std::array<Revision, 3> revisions;
};

}  // namespace kalvo
