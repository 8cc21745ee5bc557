/* The simplest polling loop: each pass reads the monotonic clock and one
 * byte. Runs for SECONDS and prints its passes per second.
 *
 *   limit_loop SECONDS */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile unsigned char watched_byte;

static uint64_t NowMillis(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u;
}

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 0;
    if (seconds <= 0) {
        fputs("usage: limit_loop SECONDS\n", stderr);
        return 2;
    }
    uint64_t length = (uint64_t)(seconds * 1000), start = NowMillis();
    long passes = 0;
    unsigned sum = 0;
    while (NowMillis() - start < length) {
        sum += watched_byte;
        ++passes;
    }
    printf("passes_per_s=%.0f%s\n", passes * 1000.0 / (double)length, sum ? " " : "");
    return 0;
}
