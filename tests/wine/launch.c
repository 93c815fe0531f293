/* Starts one command line in this console, as cmd would, and writes the
 * child's whole 32-bit exit code to a file (Wine's own exit status keeps
 * only its low 8 bits), with the console input's mode before and after.
 *   launch.exe CODEFILE [NAME=VALUE ...] [--stdout FILE] [--stderr FILE|--console-stderr]
 *              [--non-keys MARKER] [--no-window] [--vt-input] [--raw-input] COMMANDLINE
 * NAME=VALUE sets a variable for the child (NAME= removes it). --stdout and
 * --stderr give the child files of its own as standard output and error
 * (Wine shows the console only while its own are the terminal);
 * --console-stderr gives it the console itself as standard error. --non-keys
 * writes a key release, a lone Shift, Ctrl, Alt, Windows key and each lock
 * key, and a focus event into the console's input once the child runs,
 * then creates MARKER. --no-window starts the child with CREATE_NO_WINDOW,
 * as CI agents and service wrappers do. --vt-input turns on virtual-
 * terminal input for the child, as Windows Terminal leaves it; --raw-input
 * turns off processed input, as a program that crashed in raw mode leaves
 * it. The code
 * file also gets the console's output code page before and after. */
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
    static const WORD alone[] = {VK_SHIFT, VK_CONTROL, VK_MENU,    VK_LWIN,
                                 VK_RWIN,  VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
    INPUT_RECORD records[2 + 2 * (sizeof alone / sizeof alone[0])];
    DWORD count = 0;
    DWORD written = 0;
    size_t i;
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    records[count++] = key('A', L'a', FALSE);
    for (i = 0; i < sizeof alone / sizeof alone[0]; ++i) {
        records[count++] = key(alone[i], 0, TRUE);
        records[count++] = key(alone[i], 0, FALSE);
    }
    memset(&records[count], 0, sizeof records[count]);
    records[count].EventType = FOCUS_EVENT;
    records[count++].Event.FocusEvent.bSetFocus = TRUE;
    if (!WriteConsoleInputW(input, records, count, &written) || written != count)
        fprintf(stderr, "launch: WriteConsoleInput failed: %lu\n", GetLastError());
    CloseHandle(input);
    CloseHandle(CreateFileA(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
}

/* The console's screen buffer, as a handle the child inherits. */
static HANDLE consoleOutput(void) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inheritable, OPEN_EXISTING, 0, NULL);
}

static HANDLE createInheritable(const char* path) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, NULL, TRUE};
    return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
}

/* The console input's mode in hexadecimal and the output code page, "-"
 * without a console. */
static const char* inputMode(char* text) {
    DWORD mode = 0;
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    strcpy(text, "-");
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode))
        sprintf(text, "%lx/%u", mode, GetConsoleOutputCP());
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    return text;
}

static void changeInputMode(DWORD set, DWORD cleared) {
    DWORD mode = 0;
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode) ||
        !SetConsoleMode(input, (mode | set) & ~cleared))
        fprintf(stderr, "launch: cannot set the console input mode: %lu\n", GetLastError());
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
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
    DWORD creation = 0;
    char modeBefore[32];
    char modeAfter[32];
    FILE* out;
    int i;
    int attempt;
    if (argc < 3) {
        fprintf(stderr,
                "usage: launch CODEFILE [NAME=VALUE ...] [--stdout FILE] "
                "[--stderr FILE|--console-stderr] "
                "[--non-keys MARKER] [--no-window] [--vt-input] [--raw-input] COMMANDLINE\n");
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
        } else if (strcmp(argv[i], "--console-stderr") == 0) {
            error = consoleOutput();
        } else if (strcmp(argv[i], "--no-window") == 0) {
            creation = CREATE_NO_WINDOW;
        } else if (strcmp(argv[i], "--vt-input") == 0) {
            changeInputMode(0x0200, 0); /* ENABLE_VIRTUAL_TERMINAL_INPUT */
        } else if (strcmp(argv[i], "--raw-input") == 0) {
            changeInputMode(0, ENABLE_PROCESSED_INPUT);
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
        if (CreateProcessA(NULL, argv[argc - 1], NULL, NULL, TRUE, creation, NULL, NULL, &startup,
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
