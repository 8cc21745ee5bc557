// Feeds arbitrary bytes to the history reader, cut into chunks at places the
// first byte picks, and builds the page from what was read. The reader must
// never crash; read whole or in chunks it must come to the same runs and the
// same count of unreadable lines; and the page must hold no raw '<' from the
// file (everything written into it is escaped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/history_page.h"
#include "report/history_reader.h"

namespace {

HistoryReading ReadInChunks(const char* bytes, std::size_t size, std::size_t chunk) {
    HistoryReading reading;
    for (std::size_t at = 0; at < size; at += chunk) {
        ReadHistoryChunk(&reading, bytes + at, size - at < chunk ? size - at : chunk);
    }
    FinishHistoryReading(&reading);
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t chunk = 1 + data[0] % 17;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    HistoryReading whole = ReadInChunks(bytes, size - 1, size);
    HistoryReading pieces = ReadInChunks(bytes, size - 1, chunk);
    if (whole.runsRead != pieces.runsRead || whole.unreadable != pieces.unreadable ||
        whole.last.pressMs != pieces.last.pressMs) {
        std::abort();
    }
    std::string page = BuildHistoryPage(pieces);
    // Every '<' on the page opens one of its own tags.
    for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
        char next = at + 1 < page.size() ? page[at + 1] : '\0';
        if (!(next == '/' || next == '!' || (next >= 'a' && next <= 'z'))) std::abort();
    }
    return 0;
}
