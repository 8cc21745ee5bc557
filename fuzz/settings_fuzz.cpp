// Feeds arbitrary bytes to the settings reader as the contents of the
// settings file. The reader must never crash or read out of bounds, and what
// it leaves in the record must stay within its stated ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "records/settings.h"
#include "records/settings_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Opened for reading only, fmemopen never writes to the buffer.
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        __builtin_trap();
    }
    struct Settings read;
    int result = ReadSettings(file, read);
    std::fclose(file);

    if (result != 0 && result != -1) {
        __builtin_trap();
    }
    if (std::memchr(read.FontName, '\0', sizeof read.FontName) == nullptr) {
        __builtin_trap();  // FontName must stay zero-terminated
    }
    if (read.TextCol < 0 || read.BackCol < 0) {
        __builtin_trap();  // hexadecimal values lie between 0 and 7FFFFFFF
    }
    return 0;
}
