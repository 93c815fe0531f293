/* The least that sundial /Q /H must do, as a program of its own for
 * bench/instructions.sh: read the clock once, convert it to local time
 * and write once. */
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(void) {
    struct timespec now;
    struct tm local;
    char text[16];
    clock_gettime(CLOCK_REALTIME, &now);
    localtime_r(&now.tv_sec, &local);
    const int length = snprintf(text, sizeof text, "%02d\n", local.tm_hour);
    return write(1, text, (size_t)length) == length ? local.tm_hour : 255;
}
