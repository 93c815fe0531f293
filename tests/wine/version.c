/* Prints a program's version resource as Explorer's Details tab and
 * PowerShell's VersionInfo read it: the file and product numbers, then each
 * string as "Name=value", one a line. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static const char* const names[] = {"CompanyName",  "FileDescription", "FileVersion",
                                    "InternalName", "LegalCopyright",  "OriginalFilename",
                                    "ProductName",  "ProductVersion"};

/* Exits with 2 for a wrong argument count, 1 when the version data cannot be had, and 0 otherwise,
   even if some strings are absent. */
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(argv[1], &handle);
    if (size == 0) return 1;
    void* data = malloc(size);
    if (data == NULL || !GetFileVersionInfoA(argv[1], 0, size, data)) return 1;
    /* Points into data, as value does below, so the block is freed only after the last print. */
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueA(data, "\\", (void**)&fixed, &length)) return 1;
    /* Each 32-bit half packs two numbers, the high word first: 0x00010002 prints as 1.2. */
    printf("file %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    printf("product %u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
           LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
           LOWORD(fixed->dwProductVersionLS));
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        char query[128];
        char* value = NULL;
        /* Looks in this one string table only; strings stored under another language or code page
           are left out, as are missing names. */
        snprintf(query, sizeof query, "\\StringFileInfo\\040904B0\\%s", names[i]);
        if (VerQueryValueA(data, query, (void**)&value, &length) && length > 0)
            printf("%s=%s\n", names[i], value);
    }
    free(data);
    return 0;
}
