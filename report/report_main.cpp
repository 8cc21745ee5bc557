// mashmeter-report [--open] [HISTORY]: reads the game's "History.csv" (by
// default the one in the current directory) and writes "History.html" beside
// it; --open then shows the page in the desktop's browser.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "report/history_page.h"
#include "report/history_reader.h"
#include "report/report_files.h"

namespace {

std::string PageBeside(const std::string& history) {
    return std::filesystem::path(history).replace_filename("History.html").string();
}

int Usage() {
    std::fprintf(stderr, "usage: mashmeter-report [--open] [History.csv]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool open = false;
    std::string history = "History.csv";
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--open") == 0) {
            open = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            return Usage() - 2;
        } else if (argv[i][0] == '-' || named) {
            return Usage();
        } else {
            history = argv[i];
            named = true;
        }
    }
    HistoryReading reading;
    int read = ReadHistoryFile(history, &reading);
    if (read < 0) return 1;
    if (read == 0) std::fprintf(stderr, "mashmeter-report: no %s yet: the page says so\n", history.c_str());
    std::string page = PageBeside(history);
    if (WritePageFile(page, BuildHistoryPage(reading)) != 0) return 1;
    if (reading.unreadable > 0) {
        std::fprintf(stderr, "mashmeter-report: %lld lines of %s could not be read\n", reading.unreadable,
                     history.c_str());
    }
    std::printf("%s\n", page.c_str());
    return open && OpenInBrowser(page) != 0 ? 1 : 0;
}
