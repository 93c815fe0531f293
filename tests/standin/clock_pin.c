/* Pins the wall clock for the tests where libfaketime cannot: on 32-bit
 * systems, whose libfaketime (0.9.10) has no 64-bit entry points, so that it
 * misses every call of a program built with a 64-bit time_t. It can also
 * make reading the clock fail. Loaded with LD_PRELOAD; the first of these
 * that is set holds:
 *   CLOCK_PIN_ERRNO  reading CLOCK_REALTIME fails with this errno
 *   CLOCK_PIN        seconds since the epoch that CLOCK_REALTIME reads
 *   FAKETIME         libfaketime's absolute form, "YYYY-MM-DD hh:mm:ss" in
 *                    local time, or seconds when FAKETIME_FMT is "%s"
 * Every other clock is the system's. time() and gettimeofday() read the
 * pinned clock too: a program that mixes them (32-bit Wine takes the
 * zone's offset at time()'s instant) sees one instant. Built with a 64-bit
 * time_t, the functions defined here are the ones that programs built so
 * call (__clock_gettime64, __time64, __gettimeofday64 on 32-bit systems). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#if defined(__USE_TIME_BITS64) && __TIMESIZE == 32
#define SYSTEM_CLOCK_GETTIME "__clock_gettime64"
#else
#define SYSTEM_CLOCK_GETTIME "clock_gettime"
#endif

typedef int (*ClockGettime)(clockid_t, struct timespec*);

/* The pinned instant, or -1 when nothing pins the clock. */
static long long pinnedSeconds(void) {
    const char* pinned = getenv("CLOCK_PIN");
    const char* fake = getenv("FAKETIME");
    const char* format = getenv("FAKETIME_FMT");
    struct tm local;
    if (pinned != NULL) return strtoll(pinned, NULL, 10);
    if (fake == NULL) return -1;
    if (format != NULL && strcmp(format, "%s") == 0) return strtoll(fake, NULL, 10);
    memset(&local, 0, sizeof local);
    if (sscanf(fake, "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday,
               &local.tm_hour, &local.tm_min, &local.tm_sec) != 6)
        return -1;
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    local.tm_isdst = -1; /* as the zone has it on that day */
    return (long long)mktime(&local);
}

int clock_gettime(clockid_t clock, struct timespec* now) {
    const char* failure = getenv("CLOCK_PIN_ERRNO");
    ClockGettime system = NULL;
    if (clock == CLOCK_REALTIME && failure != NULL) {
        errno = atoi(failure);
        return -1;
    }
    if (clock == CLOCK_REALTIME) {
        const long long seconds = pinnedSeconds();
        if (seconds != -1 && (long long)(time_t)seconds != seconds) {
            errno = EOVERFLOW; /* as glibc's clock_gettime for a 32-bit time_t */
            return -1;
        }
        if (seconds != -1) {
            now->tv_sec = (time_t)seconds;
            now->tv_nsec = 0;
            return 0;
        }
    }
    /* ISO C has no conversion from dlsym's object pointer; POSIX's way. */
    *(void**)&system = dlsym(RTLD_NEXT, SYSTEM_CLOCK_GETTIME);
    if (system == NULL) {
        errno = ENOSYS;
        return -1;
    }
    return system(clock, now);
}

time_t time(time_t* out) {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return (time_t)-1;
    if (out != NULL) *out = now.tv_sec;
    return now.tv_sec;
}

int gettimeofday(struct timeval* restrict now, void* restrict zone) {
    struct timespec reading;
    (void)zone; /* obsolete; glibc fills none either */
    if (clock_gettime(CLOCK_REALTIME, &reading) != 0) return -1;
    now->tv_sec = reading.tv_sec;
    now->tv_usec = reading.tv_nsec / 1000;
    return 0;
}
