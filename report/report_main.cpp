// mashmeter-report [--open] [HISTORY]: reads the game's "History.csv" (by
// default the one in the current directory) and writes "History.html" beside
// it; --open then shows the page in the desktop's browser. --help and
// --version answer on standard output; every error goes to standard error.
// Exit codes: 0 done, 1 the history or the page failed, 2 a wrong command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "report/history_page.h"
#include "report/history_reader.h"
#include "report/report_files.h"

#ifndef MASHMETER_VERSION
#error "the build passes the project's version as MASHMETER_VERSION"
#endif

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongCommandLine = 2;

constexpr char kUsage[] = "usage: mashmeter-report [--open] [History.csv]\n";

std::string PageBeside(const std::string& history) {
    return std::filesystem::path(history).replace_filename("History.html").string();
}

// A reply on standard output that never reached it (a full disk, a closed
// pipe) is a failure, as GNU programs treat it.
int FinishOutput(int code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "mashmeter-report: cannot write to standard output\n");
        return kFailed;
    }
    return code;
}

int Help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "Reads the runs that mashmeter kept in History.csv (by default the one in\n"
        "the current directory) and writes the page of them, History.html, beside\n"
        "it; prints the page's name.\n"
        "\n"
        "  --open     then show the page in the desktop's browser\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "Exit status: 0 when the page was written (and shown), 1 when the history\n"
        "could not be read or the page not written or shown, 2 for a wrong command\n"
        "line.\n",
        stdout);
    return FinishOutput(kDone);
}

int Version() {
    std::fputs("mashmeter-report (mashmeter) " MASHMETER_VERSION "\n"
               "Copyright 2026 the mashmeter developers\n"
               "MIT licence: free to use, change and share; no warranty.\n",
               stdout);
    return FinishOutput(kDone);
}

int WrongCommandLine(const char* why, const char* argument) {
    std::fprintf(stderr, "mashmeter-report: %s '%s'\n", why, argument);
    std::fputs(kUsage, stderr);
    std::fputs("Try 'mashmeter-report --help' for more.\n", stderr);
    return kWrongCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    bool open = false;
    std::string history = "History.csv";
    bool named = false;
    bool options_over = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_over && std::strcmp(argument, "--") == 0) {
            options_over = true;
        } else if (!options_over && std::strcmp(argument, "--open") == 0) {
            open = true;
        } else if (!options_over && std::strcmp(argument, "--help") == 0) {
            return Help();
        } else if (!options_over && std::strcmp(argument, "--version") == 0) {
            return Version();
        } else if (!options_over && argument[0] == '-' && argument[1] != '\0') {
            return WrongCommandLine("unknown option", argument);
        } else if (named) {
            return WrongCommandLine("one history file only, not also", argument);
        } else if (argument[0] == '\0') {
            return WrongCommandLine("a file name cannot be empty:", argument);
        } else {
            history = argument;
            named = true;
        }
    }
    HistoryReading reading;
    int read = ReadHistoryFile(history, &reading);
    if (read < 0) return kFailed;
    if (read == 0) std::fprintf(stderr, "mashmeter-report: no %s yet: the page says so\n", history.c_str());
    std::string page = PageBeside(history);
    if (WritePageFile(page, BuildHistoryPage(reading)) != 0) return kFailed;
    if (reading.unreadable > 0) {
        std::fprintf(stderr, "mashmeter-report: %lld lines of %s could not be read\n", reading.unreadable,
                     history.c_str());
    }
    std::printf("%s\n", page.c_str());
    if (FinishOutput(kDone) != kDone) return kFailed;
    return open && OpenInBrowser(page) != 0 ? kFailed : kDone;
}
