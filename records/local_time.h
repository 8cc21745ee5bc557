// The local date and time with its offset from UTC, ISO 8601:
// "2026-12-16T10:03:12+01:00". Per system: local_time_posix.cpp, _win.cpp.
#pragma once

constexpr int kLocalTimeSize = 64;  // room for any year the C library gives

void FormatLocalTimeNow(char out[kLocalTimeSize]);
