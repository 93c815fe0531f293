/* Starts one command line in this console, as cmd would, and writes the
 * child's whole 32-bit exit code to a file (Wine's own exit status keeps
 * only its low 8 bits), with the console input's mode before and after.
 *   launch.exe CODEFILE [NAME=VALUE ...] [--stdout FILE] [--stderr FILE]
 *              [--non-keys MARKER] COMMANDLINE
 * NAME=VALUE sets a variable for the child (NAME= removes it). --stdout and
 * --stderr give the child files of its own as standard output and error
 * (Wine shows the console only while its own are the terminal). --non-keys
 * writes a key release, a lone Shift and a lone Ctrl into the console's
 * input once the child runs, then creates MARKER. */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <string.h>

static INPUT_RECORD key(WORD virtualKey, WCHAR character, BOOL down) {
    INPUT_RECORD record;
    memset(&record, 0, sizeof record);
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    record.Event.KeyEvent.uChar.UnicodeChar = character;
    return record;
}

static void writeNonKeys(const char* marker) {
    INPUT_RECORD records[5];
    DWORD written = 0;
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    records[0] = key('A', L'a', FALSE);
    records[1] = key(VK_SHIFT, 0, TRUE);
    records[2] = key(VK_SHIFT, 0, FALSE);
    records[3] = key(VK_CONTROL, 0, TRUE);
    records[4] = key(VK_CONTROL, 0, FALSE);
    if (!WriteConsoleInputW(input, records, 5, &written) || written != 5)
        fprintf(stderr, "launch: WriteConsoleInput failed: %lu\n", GetLastError());
    CloseHandle(input);
    CloseHandle(CreateFileA(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
}

static HANDLE createInheritable(const char* path) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
}

/* The console input's mode in hexadecimal, "-" without a console. */
static const char* inputMode(char* text) {
    DWORD mode = 0;
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    strcpy(text, "-");
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) sprintf(text, "%lx", mode);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    return text;
}

/* Ctrl-C and Ctrl-Break reach every process of the console; only the
 * child is to end by them. */
static BOOL WINAPI outlastControl(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

int main(int argc, char** argv) {
    STARTUPINFOA startup;
    PROCESS_INFORMATION process;
    DWORD code = 0;
    const char* marker = NULL;
    HANDLE output = NULL;
    HANDLE error = NULL;
    char modeBefore[16];
    char modeAfter[16];
    FILE* out;
    int i;
    int attempt;
    if (argc < 3) {
        fprintf(stderr,
                "usage: launch CODEFILE [NAME=VALUE ...] [--non-keys MARKER] COMMANDLINE\n");
        return 2;
    }
    for (i = 2; i < argc - 1; ++i) {
        char* equals = strchr(argv[i], '=');
        if (strcmp(argv[i], "--non-keys") == 0 && i + 1 < argc - 1) {
            marker = argv[++i];
        } else if (strcmp(argv[i], "--stdout") == 0 && i + 1 < argc - 1) {
            output = createInheritable(argv[++i]);
        } else if (strcmp(argv[i], "--stderr") == 0 && i + 1 < argc - 1) {
            error = createInheritable(argv[++i]);
        } else if (equals != NULL) {
            *equals = '\0';
            SetEnvironmentVariableA(argv[i], equals[1] ? equals + 1 : NULL);
        }
    }
    SetConsoleCtrlHandler(outlastControl, TRUE);
    strcpy(modeBefore, inputMode(modeAfter));
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    if (output != NULL || error != NULL) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output != NULL ? output : GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = error != NULL ? error : GetStdHandle(STD_ERROR_HANDLE);
    }
    /* Wine now and then fails to start a process while others start
     * (ERROR_INTERNAL_ERROR); a second try succeeds. */
    for (attempt = 1;; ++attempt) {
        if (CreateProcessA(NULL, argv[argc - 1], NULL, NULL, TRUE, 0, NULL, NULL, &startup,
                           &process))
            break;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 5) {
            fprintf(stderr, "launch: cannot start %s: %lu\n", argv[argc - 1], GetLastError());
            return 2;
        }
        Sleep(200);
    }
    if (marker != NULL) {
        Sleep(300);
        writeNonKeys(marker);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    out = fopen(argv[1], "w");
    if (out == NULL) return 2;
    fprintf(out, "%lu %s %s\n", code, modeBefore, inputMode(modeAfter));
    fclose(out);
    return 0;
}
