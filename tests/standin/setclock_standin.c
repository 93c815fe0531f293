/* Stands in for the system's set-clock calls in the tests: it records the
 * instant a program asked for, or refuses with a chosen error, and never
 * passes the call on. Loaded with LD_PRELOAD. Built with a 64-bit time_t,
 * its functions are the ones that programs built so call on 32-bit systems
 * too (__clock_settime64 and the like).
 *   SETCLOCK_STANDIN_RECORD  file that each request is appended to as
 *                            "seconds nanoseconds bytes", bytes being the
 *                            size of standard output at that moment when
 *                            it is a file (else -1)
 *   SETCLOCK_STANDIN_ERRNO   when set, every request fails with this errno
 */
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/timex.h>
#include <time.h>

static int standIn(long long seconds, long long nanoseconds) {
    const char* path = getenv("SETCLOCK_STANDIN_RECORD");
    const char* refusal = getenv("SETCLOCK_STANDIN_ERRNO");
    if (path != NULL) {
        FILE* record = fopen(path, "a");
        if (record != NULL) {
            struct stat output;
            long long bytes =
                fstat(1, &output) == 0 && S_ISREG(output.st_mode) ? (long long)output.st_size : -1;
            fprintf(record, "%lld %lld %lld%s\n", seconds, nanoseconds, bytes,
                    refusal ? " refused" : "");
            fclose(record);
        }
    }
    if (refusal != NULL) {
        errno = atoi(refusal);
        return -1;
    }
    return 0;
}

int clock_settime(clockid_t clock, const struct timespec* instant) {
    (void)clock;
    return standIn((long long)instant->tv_sec, (long long)instant->tv_nsec);
}

int settimeofday(const struct timeval* instant, const struct timezone* zone) {
    (void)zone;
    return instant ? standIn((long long)instant->tv_sec, (long long)instant->tv_usec * 1000) : 0;
}

/* Slewing the clock is refused outright: no test may move it. */
int adjtimex(struct timex* request) {
    (void)request;
    errno = EPERM;
    return -1;
}

int clock_adjtime(clockid_t clock, struct timex* request) {
    (void)clock;
    (void)request;
    errno = EPERM;
    return -1;
}
