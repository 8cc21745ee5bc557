/*
 * Takes the clock once and prints it as local time with its UTC offset.
 */
#include "records/local_time.h"

#include <cstdio>
#include <ctime>

void FormatLocalTimeNow(char out[kLocalTimeSize]) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff / 60;  // minutes east of UTC
    char sign = offset < 0 ? '-' : '+';
    // The sign is already kept, so both parts print without one: -210 minutes becomes -03:30.
    if (offset < 0) offset = -offset;
    std::snprintf(out, kLocalTimeSize, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, offset / 60,
                  offset % 60);
}
