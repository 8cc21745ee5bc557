/*
 * Collects int64_t values in an array of fixed size, sorts them and picks percentiles by rank, so
 * SortSamples has to run after the last AddSample and before Percentile.
 */
#include "stats.h"

#include <stdio.h>
#include <stdlib.h>

int MakeSamples(Samples* s, int capacity) {
    s->values = malloc(sizeof *s->values * (size_t)(capacity > 0 ? capacity : 1));
    s->count = 0;
    s->capacity = capacity;
    return s->values ? 0 : -1;
}

void FreeSamples(Samples* s) {
    free(s->values);
    s->values = NULL;
    s->count = s->capacity = 0;
}

void AddSample(Samples* s, int64_t value) {
    if (s->count < s->capacity) s->values[s->count++] = value;
}

static int Compare(const void* a, const void* b) {
    int64_t x = *(const int64_t*)a, y = *(const int64_t*)b;
    /* A plain x - y could overflow, or lose its sign when cut down to int. */
    return (x > y) - (x < y);
}

void SortSamples(Samples* s) { qsort(s->values, (size_t)s->count, sizeof *s->values, Compare); }

int64_t Percentile(const Samples* s, int p) {
    if (s->count == 0) return -1;
    /* nearest rank: the smallest value with at least p % of samples at or below it */
    long rank = ((long)p * s->count + 99) / 100;
    /* Ten samples and p 99 give (990 + 99) / 100 = 10, the largest; p 0 gives rank 0, raised here
       to the first value. */
    if (rank < 1) rank = 1;
    return s->values[rank - 1];
}

void PrintLatency(Samples* s, int timeouts, int64_t start_us) {
    SortSamples(s);
    printf("samples=%d median_us=%lld p99_us=%lld max_us=%lld timeouts=%d start_us=%lld\n", s->count,
           (long long)Percentile(s, 50), (long long)Percentile(s, 99), (long long)Percentile(s, 100),
           timeouts, (long long)start_us);
}
