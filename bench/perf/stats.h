/* A set of timing samples and its percentiles. */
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

#endif
