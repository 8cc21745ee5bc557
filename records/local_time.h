// The local date and time with its offset from UTC, ISO 8601:
// "2026-12-16T10:03:12+01:00". Per system: linux/local_time.cpp,
// windows/local_time.cpp.
#pragma once

constexpr int kLocalTimeSize = 64;  // room for any year the C library gives

void FormatLocalTimeNow(char out[kLocalTimeSize]);
