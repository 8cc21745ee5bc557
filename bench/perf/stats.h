/* A set of timing samples, its percentiles and the probes' latency line. */
#ifndef MASHMETER_BENCH_STATS_H
#define MASHMETER_BENCH_STATS_H

#include <stdint.h>

typedef struct {
    int64_t* values;
    int count, capacity;
} Samples;

/* 0, or -1 when out of memory. */
int MakeSamples(Samples* s, int capacity);
void FreeSamples(Samples* s);
/* Drops the sample when the set is full. */
void AddSample(Samples* s, int64_t value);
void SortSamples(Samples* s);
/* The p-th percentile (nearest rank) of sorted samples; -1 when empty. */
int64_t Percentile(const Samples* s, int p);
/* Sorts the press-to-pixel times and prints them as one line of key=value
 * words, with the presses that timed out and the time of the press that
 * started the run (start_us, 0 when none was timed). */
void PrintLatency(Samples* s, int timeouts, int64_t start_us);

#endif
