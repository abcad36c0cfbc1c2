/* The Linux tools the tests read their output with (pdftotext, unzip, sqlite3, ...), for the test programs
 * that run under Wine: copied as <tool>.exe into a folder on the Wine path, it runs /usr/bin/<tool> of the
 * machine with the same arguments, each one that names a Windows path given as the Unix path Wine maps it
 * to. Wine hands a Unix program none of a Windows program's pipes, so the tool reads its input from a file
 * and writes its output to files, which are then copied to this program's own standard handles. Nor does
 * Wine wait for a Unix program's end: the tool's shell writes its exit code into a last file, which this
 * program waits for and ends with. Only the test run under Wine uses it; it is never installed. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

typedef char*(CDECL* UnixName)(const WCHAR*);
static UnixName unix_name;

#define LINE 65536
static WCHAR line[LINE];
static size_t used;

static void put(WCHAR c)
{
    if (used + 1 < LINE) line[used++] = c;
    line[used] = 0;
}

/* One argument, quoted as Wine splits a command line back into a Unix program's arguments. */
static void put_argument(const WCHAR* text)
{
    put(L'"');
    for (const WCHAR* p = text;; ++p) {
        size_t slashes = 0;
        while (*p == L'\\') { ++slashes; ++p; }
        if (*p == 0) {
            for (size_t i = 0; i < slashes * 2; ++i) put(L'\\');
            break;
        }
        for (size_t i = 0; i < (*p == L'"' ? slashes * 2 + 1 : slashes); ++i) put(L'\\');
        put(*p);
    }
    put(L'"');
    put(L' ');
}

static int names_a_path(const WCHAR* a)
{
    return ((a[0] >= L'A' && a[0] <= L'Z') || (a[0] >= L'a' && a[0] <= L'z')) && a[1] == L':' &&
           (a[2] == L'\\' || a[2] == L'/');
}

/* The Unix form of a Windows path, as UTF-16 (into out, of size n). */
static int unix_form(const WCHAR* path, WCHAR* out, int n)
{
    char* u = unix_name ? unix_name(path) : NULL;
    if (!u) return 0;
    MultiByteToWideChar(CP_UTF8, 0, u, -1, out, n);
    HeapFree(GetProcessHeap(), 0, u);
    return 1;
}

static void copy_file(const WCHAR* path, HANDLE to)
{
    HANDLE from = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (from == INVALID_HANDLE_VALUE) return;
    char buffer[65536];
    DWORD got, put_bytes;
    while (ReadFile(from, buffer, sizeof buffer, &got, NULL) && got)
        WriteFile(to, buffer, got, &put_bytes, NULL);
    CloseHandle(from);
}

int wmain(int argc, WCHAR** argv)
{
    unix_name = (UnixName)GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name");
    WCHAR self[MAX_PATH];
    GetModuleFileNameW(NULL, self, MAX_PATH);
    WCHAR* tool = wcsrchr(self, L'\\');
    tool = tool ? tool + 1 : self;
    WCHAR* dot = wcsrchr(tool, L'.');
    if (dot) *dot = 0;

    /* The files of the tool's input and output, in this process's temporary folder. */
    WCHAR temp[MAX_PATH], in[MAX_PATH], out[MAX_PATH], err[MAX_PATH], done[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    CreateDirectoryW(temp, NULL); /* a fresh Wine prefix may not have made it yet */
    const DWORD id = GetCurrentProcessId();
    swprintf(in, MAX_PATH, L"%lshost-tool-%lu.in", temp, id);
    swprintf(out, MAX_PATH, L"%lshost-tool-%lu.out", temp, id);
    swprintf(err, MAX_PATH, L"%lshost-tool-%lu.err", temp, id);
    swprintf(done, MAX_PATH, L"%lshost-tool-%lu.code", temp, id);
    DeleteFileW(done);
    HANDLE input = CreateFileW(in, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    const HANDLE stdin_handle = GetStdHandle(STD_INPUT_HANDLE);
    const DWORD kind = GetFileType(stdin_handle);
    /* Only a file given as input is read: a pipe's writer may never close it, and the tests give the
     * tools their input as files. */
    if (kind == FILE_TYPE_DISK) {
        char buffer[65536];
        DWORD got, written;
        while (ReadFile(stdin_handle, buffer, sizeof buffer, &got, NULL) && got)
            WriteFile(input, buffer, got, &written, NULL);
    }
    CloseHandle(input);
    WCHAR uin[4096], uout[4096], uerr[4096], udone[4096];
    if (!unix_form(in, uin, 4096) || !unix_form(out, uout, 4096) || !unix_form(err, uerr, 4096) ||
        !unix_form(done, udone, 4096)) {
        fwprintf(stderr, L"%ls: not under Wine\n", tool);
        return 127;
    }

    used = 0;
    line[0] = 0;
    swprintf(line, LINE,
             L"\"Z:\\bin\\sh\" -c \"\\\"$0\\\" \\\"$@\\\" <'%ls' >'%ls' 2>'%ls'; echo $? >'%ls.part'; mv '%ls.part' '%ls'\" "
             L"\"/usr/bin/%ls\" ",
             uin, uout, uerr, udone, udone, udone, tool);
    used = wcslen(line);
    for (int i = 1; i < argc; ++i) {
        WCHAR u[4096];
        put_argument(names_a_path(argv[i]) && unix_form(argv[i], u, 4096) ? u : argv[i]);
    }
    STARTUPINFOW si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fwprintf(stderr, L"%ls: cannot start /usr/bin/%ls (%lu)\n", tool, tool, GetLastError());
        return 127;
    }
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    int code = 1;
    for (;;) {
        HANDLE file = CreateFileW(done, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            char text[32] = {0};
            DWORD got = 0;
            ReadFile(file, text, sizeof text - 1, &got, NULL);
            CloseHandle(file);
            code = atoi(text);
            break;
        }
        Sleep(10);
    }
    copy_file(out, GetStdHandle(STD_OUTPUT_HANDLE));
    copy_file(err, GetStdHandle(STD_ERROR_HANDLE));
    DeleteFileW(in);
    DeleteFileW(out);
    DeleteFileW(err);
    DeleteFileW(done);
    return code;
}
