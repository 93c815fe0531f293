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
 * Under Wine, whose own NtSetSystemTime never reaches the host's clock, it
 * stands in for that entry of Wine's ntdll.so, which Wine's loader opens:
 * the request is recorded in the same way and answered with
 *   SETCLOCK_STANDIN_NTSTATUS  the NTSTATUS of each request in turn, in
 *                              hexadecimal and separated by commas, the
 *                              last for every request after it (unset:
 *                              success)
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/timex.h>
#include <time.h>
#include <unistd.h>

static void record(long long seconds, long long nanoseconds, int refused) {
    const char* path = getenv("SETCLOCK_STANDIN_RECORD");
    FILE* file = path != NULL ? fopen(path, "a") : NULL;
    if (file != NULL) {
        struct stat output;
        long long bytes =
            fstat(1, &output) == 0 && S_ISREG(output.st_mode) ? (long long)output.st_size : -1;
        fprintf(file, "%lld %lld %lld%s\n", seconds, nanoseconds, bytes, refused ? " refused" : "");
        fclose(file);
    }
}

static int standIn(long long seconds, long long nanoseconds) {
    const char* refusal = getenv("SETCLOCK_STANDIN_ERRNO");
    record(seconds, nanoseconds, refusal != NULL);
    if (refusal != NULL) {
        errno = atoi(refusal);
        return -1;
    }
    return 0;
}

#if defined(__x86_64__) || defined(__i386__)
/* Wine's system calls keep the Windows calling convention on the Unix
 * side too. */
#if defined(__x86_64__)
#define WINAPI __attribute__((ms_abi))
#else
#define WINAPI __attribute__((stdcall))
#endif

/* An NTSTATUS, and Windows' system time: 100-nanosecond ticks since
 * 1601-01-01 00:00:00 UTC. */
typedef int32_t NtStatus;
#define TICKS_PER_SECOND 10000000LL
#define TICKS_BEFORE_1970 116444736000000000LL

static int ntRequests = 0;

/* The answer of the request of that index (from 0). */
static NtStatus ntStatusOf(int index) {
    const char* answers = getenv("SETCLOCK_STANDIN_NTSTATUS");
    NtStatus status = 0;
    if (answers == NULL) return 0;
    for (int i = 0; i <= index; ++i) {
        char* end = NULL;
        status = (NtStatus)(uint32_t)strtoul(answers, &end, 16);
        if (*end != ',') break;
        answers = end + 1;
    }
    return status;
}

static NtStatus WINAPI ntSetSystemTime(const long long* instant, long long* before) {
    const long long ticks = *instant - TICKS_BEFORE_1970;
    const NtStatus status = ntStatusOf(ntRequests++);
    struct timespec now;
    if (before != NULL && clock_gettime(CLOCK_REALTIME, &now) == 0)
        *before = (long long)now.tv_sec * TICKS_PER_SECOND + now.tv_nsec / 100 + TICKS_BEFORE_1970;
    record(ticks / TICKS_PER_SECOND, ticks % TICKS_PER_SECOND * 100, status != 0);
    return status;
}

/* Makes the function at target jump to the replacement: a far jump
 * through a register the calling convention lets the callee clobber. */
static void replaceFunction(void* target, void* replacement) {
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    void* first = (void*)((uintptr_t)target & ~(page - 1));
    unsigned char* code = target;
    if (mprotect(first, 2 * page, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) abort();
#if defined(__x86_64__)
    code[0] = 0x48; /* mov rax, replacement */
    code[1] = 0xB8;
    memcpy(code + 2, &replacement, sizeof replacement);
    code[10] = 0xFF; /* jmp rax */
    code[11] = 0xE0;
#else
    code[0] = 0xB8; /* mov eax, replacement */
    memcpy(code + 1, &replacement, sizeof replacement);
    code[5] = 0xFF; /* jmp eax */
    code[6] = 0xE0;
#endif
    mprotect(first, 2 * page, PROT_READ | PROT_EXEC);
}

static int isWineNtdll(const char* file) {
    const char* name = file != NULL ? strrchr(file, '/') : NULL;
    return name != NULL && strcmp(name, "/ntdll.so") == 0;
}

/* Wine's loader opens its ntdll.so with dlopen; the stand-in takes its
 * place there before any of it runs. A Wine whose ntdll.so has no such
 * entry cannot be tested so: the run ends at once. */
void* dlopen(const char* file, int mode) {
    static void* (*systemDlopen)(const char*, int) = NULL;
    void* handle = NULL;
    if (systemDlopen == NULL) *(void**)&systemDlopen = dlsym(RTLD_NEXT, "dlopen");
    handle = systemDlopen(file, mode);
    if (handle != NULL && isWineNtdll(file)) {
        void* entry = dlsym(handle, "NtSetSystemTime");
        if (entry == NULL) abort();
        NtStatus(WINAPI* const own)(const long long*, long long*) = ntSetSystemTime;
        void* replacement = NULL;
        memcpy(&replacement, &own, sizeof replacement); /* POSIX's way, as for dlsym */
        replaceFunction(entry, replacement);
    }
    return handle;
}
#endif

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
