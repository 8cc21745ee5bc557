#include "records/local_time.h"

#include <cstdio>
#include <ctime>

void FormatLocalTimeNow(char out[kLocalTimeSize]) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_s(&local, &now);
    // The offset is what the local fields stand for less the true time.
    std::tm asIfUtc = local;  // _mkgmtime normalises its argument
    long offset = static_cast<long>((_mkgmtime(&asIfUtc) - now) / 60);
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    std::snprintf(out, kLocalTimeSize, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60,
                  offset % 60);
}
